// Replacing one file through a temporary name.
#include "host/file_writes.h"

#include <unistd.h>

#include <atomic>
#include <random>
#include <string>

namespace host {

// The name is unique by joining the process id, a random tag drawn once per process and a counter
// shared by all threads. For example, process 4121 with tag 77 makes ".zelora-save-4121-77-2" on
// its third call.
std::u16string TemporaryName(const std::u16string& folder) {
  static const unsigned process_tag = std::random_device{}();
  static std::atomic<unsigned> counter{0};
  const std::string tag = std::to_string(::getpid()) + "-" + std::to_string(process_tag) + "-" +
                          std::to_string(counter++);
  // The tag holds only digits and '-', so widening each char to char16_t on its own keeps it
  // intact.
  return folder + std::u16string(kTemporaryPrefix) + std::u16string(tag.begin(), tag.end());
}

bool ReplaceFile(FileSystem& files, const std::u16string& path, std::string_view bytes,
                 std::optional<uint32_t> permissions) {
  const std::u16string folder = FolderOf(path);
  if (files.IsLink(folder)) return false;
  // Explicit permissions come first, then the replaced file's bits. Permissions does not follow a
  // link, so a link or a missing file falls back to kFilePermissions.
  const uint32_t mode = permissions.value_or(files.Permissions(path).value_or(kFilePermissions));
  const std::u16string temporary = TemporaryName(folder);
  std::string error;
  // The && order makes the sync finish before the rename, so the name never shows a file whose
  // bytes are still on their way to the disk.
  if (files.WriteNewFile(temporary, bytes, mode) && files.SyncFile(temporary) &&
      files.Rename(temporary, path, error)) {
    files.SyncFolder(folder);
    return true;
  }
  // Every failure ends here, including a partly written temporary file, and `path` is left
  // untouched.
  files.Remove(temporary);
  return false;
}

}  // namespace host
