/*
 * Tests for expanding rhyme groups, reading 部 headwords and headings, and the table that sends a
 * word to one group. RhymeTest writes three rhyme lists into the in-memory notes folder before
 * each test. Its Expand calls ExpandRhymeGroup with the folder-style headword 东韵 and no table.
 * Each test compares the whole view string, so a block's order, its colon, its line breaks and its
 * trailing spaces all count.
 */
#include "engine/rhyme.h"

#include <gtest/gtest.h>

#include "engine/text_rules.h"
#include "engine/word_lists.h"
#include "testing/test_support.h"

namespace engine {
namespace {

using testing::Utf8;

// A string copy of kLineBreak, so that expected views can be built with operator+.
const std::u16string kBreak(kLineBreak);
// 【东韵】 is 4 characters, 平声上平一东 is 6 and ： is 1, which makes 11; the third character is 韵, so this
// is a group entry.
const std::u16string kHeading = u"【东韵】平声上平一东：";  // the 11 characters skipped

class RhymeTest : public testing::MemoryFolderTest {
 protected:
  // Written in the constructor so that every test starts from the same three lists; the
  // unreadable-list test calls WriteRhymeLists again to restore them.
  RhymeTest() { WriteRhymeLists(); }
  void WriteRhymeLists() const {
    // Of these, only 向东 ends in 东 and only 大同 ends in 同; 寒冬 ends in 冬, and 秋月 ends in neither.
    WriteList(u"二字韵词", u"秋月 寒冬 向东 大同 ");
    WriteList(u"三字韵词", u"大江东 ");
    WriteList(u"四字韵词", u"日出江东 紫气东来 殊途同归 ");  // only 日出江东 ends in 东
  }
  void WriteList(std::u16string_view name, std::u16string_view words) const {
    // Each list is written in GBK at NotesPath(name) as the words wrapped in double quotes,
    // followed by CR LF.
    WriteGbk(NotesPath(name), u"\"" + std::u16string(words) + u"\"\r\n");
  }
  // Expands the entry as the folder flow does, with the folder's name as the headword.
  std::optional<std::u16string> Expand(std::u16string_view entry,
                                       std::u16string_view headword = u"东韵") const {
    // No table is passed, so the default empty RhymeWordGroups names no group and no word is left
    // out.
    return ExpandRhymeGroup(files_, folders_.notes, entry, headword);
  }
};

TEST_F(RhymeTest, ExpandsEachCharacterAfterTheHeading) {
  // 东 gets one line from each list, in two-, three- and four-character order. 同 gets a line only
  // from 二字韵词. 铜 ends no word, so its block is just "铜：" and a break.
  const std::u16string expected = kHeading + u"东同铜" + kBreak +                               //
                                  u"东：" + kBreak + u"向东 " + kBreak + u"大江东 " + kBreak +  //
                                  u"日出江东 " + kBreak +                                       //
                                  u"同：" + kBreak + u"大同 " + kBreak +                        //
                                  u"铜：" + kBreak;
  EXPECT_EQ(Expand(kHeading + u"东同铜"), expected);
}

TEST_F(RhymeTest, WhichCharactersGetABlock) {
  struct Case {
    const char* what;
    std::u16string entry;
    std::u16string blocks;  // what follows the entry and its line break
  } const cases[] = {
      {"a full-width comma gets its own block", kHeading + u"东，同",
       u"东：" + kBreak + u"向东 " + kBreak + u"大江东 " + kBreak + u"日出江东 " + kBreak +
           u"，：" + kBreak + u"同：" + kBreak + u"大同 " + kBreak},
      {"ASCII and line breaks are passed over", kHeading + u"a同\r\n 1同",
       u"同：" + kBreak + u"大同 " + kBreak + u"同：" + kBreak + u"大同 " + kBreak},
      {"the heading is 11 characters whatever they are", u"一二三四五六七八九十东同",
       u"同：" + kBreak + u"大同 " + kBreak},
      {"an entry of exactly 11 characters", kHeading, u""},
      {"a shorter entry", u"【东韵】", u""},
      {"an empty entry", u"", u""},
  };
  for (const Case& c : cases) {
    const std::optional<std::u16string> view = Expand(c.entry);
    ASSERT_TRUE(view) << c.what;
    // Every view is the entry, one break, then the blocks. Duplicate members such as the two 同 get
    // a block each and are not merged.
    EXPECT_EQ(*view, c.entry + kBreak + c.blocks) << c.what << ": " << Utf8(*view);
  }
}

TEST_F(RhymeTest, AsksForChineseWhenTheHeadwordIsNotChinese) {
  for (std::u16string_view headword : {u"a韵", u"Ｏ", u""}) {
    // 请输入中文。 comes back in place of the view for an ASCII-led headword, a full-width letter and an
    // empty headword alike.
    EXPECT_EQ(Expand(kHeading + u"东", headword), kNeedChinese) << Utf8(headword);
  }
}

TEST_F(RhymeTest, AnUnreadableRhymeListIsAFailure) {
  for (std::u16string_view name : {u"二字韵词", u"三字韵词", u"四字韵词"}) {
    WriteRhymeLists();
    // ASSERT stops the test if removal fails; otherwise the nullopt check would pass or fail for
    // the wrong reason.
    ASSERT_TRUE(files_.Remove(NotesPath(name)));
    EXPECT_EQ(Expand(kHeading + u"东"), std::nullopt) << Utf8(name);
  }
}

TEST(SectionNumberTest, OnlyTheBooksNineteenHeadwords) {
  const std::pair<std::u16string_view, int> cases[] = {
      {u"第一部", 1},   {u"第七部", 7},   {u"第十部", 10},  {u"第十一部", 11},
      {u"第十九部", 19}, {u"第二十部", 0}, {u"第〇部", 0},   {u"第十十部", 0},
      {u"第部", 0},     {u"第一", 0},     {u"一部", 0},     {u"第一部分", 0},
      {u"第1部", 0},    {u"东韵", 0},     {u"", 0},
  };
  // Only 第, one of the book's nineteen numbers written in hanzi, and 部, with nothing after it,
  // gives a number; 第十十部 and 第一部分 give 0.
  for (const auto& [headword, number] : cases) {
    EXPECT_EQ(SectionNumber(headword), number) << Utf8(headword);
  }
}

// A 部 of the 词林正韵 is a group whose heading is its bracketed headword and seven
// characters of description; every other entry keeps the fixed 11 characters.
TEST_F(RhymeTest, ASectionsHeadingIsItsHeadwordAndDescription) {
  // 【第七部】 is 5 characters and the description is 7, giving 12. In the next line, 【第十五部】 is 6,
  // giving 13.
  const std::u16string seventh = u"【第七部】平上去声第七：";     // 12 characters
  const std::u16string fifteenth = u"【第十五部】仄声入声十五：";  // 13
  struct Case {
    const char* what;
    std::u16string entry;
    bool group;
    size_t heading;
  } const cases[] = {
      {"a 部 of three tones", seventh + u"东\r\n同", true, 12},
      {"an entering 部", fifteenth + u"东", true, 13},
      {"a 部 with no members", seventh, true, 12},
      {"a 部 cut inside its description", u"【第七部】平上去声第", false, 11},
      {"a 部 whose description lacks its colon", u"【第七部】平上去声第七，东同", false, 11},
      {"a description one character short", u"【第七部】平上去声七：东同", false, 11},
      {"a 部 the book does not have", u"【第二十部】平上去声二十：东同", false, 11},
      {"no closing bracket", u"【第七部平上去声第七：东同", false, 11},
      {"a word entry whose headword only looks like one", u"【第一部分】dì yī bù fen\r\n", false,
       11},
      {"a group of the 平水韵 as before", kHeading + u"东同", true, 11},
      {"a group cut short as before", u"【东韵】", true, 11},
      {"an empty entry", u"", false, 11},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsRhymeGroupEntry(c.entry), c.group) << c.what;
    // Every entry that is not a 部's falls back to 11, even one that is not a group at all.
    EXPECT_EQ(RhymeHeadingLength(c.entry), c.heading) << c.what;
  }

