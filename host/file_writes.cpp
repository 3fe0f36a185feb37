// The real file writes, over POSIX file descriptors and std::filesystem.
#include "host/file_writes.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <limits>
#include <random>
#include <string>

#include "host/regular_file.h"

namespace host {
namespace fs = std::filesystem;

namespace {

// Writes all of `bytes` to the descriptor, going on after interruptions and short writes.
bool WriteAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

bool FsyncDescriptor(int descriptor) {
  int result;
  do {
    result = ::fsync(descriptor);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

}  // namespace

bool FileWrites::WriteNewFile(const fs::path& path, std::string_view bytes, bool executable) {
  // O_EXCL: the name must be new, and a link standing there is not followed.
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                                executable ? 0755 : 0644);
  if (descriptor < 0) return false;
  const bool written = WriteAll(descriptor, bytes) && SyncFile(descriptor);
  return ::close(descriptor) == 0 && written;
}

bool FileWrites::Rename(const fs::path& from, const fs::path& to, std::error_code& error) {
  fs::rename(from, to, error);
  if (error) return false;
  SyncFolder(to.parent_path());
  return true;
}

bool FileWrites::SyncFile(int descriptor) { return FsyncDescriptor(descriptor); }

void FileWrites::SyncFolder(const fs::path& folder) {
  const int descriptor =
      ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  FsyncDescriptor(descriptor);
  ::close(descriptor);
}

bool FileWrites::Link(const fs::path& from, const fs::path& to, std::error_code& error) {
  fs::create_hard_link(from, to, error);
  if (!error) return true;
  const std::optional<std::string> bytes =
      ReadRegularFile(from, std::numeric_limits<uint64_t>::max());
  if (!bytes || !WriteNewFile(to, *bytes, false)) return false;  // with the link's reason
  error.clear();
  return true;
}

FileWrites& RealFileWrites() {
  static FileWrites real;
  return real;
}

fs::path TemporaryName(const fs::path& folder) {
  static const unsigned process_tag = std::random_device{}();
  static std::atomic<unsigned> counter{0};
  return folder / (std::string(kTemporaryPrefix) + std::to_string(::getpid()) + "-" +
                   std::to_string(process_tag) + "-" + std::to_string(counter++));
}

bool IsLinkedFolder(const fs::path& folder) {
  fs::path path = folder;
  while (!path.has_filename() && path.has_relative_path()) path = path.parent_path();
  std::error_code error;
  return fs::is_symlink(fs::symlink_status(path, error));
}

bool ReplaceFile(FileWrites& writes, const fs::path& path, std::string_view bytes,
                 bool executable) {
  if (IsLinkedFolder(path.parent_path())) return false;
  const fs::path temporary = TemporaryName(path.parent_path());
  std::error_code error;
  if (writes.WriteNewFile(temporary, bytes, executable) && writes.Rename(temporary, path, error)) {
    return true;
  }
  fs::remove(temporary, error);
  return false;
}

}  // namespace host
