#include "engine/rhyme.h"

#include <gtest/gtest.h>

#include "engine/text_rules.h"
#include "engine/word_lists.h"
#include "testing/test_support.h"

namespace engine {
namespace {

using testing::Utf8;

const std::u16string kBreak(kLineBreak);
const std::u16string kHeading = u"【东韵】平声上平一东：";  // the 11 characters skipped

class RhymeTest : public testing::MemoryFolderTest {
 protected:
  RhymeTest() { WriteRhymeLists(); }
  void WriteRhymeLists() const {
    WriteList(u"二字韵词", u"秋月 寒冬 向东 大同 ");
    WriteList(u"三字韵词", u"大江东 ");
    WriteList(u"四字韵词", u"日出江东 紫气东来 殊途同归 ");  // only 日出江东 ends in 东
  }
  void WriteList(std::u16string_view name, std::u16string_view words) const {
    WriteGbk(NotesPath(name), u"\"" + std::u16string(words) + u"\"\r\n");
  }
  // Expands the entry as the folder flow does, with the folder's name as the headword.
  std::optional<std::u16string> Expand(std::u16string_view entry,
                                       std::u16string_view headword = u"东韵") const {
    return ExpandRhymeGroup(files_, folders_.notes, entry, headword);
  }
};

TEST_F(RhymeTest, ExpandsEachCharacterAfterTheHeading) {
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
    EXPECT_EQ(*view, c.entry + kBreak + c.blocks) << c.what << ": " << Utf8(*view);
  }
}

TEST_F(RhymeTest, AsksForChineseWhenTheHeadwordIsNotChinese) {
  for (std::u16string_view headword : {u"a韵", u"Ｏ", u""}) {
    EXPECT_EQ(Expand(kHeading + u"东", headword), kNeedChinese) << Utf8(headword);
  }
}

TEST_F(RhymeTest, AnUnreadableRhymeListIsAFailure) {
  for (std::u16string_view name : {u"二字韵词", u"三字韵词", u"四字韵词"}) {
    WriteRhymeLists();
    ASSERT_TRUE(files_.Remove(NotesPath(name)));
    EXPECT_EQ(Expand(kHeading + u"东"), std::nullopt) << Utf8(name);
  }
}

}  // namespace
}  // namespace engine
