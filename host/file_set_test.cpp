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

  // Runs the replacement in a child process killed at the `kill_at`-th rename or link (the
  // `fail_at`-th rename failing first); true when it was killed.
  bool ReplaceAndKill(int kill_at, std::optional<int> fail_at = std::nullopt) const {
    const pid_t child = fork();
    if (child == 0) {
      KillingFiles writes(kill_at, fail_at);
      std::string error;
      const bool replaced = ReplaceFileSet(writes, files_, Folder(), true, error);
      ::_exit(replaced == !fail_at ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFSIGNALED(status);
  }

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

      EXPECT_EQ(RecoverFileSet(DiskFiles(), Folder()), std::nullopt) << what;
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
  EXPECT_EQ(RecoverFileSet(DiskFiles(), Folder()), std::nullopt);
  EXPECT_TRUE(fs::exists(folder_ / ".zelora-part-12-a.ddl"));
  other.reset();
  EXPECT_EQ(RecoverFileSet(DiskFiles(), Folder()), std::nullopt);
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
  EXPECT_EQ(RecoverFileSet(DiskFiles(), Folder()), std::nullopt);
  for (const NameCase& c : kNames) {
    const fs::path path = folder_ / fs::path(std::u8string(c.name, c.name + std::strlen(c.name)));
    EXPECT_EQ(fs::exists(path), !c.removed) << c.name;
  }
}

// A journal that cannot be trusted (cut short, changed, of another kind or an older one) is
// kept with every file it may name: recovery deletes nothing on its word and says so each time.
// Writing the whole set again supersedes it; keeping existing files cannot, and changes nothing.
TEST_F(FileSetTest, AJournalThatCannotBeTrustedKeepsEveryFile) {
  struct Damage {
    const char* what;
    std::string (*damage)(const std::string& journal);
  };
  const Damage kDamages[] = {
      {"cut after its tag line",
       [](const std::string& journal) {
         size_t cut = 0;
         for (int line = 0; line < 3; ++line) cut = journal.find('\n', cut) + 1;
         return journal.substr(0, cut);
       }},
      {"its end line gone",
       [](const std::string& journal) {
         return journal.substr(0, journal.rfind('\n', journal.size() - 2) + 1);
       }},
      {"a name changed",
       [](const std::string& journal) {
         std::string changed = journal;
         changed[changed.find("a.ddl")] = 'b';
         return changed;
       }},
      {"of another kind", [](const std::string&) { return std::string("something else\n"); }},
      {"an older program's",
       [](const std::string&) { return std::string("zelora-file-set 1\nforward\n9\n+a.ddl\n"); }},
  };
  for (const Damage& c : kDamages) {
    MakeOldSet();
    // Killed after the first new file went into place: one new file beside two old ones.
    ASSERT_TRUE(ReplaceAndKill(4)) << c.what;
    const fs::path journal = folder_ / ".zelora-file-set";
    std::ifstream in(journal, std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    in.close();
    Write(journal, c.damage(text));
    const Snapshot before = testing::FolderSnapshot(folder_);

    for (int run = 0; run < 2; ++run) {
      const std::optional<std::string> problem = RecoverFileSet(DiskFiles(), Folder());
      ASSERT_TRUE(problem) << c.what;
      EXPECT_NE(problem->find("damaged"), std::string::npos) << c.what << ": " << *problem;
      EXPECT_EQ(testing::FolderSnapshot(folder_), before) << c.what;
    }
    std::string error;
    EXPECT_FALSE(ReplaceFileSet(DiskFiles(), files_, Folder(), false, error)) << c.what;
    EXPECT_EQ(testing::FolderSnapshot(folder_), before) << c.what;
    EXPECT_TRUE(ReplaceFileSet(DiskFiles(), files_, Folder(), true, error)) << c.what << error;
    EXPECT_EQ(testing::FolderSnapshot(folder_), NewSet()) << c.what;
  }
}

// Putting the old files back removes a new file only while it holds what the journal wrote.
TEST_F(FileSetTest, PuttingBackNeverDeletesAFileTheJournalDidNotWrite) {
  // The third rename of a new file fails, and the kill comes as the old store is put back:
  // a "back" journal stands, with the new catalog still in place.
  ASSERT_TRUE(ReplaceAndKill(7, 5));
  ASSERT_TRUE(fs::exists(folder_ / "a.mul"));
  Write(folder_ / "a.mul", "a catalog the user rebuilt since");
  EXPECT_EQ(RecoverFileSet(DiskFiles(), Folder()), std::nullopt);
  Snapshot expected = testing::FolderSnapshot(folder_);
  EXPECT_EQ(expected["a.ddl"], "old store") << "the old store is back";
  EXPECT_EQ(expected["a.mul"], "a catalog the user rebuilt since");
}

// A rename that keeps failing while a journal is carried out leaves the journal and every
// file, and recovery says so every time it runs.
TEST_F(FileSetTest, ARenameThatKeepsFailingLeavesTheJournalAndSaysSo) {
  ASSERT_TRUE(ReplaceAndKill(4));
  class RenamesFail : public testing::ForwardingFiles {
   public:
    RenamesFail() : ForwardingFiles(DiskFiles()) {}
    bool Rename(const std::u16string&, const std::u16string&, std::string& error) override {
      error = "Operation not permitted";
      return false;
    }
  } stuck;
  const Snapshot before = testing::FolderSnapshot(folder_);
  for (int run = 0; run < 2; ++run) {
    const std::optional<std::string> problem = RecoverFileSet(stuck, Folder());
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("Operation not permitted"), std::string::npos) << *problem;
    EXPECT_EQ(testing::FolderSnapshot(folder_), before);
  }
  EXPECT_EQ(RecoverFileSet(DiskFiles(), Folder()), std::nullopt);
  EXPECT_EQ(testing::FolderSnapshot(folder_), NewSet()) << "the journal finishes the set";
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
  EXPECT_EQ(RecoverFileSet(DiskFiles(), FromPath(link)), std::nullopt);
  EXPECT_FALSE(ReplaceFile(DiskFiles(), FromPath(link / "a.ddl"), "new"));
  EXPECT_EQ(testing::FolderSnapshot(folder_), before);
  fs::remove(link);
}

}  // namespace
}  // namespace host
