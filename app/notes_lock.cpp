// The notes folder's lock through flock: a lock belongs to the open file, so two opens conflict
// even within one process, and it ends when the last descriptor of that open file closes.
#include "app/notes_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/file_lock.h"
#include "host/file_writes.h"

namespace app {

bool NotesFolderLock::OpenFile(const std::filesystem::path& folder, bool make_missing) {
  if (IsOpen()) return true;
  if (host::IsLinkedFolder(folder)) return false;  // no file is made through a link
  const std::filesystem::path file = folder / kNotesLockName;
  // Close-on-exec: a started program (the unpacker) must not inherit the window's hold.
  // No link is followed (one planted there would have the lock file made elsewhere), and a
  // FIFO is opened without waiting, then refused with any other file that is not a regular one.
  const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (make_missing ? O_CREAT : 0);
  do {
    descriptor_ = ::open(file.c_str(), flags, 0644);
  } while (descriptor_ < 0 && errno == EINTR);
  struct stat status;
  if (IsOpen() && (::fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode))) Release();
  return IsOpen();
}

bool NotesFolderLock::Open(const std::filesystem::path& folder) { return OpenFile(folder, true); }

bool NotesFolderLock::OpenExisting(const std::filesystem::path& folder) {
  return OpenFile(folder, false);
}

bool NotesFolderLock::TryExclusive() {
  if (!IsOpen()) return false;
  if (::flock(descriptor_, LOCK_EX | LOCK_NB) == 0) return true;
  // A failed change from shared to exclusive may or may not keep the shared hold: drop it.
  ::flock(descriptor_, LOCK_UN);
  return false;
}

bool NotesFolderLock::Share() {
  return IsOpen() && host::LockWithin(descriptor_, host::LockKind::kShared, share_wait_);
}

void NotesFolderLock::Release() {
  if (!IsOpen()) return;
  ::close(descriptor_);  // ends the hold
  descriptor_ = -1;
}

}  // namespace app
