// Counting the slots of regulated verse over a few made-up poems, deciding the two-tone
// characters, and the entry they make.
#include "databuild/products/tone_usage.h"

#include <gtest/gtest.h>

#include "engine/text_rules.h"
#include "testing/test_support.h"
#include "verse/tone_book.h"

namespace databuild {
namespace {

using engine::testing::Utf8;

size_t GroupNamed(char16_t name) {
  const size_t group = PingshuiGroupNamed(name);
  if (group < kPingshuiGroups.size()) return group;
  ADD_FAILURE() << "no group " << Utf8(std::u16string(1, name));
  return 0;
}

// A small book: 东 同 风 红 公 空 level (东韵), 送 动 冻 洞 弄 梦 oblique (送韵), 看 in both
// (寒韵 and 翰韵).
PingshuiMembers SmallBook() {
  PingshuiMembers book;
  book.members.resize(kPingshuiGroups.size());
  const auto add = [&book](std::u16string_view characters, char16_t group_name) {
    const size_t group = GroupNamed(group_name);
    for (char16_t c : characters) {
      book.members[group].push_back(c);
      book.groups[c].push_back(group);
    }
  };
  add(u"东同风红公空", u'东');
  add(u"送动冻洞弄梦", u'送');
  add(u"看", u'寒');
  add(u"看", u'翰');
  return book;
}

TEST(ToneUsageTest, CountsTheSlotsOfPoemsThatKeepTheirForm) {
  const std::vector<std::vector<std::u16string>> poems = {
      // 平起, five characters: 平平平仄仄 仄仄仄平平 仄仄平平仄 平平仄仄平. 看 in an oblique
      // slot (the 2nd of the second line).
      {u"东风看送动", u"送看冻红东", u"动洞风公梦", u"红空弄冻同"},
      // 仄起, seven characters, first line rhyming: 仄仄平平仄仄平 平平仄仄仄平平
      // 平平仄仄平平仄 仄仄平平仄仄平. 看 in two level slots.
      {u"送动东风冻梦红", u"东看送洞弄空同", u"红公动冻风东梦", u"动洞风看送梦东"},
      // Breaks form: level characters in every slot, whichever the pattern.
      {u"东风红公空", u"红看东风同", u"风公红空东", u"公红空风同"},
      // Not regulated verse: rhymes in oblique tones; six lines; a lost line.
      {u"东风红公空", u"红空东风送", u"风公红空东", u"公红空风动"},
      {u"东风红公空", u"红空东风同", u"风公红空东", u"公红空风同", u"东风红公空", u"红空东风同"},
      {u"东风红公空", u"", u"风公红空东", u"公红空风同"},
  };
  ToneSlotReport report;
  const auto slots = CountToneSlots(poems, SmallBook(), report);
  EXPECT_EQ(report.regulated, 3u);
  EXPECT_EQ(report.used, 2u);
  EXPECT_EQ(report.skipped, 1u);
  struct Case {
    char16_t character;
    uint32_t level, oblique;
    const char* what;
  } const cases[] = {
      {u'看', 2, 1, "the poem that breaks form does not count"},
      {u'梦', 0, 3, "the ends of lines that do not rhyme, and the 6th of a rhyme line"},
      {u'送', 0, 0, "the 4th of a line that does not rhyme is where the licences fall"},
      {u'同', 0, 0, "rhymes count in the book's groups, not here"},
      {u'红', 1, 0, "the first line's end may rhyme or not; 红 counts at the 4th of line 2"},
  };
  for (const Case& c : cases) {
    const auto found = slots.find(c.character);
    const ToneSlots count = found == slots.end() ? ToneSlots{} : found->second;
    EXPECT_EQ(count.level, c.level) << c.what;
    EXPECT_EQ(count.oblique, c.oblique) << c.what;
  }
}

TEST(ToneUsageTest, DecidesTheCharactersTheBookListsInBothTones) {
  PingshuiMembers book = SmallBook();
  // More two-tone characters, each in 东韵 and 送韵.
  for (char16_t c : std::u16string_view(u"行中不罕")) {
    for (char16_t group : {u'东', u'送'}) book.groups[c].push_back(GroupNamed(group));
  }
  const std::unordered_map<char16_t, ToneSlots> slots = {
      {u'看', {80, 20}},    // 20 %: both
      {u'行', {190, 10}},   // 5 % and 10 uses: both
      {u'中', {991, 9}},    // under 10 uses of the minority: level
      {u'不', {12, 2988}},  // 0.4 %: oblique
      {u'罕', {10, 9}},     // 19 uses: too rare, not listed
      {u'东', {50, 50}},    // one tone in the book: not listed
  };
  ToneUsage usage = DecideToneUsage(slots, book, u"");
  EXPECT_EQ(Utf8(usage.both), "行看") << "most used first";
  EXPECT_EQ(Utf8(usage.level), "中");
  EXPECT_EQ(Utf8(usage.oblique), "不");
  EXPECT_EQ(usage.too_rare, 1u);
  const StoreEntry entry = ToneUsageEntry(usage);
  EXPECT_EQ(Utf8(entry.headword), "平仄用例");
  EXPECT_EQ(Utf8(entry.first_line), "唐宋律诗绝句中，韵书平仄两收的字在格律位置上的用法：");
  EXPECT_EQ(Utf8(entry.text), "平仄两用：行看\r\n只用平声：中\r\n只用仄声：不");
  EXPECT_EQ(usage.left_out, 0u);
}

// The reviewed two-tone characters (data/reviewed/two_tone_characters.tsv) stand on the 平仄两用
// line whatever the slots say and
// however the book lists them, and the meter check reads them from there.
TEST(ToneUsageTest, TheReviewedCharactersStandOnTheBothTonesLine) {
  PingshuiMembers book = SmallBook();
  const auto add = [&book](char16_t c, char16_t group) {
    for (size_t g = 0; g < kPingshuiGroups.size(); ++g) {
      if (kPingshuiGroups[g].name == group) book.groups[c].push_back(g);
    }
  };
  add(u'探', u'覃');  // level only in the book
  add(u'叹', u'寒');
  add(u'叹', u'翰');
  add(u'听', u'青');
  add(u'听', u'径');
  const std::unordered_map<char16_t, ToneSlots> slots = {
      {u'叹', {0, 50}},  // oblique slots only
      {u'听', {2, 1}},   // too rare to decide
  };
  ToneUsage usage = DecideToneUsage(slots, book, u"看听叹探");
  EXPECT_EQ(Utf8(usage.both), "叹听探看") << "most used first; 看 of the small book too";
  EXPECT_EQ(Utf8(usage.oblique), "");
  EXPECT_EQ(usage.too_rare, 0u);

  bool cut = false;
  const std::u16string text = engine::DecodeGbk(EntryBytes(ToneUsageEntry(usage), &cut));
  const std::vector<engine::CatalogedEntry> entries = {
      {u"覃韵", u"【覃韵】平声下平十三：探\r"},
      {u"平仄用例", text.substr(0, text.size() - 1)},  // up to the CR before the end marker
  };
  const std::optional<verse::ToneBook> read = verse::ToneBook::FromEntries(u"平水韵", entries);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->ToneOf(u'探'), verse::Tone::kEither);
}

TEST(ToneUsageTest, TheEntryFitsTheLookupsRead) {
  ToneUsage usage;
  for (char16_t c = u'一'; c < u'一' + 3000; ++c) usage.level.push_back(c);
  usage.both.push_back(u'看');
  const StoreEntry entry = ToneUsageEntry(usage);
  bool cut = true;
  EntryBytes(entry, &cut);
  EXPECT_FALSE(cut);
  EXPECT_GT(usage.left_out, 0u);
  EXPECT_EQ(usage.level.size() + usage.left_out, 3000u) << "the longest line gives way";
  EXPECT_EQ(Utf8(usage.both), "看");
  EXPECT_NE(entry.text.find(u"只用平声：一丁"), std::u16string::npos) << "the most used stay";
}

}  // namespace
}  // namespace databuild