  // The expansion starts after the heading: 东 and 同 get blocks, the description none.
  const std::u16string blocks = u"东：" + kBreak + u"向东 " + kBreak + u"大江东 " + kBreak +
                                u"日出江东 " + kBreak + u"同：" + kBreak + u"大同 " + kBreak;
  for (const std::u16string& heading : {seventh, fifteenth}) {
    const std::u16string entry = heading + u"东\r\n同";
    // Both headings expand their members the same way. The headword only has to pass the Chinese
    // check, because there is no table here to sort words by group.
    EXPECT_EQ(Expand(entry, u"第七部"), entry + kBreak + blocks) << Utf8(heading);
  }
  // A 部 with no members has nothing past its heading, so the view is the entry and one break.
  EXPECT_EQ(Expand(seventh, u"第七部"), seventh + kBreak);
}

// 长 is cháng in 阳韵 and zhǎng in 养韵: the table sends each word to one of them.
TEST_F(RhymeTest, WordsReadInAnotherGroupAreLeftOut) {
  WriteList(u"二字韵词", u"成长 漫长 校长 ");
  WriteList(u"三字韵词", u"董事长 ");
  WriteList(u"四字韵词", u"源远流长 ");  // named by no row: stays in every group
  // 成长, 校长 and 董事长 have rows naming only 养韵, and 漫长 has a row naming only 阳韵; 源远流长 has no row.
  const RhymeWordGroups table = RhymeWordGroups::FromTableText(
      u"成长\t养韵\r\n校长\t养韵\r\n董事长\t养韵\r\n漫长\t阳韵\r\n");
  const std::u16string level = u"【阳韵】平声下平七阳：长";
  const std::u16string rising = u"【养韵】仄声上廿二养：长";
  // 【我的韵】 is 5 characters and 自己编的韵： is 6, giving the fixed 11; no row names 我的韵.
  const std::u16string own = u"【我的韵】自己编的韵：长";
  const std::u16string all = u"长：" + kBreak + u"成长 漫长 校长 " + kBreak + u"董事长 " + kBreak +
                             u"源远流长 " + kBreak;
  struct Case {
    const char* what;
    std::u16string entry;
    std::u16string headword;
    RhymeWordGroups table;
    std::u16string blocks;
  } const cases[] = {
      {"the level group keeps its own reading; a line left empty goes", level, u"阳韵", table,
       u"长：" + kBreak + u"漫长 " + kBreak + u"源远流长 " + kBreak},
      {"the rising group keeps the other", rising, u"养韵", table,
       u"长：" + kBreak + u"成长 校长 " + kBreak + u"董事长 " + kBreak + u"源远流长 " + kBreak},
      {"a group no row names expands as before", own, u"我的韵", table, all},
      {"without the table every group expands as before", level, u"阳韵", RhymeWordGroups(), all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // For 阳韵, 成长 and 校长 have rows of the 平水韵, none naming 阳韵, so they are dropped and 漫长 is kept.
    // 董事长 is dropped too, which leaves the three-character line empty, so that line goes.
    EXPECT_EQ(ExpandRhymeGroup(files_, folders_.notes, c.entry, c.headword, c.table),
              c.entry + kBreak + c.blocks);
  }
}

TEST(RhymeWordGroupsTest, ReadsRowsAndSkipsWhatIsNoRow) {
  const RhymeWordGroups table = RhymeWordGroups::FromTableText(
      u"成长\t养韵\r\n"
      u"没有分隔\r\n"           // no tab
      u"\t阳韵\n"               // no word
      u"相思\t\n"               // no group
      u"秋思\t寘韵\t多余\n"    // a second tab
      u"成长\t养韵\n"           // the same row again
      u"银行\t阳韵\r\n"
      u"银行\t第二部");          // the last line needs no break
  // The rows kept are 成长 养韵, 银行 阳韵 and 银行 第二部: the repeated 成长 row is not counted again, and the
  // four lines that are no row add nothing.
  EXPECT_EQ(table.size(), 3u);
  EXPECT_TRUE(table.NamesGroup(u"养韵"));
  EXPECT_FALSE(table.NamesGroup(u"寘韵"));
  struct Case {
    std::u16string word, group;
    bool elsewhere;
  } const cases[] = {
      {u"成长", u"阳韵", true},     {u"成长", u"养韵", false},
      {u"成长", u"第二部", false},  // no row of the 词林正韵: the 部 keeps it
      {u"银行", u"阳韵", false},    {u"银行", u"庚韵", true},
      {u"银行", u"第二部", false},  {u"银行", u"第十一部", true},
      {u"秋思", u"支韵", false},    // no row at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.word + u" " + c.group));
    // A word is read elsewhere only against rows of the same book. 成长 has no 部 row, so 第二部 keeps
    // it. 银行 has a 阳韵 row, so 庚韵 loses it, and its 第二部 row makes 第十一部 lose it.
    EXPECT_EQ(table.ReadElsewhere(c.word, c.group), c.elsewhere);
  }
}

}  // namespace
}  // namespace engine
