// Every write that replaces a file of the dictionary (articles, catalogs, the installed data,
// the word lists and the unpacker's copy) goes through this small class: the real one writes to
// the disk, and tests derive from it to make one step of one write fail (testing/write_faults.h).
//
// A file is replaced by writing a new file under a temporary name beside it and renaming that
// over it: a reader finds the old file or the new one, never part of one, and a link standing
// at the file's name is replaced by the rename, never written through. The new file is synced
// to the disk before the rename and the folder after it, so that after a power cut the name
// holds the old file or the whole new one, never an empty or partial file.
#pragma once
#include <filesystem>
#include <string_view>
#include <system_error>

namespace host {

// Every file the programs make for their own work in a folder of the dictionary (temporary
// files, second names, journals, the lock) starts so, and no saved article may: what the
// programs clear up is never a user's file.
inline constexpr std::string_view kProgramFilePrefix = ".zelora-";
// Every temporary name of ReplaceFile starts so; a start-up that finds no other program
// running removes what a crash left under such names.
inline constexpr std::string_view kTemporaryPrefix = ".zelora-save-";

// Whether `folder` is itself a link (its last component; trailing separators aside). The
// programs read through such a folder but write and delete nothing there, so that a planted
// link never sends a write or a delete into another folder.
bool IsLinkedFolder(const std::filesystem::path& folder);

class FileWrites {
 public:
  virtual ~FileWrites() = default;
  // Makes the file `path`, which must not exist (a link standing there fails the write, and is
  // not followed), writes `bytes` to it and syncs it to the disk (SyncFile); executable for its
  // owner, group and others when `executable` is set. False when making, writing or syncing
  // fails; the file may then exist and hold part of the bytes.
  virtual bool WriteNewFile(const std::filesystem::path& path, std::string_view bytes,
                            bool executable);
  // Renames `from` to `to`, replacing a file or a link `to` in one step, then syncs the folder
  // of `to` (SyncFolder). False with the reason when the rename fails.
  virtual bool Rename(const std::filesystem::path& from, const std::filesystem::path& to,
                      std::error_code& error);
  // Gives the file `from` the second name `to` (a hard link), or copies it there where the
  // file system has no hard links. `to` must not exist. False with the reason.
  virtual bool Link(const std::filesystem::path& from, const std::filesystem::path& to,
                    std::error_code& error);

 protected:
  // Writes the open file's data to the disk (fsync). False when the disk did not take them.
  virtual bool SyncFile(int descriptor);
  // Writes the folder's entries to the disk, so that a rename there lasts. A failure is not
  // reported: the rename has been made and cannot be taken back, and the file reads as new.
  virtual void SyncFolder(const std::filesystem::path& folder);
};

// The writes to the disk, shared by everything that does not get them from a test.
FileWrites& RealFileWrites();

// A name in `folder` for a file about to be written, starting with kTemporaryPrefix, that no
// other call of any process has used.
std::filesystem::path TemporaryName(const std::filesystem::path& folder);

// Replaces (or makes) the file `path` with `bytes` through `writes`: a new file under a
// TemporaryName beside it, renamed over `path`. False on any failure, and in a folder that is a
// link (IsLinkedFolder); the temporary file is then removed and `path` is as it was.
bool ReplaceFile(FileWrites& writes, const std::filesystem::path& path, std::string_view bytes,
                 bool executable = false);

}  // namespace host
