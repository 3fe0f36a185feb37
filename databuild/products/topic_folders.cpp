// Topic folders and their order files.
#include "databuild/products/topic_folders.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <stdexcept>

#include "engine/folder_order.h"
#include "host/path_text.h"

namespace databuild {

void MakeTopicFolders(const std::filesystem::path& parent, std::span<const TopicFolder> folders) {
  // Each folder's subfolders in the order they first come; the program folder's own (the
  // books) are the user's to arrange and get none.
  std::map<TopicFolder, std::vector<std::u16string>> children;
  for (const TopicFolder& folder : folders) {
    std::filesystem::path path = parent;
    for (const std::u16string& part : folder) path /= host::ToPath(part);
    std::filesystem::create_directories(path);
    for (size_t depth = 1; depth < folder.size(); ++depth) {
      std::vector<std::u16string>& listed =
          children[TopicFolder(folder.begin(), folder.begin() + static_cast<ptrdiff_t>(depth))];
      if (std::find(listed.begin(), listed.end(), folder[depth]) == listed.end()) {
        listed.push_back(folder[depth]);
      }
    }
  }
  for (const auto& [folder, names] : children) {
    if (names.size() < 2) continue;
    std::filesystem::path path = parent;
    for (const std::u16string& part : folder) path /= host::ToPath(part);
    path /= host::ToPath(engine::kFolderOrderName);
    const std::string bytes = engine::FolderOrderText(names);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw std::runtime_error(host::Utf8Text(host::FromPath(path)) + ": cannot be written");
  }
}

}  // namespace databuild
