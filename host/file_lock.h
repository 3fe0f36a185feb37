// The operating system's lock on an open file or folder (flock), taken within a time limit, so
// that a program holding a lock for ever (hung, or on purpose) never makes another wait for
// ever. A lock ends when its holder closes the descriptor or dies.
#pragma once
#include <chrono>
#include <filesystem>

namespace host {

enum class LockKind { kShared, kExclusive };

// Takes the lock of the open `descriptor`, trying again until `limit` has passed (a zero limit
// tries once). False when another holder kept it all that time. True also where the file
// system has no such locks (an error other than the lock being held): there is nothing to wait
// for, and the work goes on unguarded rather than not at all.
bool LockWithin(int descriptor, LockKind kind, std::chrono::milliseconds limit);

// A folder held alone by this program while it replaces files there (file_set.h): the lock of
// the folder itself, so no file is added for it.
class FolderLock {
 public:
  FolderLock() = default;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock() { Release(); }

  // Opens `folder` and holds it alone, waiting at most `limit`. False when the folder cannot be
  // opened or another program held it all that time.
  bool Take(const std::filesystem::path& folder, std::chrono::milliseconds limit);
  void Release();

 private:
  int descriptor_ = -1;
};

}  // namespace host
