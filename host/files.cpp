// What every file system shares: reading a whole file through Open, and path pieces.
#include "host/files.h"

namespace host {

std::optional<std::string> FileSystem::Read(const std::u16string& file, uint64_t most_bytes) const {
  const std::unique_ptr<FileReader> reader = Open(file);
  if (!reader || reader->Size() > most_bytes) return std::nullopt;
  std::string bytes(static_cast<size_t>(reader->Size()), '\0');
  const std::optional<size_t> read = reader->Read(bytes.data(), bytes.size());
  // A file that grew or shrank since it was opened is read as far as its first size.
  if (!read) return std::nullopt;
  bytes.resize(*read);
  return bytes;
}

std::u16string WithSeparator(std::u16string folder) {
  if (folder.empty() || folder.back() != kSeparator) folder.push_back(kSeparator);
  return folder;
}

std::u16string FolderOf(const std::u16string& path) {
  size_t end = path.size();
  while (end > 1 && path[end - 1] == kSeparator) --end;  // a folder's own separator
  const size_t cut = path.find_last_of(kSeparator, end == 0 ? 0 : end - 1);
  return cut == std::u16string::npos ? u"" : path.substr(0, cut + 1);
}

}  // namespace host
