/*
 * Runs every test on the real disk, each in its own temporary folder that TearDown deletes. The
 * tests check that new files never overwrite, follow a link or make a folder. ReplaceFile must
 * replace a link itself rather than its target, and must leave no temporary name behind when it
 * fails. A recording subclass checks the order of sync, rename and folder sync. Rename and Link
 * must fail without losing either name.
 */
#include "host/file_writes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace host {
namespace {

namespace fs = std::filesystem;

class FileWritesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random suffix keeps concurrent runs, or folders left by an earlier run, from sharing a
    // folder.
    folder_ = fs::path(::testing::TempDir()) /
              ("zelora_writes_" + std::to_string(std::random_device{}()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path folder_;
  FileWrites& writes_ = RealFileWrites();
};

TEST_F(FileWritesTest, WriteNewFileMakesOnlyANewFile) {
  const fs::path file = folder_ / "f";
  // The length 3 is needed because the literal starts with NUL. The NUL, CR and LF check that
  // bytes reach the file unchanged, with no text translation.
  ASSERT_TRUE(writes_.WriteNewFile(file, std::string("\0\r\n", 3), false));
  EXPECT_EQ(Read(file), std::string("\0\r\n", 3));
  EXPECT_FALSE(writes_.WriteNewFile(file, "other", false)) << "the name is taken";
  EXPECT_EQ(Read(file), std::string("\0\r\n", 3));
  // The link dangles, so a write that followed it would create "target"; the next check proves it
  // did not.
  fs::create_symlink(folder_ / "target", folder_ / "link");
  EXPECT_FALSE(writes_.WriteNewFile(folder_ / "link", "x", false)) << "a link is not followed";
  EXPECT_FALSE(fs::exists(folder_ / "target"));
  EXPECT_FALSE(writes_.WriteNewFile(folder_ / "missing" / "f", "x", false)) << "no folder";
  // Passing true asks for an executable file, and only the owner's execute bit is checked.
  ASSERT_TRUE(writes_.WriteNewFile(folder_ / "program", "#!", true));
  EXPECT_NE(fs::status(folder_ / "program").permissions() & fs::perms::owner_exec,
            fs::perms::none);
}

TEST_F(FileWritesTest, ReplaceFileReplacesTheNameNeverWhatALinkPointsTo) {
  const fs::path file = folder_ / "f";
  // The first content is longer than the second, so any tail left by writing in place without
  // truncating would show in the Read below.
  ASSERT_TRUE(ReplaceFile(writes_, file, "a longer first content"));
  ASSERT_TRUE(ReplaceFile(writes_, file, "new"));
  EXPECT_EQ(Read(file), "new");

  std::ofstream(folder_ / "outside") << "not ours";
  fs::create_symlink(folder_ / "outside", folder_ / "link");
  ASSERT_TRUE(ReplaceFile(writes_, folder_ / "link", "ours"));
  EXPECT_EQ(Read(folder_ / "outside"), "not ours");
  EXPECT_FALSE(fs::is_symlink(folder_ / "link"));
  EXPECT_EQ(Read(folder_ / "link"), "ours");

  // A folder in the way fails the rename: the temporary file goes again.
  fs::create_directories(folder_ / "in the way" / "x");
  // The rename fails because a non-empty folder stands at the name.
  EXPECT_FALSE(ReplaceFile(writes_, folder_ / "in the way", "x"));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder_)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  // The full sorted listing proves that no temporary name survived the failed replacement.
  EXPECT_EQ(names, (std::vector<std::string>{"f", "in the way", "link", "outside"}));
}

// After a power cut the name must hold the old file or the whole new one: the new file reaches
// the disk before the rename, and the rename itself after it.
TEST_F(FileWritesTest, ReplaceFileSyncsTheNewFileBeforeTheRenameAndTheFolderAfter) {
  // Each override records its step and then forwards to the real one, so the file is still
  // written.
  class Recording : public FileWrites {
   public:
    std::vector<std::string> steps;
    bool Rename(const fs::path& from, const fs::path& to, std::error_code& error) override {
      steps.push_back("rename to " + to.filename().string());
      return FileWrites::Rename(from, to, error);
    }

   protected:
    bool SyncFile(int descriptor) override {
      steps.push_back("sync file");
      return FileWrites::SyncFile(descriptor);
    }
    void SyncFolder(const fs::path& folder) override {
      steps.push_back("sync folder " + folder.filename().string());
      FileWrites::SyncFolder(folder);
    }
  } writes;
  ASSERT_TRUE(ReplaceFile(writes, folder_ / "f", "new"));
  EXPECT_EQ(writes.steps, (std::vector<std::string>{"sync file", "rename to f",
                                                    "sync folder " + folder_.filename().string()}));
}

TEST_F(FileWritesTest, RenameReplacesInOneStepOrLeavesBothNames) {
  std::error_code error;
  ASSERT_TRUE(writes_.WriteNewFile(folder_ / "new", "new", false));
  ASSERT_TRUE(writes_.WriteNewFile(folder_ / "old", "old", false));
  ASSERT_TRUE(writes_.Rename(folder_ / "new", folder_ / "old", error)) << error.message();
  EXPECT_EQ(Read(folder_ / "old"), "new");
  EXPECT_FALSE(fs::exists(folder_ / "new"));

  fs::create_directories(folder_ / "in the way" / "x");
  // The failing rename must also fill `error` and leave the source where it was.
  EXPECT_FALSE(writes_.Rename(folder_ / "old", folder_ / "in the way", error));
  EXPECT_TRUE(error);
  EXPECT_EQ(Read(folder_ / "old"), "new");
  EXPECT_FALSE(writes_.Rename(folder_ / "missing", folder_ / "old", error));
  EXPECT_EQ(Read(folder_ / "old"), "new");
}

TEST_F(FileWritesTest, LinkGivesASecondNameAndNeverReplaces) {
  std::error_code error;
  ASSERT_TRUE(writes_.WriteNewFile(folder_ / "a", "bytes", false));
  ASSERT_TRUE(writes_.Link(folder_ / "a", folder_ / "b", error)) << error.message();
  EXPECT_EQ(Read(folder_ / "b"), "bytes");
  ASSERT_TRUE(writes_.WriteNewFile(folder_ / "c", "other", false));
  // An existing name is never replaced, so "c" keeps its own bytes.
  EXPECT_FALSE(writes_.Link(folder_ / "a", folder_ / "c", error));
  EXPECT_EQ(Read(folder_ / "c"), "other");
  EXPECT_FALSE(writes_.Link(folder_ / "missing", folder_ / "d", error));
  EXPECT_FALSE(fs::exists(folder_ / "d"));
  // A folder as the source is refused, and no name is made.
  EXPECT_FALSE(writes_.Link(folder_, folder_ / "e", error)) << "a folder is not a file";
  EXPECT_FALSE(fs::exists(folder_ / "e"));
}

}  // namespace
}  // namespace host
