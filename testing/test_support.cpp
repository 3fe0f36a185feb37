// Shared fixtures for the engine's tests.
#include "testing/test_support.h"

#include <fstream>
#include <random>

#include "engine/text_rules.h"
#include "host/path_text.h"

namespace engine::testing {

std::string Utf8(std::u16string_view text) {
  const std::u8string bytes = host::ToUtf8(text);
  return std::string(bytes.begin(), bytes.end());
}

void ProgramFolderTest::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  root_ = std::filesystem::path(::testing::TempDir()) /
          (std::string("zelora_") + info->test_suite_name() + "_" + info->name() + "_" +
           std::to_string(std::random_device{}()));
  std::filesystem::remove_all(root_);
  std::filesystem::create_directories(root_);
  SetProgramFolder(state_, host::FromPath(root_));
  std::filesystem::create_directories(host::ToPath(DataFolder(state_)));
  std::filesystem::create_directories(host::ToPath(state_.NotesFolder));
}

void ProgramFolderTest::TearDown() {
  std::error_code error;
  std::filesystem::remove_all(root_, error);
}

std::u16string ProgramFolderTest::DataPath(std::u16string_view name) const {
  return DataFolder(state_) + std::u16string(name);
}

std::u16string ProgramFolderTest::NotesPath(std::u16string_view name) const {
  return state_.NotesFolder + std::u16string(name);
}

void ProgramFolderTest::WriteBytes(const std::u16string& path, std::string_view bytes) const {
  std::ofstream out(host::ToPath(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << Utf8(path);
}

void ProgramFolderTest::WriteGbk(const std::u16string& path, std::u16string_view text) const {
  WriteBytes(path, EncodeGbk(text));
}

void ProgramFolderTest::WriteArticle(std::u16string_view name, std::u16string_view text) const {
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
    for (char digit : std::to_string(store.size() + 1)) catalog.push_back(digit);
    store += EncodeGbk(headword + u"】" + body + u"\r\n");
  }
  store += EncodeGbk(u"【结尾】\r\n");
  WriteBytes(DataPath(stem + u".ddl"), store);
  WriteArticle(stem + u".mul", catalog);
}

std::string ProgramFolderTest::ReadBytesOf(const std::u16string& path) const {
  std::ifstream in(host::ToPath(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool ProgramFolderTest::Exists(const std::u16string& path) const {
  std::error_code error;
  return std::filesystem::exists(host::ToPath(path), error);
}

}  // namespace engine::testing
