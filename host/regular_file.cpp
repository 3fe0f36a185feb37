// Regular files read through POSIX descriptors.
#include "host/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace host {

RegularFile::RegularFile(const std::filesystem::path& path) {
  // The type is looked at before opening, so that no device is ever opened, and again on the
  // open file, in case the name was changed in between; O_NONBLOCK keeps even that open of a
  // FIFO from waiting for a writer.
  struct stat status;
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return;
  int descriptor;
  do {
    descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) return;
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(descriptor);
    return;
  }
  descriptor_ = descriptor;
  size_ = static_cast<uint64_t>(status.st_size);
}

RegularFile::~RegularFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

std::optional<size_t> RegularFile::Read(char* buffer, size_t n) {
  if (!is_open()) return std::nullopt;
  size_t total = 0;
  while (total < n) {
    const ssize_t got = ::read(descriptor_, buffer + total, n - total);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    total += static_cast<size_t>(got);
  }
  return total;
}

std::optional<size_t> RegularFile::ReadAt(uint64_t offset, char* buffer, size_t n) {
  if (!is_open()) return std::nullopt;
  size_t total = 0;
  while (total < n) {
    const ssize_t got =
        ::pread(descriptor_, buffer + total, n - total, static_cast<off_t>(offset + total));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    total += static_cast<size_t>(got);
  }
  return total;
}

std::optional<std::string> ReadRegularFile(const std::filesystem::path& path,
                                           uint64_t most_bytes) {
  RegularFile file(path);
  if (!file.is_open() || file.size() > most_bytes) return std::nullopt;
  std::string bytes(static_cast<size_t>(file.size()), '\0');
  const std::optional<size_t> read = file.Read(bytes.data(), bytes.size());
  // A file that grew or shrank since it was opened is read as far as its first size.
  if (!read) return std::nullopt;
  bytes.resize(*read);
  return bytes;
}

}  // namespace host
