#include "engine/rhyme.h"

#include <gtest/gtest.h>

#include "engine/file_forms.h"
#include "engine/text_rules.h"
#include "engine/word_lists.h"
#include "testing/test_support.h"

namespace engine {
namespace {

using testing::Utf8;

const std::u16string kBreak(kLineBreak);
const std::u16string kHeading = u"【东韵】平声上平一东：";  // the 11 characters skipped

class RhymeTest : public testing::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    WriteRhymeLists();
  }
  void WriteRhymeLists() const {
    WriteList(u"二字韵词", u"秋月 寒冬 向东 大同 ");
    WriteList(u"三字韵词", u"大江东 ");
    WriteList(u"四字韵词", u"日出江东 紫气东来 殊途同归 ");  // only 日出江东 ends in 东
  }
  void WriteList(std::u16string_view name, std::u16string_view words) const {
    WriteGbk(NotesPath(name), u"\"" + std::u16string(words) + u"\"\r\n");
  }
  // Runs siren for the entry as the folder flow does, with the folder's name as comt.
  bool Expand(const std::u16string& entry, const std::u16string& comt = u"东韵") {
    state_.EntryText = entry;
    return siren(state_, host_, hi_, hk_, list_text_, comt, found_, unused_, state_.NotesFolder);
  }
  int hi_ = 7, hk_ = 7;
  std::u16string list_text_ = u"before", found_, unused_;
};

TEST_F(RhymeTest, ExpandsEachCharacterAfterTheHeading) {
  state_.GuideText = u"旧的";
  state_.CompositionHits = 3;
  host_.view = u"旧的";
  ASSERT_TRUE(Expand(kHeading + u"东同铜"));
  const std::u16string expected = kHeading + u"东同铜" + kBreak +                               //
                                  u"东：" + kBreak + u"向东 " + kBreak + u"大江东 " + kBreak +  //
                                  u"日出江东 " + kBreak +                                       //
                                  u"同：" + kBreak + u"大同 " + kBreak +                        //
                                  u"铜：" + kBreak;
  EXPECT_EQ(host_.view, expected) << Utf8(host_.view);
  EXPECT_EQ(state_.GuideText, expected);
  EXPECT_EQ(state_.RhymeText, u"铜：" + kBreak) << "the last block";
  EXPECT_EQ(state_.RhymeHits, 4) << "one per line of words";
  EXPECT_EQ(state_.CompositionHits, 0);
  EXPECT_EQ(hi_, 0);
  EXPECT_EQ(hk_, 0);
  EXPECT_EQ(list_text_, u"before");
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
    ASSERT_TRUE(Expand(c.entry)) << c.what;
    EXPECT_EQ(host_.view, c.entry + kBreak + c.blocks) << c.what << ": " << Utf8(host_.view);
  }
}

TEST_F(RhymeTest, AsksForChineseWhenTheHeadwordIsNotChinese) {
  for (std::u16string comt : {u"a韵", u"Ｏ", u""}) {
    host_.view = u"旧的";
    ASSERT_TRUE(Expand(kHeading + u"东", comt)) << Utf8(comt);
    EXPECT_EQ(host_.view, kNeedChinese) << Utf8(comt);
    EXPECT_EQ(state_.GuideText, kHeading + u"东" + kBreak) << Utf8(comt);
    EXPECT_EQ(state_.RhymeHits, 0) << Utf8(comt);
  }
}

TEST_F(RhymeTest, AnUnreadableRhymeListIsAFailureThatShowsNothing) {
  for (std::u16string_view name : {u"二字韵词", u"三字韵词", u"四字韵词"}) {
    WriteRhymeLists();
    ASSERT_TRUE(RemoveFile(NotesPath(name)));
    host_.view = u"旧的";
    EXPECT_FALSE(Expand(kHeading + u"东")) << Utf8(name);
    EXPECT_EQ(host_.view, u"旧的") << Utf8(name);
  }
}

}  // namespace
}  // namespace engine
