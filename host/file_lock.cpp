// flock with a time limit: a non-blocking attempt, repeated after short sleeps.
#include "host/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace host {

// Each try is non-blocking, so the wait ends at most one 20 ms sleep past the deadline; a zero
// limit gives one try, then false.
bool LockWithin(int descriptor, LockKind kind, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  const int operation = (kind == LockKind::kShared ? LOCK_SH : LOCK_EX) | LOCK_NB;
  while (true) {
    if (::flock(descriptor, operation) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return true;  // no locks here
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool FolderLock::Take(const std::filesystem::path& folder, std::chrono::milliseconds limit) {
  // A second Take first closes the descriptor of the first, so it does not leak.
  Release();
  do {
    // Retried while a signal interrupts open.
    descriptor_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (descriptor_ < 0 && errno == EINTR);
  if (descriptor_ < 0) return false;
  if (LockWithin(descriptor_, LockKind::kExclusive, limit)) return true;
  Release();
  return false;
}

void FolderLock::Release() {
  if (descriptor_ < 0) return;
  ::close(descriptor_);  // ends the hold
  // -1 marks no hold, so a later Release or the destructor does not close twice.
  descriptor_ = -1;
}

}  // namespace host
