/*
 * Builds real self-extracting programs from the UNPACKER_BINARY and INSTALLER_BINARY stubs with
 * WriteSelfExtracting, runs them through RunProcess, and checks the files, exit status and
 * standard error they leave. Each test gets a fresh folder under the test temp dir with a notes
 * subfolder; SetUp makes it and TearDown removes it. The cases cover the unpacker writing beside
 * itself, the installer filling its own or a given program folder, damaged or missing archives
 * writing nothing, a blocked write changing nothing, and names refused when packing.
 */
#include "installer/self_extract.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "testing/test_process.h"
#include "testing/write_faults.h"

namespace installer {
namespace {

namespace fs = std::filesystem;

class SelfExtractTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A random suffix keeps repeated or parallel runs in the same temp dir apart.
    root_ = fs::path(::testing::TempDir()) /
            ("zelora_pack_" + std::to_string(std::random_device{}()));
    fs::create_directories(root_ / "notes");
  }
  void TearDown() override { fs::remove_all(root_); }

  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  // filesystem::path takes a char8_t name as UTF-8, whatever the locale.
  static fs::path U8(const char8_t* name) { return fs::path(name); }
  std::vector<std::string> Names(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::u8string name = entry.path().filename().u8string();
      names.emplace_back(name.begin(), name.end());
    }
    // directory_iterator gives no order, so the names are sorted before comparing.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path root_;
  // The first list keeps CR LF and high bytes. The second, built with the explicit length 10,
  // starts with a NUL. Only byte-exact writing passes both.
  const std::vector<PackedFile> lists_ = {
      {"二字词汇", "\"\xB4\xBA\xB7\xE7 \"\r\n"},
      {"二字韵词", std::string("\0\x01\xFF binary", 10)},
  };
};

