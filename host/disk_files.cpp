// The file system on the disk: POSIX descriptors for reading, writing, syncing and locking,
// std::filesystem for names and folders.
#include "host/disk_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <limits>
#include <system_error>
#include <thread>

#include "host/path_text.h"

namespace host {
namespace fs = std::filesystem;

namespace {

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
  int descriptor;
  do {
    descriptor = ::open(path, flags, mode);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

// Reads until `n` bytes are read or the file ends; `offset` < 0 reads from the position.
std::optional<size_t> ReadFully(int descriptor, char* buffer, size_t n, int64_t offset) {
  size_t total = 0;
  while (total < n) {
    const ssize_t got = offset < 0
                            ? ::read(descriptor, buffer + total, n - total)
                            : ::pread(descriptor, buffer + total, n - total,
                                      static_cast<off_t>(static_cast<uint64_t>(offset) + total));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    total += static_cast<size_t>(got);
  }
  return total;
}

class DiskReader : public FileReader {
 public:
  DiskReader(int descriptor, uint64_t size) : descriptor_(descriptor), size_(size) {}
  ~DiskReader() override { ::close(descriptor_); }
  uint64_t Size() const override { return size_; }
  std::optional<size_t> Read(char* buffer, size_t n) override {
    return ReadFully(descriptor_, buffer, n, -1);
  }
  std::optional<size_t> ReadAt(uint64_t offset, char* buffer, size_t n) override {
    if (offset > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return size_t{0};
    return ReadFully(descriptor_, buffer, n, static_cast<int64_t>(offset));
  }

 private:
  int descriptor_;
  uint64_t size_;
};

bool WriteAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// Waits until what was written through `descriptor` is on the disk: for a file its data and
// its size (fdatasync, which spares the times of the file), for a folder its names (fsync).
bool Sync(int descriptor, bool folder = false) {
  int result;
  do {
    result = folder ? ::fsync(descriptor) : ::fdatasync(descriptor);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

// Takes flock's lock of the descriptor within `wait`: a non-blocking attempt, repeated after
// short sleeps. True also where the file system has no such locks (an error other than the
// lock being held): there is nothing to wait for.
bool LockWithin(int descriptor, LockKind kind, std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  const int operation = (kind == LockKind::kShared ? LOCK_SH : LOCK_EX) | LOCK_NB;
  while (true) {
    if (::flock(descriptor, operation) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

class DiskLock : public FileLock {
 public:
  explicit DiskLock(int descriptor) : descriptor_(descriptor) {}
  ~DiskLock() override { ::close(descriptor_); }  // ends the hold
  bool Take(LockKind kind, std::chrono::milliseconds wait) override {
    if (LockWithin(descriptor_, kind, wait)) return true;
    // A failed change from shared to exclusive may or may not keep the shared hold: drop it.
    Give();
    return false;
  }
  void Give() override { ::flock(descriptor_, LOCK_UN); }

 private:
  int descriptor_;
};

class DiskFolderHold : public FolderHold {
 public:
  explicit DiskFolderHold(int descriptor) : descriptor_(descriptor) {}
  ~DiskFolderHold() override { ::close(descriptor_); }

 private:
  int descriptor_;
};

fs::path WithoutSeparator(const std::u16string& folder) {
  fs::path path = ToPath(folder);
  while (!path.has_filename() && path.has_relative_path()) path = path.parent_path();
  return path;
}

}  // namespace

std::unique_ptr<FileReader> DiskFileSystem::Open(const std::u16string& file) const {
  // The type is looked at before opening, so that no device is ever opened, and again on
  // the open file, in case the name was changed in between; O_NONBLOCK keeps even that open
  // of a FIFO from waiting for a writer.
  const fs::path path = ToPath(file);
  struct stat status;
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return nullptr;
  const int descriptor = OpenRetrying(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (descriptor < 0) return nullptr;
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(descriptor);
    return nullptr;
  }
  return std::make_unique<DiskReader>(descriptor, static_cast<uint64_t>(status.st_size));
}

std::vector<std::u16string> DiskFileSystem::List(const std::u16string& folder) const {
  std::vector<std::u8string> names;  // UTF-8 byte order is code-point order
  std::error_code error;
  fs::directory_iterator it(ToPath(folder), error);
  if (error) return {};
  for (; it != fs::directory_iterator(); it.increment(error)) {
    if (error) break;
    std::error_code type_error;
    if (!it->is_regular_file(type_error) || type_error) continue;
    std::u8string name = it->path().filename().u8string();
    if (name.empty() || name[0] == u8'.') continue;
    names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  std::vector<std::u16string> result;
  result.reserve(names.size());
  for (const std::u8string& name : names) result.push_back(FromUtf8(name));
  return result;
}

std::vector<std::u16string> DiskFileSystem::ListAll(const std::u16string& folder) const {
  std::vector<std::u16string> names;
  std::error_code error;
  for (fs::directory_iterator it(ToPath(folder), error); !error && it != fs::directory_iterator();
       it.increment(error)) {
    names.push_back(FromPath(it->path().filename()));
  }
  return names;
}

bool DiskFileSystem::Exists(const std::u16string& path) const {
  std::error_code error;
  return fs::exists(fs::symlink_status(ToPath(path), error));
}

bool DiskFileSystem::IsFolder(const std::u16string& path) const {
  std::error_code error;
  return fs::is_directory(ToPath(path), error);
}

bool DiskFileSystem::IsLink(const std::u16string& path) const {
  std::error_code error;
  return fs::is_symlink(fs::symlink_status(WithoutSeparator(path), error));
}

bool DiskFileSystem::WriteNewFile(const std::u16string& file, std::string_view bytes,
                                  uint32_t permissions) {
  if (IsLink(FolderOf(file))) return false;
  // O_EXCL: the name must be new, and a link standing there is not followed. The permissions
  // are set on the open file, whatever the umask.
  const int descriptor =
      OpenRetrying(ToPath(file).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (descriptor < 0) return false;
  const bool written =
      ::fchmod(descriptor, static_cast<mode_t>(permissions)) == 0 && WriteAll(descriptor, bytes);
  return ::close(descriptor) == 0 && written;
}

bool DiskFileSystem::SyncFile(const std::u16string& file) {
  const int descriptor = OpenRetrying(ToPath(file).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (descriptor < 0) return false;
  const bool synced = Sync(descriptor);
  ::close(descriptor);
  return synced;
}

bool DiskFileSystem::Rename(const std::u16string& from, const std::u16string& to,
                            std::string& error) {
  if (IsLink(FolderOf(from)) || IsLink(FolderOf(to))) {
    error = "the folder is a link";
    return false;
  }
  std::error_code code;
  fs::rename(ToPath(from), ToPath(to), code);
  if (code) {
    error = code.message();
    return false;
  }
  return true;
}

void DiskFileSystem::SyncFolder(const std::u16string& folder) {
  const fs::path path = WithoutSeparator(folder);
  const int descriptor =
      OpenRetrying(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  Sync(descriptor, /*folder=*/true);
  ::close(descriptor);
}

bool DiskFileSystem::Link(const std::u16string& from, const std::u16string& to,
                          std::string& error) {
  if (IsLink(FolderOf(to))) {
    error = "the folder is a link";
    return false;
  }
  std::error_code code;
  fs::create_hard_link(ToPath(from), ToPath(to), code);
  if (!code) return true;
  const std::optional<std::string> bytes = Read(from, std::numeric_limits<uint64_t>::max());
  if (!bytes || !WriteNewFile(to, *bytes, Permissions(from).value_or(kFilePermissions)) ||
      !SyncFile(to)) {
    error = code.message();
    return false;
  }
  return true;
}

bool DiskFileSystem::Remove(const std::u16string& file) {
  std::error_code error;
  const fs::path path = ToPath(file);
  if (!fs::exists(fs::symlink_status(path, error))) return true;
  if (IsLink(FolderOf(file)) || fs::is_directory(fs::symlink_status(path, error))) {
    return false;
  }
  fs::remove(path, error);
  return !fs::exists(fs::symlink_status(path, error));
}

bool DiskFileSystem::MakeFolder(const std::u16string& folder) {
  std::error_code error;
  return fs::create_directory(WithoutSeparator(folder), error) && !error;
}

bool DiskFileSystem::RemoveFolder(const std::u16string& folder) {
  std::error_code error;
  const fs::path path = WithoutSeparator(folder);
  if (!fs::is_directory(fs::symlink_status(path, error))) return false;
  return fs::remove(path, error) && !error;  // fails on a folder that is not empty
}

bool DiskFileSystem::RenameFolder(const std::u16string& from, const std::u16string& to) {
  std::error_code error;
  const fs::path source = WithoutSeparator(from), target = WithoutSeparator(to);
  if (!fs::is_directory(fs::symlink_status(source, error))) return false;
  if (fs::exists(fs::symlink_status(target, error))) return false;
  fs::rename(source, target, error);
  return !error;
}

std::unique_ptr<FileLock> DiskFileSystem::OpenLock(const std::u16string& file, bool make) {
  if (IsLink(FolderOf(file))) return nullptr;  // no file is made through a link
  // Close-on-exec: a started program (the unpacker) must not inherit the hold. No link is
  // followed (one planted there would have the lock file made elsewhere), and a FIFO is
  // opened without waiting, then refused with any other file that is not a regular one.
  const int descriptor =
      OpenRetrying(ToPath(file).c_str(),
                   O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (make ? O_CREAT : 0), 0644);
  if (descriptor < 0) return nullptr;
  struct stat status;
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(descriptor);
    return nullptr;
  }
  return std::make_unique<DiskLock>(descriptor);
}

std::unique_ptr<FolderHold> DiskFileSystem::HoldFolder(const std::u16string& folder,
                                                       std::chrono::milliseconds wait) {
  const int descriptor =
      OpenRetrying(WithoutSeparator(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  if (!LockWithin(descriptor, LockKind::kExclusive, wait)) {
    ::close(descriptor);
    return nullptr;
  }
  return std::make_unique<DiskFolderHold>(descriptor);
}

std::optional<uint32_t> DiskFileSystem::Permissions(const std::u16string& file) const {
  struct stat status;
  if (::lstat(ToPath(file).c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return static_cast<uint32_t>(status.st_mode & 07777);
}

FileSystem& DiskFiles() {
  static DiskFileSystem disk;
  return disk;
}

}  // namespace host
