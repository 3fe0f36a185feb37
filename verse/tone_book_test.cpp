#include "verse/tone_book.h"

#include <gtest/gtest.h>

#include "testing/test_support.h"
#include "verse/test_books.h"

namespace verse {
namespace {

using engine::testing::Utf8;
using testing::BookOf;
using testing::ClassicalBookEntry;
using testing::EntryList;

// The tones of the characters, each 平 仄 ⊙ or ？.
std::u16string Tones(const ToneBook& book, std::u16string_view characters) {
  std::u16string tones;
  for (char16_t c : characters) {
    const Tone tone = book.ToneOf(c);
    tones += tone == Tone::kLevel     ? u'平'
             : tone == Tone::kOblique ? u'仄'
             : tone == Tone::kEither  ? u'⊙'
                                      : u'？';
  }
  return tones;
}

TEST(ToneBookTest, EitherOnlyWhenBothTonesAreInRealUse) {
  // First lines hold the members poets rhyme in the group, second lines the rare readings.
  const std::optional<ToneBook> book = BookOf(u"平水韵", {
      {u"上平声", u"平声的上半：一东 二冬"},  // a section's entry: not a group
      {u"东韵", u"平声上平一东：东风中看\r\n同兼"},
      {u"送韵", u"仄声去声一送：送中\r\n风兼"},
      {u"寒韵", u"平声上平十四：寒\r\n漫"},
      {u"平仄用例", u"用法：\r\n平仄两用：看漫\r\n只用平声：\r\n只用仄声："},
  });
  ASSERT_TRUE(book);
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
      {u'看', Tone::kEither, "on the usage entry's 平仄两用 line, though rhymed in one tone"},
      {u'漫', Tone::kEither, "on the 平仄两用 line, though the book lists it in one tone only"},
      {u'某', Tone::kUnknown, "not in the book"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(book->ToneOf(c.character), c.tone) << c.what;
  }
  EXPECT_EQ(book->ToneOf(U'𠀀'), Tone::kUnknown) << "outside the basic plane";
  EXPECT_EQ(book->GroupsOf(u'中', Tone::kLevel), std::vector<size_t>{0});
  EXPECT_EQ(book->GroupsOf(u'中', Tone::kOblique), std::vector<size_t>{1});
  EXPECT_TRUE(book->InCommonUse(u'风', 0));
  EXPECT_FALSE(book->InCommonUse(u'风', 1));
}

// 【平仄用例】 decides the characters it names, as the user left it.
TEST(ToneBookTest, TheUsageEntryDecidesTheCharactersItNames) {
  const EntryList groups = {
      {u"东韵", u"平声上平一东：东风中空行\r\n同"},
      {u"送韵", u"仄声去声一送：送中空\r\n风同"},
      {u"庚韵", u"平声下平八庚：行"},
      {u"寒韵", u"平声上平十四：看"},
  };
  const std::u16string description = u"唐宋律诗绝句中，韵书平仄两收的字在格律位置上的用法：";
  struct Case {
    const char* what;
    std::u16string usage;  // the entry's lines after its description; none when empty
    std::u16string tones;  // of 东 风 中 空 行 同 看
  } const cases[] = {
      {"no entry: the groups decide", u"", u"平平⊙⊙平⊙平"},
      {"as built",
       u"平仄两用：风\r\n只用平声：中空东\r\n只用仄声：同看",
       u"平⊙平平平仄仄"},
      {"a user moves 看 from 只用仄声 to 平仄两用",
       u"平仄两用：风看\r\n只用平声：中空东\r\n只用仄声：同",
       u"平⊙平平平仄⊙"},
      {"a user moves 东, which the book lists level only, to 只用仄声",
       u"平仄两用：风\r\n只用平声：中空\r\n只用仄声：同看东",
       u"仄⊙平平平仄仄"},
      {"a user moves 空 to both tones, writes spaces and a comma, leaves a line empty",
       u"平仄两用：风 空，\r\n只用平声：中\r\n只用仄声：",
       u"平⊙平⊙平⊙平"},
      {"a character on two lines: the groups decide it",
       u"平仄两用：中\r\n只用平声：中空\r\n只用仄声：",
       u"平平⊙平平⊙平"},
      {"damaged: a line's label is missing", u"平仄两用：风\r\n只用平声：中空",
       u"平平⊙⊙平⊙平"},
      {"damaged: a label written twice",
       u"平仄两用：风\r\n只用平声：中\r\n只用仄声：\r\n只用平声：空",
       u"平平⊙⊙平⊙平"},
      {"damaged: the labels' colons lost", u"平仄两用风\r\n只用平声中空\r\n只用仄声同",
       u"平平⊙⊙平⊙平"},
  };
  for (const Case& c : cases) {
    EntryList entries = groups;
    if (!c.usage.empty()) entries.push_back({u"平仄用例", description + u"\r\n" + c.usage});
    const std::optional<ToneBook> book = BookOf(u"平水韵", entries);
    ASSERT_TRUE(book) << c.what;
    EXPECT_EQ(book->Groups().size(), 4u) << c.what << ": the entry is not a group";
    EXPECT_EQ(Utf8(Tones(*book, u"东风中空行同看")), Utf8(c.tones)) << c.what;
  }
  // A character the groups do not list takes the tone the entry gives it, but no group.
  const std::optional<ToneBook> book =
      BookOf(u"平水韵", {groups[0], {u"平仄用例", u"用法：\r\n平仄两用：\r\n只用平声：某\r\n只用仄声："}});
  ASSERT_TRUE(book);
  EXPECT_EQ(book->ToneOf(u'某'), Tone::kLevel);
  EXPECT_TRUE(book->GroupsOf(u'某', Tone::kLevel).empty());
}

// No character is two-toned by the reader alone: without the usage entry the groups decide,
// in the classical book as in the modern one.
TEST(ToneBookTest, WithoutTheUsageEntryTheGroupsDecide) {
  const std::optional<ToneBook> modern = BookOf(u"中华通韵", {{u"安韵", u"中华通韵十一：看\r\n"}});
  ASSERT_TRUE(modern);
  EXPECT_EQ(modern->ToneOf(u'看'), Tone::kLevel);
  const std::optional<ToneBook> classical =
      BookOf(u"平水韵", {{u"寒韵", u"平声上平十四：看探\r\n叹"}, {u"翰韵", u"仄声去声十五：叹"}});
  ASSERT_TRUE(classical);
  EXPECT_EQ(Utf8(Tones(*classical, u"看探叹")), "平平仄");
}

TEST(ToneBookTest, AModernGroupHasALevelAndAnObliqueRow) {
  const std::optional<ToneBook> book = BookOf(u"中华通韵", {
      {u"中华通韵", u"十六个韵部"},  // the book's own entry: not a group
      {u"安韵", u"中华通韵十一：安看\r\n看暗"},
      {u"啊韵", u"中华通韵一啊：家\r\n"},
  });
  ASSERT_TRUE(book);
  ASSERT_EQ(book->Groups().size(), 2u);
  EXPECT_EQ(book->Groups()[0].rows, ToneGroup::Rows::kLevelThenOblique);
  EXPECT_EQ(book->ToneOf(u'安'), Tone::kLevel);
  EXPECT_EQ(book->ToneOf(u'暗'), Tone::kOblique);
  EXPECT_EQ(book->ToneOf(u'看'), Tone::kEither) << "in both rows";
  EXPECT_EQ(book->ToneOf(u'家'), Tone::kLevel) << "an empty oblique row";
  EXPECT_FALSE(book->AreNeighbours(0, 1)) << "the modern book lends no groups";
}

// The 词林正韵's 部: the three-tone ones have a level and an oblique row, the entering ones
// one oblique row; a 部 entry of another shape is passed over.
TEST(ToneBookTest, TheSectionsOfTheCiBook) {
  const std::optional<ToneBook> book = BookOf(u"词林正韵", {
      {u"词林正韵", u"cí lín zhèng yùn\r\n十九部"},  // the book's own entry: not a group
      {u"第七部", u"平上去声第七：元言看\r\n远看愿"},
      {u"第十部", u"平上去声第十：家\r\n"},
      {u"第十一部", u"平上去声十一：声\r\n影"},
      {u"第十五部", u"仄声入声十五：屋竹"},
      {u"第十八部", u"仄声入声十八：月雪\r\n"},
      {u"第三部", u"平上去声第三"},          // cut short: no "："
      {u"第四部", u"平上去声四：鱼"},        // a description of six characters
      {u"第二十部", u"平上去声二十：东"},    // no 部 of the book
      {u"第一部分", u"平上去声第一：风"},    // a headword that only looks like one
  });
  ASSERT_TRUE(book);
  std::string read;
  for (const ToneGroup& group : book->Groups()) {
    read += Utf8(group.headword) + " " + Utf8(group.description) + " " +
            (group.rows == ToneGroup::Rows::kOblique ? "oblique" : "level+oblique") + "\n";
  }
  EXPECT_EQ(read,
            "第七部 平上去声第七 level+oblique\n第十部 平上去声第十 level+oblique\n"
            "第十一部 平上去声十一 level+oblique\n第十五部 仄声入声十五 oblique\n"
            "第十八部 仄声入声十八 oblique\n");
  struct Case {
    char16_t character;
    const char* tone;  // 平 仄 ⊙ ？
    std::vector<size_t> level, oblique;
  } const cases[] = {
      {u'元', "平", {0}, {}},        {u'远', "仄", {}, {0}},  {u'看', "⊙", {0}, {0}},
      {u'家', "平", {1}, {}},        {u'影', "仄", {}, {2}},  {u'屋', "仄", {}, {3}},
      {u'雪', "仄", {}, {4}},        {u'鱼', "？", {}, {}},   {u'风', "？", {}, {}},
  };
  for (const Case& c : cases) {
    const std::u16string shown(1, c.character);
    EXPECT_EQ(Utf8(Tones(*book, shown)), c.tone) << Utf8(shown);
    EXPECT_EQ(book->GroupsOf(c.character, Tone::kLevel), c.level) << Utf8(shown);
    EXPECT_EQ(book->GroupsOf(c.character, Tone::kOblique), c.oblique) << Utf8(shown);
    for (size_t group : c.level) EXPECT_TRUE(book->InCommonUse(c.character, group));
  }
  EXPECT_FALSE(book->AreNeighbours(0, 1)) << "the 部 lend no neighbours";
}

TEST(ToneBookTest, NeighbouringLevelGroups) {
  const std::optional<ToneBook> book = BookOf(u"平水韵", {
      ClassicalBookEntry(u"东冬 江阳"),
      {u"东韵", u"平声上平一东：东"},
      {u"冬韵", u"平声上平二冬：冬"},
      {u"阳韵", u"平声下平七阳：阳"},
      {u"董韵", u"仄声上声一董：董"},
  });
  ASSERT_TRUE(book);
  EXPECT_TRUE(book->AreNeighbours(0, 1));
  EXPECT_TRUE(book->AreNeighbours(1, 0));
  EXPECT_FALSE(book->AreNeighbours(0, 2));
  EXPECT_FALSE(book->AreNeighbours(0, 3)) << "an oblique group";
  EXPECT_FALSE(book->AreNeighbours(0, 0));
  EXPECT_FALSE(book->AreNeighbours(0, 9)) << "no such group";
}

// The neighbours are what the book's own entry says, as the user left it.
TEST(ToneBookTest, TheNeighbourLineOfTheBooksEntry) {
  const EntryList groups = {
      {u"东韵", u"平声上平一东：东"},
      {u"冬韵", u"平声上平二冬：冬"},
      {u"江韵", u"平声上平三江：江"},
      {u"阳韵", u"平声下平七阳：阳"},
      {u"董韵", u"仄声上声一董：董"},
  };
  struct Case {
    const char* what;
    EntryList entries;        // besides the groups
    std::u16string expected;  // the neighbouring pairs among 东 冬 江 阳 董, by first character
  } const cases[] = {
      {"as built", {ClassicalBookEntry(u"东冬 江阳 支微齐")}, u"东冬 江阳"},
      {"a user adds 冬 to 江阳, with full-width punctuation between the sets",
       {ClassicalBookEntry(u"东冬，江阳冬、")}, u"东冬 冬江 冬阳 江阳"},
      {"no such line in the book's entry", {{u"平水韵", u"píng shuǐ yùn\r\n金代的官韵书。"}},
       u""},
      {"no entry of the book", {}, u""},
      {"the line in another entry", {{u"上平声", u"邻韵：东冬"}}, u""},
      {"damaged: the label's colon lost", {{u"平水韵", u"píng shuǐ yùn\r\n邻韵东冬"}}, u""},
      {"damaged: an empty line", {ClassicalBookEntry(u"")}, u""},
      {"an oblique group or a name the book lacks pairs with nothing",
       {ClassicalBookEntry(u"东董 冬某")}, u""},
      {"two lines both count", {{u"平水韵", u"邻韵：东冬\r\n邻韵：江阳"}}, u"东冬 江阳"},
  };
  for (const Case& c : cases) {
    EntryList entries = c.entries;
    entries.insert(entries.end(), groups.begin(), groups.end());
    const std::optional<ToneBook> book = BookOf(u"平水韵", entries);
    ASSERT_TRUE(book) << c.what;
    std::u16string pairs;
    for (size_t a = 0; a < book->Groups().size(); ++a) {
      for (size_t b = a + 1; b < book->Groups().size(); ++b) {
        EXPECT_EQ(book->AreNeighbours(a, b), book->AreNeighbours(b, a)) << c.what;
        if (!book->AreNeighbours(a, b)) continue;
        if (!pairs.empty()) pairs += u' ';
        pairs += {book->Groups()[a].headword[0], book->Groups()[b].headword[0]};
      }
    }
    EXPECT_EQ(Utf8(pairs), Utf8(c.expected)) << c.what;
  }
}

TEST(ToneBookTest, ABookThatHoldsNoGroup) {
  EXPECT_FALSE(BookOf(u"词典", {})) << "no entries";
  EXPECT_FALSE(BookOf(u"词典", {{u"春风", u"吹面不寒。"}, {u"东韵", u"东方的韵"}}))
      << "no entry has a group's shape";
}

// Entries as the catalog read gives them from a damaged catalog: no text where a number is
// past the store's end or missing, another entry's text where it points elsewhere.
TEST(ToneBookTest, DamagedEntriesArePassedOver) {
  std::vector<engine::CatalogedEntry> entries = testing::CatalogedEntries(
      {{u"东韵", u"平声上平一东：东"}, {u"江韵", u"平声上平三江：江"}});
  entries.push_back({u"冬韵", u""});
  entries.push_back({u"支韵", u""});
  entries[1].headword = u"微韵";
  const std::optional<ToneBook> book = ToneBook::FromEntries(u"平水韵", entries);
  ASSERT_TRUE(book);
  ASSERT_EQ(book->Groups().size(), 1u);
  EXPECT_EQ(Utf8(book->Groups()[0].headword), "东韵");
  EXPECT_EQ(book->ToneOf(u'冬'), Tone::kUnknown);
  EXPECT_EQ(book->ToneOf(u'江'), Tone::kUnknown);
}

}  // namespace
}  // namespace verse
