// Reading the dictionary's files (articles, stores, catalogs, word lists, the unpacker) only
// when they are regular files. A FIFO, a device, a folder or a link to one of them is not
// read, just as a missing file is not, and opening never waits: a FIFO with no writer would
// block an ordinary open for ever, and a device such as /dev/zero never ends.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace host {

class RegularFile {
 public:
  // Opens `path` for reading when it is a regular file (a link to one is followed).
  explicit RegularFile(const std::filesystem::path& path);
  ~RegularFile();
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  bool is_open() const { return descriptor_ >= 0; }
  uint64_t size() const { return size_; }  // the size when it was opened

  // Reads into `buffer` from where the last read ended until `n` bytes are read or the file
  // ends. The number of bytes read (fewer than `n` only at the end), or nullopt on an error.
  std::optional<size_t> Read(char* buffer, size_t n);
  // The same from byte `offset` (0-based) on, leaving the position of Read alone.
  std::optional<size_t> ReadAt(uint64_t offset, char* buffer, size_t n);

 private:
  int descriptor_ = -1;
  uint64_t size_ = 0;
};

// The whole of a regular file; nullopt when it is none, cannot be read or is larger than
// `most_bytes`.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path,
                                           uint64_t most_bytes);

}  // namespace host
