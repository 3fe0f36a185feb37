// The shared file list of the hosts: a folder's ordinary files in code-point order.
#include "host/host.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "host/file_writes.h"
#include "host/path_text.h"

namespace host {

// The host's folder list is the same list ListOrdinaryFiles gives every caller.
std::vector<std::u16string> Host::FileList(const std::u16string& folder) const {
  return ListOrdinaryFiles(folder);
}

FileWrites& Host::Writes() { return RealFileWrites(); }

std::vector<std::u16string> ListOrdinaryFiles(const std::u16string& folder) {
  namespace fs = std::filesystem;
  std::vector<std::u8string> names;  // UTF-8 byte order is code-point order
  std::error_code error;
  fs::directory_iterator it(ToPath(folder), error);
  // A missing or unreadable folder lists nothing.
  if (error) return {};
  for (; it != fs::directory_iterator(); it.increment(error)) {
    // An error while advancing ends the listing, keeping the names gathered so far.
    if (error) break;
    std::error_code type_error;
    // is_regular_file follows links, so a link to a regular file is listed. An entry whose type
    // cannot be read is skipped.
    if (!it->is_regular_file(type_error) || type_error) continue;
    std::u8string name = it->path().filename().u8string();
    // Skipping names that start with "." also keeps every kProgramFilePrefix file out of the list.
    if (name.empty() || name[0] == u8'.') continue;
    names.push_back(std::move(name));
  }
  // Sorting before converting matters, since UTF-16 unit order puts supplementary characters
  // before U+E000–U+FFFF.
  std::sort(names.begin(), names.end());
  std::vector<std::u16string> result;
  result.reserve(names.size());
  for (const std::u8string& name : names) result.push_back(FromUtf8(name));
  return result;
}

}  // namespace host