TEST_F(SelfExtractTest, TheUnpackerWritesItsListsIntoItsOwnFolder) {
  const fs::path unpacker = root_ / "notes" / "data.exe";
  std::string error;
  ASSERT_TRUE(WriteSelfExtracting(UNPACKER_BINARY, lists_, unpacker, error)) << error;
  // -A with -Y writes every list and overwrites existing ones. The steps below show that -A alone
  // keeps them and that -Z is refused with status 2.
  const auto run = host::testing::RunProcess(unpacker.string(), {"-A", "-Y"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Read(root_ / "notes" / U8(u8"二字词汇")), lists_[0].bytes);
  EXPECT_EQ(Read(root_ / "notes" / U8(u8"二字韵词")), lists_[1].bytes);
  EXPECT_EQ(Names(root_ / "notes"),
            (std::vector<std::string>{"data.exe", "二字词汇", "二字韵词"}))
      << "no temporary file is left";

  // Without -Y an existing list is kept.
  Write(root_ / "notes" / U8(u8"二字词汇"), "mine");
  EXPECT_EQ(host::testing::RunProcess(unpacker.string(), {"-A"}).status, 0);
  EXPECT_EQ(Read(root_ / "notes" / U8(u8"二字词汇")), "mine");
  EXPECT_EQ(host::testing::RunProcess(unpacker.string(), {"-Z"}).status, 2);
}

TEST_F(SelfExtractTest, ADamagedOrMissingArchiveWritesNothing) {
  const fs::path unpacker = root_ / "notes" / "data.exe";
  std::string error;
  ASSERT_TRUE(WriteSelfExtracting(UNPACKER_BINARY, lists_, unpacker, error)) << error;
  const std::string good = Read(unpacker);
  const size_t program_size = fs::file_size(UNPACKER_BINARY);

  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string flipped = good;
  // Every seventh byte from 40 past the program to 40 before the end is flipped. The program and
  // the trailer stay intact.
  for (size_t i = program_size + 40; i < good.size() - 40; i += 7) flipped[i] ^= 0x5A;
  // Half the archive is followed by the original trailer, which still claims the full length. The
  // read then either fails the length check or starts among the program's own bytes.
  std::string cut = good.substr(0, program_size + (good.size() - program_size) / 2) +
                    good.substr(good.size() - 16);
  std::string long_length = good;
  // Byte size-10 is the seventh length byte. 0x7F there makes the length about 0x7F * 2^48, far
  // above kMaxArchiveBytes.
  long_length[good.size() - 10] = '\x7F';  // the length now points before the file
  const Case cases[] = {
      {"damaged bytes", flipped},
      {"a cut archive", cut},
      {"a wrong length", long_length},
      {"no archive at all", Read(UNPACKER_BINARY)},
  };
  for (const Case& c : cases) {
    // remove_all also deletes the unpacker inside notes, so each case writes it afresh.
    fs::remove_all(root_ / "notes");
    fs::create_directories(root_ / "notes");
    Write(unpacker, c.bytes);
    // The freshly written file has no execute bit until this call.
    fs::permissions(unpacker, fs::perms::owner_all);
    const auto run = host::testing::RunProcess(unpacker.string(), {"-A", "-Y"});
    EXPECT_NE(run.status, 0) << c.what;
    EXPECT_NE(run.err.find("data.exe: "), std::string::npos) << c.what << ": " << run.err;
    // Only the unpacker remains: no list and no partial or temporary file.
    EXPECT_EQ(Names(root_ / "notes"), std::vector<std::string>{"data.exe"}) << c.what;
  }
}

TEST_F(SelfExtractTest, TheInstallerFillsTheDataFolderAndKeepsTheUsersArticles) {
  const fs::path installer = root_ / "qov.exe";
  const std::vector<PackedFile> data = {{"编写说明", "\"help\"\r\n"}, {"a.ddl", "store"}};
  std::string error;
  ASSERT_TRUE(WriteSelfExtracting(INSTALLER_BINARY, data, installer, error)) << error;
  // With no argument the installer works on the folder it stands in, root_.
  ASSERT_EQ(host::testing::RunProcess(installer.string(), {}).status, 0);
  const fs::path data_folder = root_ / U8(u8"数据文件");
  EXPECT_EQ(Read(data_folder / U8(u8"编写说明")), "\"help\"\r\n");
  EXPECT_TRUE(fs::is_directory(root_ / U8(u8"自定义词典")));
  EXPECT_TRUE(fs::is_directory(root_ / U8(u8"编写说明"))) << "start-up copies the unpacker there";

  // a.ddl is a shipped file and is changed here, while the other article is the user's own; only
  // the shipped one must be restored.
  Write(data_folder / "a.ddl", "changed");
  Write(data_folder / U8(u8"我的文章"), "\"mine\"\r\n");
  ASSERT_EQ(host::testing::RunProcess(installer.string(), {}).status, 0);
  EXPECT_EQ(Read(data_folder / "a.ddl"), "store") << "shipped files are replaced";
  EXPECT_EQ(Read(data_folder / U8(u8"我的文章")), "\"mine\"\r\n") << "the user's are kept";
}

// An installed copy fills the program folder it is given, never its own folder.
TEST_F(SelfExtractTest, TheInstallerFillsTheFolderItIsGiven) {
  fs::create_directories(root_ / "lib");
  fs::create_directories(root_ / "user");
  const fs::path installer = root_ / "lib" / "qov.exe";
  std::string error;
  ASSERT_TRUE(WriteSelfExtracting(INSTALLER_BINARY, {{"a.ddl", "store"}}, installer, error))
      << error;
  const host::testing::ProcessResult run =
      host::testing::RunProcess(installer.string(), {(root_ / "user").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Read(root_ / "user" / U8(u8"数据文件") / "a.ddl"), "store");
  EXPECT_TRUE(fs::is_directory(root_ / "user" / U8(u8"自定义词典")));
  // The installer's own folder gains nothing.
  EXPECT_EQ(Names(root_ / "lib"), std::vector<std::string>{"qov.exe"});

  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    int status;
  } const cases[] = {
      {"a folder that is not there", {(root_ / "nowhere").string()}, 1},
      {"an option", {"-x"}, 2},
      {"an empty name", {""}, 2},
      {"two folders", {(root_ / "user").string(), (root_ / "lib").string()}, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host::testing::RunProcess(installer.string(), c.arguments).status, c.status)
        << c.what;
  }
  EXPECT_EQ(Names(root_ / "lib"), std::vector<std::string>{"qov.exe"});
}

// The programs report a failure on stderr and with their exit status, and replace nothing:
// here a folder stands where the second file should go.
TEST_F(SelfExtractTest, TheProgramsReportAFailedWriteAndReplaceNothing) {
  const std::vector<PackedFile> packed = {{"编写说明", "new help"}, {"a.ddl", "new store"}};
  struct Case {
    const char* what;
    const char* stub;
    fs::path program, folder;
    std::vector<std::string> arguments;
  } const cases[] = {
      {"the installer", INSTALLER_BINARY, root_ / "qov.exe", root_ / U8(u8"数据文件"), {}},
      {"the unpacker", UNPACKER_BINARY, root_ / "notes" / "data.exe", root_ / "notes",
       {"-A", "-Y"}},
  };
  for (const Case& c : cases) {
    std::string error;
    ASSERT_TRUE(WriteSelfExtracting(c.stub, packed, c.program, error)) << error;
    // A nonempty folder named a.ddl blocks the second file, so the whole set must fail.
    fs::create_directories(c.folder / "a.ddl" / "in the way");
    Write(c.folder / U8(u8"编写说明"), "old help");
    // The snapshots before and after must match, so the first file's old help is not replaced
    // either.
    const auto before = host::testing::FolderSnapshot(c.folder);
    const auto run = host::testing::RunProcess(c.program.string(), c.arguments);
    EXPECT_EQ(run.status, 1) << c.what;
    // main prints argv[0] before the reason, and the full path ends with the program's file name.
    EXPECT_NE(run.err.find(c.program.filename().string() + ": cannot"), std::string::npos)
        << c.what << ": " << run.err;
    EXPECT_EQ(host::testing::FolderSnapshot(c.folder), before) << c.what;
  }
}

TEST_F(SelfExtractTest, OnlySingleFileNamesArePacked) {
  std::string error;
  // Each has a folder part, is empty, or is a parent reference, and packing fails for each.
  for (const char* name : {"../x", "a/b", "", ".."}) {
    EXPECT_FALSE(WriteSelfExtracting(UNPACKER_BINARY, {{name, "x"}}, root_ / "out", error))
        << name;
  }
}

}  // namespace
}  // namespace installer
