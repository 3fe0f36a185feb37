#include "host/file_writes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace host {
namespace {

namespace fs = std::filesystem;

class FileWritesTest : public ::testing::Test {
 protected:
  void SetUp() override {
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

TEST_F(FileWritesTest, WriteWholeFileReplacesTheContentOrReportsTheFailingStep) {
  const fs::path file = folder_ / "f";
  ASSERT_TRUE(writes_.WriteWholeFile(file, "a longer first content"));
  ASSERT_TRUE(writes_.WriteWholeFile(file, std::string("\0\r\n", 3)));
  EXPECT_EQ(Read(file), std::string("\0\r\n", 3));
  EXPECT_TRUE(writes_.WriteWholeFile(file, ""));
  EXPECT_EQ(fs::file_size(file), 0u);

  EXPECT_FALSE(writes_.WriteWholeFile(folder_ / "missing" / "f", "x")) << "cannot open";
  EXPECT_FALSE(writes_.WriteWholeFile(folder_, "x")) << "a folder cannot be opened";
  if (fs::exists("/dev/full")) {  // accepts the open and fails every write with "disk full"
    EXPECT_FALSE(writes_.WriteWholeFile("/dev/full", "x")) << "a small write fails at the flush";
    EXPECT_FALSE(writes_.WriteWholeFile("/dev/full", std::string(1 << 20, 'x')));
  }
}

TEST_F(FileWritesTest, RenameReplacesInOneStepOrLeavesBothNames) {
  std::error_code error;
  ASSERT_TRUE(writes_.WriteWholeFile(folder_ / "new", "new"));
  ASSERT_TRUE(writes_.WriteWholeFile(folder_ / "old", "old"));
  ASSERT_TRUE(writes_.Rename(folder_ / "new", folder_ / "old", error)) << error.message();
  EXPECT_EQ(Read(folder_ / "old"), "new");
  EXPECT_FALSE(fs::exists(folder_ / "new"));

  fs::create_directories(folder_ / "in the way" / "x");
  EXPECT_FALSE(writes_.Rename(folder_ / "old", folder_ / "in the way", error));
  EXPECT_TRUE(error);
  EXPECT_EQ(Read(folder_ / "old"), "new");
  EXPECT_FALSE(writes_.Rename(folder_ / "missing", folder_ / "old", error));
  EXPECT_EQ(Read(folder_ / "old"), "new");
}

TEST_F(FileWritesTest, LinkGivesASecondNameAndNeverReplaces) {
  std::error_code error;
  ASSERT_TRUE(writes_.WriteWholeFile(folder_ / "a", "bytes"));
  ASSERT_TRUE(writes_.Link(folder_ / "a", folder_ / "b", error)) << error.message();
  EXPECT_EQ(Read(folder_ / "b"), "bytes");
  ASSERT_TRUE(writes_.WriteWholeFile(folder_ / "c", "other"));
  EXPECT_FALSE(writes_.Link(folder_ / "a", folder_ / "c", error));
  EXPECT_EQ(Read(folder_ / "c"), "other");
  EXPECT_FALSE(writes_.Link(folder_ / "missing", folder_ / "d", error));
  EXPECT_FALSE(fs::exists(folder_ / "d"));
  EXPECT_FALSE(writes_.Link(folder_, folder_ / "e", error)) << "a folder is not a file";
  EXPECT_FALSE(fs::exists(folder_ / "e"));
}

}  // namespace
}  // namespace host
