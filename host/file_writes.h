// Every write that replaces a file of the dictionary (articles, catalogs, the installed data,
// the word lists and the unpacker's copy) goes through this small class: the real one writes to
// the disk, and tests derive from it to make one step of one write fail (host/write_faults.h).
//
// A file is replaced by writing a new file under a temporary name beside it and renaming that
// over it: a reader finds the old file or the new one, never part of one, and a link standing
// at the file's name is replaced by the rename, never written through.
#pragma once
#include <filesystem>
#include <string_view>
#include <system_error>

namespace host {

// Every temporary name of ReplaceFile starts so; a start-up that finds no other program
// running removes what a crash left under such names.
inline constexpr std::string_view kTemporaryPrefix = ".zelora-save-";

class FileWrites {
 public:
  virtual ~FileWrites() = default;
  // Makes the file `path`, which must not exist (a link standing there fails the write, and is
  // not followed), and writes `bytes` to it; executable for its owner, group and others when
  // `executable` is set. False when making or writing fails; the file may then exist and hold
  // part of the bytes.
  virtual bool WriteNewFile(const std::filesystem::path& path, std::string_view bytes,
                            bool executable);
  // Renames `from` to `to`, replacing a file or a link `to` in one step. False with the reason.
  virtual bool Rename(const std::filesystem::path& from, const std::filesystem::path& to,
                      std::error_code& error);
  // Gives the file `from` the second name `to` (a hard link), or copies it there where the
  // file system has no hard links. `to` must not exist. False with the reason.
  virtual bool Link(const std::filesystem::path& from, const std::filesystem::path& to,
                    std::error_code& error);
};

// The writes to the disk, shared by everything that does not get them from a test.
FileWrites& RealFileWrites();

// A name in `folder` for a file about to be written, starting with kTemporaryPrefix, that no
// other call of any process has used.
std::filesystem::path TemporaryName(const std::filesystem::path& folder);

// Replaces (or makes) the file `path` with `bytes` through `writes`: a new file under a
// TemporaryName beside it, renamed over `path`. False on any failure; the temporary file is
// then removed and `path` is as it was.
bool ReplaceFile(FileWrites& writes, const std::filesystem::path& path, std::string_view bytes,
                 bool executable = false);

}  // namespace host
