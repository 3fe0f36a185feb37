// Replacing one file through a temporary name.
#include "host/file_writes.h"

#include <unistd.h>

#include <atomic>
#include <random>
#include <string>

namespace host {

std::u16string TemporaryName(const std::u16string& folder) {
  static const unsigned process_tag = std::random_device{}();
  static std::atomic<unsigned> counter{0};
  const std::string tag = std::to_string(::getpid()) + "-" + std::to_string(process_tag) + "-" +
                          std::to_string(counter++);
  return folder + std::u16string(kTemporaryPrefix) + std::u16string(tag.begin(), tag.end());
}

bool ReplaceFile(FileSystem& files, const std::u16string& path, std::string_view bytes,
                 bool executable) {
  const std::u16string folder = FolderOf(path);
  if (files.IsLink(folder)) return false;
  const std::u16string temporary = TemporaryName(folder);
  std::string error;
  if (files.WriteNewFile(temporary, bytes, executable) && files.Rename(temporary, path, error)) {
    return true;
  }
  files.Remove(temporary);
  return false;
}

}  // namespace host
