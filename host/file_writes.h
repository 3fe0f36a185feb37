// Every write that replaces a file of the dictionary (articles, catalogs, the installed data
// and the word lists) goes through this small class: the real one writes to the disk, and
// tests derive from it to make one step of one write fail (host/write_faults.h).
#pragma once
#include <filesystem>
#include <string_view>
#include <system_error>

namespace host {

class FileWrites {
 public:
  virtual ~FileWrites() = default;
  // Creates or truncates `path` and writes `bytes` to it. False when opening, writing or
  // flushing fails; the file may then exist and hold part of the bytes.
  virtual bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);
  // Renames `from` to `to`, replacing a file `to` in one step. False with the reason.
  virtual bool Rename(const std::filesystem::path& from, const std::filesystem::path& to,
                      std::error_code& error);
  // Gives the file `from` the second name `to` (a hard link), or copies it there where the
  // file system has no hard links. `to` must not exist. False with the reason.
  virtual bool Link(const std::filesystem::path& from, const std::filesystem::path& to,
                    std::error_code& error);
};

// The writes to the disk, shared by everything that does not get them from a test.
FileWrites& RealFileWrites();

}  // namespace host
