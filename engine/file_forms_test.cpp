/*
 * Tests the file access forms against an in-memory folder from testing::MemoryFolderTest: contents
 * go in through WriteGbk and are read back through files_. Each table-driven test loops over its
 * cases and tags a failure with the case's description.
 */
#include "engine/file_forms.h"

#include <gtest/gtest.h>

#include "engine/text_rules.h"
#include "testing/test_support.h"

namespace engine {
namespace {

using testing::Utf8;

class FileFormsTest : public testing::MemoryFolderTest {};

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
    EXPECT_EQ(ReadOneField(files_, path), c.field) << c.what;
  }
  EXPECT_EQ(ReadOneField(files_, DataPath(u"missing")), std::nullopt);
  // A folder fails like a missing file, because reads take only regular files.
  EXPECT_EQ(ReadOneField(files_, folders_.data), std::nullopt) << "a folder is not a file";
}

TEST_F(FileFormsTest, WriteQuotedWritesCodePageBytes) {
  ASSERT_TRUE(WriteQuoted(files_, DataPath(u"q"), u"中,a"));
  // In code page 936, 中 is D6 D0, and the comma stays inside the quotes.
  EXPECT_EQ(ReadBytesOf(DataPath(u"q")), "\"\xD6\xD0,a\"\r\n");
  // A folder that does not exist makes the write fail rather than create it.
  EXPECT_FALSE(WriteQuoted(files_, DataPath(u"no-such-folder/x"), u"x"));
}

// Position 3 is the first byte of 中. Reading 3 bytes there gives D6 D0 CE: the whole 中, then a
// lone lead byte that decodes to U+FFFD. A start at or past the end gives an empty string, even at
// 1 << 40. A position below 1 gives nullopt.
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
  for (const auto& c : cases) {
    EXPECT_EQ(ReadBytes(files_, path, c.position, c.n), c.text) << c.what;
  }
  // A missing file gives nullopt, unlike a position past the end, which gives an empty string.
  EXPECT_EQ(ReadBytes(files_, DataPath(u"missing"), 1, 5), std::nullopt);
}

// The name checked is the part after the last separator. A folder fails because it cannot be
// opened as a file, and ".hidden" fails by its leading dot.
TEST_F(FileFormsTest, OnlyRegularFilesWithoutALeadingDotAreOrdinary) {
  const std::u16string notes = folders_.notes;
  memory_.AddFolder(notes + u"子目录");
  WriteGbk(notes + u".hidden", u"x");
  WriteGbk(notes + u"二字词汇", u"x");
  struct Case {
    std::u16string_view name;
    bool ordinary;
  } const cases[] = {
      {u"二字词汇", true},
      {u"子目录", false},
      {u".hidden", false},
      {u"missing", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsOrdinaryFile(files_, notes + std::u16string(c.name)), c.ordinary) << Utf8(c.name);
  }
}

}  // namespace
}  // namespace engine
