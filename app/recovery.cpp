// Putting right what a crash left.
#include "app/recovery.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "host/file_set.h"
#include "host/file_writes.h"
#include "host/path_text.h"

namespace app {

void RemoveCrashLeftovers(const engine::AppState& state) {
  namespace fs = std::filesystem;
  for (const std::u16string& folder : {engine::DataFolder(state), state.NotesFolder}) {
    const fs::path path = host::ToPath(folder);
    if (host::IsLinkedFolder(path)) continue;
    host::RecoverFileSet(path, host::RealFileWrites());
    std::error_code error;
    std::vector<fs::path> leftovers;
    for (fs::directory_iterator it(path, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
      const std::u8string name = it->path().filename().u8string();
      if (name.starts_with(std::u8string_view(
              reinterpret_cast<const char8_t*>(host::kTemporaryPrefix.data()),
              host::kTemporaryPrefix.size()))) {
        leftovers.push_back(it->path());
      }
    }
    for (const fs::path& leftover : leftovers) fs::remove(leftover, error);
  }
}

std::vector<std::u16string> LinkedFolders(const engine::AppState& state) {
  std::vector<std::u16string> linked;
  for (const std::u16string& folder : {engine::DataFolder(state), state.NotesFolder}) {
    if (host::IsLinkedFolder(host::ToPath(folder))) linked.push_back(folder);
  }
  return linked;
}

}  // namespace app
