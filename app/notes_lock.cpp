// The notes folder's lock over the file system's locks.
#include "app/notes_lock.h"

namespace app {

bool NotesFolderLock::OpenFile(const std::u16string& folder, bool make) {
  if (!IsOpen())
    lock_ = files_.OpenLock(host::WithSeparator(folder) + std::u16string(kNotesLockName), make);
  return IsOpen();
}

bool NotesFolderLock::TryExclusive() {
  return IsOpen() && lock_->Take(host::LockKind::kExclusive, std::chrono::milliseconds(0));
}

bool NotesFolderLock::Share() {
  return IsOpen() && lock_->Take(host::LockKind::kShared, share_wait_);
}

}  // namespace app
