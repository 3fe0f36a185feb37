#include "engine/file_forms.h"

#include <gtest/gtest.h>

#include "engine/text_rules.h"
#include "testing/test_support.h"

namespace engine {
namespace {

using testing::Utf8;

class FileFormsTest : public testing::ProgramFolderTest {};

TEST_F(FileFormsTest, ReadOneFieldTakesTheFirstField) {
  struct Case {
    const char* what;
    std::u16string content;
    std::optional<std::u16string> field;
  } const cases[] = {
      {"quoted, with commas and line breaks", u"\"春风,吹\r\n面\"\r\n", u"春风,吹\r\n面"},
      {"unquoted ends at a comma", u"春风,秋月", u"春风"},
      {"unquoted ends at a line break", u"春风\r\n秋月", u"春风"},
      {"leading spaces and blank lines are skipped", u"\r\n\r\n  \"甲\"", u"甲"},
      {"no closing quote runs to the end", u"\"春风 秋月", u"春风 秋月"},
      {"an empty quoted field is a field", u"\"\"\r\n", u""},
      {"an empty file has no field", u"", std::nullopt},
      {"only blanks is no field", u" \r\n \r\n", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::u16string path = DataPath(u"f");
    WriteGbk(path, c.content);
    EXPECT_EQ(ReadOneField(path), c.field) << c.what;
  }
  EXPECT_EQ(ReadOneField(DataPath(u"missing")), std::nullopt);
  EXPECT_EQ(ReadOneField(DataFolder(state_)), std::nullopt) << "a folder is not a file";
}

TEST_F(FileFormsTest, WriteQuotedWritesCodePageBytes) {
  ASSERT_TRUE(WriteQuoted(DataPath(u"q"), u"中,a"));
  EXPECT_EQ(ReadBytesOf(DataPath(u"q")), "\"\xD6\xD0,a\"\r\n");
  EXPECT_FALSE(WriteQuoted(DataPath(u"no-such-folder/x"), u"x"));
}

TEST_F(FileFormsTest, ReadBytesAtOneBasedPositions) {
  const std::u16string path = DataPath(u"b");
  WriteGbk(path, u"ab中文cd");  // bytes: a b D6 D0 CE C4 c d
  struct Case {
    const char* what;
    int64_t position;
    size_t n;
    std::optional<std::u16string> text;
  } const cases[] = {
      {"from the start", 1, 2, u"ab"},
      {"whole characters", 3, 4, u"中文"},
      {"cut after a lead byte", 3, 3, u"中\uFFFD"},
      {"starting on a trail byte", 4, 3, DecodeGbk("\xD0\xCE\xC4")},
      {"fewer bytes at the end", 7, 100, u"cd"},
      {"the last byte", 8, 1, u"d"},
      {"beyond the end", 9, 5, u""},
      {"far beyond the end", int64_t{1} << 40, 5, u""},
      {"position 0", 0, 5, std::nullopt},
      {"a negative position", -3, 5, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadBytes(path, c.position, c.n), c.text) << c.what;
  EXPECT_EQ(ReadBytes(DataPath(u"missing"), 1, 5), std::nullopt);
}

TEST_F(FileFormsTest, WildcardsMatchWholeNames) {
  struct Case {
    std::u16string_view pattern, name;
    bool matches;
  } const cases[] = {
      {u"*", u"二字词汇", true},   {u"*.ddl", u"a.ddl", true},
      {u"*.ddl", u"a.DDL", false}, {u"a?c", u"abc", true},      {u"a?c", u"ac", false},
      {u"a*b*c", u"axxbyyc", true}, {u"a*b", u"ab", true},      {u"a*b", u"abc", false},
      {u"data.exe", u"data.exe", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.matches) << Utf8(c.pattern) << " " << Utf8(c.name);
  }
}

TEST_F(FileFormsTest, ExistenceTestSeesOrdinaryFilesOnly) {
  const std::u16string notes = state_.NotesFolder;
  EXPECT_FALSE(AnyFileMatches(notes));
  EXPECT_FALSE(AnyFileMatches(notes + u"*"));
  MakeFolder(notes + u"子目录");
  WriteGbk(notes + u".hidden", u"x");
  EXPECT_FALSE(AnyFileMatches(notes)) << "folders and dot files are not ordinary files";
  WriteGbk(notes + u"二字词汇", u"x");
  WriteGbk(notes + u"data.exe", u"x");
  EXPECT_TRUE(AnyFileMatches(notes));
  EXPECT_TRUE(AnyFileMatches(notes + u"data.exe"));
  EXPECT_FALSE(AnyFileMatches(notes + u"data.ex"));
  EXPECT_TRUE(AnyFileMatches(notes + u"*.exe"));
  EXPECT_TRUE(RemoveFile(notes + u"data.exe"));
  EXPECT_FALSE(RemoveFile(notes + u"子目录")) << "a folder is no file";
  EXPECT_TRUE(FolderExists(notes + u"子目录"));
  EXPECT_FALSE(AnyFileMatches(DataPath(u"no-folder/") + u"*"));
}

TEST_F(FileFormsTest, FolderOperationsReportFailure) {
  const std::u16string custom = state_.ProgramFolder + u"自定义词典";
  EXPECT_TRUE(MakeFolder(custom));
  EXPECT_FALSE(MakeFolder(custom)) << "exists already";
  EXPECT_TRUE(MakeFolder(custom + u"/新项"));
  EXPECT_FALSE(RemoveFolder(custom)) << "not empty";
  EXPECT_TRUE(RenameFolder(custom + u"/新项", custom + u"/改名"));
  EXPECT_FALSE(RenameFolder(custom + u"/新项", custom + u"/别名")) << "gone";
  EXPECT_TRUE(MakeFolder(custom + u"/其他"));
  EXPECT_FALSE(RenameFolder(custom + u"/其他", custom + u"/改名")) << "target exists";
  EXPECT_TRUE(RemoveFolder(custom + u"/改名"));
  EXPECT_FALSE(RemoveFolder(custom + u"/改名"));
  WriteGbk(DataPath(u"x"), u"x");
  EXPECT_FALSE(RemoveFolder(DataPath(u"x"))) << "a file is not a folder";
}

}  // namespace
}  // namespace engine
