#include "host/file_set.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "host/file_writes.h"
#include "host/path_text.h"
#include "testing/write_faults.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using Snapshot = std::map<std::string, std::string>;

// The disk, but the process is killed at the `kill_at`-th (from 0) rename or link, as a
// power cut or kill -9 would stop it there; with `fail_at`, that rename fails instead, as on a
// full disk, so that what follows is the putting back of the old files.
class KillingFiles : public testing::ForwardingFiles {
 public:
  KillingFiles(int kill_at, std::optional<int> fail_at)
      : ForwardingFiles(DiskFiles()), kill_at_(kill_at), fail_at_(fail_at) {}
  bool Rename(const std::u16string& from, const std::u16string& to, std::string& error) override {
    if (fail_at_ == calls_) {
      ++calls_;
      error = "Input/output error";
      return false;
    }
    Step();
    return inner_.Rename(from, to, error);
  }
  bool Link(const std::u16string& from, const std::u16string& to, std::string& error) override {
    Step();
    return inner_.Link(from, to, error);
  }

 private:
  void Step() {
    if (calls_++ == kill_at_) ::raise(SIGKILL);
  }
  int kill_at_;
  std::optional<int> fail_at_;
  int calls_ = 0;
};

class FileSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(::testing::TempDir()) /
              ("zelora_file_set_" + std::to_string(std::random_device{}()));
    MakeOldSet();
  }
  void TearDown() override { fs::remove_all(folder_); }

  static void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  // The folder as the last install left it, with an article of the user's.
  void MakeOldSet() const {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    Write(folder_ / "a.ddl", "old store");
    Write(folder_ / fs::path(u8"编写说明"), "old help");
    Write(folder_ / fs::path(u8"我的文章"), "mine");
  }
  Snapshot NewSet() const {
    return {{"a.ddl", "new store"}, {"a.mul", "new catalog"}, {"我的文章", "mine"},
            {"编写说明", "new help"}};
  }

  std::u16string Folder() const { return FromPath(folder_) + u"/"; }

  fs::path folder_;
  const std::vector<FileBytes> files_ = {
      {"a.ddl", "new store"}, {"a.mul", "new catalog"}, {"编写说明", "new help"}};
};

// Each write fails in turn at each step: every file of the folder is left as it was, the
// failure is reported, and no temporary file, second name or journal remains. Without
// `overwrite` (the unpacker without -Y) existing files are kept.
TEST_F(FileSetTest, AFailureAtAnyWriteStepLeavesTheFolderAsItWas) {
  using testing::WriteStep;
  for (const bool overwrite : {true, false}) {
    std::vector<WriteStep> steps = {WriteStep::kOpen, WriteStep::kWrite, WriteStep::kSync,
                                    WriteStep::kRename};
    if (overwrite) steps.push_back(WriteStep::kLink);  // only a file replaced is kept first
    testing::ForEachWriteFault(DiskFiles(), steps, [&](testing::FaultyFiles& writes,
                                          const std::string& fault) {
      const std::string what = (overwrite ? "overwrite, " : "keep, ") + fault;
      MakeOldSet();
      const Snapshot before = testing::FolderSnapshot(folder_);
      std::string error;
      const bool replaced = ReplaceFileSet(writes, files_, Folder(), overwrite, error);
      if (!writes.fired()) {
        EXPECT_TRUE(replaced) << what << ": " << error;
        Snapshot expected = NewSet();
        if (!overwrite) expected["a.ddl"] = "old store", expected["编写说明"] = "old help";
        EXPECT_EQ(testing::FolderSnapshot(folder_), expected) << what;
        return;
      }
      EXPECT_FALSE(replaced) << what;
      EXPECT_FALSE(error.empty()) << what;
      EXPECT_EQ(testing::FolderSnapshot(folder_), before) << what << ": " << error;
    });
  }
}

// The process is killed at every rename and link in turn, also while it puts the old files
// back after a failed rename. The next recovery leaves the whole old set or the whole new
// one, nothing else; running the replacement again then gives the new set.
TEST_F(FileSetTest, AKillAtAnyRenameLeavesTheOldOrTheNewSetAfterRecovery) {
  const Snapshot old_set = (MakeOldSet(), testing::FolderSnapshot(folder_));
  for (const std::optional<int> fail_at : {std::optional<int>(), std::optional<int>(4)}) {
    for (int kill_at = 0;; ++kill_at) {
      if (kill_at == fail_at) continue;  // that rename fails instead
      const std::string what = "killed at rename or link " + std::to_string(kill_at) +
                               (fail_at ? ", after a failed rename" : "");
      MakeOldSet();
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        KillingFiles writes(kill_at, fail_at);
        std::string error;
        const bool replaced = ReplaceFileSet(writes, files_, Folder(), true, error);
        ::_exit(replaced == !fail_at ? 0 : 1);
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      const bool killed = WIFSIGNALED(status);
      if (!killed) {
        EXPECT_EQ(WEXITSTATUS(status), 0) << what;
        EXPECT_EQ(testing::FolderSnapshot(folder_), fail_at ? old_set : NewSet()) << what;
        EXPECT_GT(kill_at, fail_at.value_or(0) + 1) << "kills came after the failed rename";
        break;
      }

      EXPECT_TRUE(RecoverFileSet(DiskFiles(), Folder())) << what;
      const Snapshot recovered = testing::FolderSnapshot(folder_);
      EXPECT_TRUE(recovered == old_set || recovered == NewSet())
          << what << ": " << ::testing::PrintToString(recovered);
      std::string error;
      EXPECT_TRUE(ReplaceFileSet(DiskFiles(), files_, Folder(), true, error)) << what << error;
      EXPECT_EQ(testing::FolderSnapshot(folder_), NewSet()) << what;
    }
  }
}

