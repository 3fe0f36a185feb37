// Shared fixtures for the tests.
#include "testing/test_support.h"

#include <fstream>
#include <random>

#include "engine/text_rules.h"
#include "host/path_text.h"

namespace engine::testing {

std::string Utf8(std::u16string_view text) { return host::Utf8Text(text); }

// The program, data and notes folders are made here, so every test starts with them present;
// files_ is whatever file system the derived fixture hands in.
ProgramFolderTest::ProgramFolderTest(host::FileSystem& files, const std::u16string& program)
    : files_(files), folders_(FoldersOf(program)) {
  files_.MakeFolder(folders_.program);
  files_.MakeFolder(folders_.data);
  files_.MakeFolder(folders_.notes);
}

std::u16string ProgramFolderTest::DataPath(std::u16string_view name) const {
  return folders_.data + std::u16string(name);
}

std::u16string ProgramFolderTest::NotesPath(std::u16string_view name) const {
  return folders_.notes + std::u16string(name);
}

void ProgramFolderTest::WriteBytes(const std::u16string& path, std::string_view bytes) const {
  Put(path, bytes);
}

void ProgramFolderTest::WriteGbk(const std::u16string& path, std::u16string_view text) const {
  WriteBytes(path, EncodeGbk(text));
}

void ProgramFolderTest::WriteArticle(std::u16string_view name, std::u16string_view text) const {
  // An article is one quoted field ended by CR LF, written as code page 936, so text X is stored
  // as the bytes of "X" followed by CR LF.
  WriteGbk(DataPath(name), u"\"" + std::u16string(text) + u"\"\r\n");
}

void ProgramFolderTest::WriteStoreAndCatalog(
    const std::u16string& stem,
    const std::vector<std::pair<std::u16string, std::u16string>>& entries) const {
  std::string store;
  std::u16string catalog = stem + u".mul";
  for (const auto& [headword, body] : entries) {
    store += EncodeGbk(u"【结尾】\r\n【");
    catalog += u"\r\n【" + headword + u"】";
    // Each headword's number is one more than the store's byte length just after the opening
    // bracket, which is its 1-based byte offset; for the first entry the end marker line and
    // bracket take 12 bytes in code page 936, so the number is 13.
    for (char digit : std::to_string(store.size() + 1)) catalog.push_back(digit);
    store += EncodeGbk(headword + u"】" + body + u"\r\n");
  }
  // A closing end marker follows the last entry; with no entries the store holds only that marker
  // and the catalog only its stem line.
  store += EncodeGbk(u"【结尾】\r\n");
  WriteBytes(DataPath(stem + u".ddl"), store);
  WriteArticle(stem + u".mul", catalog);
}

std::string ProgramFolderTest::ReadBytesOf(const std::u16string& path) const {
  // Reads at most 2^32 bytes; when Read returns no value the result is an empty string.
  return files_.Read(path, uint64_t{1} << 32).value_or("");
}

bool ProgramFolderTest::Exists(const std::u16string& path) const { return files_.Exists(path); }

std::filesystem::path DiskFolderTest::FreshFolder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // Joining suite name, test name and a random number gives repeated or parallel runs of one test
  // separate folders; anything already at that path is removed first.
  std::filesystem::path root = std::filesystem::path(::testing::TempDir()) /
                               (std::string("zelora_") + info->test_suite_name() + "_" +
                                info->name() + "_" + std::to_string(std::random_device{}()));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  return root;
}

// The base gets the disk file system and the program path converted from root; root_ is kept so
// the destructor can remove the whole tree.
DiskFolderTest::DiskFolderTest(const std::filesystem::path& root)
    : ProgramFolderTest(host::DiskFiles(), host::FromPath(root)), root_(root) {}

DiskFolderTest::~DiskFolderTest() {
  std::error_code error;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(root_, error);
}

void DiskFolderTest::Put(const std::u16string& path, std::string_view bytes) const {
  const std::filesystem::path file = host::ToPath(path);
  // Missing parent folders are made first, so a test may write into folders that do not exist yet.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // ASSERT_TRUE in a void helper ends only this method on failure, not the test; the message names
  // the path in UTF-8.
  ASSERT_TRUE(out.good()) << Utf8(path);
}

}  // namespace engine::testing
