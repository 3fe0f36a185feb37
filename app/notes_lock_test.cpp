#include "app/notes_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "host/path_text.h"

extern char** environ;

namespace app {
namespace {

namespace fs = std::filesystem;

// Each NotesFolderLock opens the lock file anew, so two of them in one process stand for two
// programs.
class NotesFolderLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(::testing::TempDir()) /
              ("zelora_notes_lock_" + std::to_string(std::random_device{}()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::u16string Folder() const { return host::FromPath(folder_); }

  fs::path folder_;
};

TEST_F(NotesFolderLockTest, AloneOnlyWhenNoOtherHoldsIt) {
  NotesFolderLock first(host::DiskFiles()), second(host::DiskFiles());
  EXPECT_FALSE(second.OpenExisting(Folder())) << "no lock file yet";
  EXPECT_FALSE(second.TryExclusive()) << "not open";
  ASSERT_TRUE(first.Open(Folder()));
  EXPECT_TRUE(fs::exists(folder_ / kNotesLockName));
  ASSERT_TRUE(second.OpenExisting(Folder()));

  ASSERT_TRUE(first.Share());
  EXPECT_TRUE(second.Share()) << "shared holds go together";
  EXPECT_FALSE(first.TryExclusive()) << "the other holds it shared";
  EXPECT_TRUE(second.TryExclusive()) << "the failed attempt gave up the first's shared hold";
  EXPECT_FALSE(first.TryExclusive()) << "the other holds it alone";
  second.Release();
  EXPECT_TRUE(first.TryExclusive());
  EXPECT_TRUE(fs::exists(folder_ / kNotesLockName)) << "the lock file stays";
}

TEST_F(NotesFolderLockTest, ShareWaitsWhileAnotherHoldsItAlone) {
  NotesFolderLock alone(host::DiskFiles()), waiting(host::DiskFiles());
  ASSERT_TRUE(alone.Open(Folder()) && alone.TryExclusive());
  ASSERT_TRUE(waiting.Open(Folder()));
  std::atomic<bool> shared{false};
  std::thread waiter([&] { shared = waiting.Share(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(shared) << "shared while the other held it alone";
  alone.Release();
  waiter.join();
  EXPECT_TRUE(shared);
}

TEST_F(NotesFolderLockTest, AStartedProgramDoesNotInheritTheHold) {
  NotesFolderLock window(host::DiskFiles()), other(host::DiskFiles());
  ASSERT_TRUE(window.Open(Folder()) && window.Share());
  // A program the window starts (the unpacker) runs on after the window is gone.
  char sleep_program[] = "/bin/sleep", seconds[] = "30";
  char* argv[] = {sleep_program, seconds, nullptr};
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, argv[0], nullptr, nullptr, argv, environ), 0);
  window.Release();
  ASSERT_TRUE(other.Open(Folder()));
  EXPECT_TRUE(other.TryExclusive()) << "the started program still holds the window's lock";
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
}

// Something planted at the lock file's name is never written through or waited on: a link
// (to a missing file, which an ordinary open would make, or to an existing one) and a FIFO are
// refused, and nothing is made at a link's target.
TEST_F(NotesFolderLockTest, OnlyARegularLockFileIsOpened) {
  const fs::path lock_file = folder_ / kNotesLockName;
  const fs::path target = folder_ / "target";
  struct Planted {
    const char* what;
    void (*plant)(const fs::path& lock_file, const fs::path& target);
  };
  const Planted kPlanted[] = {
      {"a link to a missing file",
       [](const fs::path& lock_file, const fs::path& target) {
         fs::create_symlink(target, lock_file);
       }},
      {"a link to a file",
       [](const fs::path& lock_file, const fs::path& target) {
         std::ofstream(target) << "x";
         fs::create_symlink(target, lock_file);
       }},
      {"a FIFO", [](const fs::path& lock_file,
                    const fs::path&) { ASSERT_EQ(::mkfifo(lock_file.c_str(), 0644), 0); }},
  };
  for (const Planted& c : kPlanted) {
    fs::remove(lock_file);
    fs::remove(target);
    c.plant(lock_file, target);
    const bool target_existed = fs::exists(target);
    NotesFolderLock lock(host::DiskFiles());
    EXPECT_FALSE(lock.Open(Folder())) << c.what;
    EXPECT_FALSE(lock.OpenExisting(Folder())) << c.what;
    EXPECT_EQ(fs::exists(target), target_existed) << c.what;
  }
}

}  // namespace
}  // namespace app
