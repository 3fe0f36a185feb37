// The lock on the notes folder. Every program that uses the word lists there holds it shared
// while it runs (each window, a terminal lookup), so that only the last window to close empties
// the folder. It is the lock of the hidden file ".zelora-lock" in the notes folder (no folder
// rule sees a name starting with "."), which ends when its program does: a crash never leaves
// the folder locked.
#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "host/files.h"

namespace app {

inline constexpr std::u16string_view kNotesLockName = u".zelora-lock";  // in the notes folder
// How long Share waits for a program that holds the lock alone (a window starting or closing
// holds it for a moment): one that holds it longer is stuck, or keeps it on purpose.
inline constexpr std::chrono::milliseconds kNotesLockWait{5000};

class NotesFolderLock {
 public:
  explicit NotesFolderLock(host::FileSystem& files,
                           std::chrono::milliseconds share_wait = kNotesLockWait)
      : files_(files), share_wait_(share_wait) {}
  NotesFolderLock(const NotesFolderLock&) = delete;
  NotesFolderLock& operator=(const NotesFolderLock&) = delete;

  // Opens the lock file of `folder`, making it when it is missing. False when it cannot be
  // opened (no such folder, no permission), when it is no regular file (a link, a FIFO) and
  // when the folder is a link. Does nothing when a lock file is open already.
  bool Open(const std::u16string& folder) { return OpenFile(folder, true); }
  // Opens the lock file of `folder` only when it is there already (false otherwise).
  bool OpenExisting(const std::u16string& folder) { return OpenFile(folder, false); }
  bool IsOpen() const { return lock_ != nullptr; }

  // Holds the lock alone when no other program holds it, without waiting. False when another
  // holds it or no lock file is open; this one then holds nothing, not even a shared hold it had.
  bool TryExclusive();
  // Holds the lock shared (giving up an exclusive hold), waiting while another program holds
  // it alone, at most the wait given at construction. False when no lock file is open or the
  // wait ran out; this one then holds nothing.
  bool Share();
  // Gives up any hold and closes the lock file.
  void Release() { lock_.reset(); }

 private:
  bool OpenFile(const std::u16string& folder, bool make);

  host::FileSystem& files_;
  std::chrono::milliseconds share_wait_;  // how long Share waits at most
  std::unique_ptr<host::FileLock> lock_;  // the open lock file, or none
};

}  // namespace app
