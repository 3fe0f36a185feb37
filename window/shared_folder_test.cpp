// The real window program, started as a user starts it in a program folder (on Qt's offscreen
// platform), ended by the signals a logout or `kill` sends; several at once on one folder.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/notes_lock.h"
#include "engine/file_forms.h"
#include "engine/text_rules.h"
#include "engine/word_lists.h"
#include "host/path_text.h"
#include "installer/self_extract.h"
#include "testing/test_support.h"

extern char** environ;

namespace window {
namespace {

using engine::testing::Utf8;
namespace fs = std::filesystem;

constexpr auto kPatience = std::chrono::seconds(30);  // a start or an end under the sanitizers

bool WaitUntil(const std::function<bool()>& done) {
  const auto give_up = std::chrono::steady_clock::now() + kPatience;
  while (!done()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

class SharedFolderTest : public engine::testing::DiskFolderTest {
 protected:
  void SetUp() override {
    WriteArticle(u"编写说明", u"【编写说明】\r\n查字请按查找。");
    std::vector<installer::PackedFile> lists;
    for (const engine::WordList& list : engine::kWordLists) {
      lists.push_back({Utf8(list.name), engine::EncodeGbk(u"\"春风 \"")});
    }
    std::string error;
    ASSERT_TRUE(installer::WriteSelfExtracting(UNPACKER_BINARY, lists, root_ / "Qov.dll", error))
        << error;
  }
  void TearDown() override {
    for (const pid_t window : windows_) {
      kill(window, SIGKILL);
      waitpid(window, nullptr, 0);
    }
    if (HasFailure()) {
      for (const fs::path& log : logs_) {
        std::ifstream in(log);
        std::cerr << log.filename() << ":\n" << in.rdbuf() << "\n";
      }
    }
  }

  // Starts the window program in the program folder, as a user does; its output goes to a
  // hidden log there, which no folder rule sees.
  pid_t StartWindow() {
    const fs::path& log = logs_.emplace_back(root_ / (".window" + std::to_string(logs_.size())));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, root_.c_str());
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // The signals as a desktop session starts a program with them, whatever the test runner
    // ignores or blocks.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&signals, signal_number);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    char program[] = ZELORA_BINARY;
    char* argv[] = {program, nullptr};
    pid_t pid = 0;
    const int error = posix_spawn(&pid, program, &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(error, 0) << "cannot start " << ZELORA_BINARY;
    if (error == 0) windows_.insert(pid);
    return pid;
  }

  // Whether the process holds the notes folder's lock (read from the kernel's lock table).
  bool HoldsNotesFolder(pid_t pid) const {
    struct stat lock_file;
    if (stat((host::ToPath(folders_.notes) / app::kNotesLockName).c_str(), &lock_file) != 0) {
      return false;
    }
    std::ifstream table("/proc/locks");
    for (std::string line; std::getline(table, line);) {
      // "1: FLOCK  ADVISORY  READ  1234 08:01:5678 0 EOF"; a waiting request has "->".
      std::istringstream fields(line);
      std::string number, kind, advisory, mode, holder, device_inode;
      fields >> number >> kind >> advisory >> mode >> holder >> device_inode;
      if (kind != "FLOCK" || holder != std::to_string(pid)) continue;
      if (device_inode.substr(device_inode.rfind(':') + 1) == std::to_string(lock_file.st_ino)) {
        return true;
      }
    }
    return false;
  }

  // Starts a window and waits until it runs: it holds the notes folder and the lists stand.
  pid_t StartWindowAndWait() {
    const pid_t pid = StartWindow();
    EXPECT_TRUE(WaitUntil([&] { return HoldsNotesFolder(pid) && AllListsThere(); }))
        << "the window did not start";
    return pid;
  }

  // Sends the signal and waits for the program to end; true when it ended by itself.
  ::testing::AssertionResult EndsOnSignal(pid_t pid, int signal_number) {
    kill(pid, signal_number);
    int status = 0;
    if (!WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; })) {
      return ::testing::AssertionFailure() << "still running after signal " << signal_number;
    }
    windows_.erase(pid);
    if (!WIFEXITED(status)) {
      return ::testing::AssertionFailure()
             << "killed by signal " << WTERMSIG(status) << " instead of ending";
    }
    return ::testing::AssertionSuccess();
  }

  bool AllListsThere() const {
    for (const engine::WordList& list : engine::kWordLists) {
      if (!Exists(NotesPath(list.name))) return false;
    }
    return true;
  }
  bool NotesFolderEmpty() const { return files_.List(folders_.notes).empty(); }

  std::set<pid_t> windows_;  // started and not yet ended
  std::vector<fs::path> logs_;  // each started window's output
};

TEST_F(SharedFolderTest, TheLastOfTwoWindowsEmptiesTheNotesFolder) {
  const pid_t first = StartWindowAndWait();
  const pid_t second = StartWindowAndWait();
  ASSERT_TRUE(EndsOnSignal(first, SIGTERM));
  EXPECT_TRUE(AllListsThere()) << "the lists are left for the second window";
  ASSERT_TRUE(EndsOnSignal(second, SIGTERM));
  EXPECT_TRUE(NotesFolderEmpty());
}

TEST_F(SharedFolderTest, EachQuitSignalRunsTheShutDown) {
  for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    const pid_t window = StartWindowAndWait();
    EXPECT_TRUE(EndsOnSignal(window, signal_number));
    EXPECT_TRUE(NotesFolderEmpty()) << "signal " << signal_number;
  }
}

TEST_F(SharedFolderTest, AWindowThatDiesLeavesNoLockBehind) {
  const pid_t first = StartWindowAndWait();
  const pid_t second = StartWindowAndWait();
  kill(second, SIGKILL);
  waitpid(second, nullptr, 0);
  windows_.erase(second);
  ASSERT_TRUE(EndsOnSignal(first, SIGTERM));
  EXPECT_TRUE(NotesFolderEmpty()) << "the dead window still counted as running";
}

}  // namespace
}  // namespace window
