// The notes folder's lock through flock: a lock belongs to the open file, so two opens conflict
// even within one process, and it ends when the last descriptor of that open file closes.
#include "app/notes_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "host/file_lock.h"

namespace app {

bool NotesFolderLock::OpenFile(const std::filesystem::path& folder, bool make_missing) {
  if (IsOpen()) return true;
  const std::filesystem::path file = folder / kNotesLockName;
  // Close-on-exec: a started program (the unpacker) must not inherit the window's hold.
  const int flags = O_RDWR | O_CLOEXEC | (make_missing ? O_CREAT : 0);
  do {
    descriptor_ = ::open(file.c_str(), flags, 0644);
  } while (descriptor_ < 0 && errno == EINTR);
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