TEST_F(FileSetTest, RecoveryLeavesAFolderAloneWhileAnotherProgramReplacesFilesThere) {
  Write(folder_ / ".zelora-part-12-a.ddl", "being written");
  std::unique_ptr<FolderHold> other = DiskFiles().HoldFolder(Folder(), std::chrono::milliseconds(0));
  ASSERT_NE(other, nullptr);
  EXPECT_TRUE(RecoverFileSet(DiskFiles(), Folder()));
  EXPECT_TRUE(fs::exists(folder_ / ".zelora-part-12-a.ddl"));
  other.reset();
  EXPECT_TRUE(RecoverFileSet(DiskFiles(), Folder()));
  EXPECT_FALSE(fs::exists(folder_ / ".zelora-part-12-a.ddl"))
      << "a leftover without a journal goes";
}

// Recovery removes only the names a replacement makes; a file under any other name, however
// much it looks like a leftover, is a user's and stays.
TEST_F(FileSetTest, RecoveryRemovesOnlyTheProgramsOwnLeftovers) {
  struct NameCase {
    const char* name;
    bool removed;
  };
  const NameCase kNames[] = {
      {".zelora-part-12-a.ddl", true},
      {".zelora-old-7-编写说明", true},
      {".zelora-part-3-.zelora-file-set", true},
      {".草稿.old-2", false},
      {".x.part-7", false},
      {".a.ddl.part-12", false},
      {".zelora-part--a.ddl", false},
      {".zelora-part-12", false},
      {".zelora-olden-1-x", false},
  };
  for (const NameCase& c : kNames)
    Write(folder_ / fs::path(std::u8string(c.name, c.name + std::strlen(c.name))), "x");
  EXPECT_TRUE(RecoverFileSet(DiskFiles(), Folder()));
  for (const NameCase& c : kNames) {
    const fs::path path = folder_ / fs::path(std::u8string(c.name, c.name + std::strlen(c.name)));
    EXPECT_EQ(fs::exists(path), !c.removed) << c.name;
  }
}

// A journal this program cannot read (damaged, or written by an older one under other names)
// is kept with every file it may name, and no replacement goes ahead over it.
TEST_F(FileSetTest, AJournalThatCannotBeReadKeepsEveryFile) {
  for (const char* journal : {"zelora-file-set 1\nforward\n9\n+a.ddl\n", "something else\n",
                              "zelora-file-set 2\nforward\n9\n+a/b\n"}) {
    MakeOldSet();
    Write(folder_ / ".zelora-file-set", journal);
    Write(folder_ / ".zelora-old-9-a.ddl", "old store");
    Write(folder_ / ".a.ddl.old-9", "old store");
    const Snapshot before = testing::FolderSnapshot(folder_);
    EXPECT_FALSE(RecoverFileSet(DiskFiles(), Folder())) << journal;
    std::string error;
    EXPECT_FALSE(ReplaceFileSet(DiskFiles(), files_, Folder(), true, error)) << journal;
    EXPECT_EQ(testing::FolderSnapshot(folder_), before) << journal;
  }
}

// A folder that is a link: nothing is written or removed there.
TEST_F(FileSetTest, NothingIsWrittenInAFolderThatIsALink) {
  const fs::path link = folder_.string() + "-link";
  fs::create_directory_symlink(folder_, link);
  Write(folder_ / ".zelora-part-12-a.ddl", "a leftover");
  const Snapshot before = testing::FolderSnapshot(folder_);
  std::string error;
  EXPECT_FALSE(ReplaceFileSet(DiskFiles(), files_, FromPath(link), true, error));
  EXPECT_NE(error.find("is a link"), std::string::npos) << error;
  EXPECT_TRUE(RecoverFileSet(DiskFiles(), FromPath(link)));
  EXPECT_FALSE(ReplaceFile(DiskFiles(), FromPath(link / "a.ddl"), "new"));
  EXPECT_EQ(testing::FolderSnapshot(folder_), before);
  fs::remove(link);
}

}  // namespace
}  // namespace host
