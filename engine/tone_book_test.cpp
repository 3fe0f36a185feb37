/*
 * Tests ToneBook against small rhyme books, each written as a store with its catalog and then read
 * back by stem. The tone cases follow ToneOf's order: first the reviewed two-tone list in a
 * classical book, then the 【平仄用例】 entry for characters listed in both tones, then the groups'
 * first lines, then their second lines. Further tests cover the modern book's two rows,
 * neighbouring level groups, unreadable books and a damaged catalog.
 */
#include "engine/tone_book.h"

#include <gtest/gtest.h>

#include "testing/test_support.h"

namespace engine {
namespace {

using testing::Utf8;

// Read passes the stem together with the fixture's state_, so each call sees whatever the test
// last wrote.
class ToneBookTest : public testing::ProgramFolderTest {
 protected:
  std::optional<ToneBook> Read(std::u16string_view stem) { return ToneBook::Read(state_, stem); }
};

TEST_F(ToneBookTest, EitherOnlyWhenBothTonesAreInRealUse) {
  // First lines hold the members poets rhyme in the group, second lines the rare readings.
  WriteStoreAndCatalog(u"平水韵", {
      {u"上平声", u"平声的上半：一东 二冬"},  // a section's entry: not a group
      {u"东韵", u"平声上平一东：东风中看\r\n同兼"},
      {u"送韵", u"仄声去声一送：送中\r\n风兼"},
      {u"寒韵", u"平声上平十四：寒\r\n漫"},
  });
  const std::optional<ToneBook> book = Read(u"平水韵");
  ASSERT_TRUE(book);
  // The section entry 上平声 is not a group, so 东韵, 送韵 and 寒韵 take indexes 0, 1 and 2.
  ASSERT_EQ(book->Groups().size(), 3u);
  EXPECT_EQ(book->Groups()[1].description, u"仄声去声一送");
  EXPECT_EQ(book->Groups()[1].rows, ToneGroup::Rows::kOblique);
  struct Case {
    char16_t character;
    Tone tone;
    const char* what;
  } const cases[] = {
      {u'东', Tone::kLevel, "level groups only"},
      {u'送', Tone::kOblique, "oblique groups only"},
      {u'中', Tone::kEither, "rhymed in both tones"},
      {u'风', Tone::kLevel, "its oblique reading is never rhymed"},
      {u'同', Tone::kLevel, "only a rare reading, but one tone"},
      {u'兼', Tone::kEither, "rare readings in both tones"},
      {u'看', Tone::kEither, "a reviewed two-tone character, though rhymed in one tone"},
      {u'漫', Tone::kEither, "a reviewed two-tone character the book lists in one tone only"},
      {u'某', Tone::kUnknown, "not in the book"},
  };
  // 风 stands on 东's first line and on 送's second line, so only its level reading is common and it
  // counts as level. 兼 stands only on second lines, so with no common reading both tones count and
  // it is either.
  for (const Case& c : cases) {
    EXPECT_EQ(book->ToneOf(c.character), c.tone) << c.what;
  }
  // 𠀀 lies above U+FFFF, which ToneOf reports as unknown before any lookup.
  EXPECT_EQ(book->ToneOf(U'𠀀'), Tone::kUnknown) << "outside the basic plane";
  EXPECT_EQ(book->GroupsOf(u'中', Tone::kLevel), std::vector<size_t>{0});
  EXPECT_EQ(book->GroupsOf(u'中', Tone::kOblique), std::vector<size_t>{1});
  EXPECT_TRUE(book->InCommonUse(u'风', 0));
  EXPECT_FALSE(book->InCommonUse(u'风', 1));
}

// 【平仄用例】 decides the characters the book lists in both tones, as the user left it.
TEST_F(ToneBookTest, TheUsageEntryDecidesTheTwoToneCharacters) {
  const std::vector<std::pair<std::u16string, std::u16string>> groups = {
      {u"东韵", u"平声上平一东：东风中空行\r\n同"},
      {u"送韵", u"仄声去声一送：送中空\r\n风同"},
      {u"庚韵", u"平声下平八庚：行"},
      {u"寒韵", u"平声上平十四：看"},
  };
  const std::u16string description = u"唐宋律诗绝句中，韵书平仄两收的字在格律位置上的用法：";
  // Worked example: 看 is on the reviewed two-tone list, so it stays ⊙ even where the entry puts it
  // under 只用仄声. 东 and 行 stand only in level groups, so the entry is never consulted for them. When
  // 中 is named on two lines it is marked unknown, and because it is common in both tones the
  // groups make it ⊙.
  struct Case {
    const char* what;
    std::u16string usage;  // the entry's lines after its description; none when empty
    std::u16string tones;  // of 东 风 中 空 行 同 看, each 平 仄 ⊙
  } const cases[] = {
      {"no entry: the groups decide", u"", u"平平⊙⊙平⊙⊙"},
      {"as built",
       u"平仄两用：风\r\n只用平声：中空东\r\n只用仄声：同看",
       u"平⊙平平平仄⊙"},
      {"a user moves 空 to both tones, writes spaces and a comma, leaves a line empty",
       u"平仄两用：风 空，\r\n只用平声：中\r\n只用仄声：",
       u"平⊙平⊙平⊙⊙"},
      {"a character on two lines: the groups decide it",
       u"平仄两用：中\r\n只用平声：中空\r\n只用仄声：",
       u"平平⊙平平⊙⊙"},
      {"damaged: a line's label is missing", u"平仄两用：风\r\n只用平声：中空",
       u"平平⊙⊙平⊙⊙"},
      {"damaged: a label written twice",
       u"平仄两用：风\r\n只用平声：中\r\n只用仄声：\r\n只用平声：空",
       u"平平⊙⊙平⊙⊙"},
      {"damaged: the labels' colons lost", u"平仄两用风\r\n只用平声中空\r\n只用仄声同",
       u"平平⊙⊙平⊙⊙"},
  };
  // When the labels lose their colons, no line starts with a full label, so all three stay unseen
  // and the whole entry is ignored.
  for (const Case& c : cases) {
    auto entries = groups;
    // The entry's text is its description line, then CR LF, then the case's labelled lines.
    if (!c.usage.empty()) entries.push_back({u"平仄用例", description + u"\r\n" + c.usage});
    WriteStoreAndCatalog(u"平水韵", entries);
    const std::optional<ToneBook> book = Read(u"平水韵");
    ASSERT_TRUE(book) << c.what;
    EXPECT_EQ(book->Groups().size(), 4u) << c.what << ": the entry is not a group";
    std::u16string tones;
    for (char16_t character : std::u16string_view(u"东风中空行同看")) {
      const Tone tone = book->ToneOf(character);
      tones += tone == Tone::kLevel ? u'平' : tone == Tone::kOblique ? u'仄' : u'⊙';
    }
    EXPECT_EQ(Utf8(tones), Utf8(c.tones)) << c.what;
  }
}

TEST_F(ToneBookTest, AModernGroupHasALevelAndAnObliqueRow) {
  WriteStoreAndCatalog(u"中华通韵", {
      {u"中华通韵", u"十六个韵部"},  // the book's own entry: not a group
      {u"安韵", u"中华通韵十一：安看\r\n看暗"},
      {u"啊韵", u"中华通韵一啊：家\r\n"},
  });
  const std::optional<ToneBook> book = Read(u"中华通韵");
  ASSERT_TRUE(book);
  ASSERT_EQ(book->Groups().size(), 2u);
  EXPECT_EQ(book->Groups()[0].rows, ToneGroup::Rows::kLevelThenOblique);
  EXPECT_EQ(book->ToneOf(u'安'), Tone::kLevel);
  EXPECT_EQ(book->ToneOf(u'暗'), Tone::kOblique);
  // In a modern group both rows count as common, so 看, which sits in both rows, is either.
  EXPECT_EQ(book->ToneOf(u'看'), Tone::kEither) << "in both rows";
  EXPECT_EQ(book->ToneOf(u'家'), Tone::kLevel) << "an empty oblique row";
  // AreNeighbours accepts only level rows, and a modern group's rows are level then oblique.
  EXPECT_FALSE(book->AreNeighbours(0, 1)) << "the modern book lends no groups";
}

TEST_F(ToneBookTest, TheReviewedTwoToneCharactersAreClassicalOnly) {
  WriteStoreAndCatalog(u"中华通韵", {{u"安韵", u"中华通韵十一：看\r\n"}});
  const std::optional<ToneBook> book = Read(u"中华通韵");
  ASSERT_TRUE(book);
  // With no group classed 平声 or 仄声, the reviewed list is never consulted, so 看 on the level row
  // alone is level.
  EXPECT_EQ(book->ToneOf(u'看'), Tone::kLevel);
}

TEST_F(ToneBookTest, NeighbouringLevelGroups) {
  WriteStoreAndCatalog(u"平水韵", {
      {u"东韵", u"平声上平一东：东"},
      {u"冬韵", u"平声上平二冬：冬"},
      {u"阳韵", u"平声下平七阳：阳"},
      {u"董韵", u"仄声上声一董：董"},
  });
  const std::optional<ToneBook> book = Read(u"平水韵");
  ASSERT_TRUE(book);
  EXPECT_TRUE(book->AreNeighbours(0, 1));
  EXPECT_TRUE(book->AreNeighbours(1, 0));
  // No set in kNeighbourSets holds both 东 and 阳.
  EXPECT_FALSE(book->AreNeighbours(0, 2));
  EXPECT_FALSE(book->AreNeighbours(0, 3)) << "an oblique group";
  EXPECT_FALSE(book->AreNeighbours(0, 0));
  EXPECT_FALSE(book->AreNeighbours(0, 9)) << "no such group";
}

TEST_F(ToneBookTest, ABookThatCannotBeReadOrHoldsNoGroup) {
  EXPECT_FALSE(Read(u"平水韵")) << "no catalog";
  WriteStoreAndCatalog(u"词典", {{u"春风", u"吹面不寒。"}, {u"东韵", u"东方的韵"}});
  // The text 东方的韵 is too short for seven characters of description ending in "：", so 东韵 is passed
  // over just as 春风 is.
  EXPECT_FALSE(Read(u"词典")) << "no entry has a group's shape";
  EXPECT_FALSE(Read(u"../词典")) << "not a name inside the data folder";
}

TEST_F(ToneBookTest, DamagedEntriesArePassedOver) {
  WriteStoreAndCatalog(u"平水韵", {{u"东韵", u"平声上平一东：东"}, {u"冬韵", u"平声上平二冬：冬"}});
  // The catalog names a third group at a position past the store's end, and a headword
  // without a number.
  WriteArticle(u"平水韵.mul", u"平水韵.mul\r\n【东韵】13\r\n【冬韵】999999\r\n【江韵】");
  const std::optional<ToneBook> book = Read(u"平水韵");
  ASSERT_TRUE(book);
  ASSERT_EQ(book->Groups().size(), 1u);
  EXPECT_EQ(Utf8(book->Groups()[0].headword), "东韵");
  // 冬韵's catalog position lies past the end of the store, and 江韵 has no number, so neither entry
  // yields a group and 冬 stays unknown.
  EXPECT_EQ(book->ToneOf(u'冬'), Tone::kUnknown);
}

}  // namespace
}  // namespace engine
