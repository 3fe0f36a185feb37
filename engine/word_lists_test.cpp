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
  int hi, hk;
  std::u16string comt;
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

TEST(GroupSearchTest, Htd3ReturnsTheFirstRunAndResetsItsParameters) {
  for (const GroupCase& c : kGroupCases) {
    int hi = c.hi, hk = c.hk;
    std::u16string run = u"old", unused_x1 = u"x1", unused_folder = u"folder";
    htd3(hi, hk, c.list, c.comt, run, unused_x1, unused_folder);
    EXPECT_EQ(run, c.run) << c.what << ": " << Utf8(run);
    EXPECT_EQ(hi, 0) << c.what;
    EXPECT_EQ(hk, 0) << c.what;
    EXPECT_EQ(unused_x1, u"x1") << c.what;
    EXPECT_EQ(unused_folder, u"folder") << c.what;
  }
}

class WordListsTest : public testing::ProgramFolderTest {
 protected:
  // A word list as the unpacker leaves it: one quoted field.
  void WriteList(std::u16string_view name, std::u16string_view words) const {
    WriteGbk(NotesPath(name), u"\"" + std::u16string(words) + u"\"\r\n");
  }
  std::u16string Find(int hi, int hk, const std::u16string& name, const std::u16string& comt) {
    hi_ = hi;
    hk_ = hk;
    return FindGroup(state_, hi_, hk_, name, comt);
  }
  int hi_ = -1, hk_ = -1;
};

TEST_F(WordListsTest, FindGroupSearchesTheListFileAndResetsItsParameters) {
  WriteList(u"二字词汇", u"秋月 春风,春雨,冬雪 ");     // commas inside the quoted field are words
  WriteGbk(NotesPath(u"二字韵词"), u"秋月,春风\r\n");  // unquoted: the field ends at the comma
  WriteGbk(NotesPath(u"空"), u"  \r\n");               // no field at all
  WriteArticle(u"三字词汇", u"春风吹,");               // in the data folder, not the notes folder
  struct Case {
    const char* what;
    std::u16string name, comt;
    int hi, hk;
    std::u16string run;
  } const cases[] = {
      {"a quoted list", u"二字词汇", u"春", 0, 3, u"春风,春雨,"},
      {"an unquoted list ends at its first comma", u"二字韵词", u"月", 1, 3, u"秋月"},
      {"beyond the first comma of an unquoted list", u"二字韵词", u"风", 1, 3, u""},
      {"a missing list", u"四字词汇", u"春", 0, 5, u""},
      {"a list only in the data folder", u"三字词汇", u"春", 0, 4, u""},
      {"a list with no field", u"空", u"春", 0, 3, u""},
      {"a name that leaves the notes folder", u"../数据文件/三字词汇", u"春", 0, 4, u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Find(c.hi, c.hk, c.name, c.comt), c.run) << c.what;
    EXPECT_EQ(hi_, 0) << c.what;
    EXPECT_EQ(hk_, 0) << c.what;
  }
}

TEST_F(WordListsTest, ComposeWordsShowsOnlyTheListsWithHits) {
  WriteList(u"二字词汇", u"秋月 春风 春雨 ");
  WriteList(u"三字词汇", u"秋月夜 ");
  WriteList(u"二字韵词", u"立春 秋月 ");
  WriteList(u"三字韵词", u"春节到 ");  // keyed on the third character: 春 here is not a key
  // The other five lists are missing; they contribute nothing.
  host_.view = u"旧的";
  ComposeWords(state_, host_, u"春");
  EXPECT_EQ(host_.view, u"春：" + kBreak + u"【组词部分】" + kBreak + u"春风 春雨 " + kBreak +
                            u"【韵词部分】" + kBreak + u"立春 " + kBreak)
      << Utf8(host_.view);
  EXPECT_EQ(state_.EntryText, u"【组词部分】" + kBreak + u"春风 春雨 " + kBreak);
  EXPECT_EQ(state_.RhymeText, u"【韵词部分】" + kBreak + u"立春 " + kBreak);
  EXPECT_EQ(state_.CompositionHits, 1);
  EXPECT_EQ(state_.RhymeHits, 1);

  ComposeWords(state_, host_, u"月");  // a last character: found only through the rhyme list
  EXPECT_EQ(host_.view, u"月：" + kBreak + u"【韵词部分】" + kBreak + u"秋月 " + kBreak)
      << Utf8(host_.view);
  EXPECT_EQ(state_.EntryText, u"");
  EXPECT_EQ(state_.CompositionHits, 0);
  EXPECT_EQ(state_.RhymeHits, 1);

  ComposeWords(state_, host_, u"冬");  // no hit anywhere
  EXPECT_EQ(host_.view, u"冬：" + kBreak);
  EXPECT_EQ(state_.EntryText, u"");
  EXPECT_EQ(state_.RhymeText, u"");
  EXPECT_EQ(state_.RhymeHits, 0);
  EXPECT_TRUE(host_.messages.empty());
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
  ComposeWords(state_, host_, u"春");
  EXPECT_EQ(host_.view, u"春：" + kBreak + u"【组词部分】" + kBreak + u"春风 " + kBreak +
                            u"春江水 " + kBreak + u"大春天 " + kBreak + u"春暖花开 " + kBreak +
                            u"一春一秋 " + kBreak + u"鸟语春声 " + kBreak + u"【韵词部分】" +
                            kBreak + u"新春 " + kBreak + u"又一春 " + kBreak + u"妙手回春 " +
                            kBreak)
      << Utf8(host_.view);
  EXPECT_EQ(state_.CompositionHits, 6);
  EXPECT_EQ(state_.RhymeHits, 3);
}

TEST_F(WordListsTest, ComposeWordsAsksForChineseWithoutSearching) {
  WriteList(u"二字词汇", u"ab Ｏ春 ?x ");
  for (std::u16string comt : {u"a", u"Ｏ", u"", u"?", u"1春"}) {
    state_.CompositionHits = state_.RhymeHits = 5;
    state_.EntryText = state_.RhymeText = u"旧的";
    ComposeWords(state_, host_, comt);
    EXPECT_EQ(host_.view, kNeedChinese) << Utf8(comt);
    EXPECT_EQ(state_.CompositionHits + state_.RhymeHits, 0) << Utf8(comt);
    EXPECT_EQ(state_.EntryText + state_.RhymeText, u"") << Utf8(comt);
  }
  ComposeWords(state_, host_, u"，");  // full-width punctuation passes the double-byte test
  EXPECT_EQ(host_.view, u"，：" + kBreak);
}

}  // namespace
}  // namespace engine
