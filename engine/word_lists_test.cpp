#include "engine/word_lists.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/text_rules.h"
#include "testing/test_support.h"

namespace engine {
namespace {

using testing::Utf8;

const std::u16string kBreak(kLineBreak);

struct GroupCase {
  const char* what;
  std::u16string list;
  int key_offset, record_width;
  std::u16string key;
  std::u16string run;
};

const GroupCase kGroupCases[] = {
    {"the first-character group", u"春风 春雨 秋月 ", 0, 3, u"春", u"春风 春雨 "},
    {"every record of the run, in order", u"秋月 春风 春雨 春光 冬雪 ", 0, 3, u"春",
     u"春风 春雨 春光 "},
    {"the key is the first character only", u"春风 春雨 秋月 ", 0, 3, u"月", u""},
    {"a last-character key", u"秋月 ", 1, 3, u"月", u"秋月 "},
    {"a run at the very end of the text", u"秋月 春风 春雨 ", 0, 3, u"春", u"春风 春雨 "},
    {"a short final record is taken as it is", u"秋月 春风 春雨", 0, 3, u"春", u"春风 春雨"},
    {"a final record too short to hold its key", u"秋月 春风 秋", 1, 3, u"秋", u""},
    {"only the first of two runs", u"春风 春雨 秋月 春光 ", 0, 3, u"春", u"春风 春雨 "},
    {"the key only at record starts, not inside a record", u"秋春 冬春 春风 ", 0, 3, u"春",
     u"春风 "},
    {"the separator is never examined", u"春风春春雨春秋月春", 0, 3, u"春", u"春风春春雨春"},
    {"three-character records keyed on the second", u"大春天,小春天,冬至日,", 1, 4, u"春",
     u"大春天,小春天,"},
    {"a key of two characters never matches", u"春风 春雨 ", 0, 3, u"春风", u""},
    {"an empty key never matches", u"春风 春雨", 0, 3, u"", u""},
    {"an empty list", u"", 0, 3, u"春", u""},
    {"a width of zero", u"春风 ", 0, 0, u"春", u""},
    {"a negative width", u"春风 ", 0, -3, u"春", u""},
    {"a negative offset", u"春风 ", -1, 3, u"春", u""},
    {"an offset equal to the width", u"春风 风", 3, 3, u"风", u""},
    {"an offset past the width", u"春风 风", 4, 3, u"风", u""},
    {"a width larger than the text", u"春风 ", 0, INT_MAX, u"春", u"春风 "},
    {"an offset past the text", u"春风 ", INT_MAX - 1, INT_MAX, u"春", u""},
};

TEST(FindGroupTest, ReturnsTheFirstRun) {
  for (const GroupCase& c : kGroupCases) {
    const std::u16string run = FindGroup(c.list, c.key_offset, c.record_width, c.key);
    EXPECT_EQ(run, c.run) << c.what << ": " << Utf8(run);
  }
}

class WordListsTest : public testing::MemoryFolderTest {
 protected:
  // A word list as the unpacker leaves it: one quoted field.
  void WriteList(std::u16string_view name, std::u16string_view words) const {
    WriteGbk(NotesPath(name), u"\"" + std::u16string(words) + u"\"\r\n");
  }
  std::u16string Compose(std::u16string_view character) const {
    return ComposeWords(files_, folders_.notes, character);
  }
};

// Each list is read as its one field: a list that is missing, has no field, or stands in
// the data folder instead adds nothing.
TEST_F(WordListsTest, ComposeWordsReadsEachListAsItsOneField) {
  WriteList(u"二字词汇", u"秋月 春风,春雨,冬雪 ");     // commas inside the quoted field are words
  WriteGbk(NotesPath(u"二字韵词"), u"秋月,春风\r\n");  // unquoted: the field ends at the comma
  WriteGbk(NotesPath(u"四字词汇"), u"  \r\n");         // no field at all
  WriteArticle(u"三字词汇", u"春风吹,");               // in the data folder, not the notes folder
  struct Case {
    const char* what;
    std::u16string character;
    std::u16string view;
  } const cases[] = {
      {"a quoted list; the others add nothing", u"春",
       u"春：" + kBreak + u"【组词部分】" + kBreak + u"春风,春雨," + kBreak},
      {"an unquoted list ends at its first comma", u"月",
       u"月：" + kBreak + u"【韵词部分】" + kBreak + u"秋月" + kBreak},
      {"beyond the first comma of an unquoted list", u"风", u"风：" + kBreak},
  };
  for (const Case& c : cases) EXPECT_EQ(Compose(c.character), c.view) << c.what;
}

TEST_F(WordListsTest, ComposeWordsShowsOnlyTheListsWithHits) {
  WriteList(u"二字词汇", u"秋月 春风 春雨 ");
  WriteList(u"三字词汇", u"秋月夜 ");
  WriteList(u"二字韵词", u"立春 秋月 ");
  WriteList(u"三字韵词", u"春节到 ");  // keyed on the third character: 春 here is not a key
  // The other five lists are missing; they contribute nothing.
  std::u16string view = Compose(u"春");
  EXPECT_EQ(view, u"春：" + kBreak + u"【组词部分】" + kBreak + u"春风 春雨 " + kBreak +
                      u"【韵词部分】" + kBreak + u"立春 " + kBreak)
      << Utf8(view);

  view = Compose(u"月");  // a last character: found only through the rhyme list
  EXPECT_EQ(view, u"月：" + kBreak + u"【韵词部分】" + kBreak + u"秋月 " + kBreak) << Utf8(view);

  EXPECT_EQ(Compose(u"冬"), u"冬：" + kBreak) << "no hit anywhere";
}

TEST_F(WordListsTest, ComposeWordsSearchesTheNineListsInOrderWithTheirOwnKeys) {
  // Every list holds a run for 春 at its own key offset, preceded by a group of another key.
  struct List {
    std::u16string_view name, words;
  } const lists[] = {
      {u"二字词汇", u"秋月 春风 "},
      {u"三字词汇", u"秋风起 春江水 "},
      {u"三字第二字词汇", u"三秋月 大春天 "},
      {u"四字词汇", u"秋高气爽 春暖花开 "},
      {u"四字第二字词汇", u"一秋一夏 一春一秋 "},
      {u"四字第三字词汇", u"千秋万代 鸟语春声 "},
      {u"二字韵词", u"中秋 新春 "},
      {u"三字韵词", u"又一秋 又一春 "},
      {u"四字韵词", u"一叶知秋 妙手回春 "},
  };
  for (const List& list : lists) WriteList(list.name, list.words);
  const std::u16string view = Compose(u"春");
  EXPECT_EQ(view, u"春：" + kBreak + u"【组词部分】" + kBreak + u"春风 " + kBreak + u"春江水 " +
                      kBreak + u"大春天 " + kBreak + u"春暖花开 " + kBreak + u"一春一秋 " + kBreak +
                      u"鸟语春声 " + kBreak + u"【韵词部分】" + kBreak + u"新春 " + kBreak +
                      u"又一春 " + kBreak + u"妙手回春 " + kBreak)
      << Utf8(view);
}

TEST_F(WordListsTest, ComposeWordsAsksForChineseWithoutSearching) {
  WriteList(u"二字词汇", u"ab Ｏ春 ?x ");
  for (std::u16string_view character : {u"a", u"Ｏ", u"", u"?", u"1春"}) {
    EXPECT_EQ(Compose(character), kNeedChinese) << Utf8(character);
  }
  // Full-width punctuation passes the double-byte test.
  EXPECT_EQ(Compose(u"，"), u"，：" + kBreak);
}

}  // namespace
}  // namespace engine
