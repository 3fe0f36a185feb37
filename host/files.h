// Every file operation the programs make goes through FileSystem: reading (whole, in blocks,
// at an offset), listing, the steps that replace files, deleting, folders and locks. The disk's
// implementation is host/disk_files.h; tests and fuzz targets use a program folder in memory
// (testing/memory_files.h), and fault injection wraps either (testing/write_faults.h).
//
// Paths are the engine's UTF-16 strings, joined with kSeparator; a folder path may end in one.
#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

#ifdef _WIN32
inline constexpr char16_t kSeparator = u'\\';  // the platform's folder separator
#else
inline constexpr char16_t kSeparator = u'/';  // the platform's folder separator
#endif

// An open regular file.
class FileReader {
 public:
  virtual ~FileReader() = default;
  virtual uint64_t Size() const = 0;  // the size when it was opened
  // Reads into `buffer` from where the last read ended until `n` bytes are read or the file
  // ends. The number of bytes read (fewer than `n` only at the end), or nullopt on an error.
  virtual std::optional<size_t> Read(char* buffer, size_t n) = 0;
  // The same from byte `offset` (0-based) on, leaving the position of Read alone.
  virtual std::optional<size_t> ReadAt(uint64_t offset, char* buffer, size_t n) = 0;
};

enum class LockKind { kShared, kExclusive };

// The lock of one opened lock file. Locks belong to the opening, as the operating system's
// flock does: two openings of the same file conflict even within one program, and a lock ends
// when its opening goes (or its program dies).
class FileLock {
 public:
  virtual ~FileLock() = default;
  // Holds the lock (a shared hold becomes exclusive or the other way round), trying again
  // until `wait` has passed (a zero wait tries once). False when another opening kept a
  // conflicting hold all that time; what this one held before is then given up.
  virtual bool Take(LockKind kind, std::chrono::milliseconds wait) = 0;
  virtual void Give() = 0;  // gives up any hold
};

// A folder held alone (FileSystem::HoldFolder) until this goes.
class FolderHold {
 public:
  virtual ~FolderHold() = default;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Reading. Only a regular file is opened (a link to one is followed); a FIFO, a device, a
  // folder or a missing file gives nullptr, and opening never waits.
  virtual std::unique_ptr<FileReader> Open(const std::u16string& file) const = 0;
  // The whole file; nullopt when it cannot be opened or read, or is larger than `most_bytes`.
  std::optional<std::string> Read(const std::u16string& file, uint64_t most_bytes) const;

  // The ordinary files of a folder (regular files whose names do not start with "."), in
  // ascending code-point order of their names. A missing folder lists nothing.
  virtual std::vector<std::u16string> List(const std::u16string& folder) const = 0;
  // Every name in a folder, hidden ones, folders and links included, in no set order.
  virtual std::vector<std::u16string> ListAll(const std::u16string& folder) const = 0;
  // Whether anything stands at the path (a dangling link too).
  virtual bool Exists(const std::u16string& path) const = 0;
  // Whether the path is a folder (a link to one counts).
  virtual bool IsFolder(const std::u16string& path) const = 0;
  // Whether the path is itself a link (its last component; a trailing separator aside). The
  // programs read through a folder that is a link but write and delete nothing there, so that
  // a planted link never sends a write or a delete into another folder.
  virtual bool IsLink(const std::u16string& path) const = 0;

  // The steps that replace files (host/file_writes.h, host/file_set.h put them together).
  // None of them acts in a folder that is itself a link (IsLink of the folder): they answer
  // false.
  // Makes the file, which must not exist (a link standing there fails the write and is not
  // followed), and writes `bytes` to it with the given permissions (kFilePermissions …). False
  // when a step fails; the file may then exist with part of the bytes. The bytes may still be
  // on their way to the disk: SyncFile waits for them.
  virtual bool WriteNewFile(const std::u16string& file, std::string_view bytes,
                            uint32_t permissions) = 0;
  // Waits until the file's bytes are on the disk. False when the disk did not take them.
  virtual bool SyncFile(const std::u16string& file) = 0;
  // Renames `from` to `to`, replacing a file or a link `to` in one step. False with the reason
  // in `error` when the rename fails. SyncFolder makes the rename last.
  virtual bool Rename(const std::u16string& from, const std::u16string& to,
                      std::string& error) = 0;
  // Waits until the folder's names (renames, new files) are on the disk. A failure is not
  // reported: what it would make last has been done and cannot be taken back.
  virtual void SyncFolder(const std::u16string& folder) = 0;
  // Gives the file `from` the second name `to`, which must not exist (a hard link, or a copy
  // where the file system has none). False with the reason in `error`.
  virtual bool Link(const std::u16string& from, const std::u16string& to, std::string& error) = 0;
  // The permission bits of the regular file standing at the path (a link there is not
  // followed); nullopt when there is none.
  virtual std::optional<uint32_t> Permissions(const std::u16string& file) const = 0;
  // Deletes a file or a link, never a folder. True when nothing stands there afterwards.
  virtual bool Remove(const std::u16string& file) = 0;

  // Folders. False when the step cannot be made: MakeFolder when the folder exists or its
  // parent is missing, RemoveFolder on a folder that is not empty or not there, RenameFolder
  // when `from` is no folder or `to` exists.
  virtual bool MakeFolder(const std::u16string& folder) = 0;
  virtual bool RemoveFolder(const std::u16string& folder) = 0;
  virtual bool RenameFolder(const std::u16string& from, const std::u16string& to) = 0;

  // Locks. Opens the lock file `file`, making it when missing and `make` is set; only a regular
  // file reached without following a link. nullptr when it cannot be opened (no folder, a link,
  // a FIFO, no permission) or its folder is a link.
  virtual std::unique_ptr<FileLock> OpenLock(const std::u16string& file, bool make) = 0;
  // Holds `folder` alone, waiting at most `wait` for another holder; nullptr when the folder
  // cannot be opened or another program held it all that time. True also where the file system
  // has no such locks: the work then goes on unguarded rather than not at all.
  virtual std::unique_ptr<FolderHold> HoldFolder(const std::u16string& folder,
                                                 std::chrono::milliseconds wait) = 0;
};

inline constexpr uint32_t kFilePermissions = 0644;     // a file the programs write
inline constexpr uint32_t kProgramPermissions = 0755;  // a program they write (the unpacker)

// The disk, shared by everything that is not given another file system.
FileSystem& DiskFiles();

// `folder` with one separator at its end.
std::u16string WithSeparator(std::u16string folder);
// The folder part of a path, with its separator ("" when there is none).
std::u16string FolderOf(const std::u16string& path);

}  // namespace host
