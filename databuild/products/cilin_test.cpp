// The 词林正韵: where the split groups' characters go, the reviewed exceptions, the ci's rhymes
// that order each 部, the readings left out, and the entries' format.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <unordered_set>

#include "databuild/products/cilin_book.h"
#include "databuild/products/cilin_entries.h"
#include "databuild/products/pingshui.h"
#include "engine/rhyme.h"
#include "testing/test_support.h"
#include "verse/tone_book.h"

namespace databuild {
namespace {

using engine::testing::Utf8;

std::string Shown(const std::vector<int>& sections) {
  std::string shown;
  for (int section : sections) shown += (shown.empty() ? "" : " ") + std::to_string(section);
  return shown;
}

// A few 广韵 characters of each split group, as the source writes them.
class CilinFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    sources_.opencc_simplified = {{u"園", u"园"}, {u"來", u"来"}, {u"賄", u"贿"},
                                  {u"會", u"会"}, {u"貝", u"贝"}, {u"隊", u"队"},
                                  {u"廢", u"废"}, {u"願", u"愿"}, {u"東", u"东"},
                                  {u"風", u"风"}, {u"寬", u"宽"}, {u"難", u"难"}};
  }
  PingshuiMembers Members() {
    const std::vector<GuangyunCharacter> guangyun = {
        {u"元", u"元", u"", Rounding::kRounded},   {u"園", u"元", u"", Rounding::kRounded},
        {u"言", u"元", u"", Rounding::kOpen},      {u"魂", u"魂", u"", Rounding::kRounded},
        {u"痕", u"痕", u"", Rounding::kOpen},      {u"灰", u"灰", u"", Rounding::kRounded},
        {u"來", u"咍", u"", Rounding::kOpen},      {u"賄", u"賄", u"", Rounding::kRounded},
        {u"海", u"海", u"", Rounding::kOpen},      {u"阮", u"阮", u"", Rounding::kRounded},
        {u"混", u"混", u"", Rounding::kRounded},   {u"很", u"很", u"", Rounding::kOpen},
        {u"泰", u"泰", u"", Rounding::kOpen},      {u"會", u"泰", u"", Rounding::kRounded},
        {u"貝", u"泰", u"", Rounding::kNeither},   {u"佳", u"佳", u"", Rounding::kOpen},
        {u"皆", u"皆", u"", Rounding::kOpen},      {u"蛙", u"佳", u"", Rounding::kRounded},
        {u"卦", u"卦", u"", Rounding::kRounded},   {u"怪", u"怪", u"", Rounding::kRounded},
        {u"隊", u"隊", u"", Rounding::kRounded},   {u"代", u"代", u"", Rounding::kOpen},
        {u"廢", u"廢", u"", Rounding::kRounded},   {u"願", u"願", u"", Rounding::kRounded},
        {u"恨", u"恨", u"", Rounding::kOpen},      {u"有", u"有", u"", Rounding::kOpen},
        {u"母", u"厚", u"", Rounding::kNeither},   {u"東", u"東", u"", Rounding::kRounded},
        {u"風", u"東", u"", Rounding::kRounded},   {u"風", u"送", u"", Rounding::kRounded},
        {u"屋", u"屋", u"", Rounding::kRounded},   {u"寬", u"桓", u"", Rounding::kRounded},
        {u"難", u"寒", u"", Rounding::kOpen},      {u"難", u"翰", u"", Rounding::kOpen},
        {u"看", u"寒", u"", Rounding::kOpen},      {u"看", u"翰", u"", Rounding::kOpen},
        {u"言", u"震", u"", Rounding::kOpen},  // a fixture's rare reading in 第六部
        // one character in two of 元's rhymes stands in both 部
        {u"奔", u"魂", u"", Rounding::kNeither},   {u"奔", u"元", u"", Rounding::kNeither},
    };
    const ModernForms forms(sources_);
    return FindPingshuiMembers(guangyun, forms, {}, report_);
  }
  const std::vector<CilinException> exceptions_ = {
      {u'蛙', PingshuiGroupNamed(u'佳'), {10}},
      {u'佳', PingshuiGroupNamed(u'佳'), {5, 10}},
      {u'卦', PingshuiGroupNamed(u'卦'), {10}},
      {u'母', PingshuiGroupNamed(u'有'), {4, 12}},
      {u'娃', PingshuiGroupNamed(u'佳'), {10}},  // no member here: it places nothing
  };
  Sources sources_;
  PingshuiReport report_;
};

TEST_F(CilinFixture, SplitGroupsGoByRhymeAndRoundingAndTheReviewedRows) {
  const CilinBook book(Members(), exceptions_);
  const std::pair<char16_t, const char*> cases[] = {
      {u'元', "7"},  {u'园', "7"},  {u'言', "6 7"},   // 元 (言 in 震 too)
      {u'魂', "6"},  {u'痕', "6"},  {u'奔', "6 7"},   // 魂 痕, and a character of both
      {u'灰', "3"},  {u'来', "5"},                    // 灰, 咍
      {u'贿', "3"},  {u'海', "5"},                    // 賄, 海
      {u'阮', "7"},  {u'混', "6"},  {u'很', "6"},     // 阮, 混 很
      {u'泰', "5"},  {u'会', "3"},  {u'贝', "3"},     // 泰 open, rounded, a labial
      {u'皆', "5"},  {u'佳', "5 10"}, {u'蛙', "10"},  // 佳 by rule; reviewed: both, 第十部
      {u'怪', "5"},  {u'卦', "10"},                   // 卦
      {u'队', "3"},  {u'代', "5"},  {u'废', "3"},     // 隊, 代, 廢
      {u'愿', "7"},  {u'恨', "6"},                    // 願, 恨
      {u'有', "12"}, {u'母', "4 12"},                 // 有; a labial reviewed into 第四部
      {u'东', "1"},  {u'风', "1"},  {u'屋', "15"},    // unsplit groups
      {u'娃', ""},   {u'啊', ""},                     // not in the book
  };
  for (const auto& [character, sections] : cases) {
    EXPECT_EQ(Shown(book.SectionsOf(character)), sections) << Utf8(std::u16string(1, character));
  }
  ASSERT_EQ(book.UnusedExceptions().size(), 1u);
  EXPECT_EQ(book.UnusedExceptions()[0].character, u'娃');

  // Rows: 风 is level in 东 and oblique in 送, both 第一部; 母 is oblique in 第四部.
  const auto rows = [&book](int section, char16_t c) {
    std::string shown;
    for (const CilinBook::Standing& s : book.Members(section)) {
      if (s.character == c) shown += s.oblique ? "oblique " : "level ";
    }
    return shown;
  };
  EXPECT_EQ(rows(1, u'风'), "level oblique ");
  EXPECT_EQ(rows(4, u'母'), "oblique ");
  EXPECT_EQ(rows(15, u'屋'), "oblique ");

  // The split groups' characters per 部 and row: 第三部 灰 | 贿 会 贝 队 废; 第五部 来 皆 佳 |
  // 海 泰 怪 代; 第六部 魂 痕 奔 | 混 很 恨; 第七部 元 园 言 奔 | 阮 愿; 第十部 蛙 佳 | 卦.
  std::string counts;
  for (int section = 1; section <= kCilinSectionCount; ++section) {
    const CilinBook::RowCounts& row = book.SplitCounts()[static_cast<size_t>(section)];
    if (row.level + row.oblique == 0) continue;
    counts += " " + std::to_string(section) + ":" + std::to_string(row.level) + "+" +
              std::to_string(row.oblique);
  }
  EXPECT_EQ(counts, " 3:1+5 5:3+4 6:3+3 7:4+2 10:2+1");
}

TEST(CilinRuleTest, EachGroupHasItsSections) {
  EXPECT_EQ(Shown(SectionsOfGroup(PingshuiGroupNamed(u'东'))), "1");
  EXPECT_EQ(Shown(SectionsOfGroup(PingshuiGroupNamed(u'元'))), "6 7");
  EXPECT_EQ(Shown(SectionsOfGroup(PingshuiGroupNamed(u'泰'))), "3 5");
  EXPECT_EQ(Shown(SectionsOfGroup(PingshuiGroupNamed(u'佳'))), "5 10");
  EXPECT_EQ(Shown(SectionsOfGroup(PingshuiGroupNamed(u'缉'))), "17");
  EXPECT_EQ(Shown(SectionsOfGroup(PingshuiGroupNamed(u'叶'))), "18");
  size_t split = 0;
  for (size_t group = 0; group < kPingshuiGroups.size(); ++group) {
    const std::vector<int> sections = SectionsOfGroup(group);
    EXPECT_EQ(sections.size() > 1, IsSplitGroup(group)) << group;
    split += IsSplitGroup(group) ? 1 : 0;
    // A level, rising or departing group in 第一部 … 第十四部, an entering one after.
    const bool entering = kPingshuiGroups[group].section == 4;
    for (int section : sections) {
      EXPECT_EQ(section > kCilinLevelSections, entering) << group;
    }
  }
  EXPECT_EQ(split, 9u);
  // Every 部 unites some group of each tone it has.
  for (int section = 1; section <= kCilinSectionCount; ++section) {
    std::set<int> tones;
    for (size_t group = 0; group < kPingshuiGroups.size(); ++group) {
      const std::vector<int> sections = SectionsOfGroup(group);
      if (std::find(sections.begin(), sections.end(), section) != sections.end()) {
        tones.insert(std::max(kPingshuiGroups[group].section - 1, 0));
      }
    }
    EXPECT_EQ(tones.size(), section <= kCilinLevelSections ? 3u : 1u) << section;
  }
}

TEST_F(CilinFixture, TheCiRhymesOrderEachRowAndDecideTwoToneCharacters) {
  CilinBook book(Members(), exceptions_);
  const std::vector<std::vector<std::u16string>> ci = {
      // 第七部 level: 言 twice, 园 once; 风 is no rhyme here
      {u"一二言", u"一二风", u"一二园", u"一二言"},
      // 第七部 oblique: 愿 and 阮 decide the tone, so 看 and 难 (both tones) count oblique
      {u"一二愿", u"一二看", u"一二阮", u"一二难"},
      // two 部 tie (东 风 in 第一部, 元 园 in 第七部): nothing counts
      {u"一二东", u"一二元", u"一二风", u"一二园"},
      // one clause end in a 部 is no rhyme; a damaged clause is passed over
      {u"一二东", u"", u"一二屋"},
  };
  size_t counted = 0;
  const CiRhymeCounts counts = CountCiRhymes(ci, book, &counted);
  EXPECT_EQ(counted, 2u);
  const CiRhymeCounts expected = {{{7, false, u'言'}, 2}, {{7, false, u'园'}, 1},
                                  {{7, true, u'愿'}, 1},  {{7, true, u'看'}, 1},
                                  {{7, true, u'阮'}, 1},  {{7, true, u'难'}, 1}};
  EXPECT_EQ(counts, expected);

  // The rhymed first, then by frequency (宽 above 元), then in code-point order.
  const auto frequency = [](char16_t c) -> uint64_t { return c == u'宽' ? 10 : 0; };
  KeepListedReadings(book, counts, {}, {});
  const std::vector<RhymeGroupText> groups = BuildCilinGroups(book, counts, frequency);
  ASSERT_EQ(groups.size(), 19u);
  const RhymeGroupText& seventh = groups[6];
  EXPECT_EQ(Utf8(seventh.headword), "第七部");
  EXPECT_EQ(Utf8(seventh.first_line), "平上去声第七：言园宽元奔看难");
  EXPECT_EQ(Utf8(seventh.second_line), "愿看阮难");
  EXPECT_EQ(Utf8(groups[14].headword), "第十五部");
  EXPECT_EQ(Utf8(groups[14].first_line), "仄声入声十五：屋");
  EXPECT_EQ(Utf8(groups[14].second_line), "");
  EXPECT_EQ(Utf8(groups[9].first_line), "平上去声第十：佳蛙");
  EXPECT_EQ(Utf8(groups[9].second_line), "卦");
  EXPECT_EQ(seventh.folder, (std::vector<std::u16string>{u"词林正韵", u"第七部"}));
}

TEST_F(CilinFixture, RareReadingsOfRhymedCharactersAreLeftOut) {
  const PingshuiMembers members = Members();
  CilinBook book(members, exceptions_);
  // The shi rhyme 风 in 东 (never in 送) and 看 in 寒 and 翰; nothing rhymes 屋 or 母.
  // The shi rhyme 言 in 元 as well; the ci rhyme it in 第六部, where it stands in one row. 风
  // stood at a clause end of a ci rhyming in 第一部's oblique row, no rhyme of its rare reading.
  const RhymeCounts shi = {{{PingshuiGroupNamed(u'东'), u'风'}, 3}, {{PingshuiGroupNamed(u'寒'), u'看'}, 1},
                           {{PingshuiGroupNamed(u'翰'), u'看'}, 1}, {{PingshuiGroupNamed(u'元'), u'言'}, 1}};
  const CiRhymeCounts ci = {{{6, true, u'言'}, 1}, {{4, true, u'母'}, 1}, {{1, true, u'风'}, 2}};
  // 【平仄用例】 calls 难 oblique only and 看 both.
  ToneUsage usage;
  usage.oblique = u"难";
  usage.both = u"看";
  KeepListedReadings(book, ci, shi, usage);
  const auto rows = [&book](int section, char16_t c) {
    std::string shown;
    for (const CilinBook::Standing& s : book.Members(section)) {
      if (s.character == c) shown += s.oblique ? "oblique " : "level ";
    }
    return shown;
  };
  EXPECT_EQ(rows(1, u'风'), "level ") << "送 is a rare reading of 风";
  EXPECT_EQ(rows(7, u'看'), "level oblique ") << "the shi rhyme both";
  EXPECT_EQ(rows(7, u'难'), "oblique ") << "【平仄用例】 decides";
  EXPECT_EQ(rows(6, u'言'), "oblique ") << "the ci rhyme it there";
  EXPECT_EQ(rows(7, u'言'), "level ");
  EXPECT_EQ(rows(7, u'元'), "level ") << "no shi rhymes 元 here: it keeps all it has";
  EXPECT_EQ(rows(4, u'母'), "oblique ");
  EXPECT_EQ(Shown(book.SectionsOf(u'风')), "1");
}

TEST(CilinEntryTest, HeadwordsAndDescriptionsAsTheReadersExpect) {
  for (int section = 1; section <= kCilinSectionCount; ++section) {
    const std::u16string headword = CilinHeadword(section);
    const std::u16string description = CilinDescription(section);
    EXPECT_EQ(engine::SectionNumber(headword), section) << Utf8(headword);
    EXPECT_EQ(description.size(), verse::kRhymeDescriptionLength) << Utf8(description);
    EXPECT_TRUE(description.ends_with(verse::kRhymeDescriptionEnd));
    EXPECT_TRUE(description.starts_with(section <= kCilinLevelSections ? verse::kThreeToneSection
                                                                        : verse::kEnteringSection));
    // The rhyme expansion skips the bracketed headword and the description.
    const std::u16string entry = u"【" + headword + u"】" + description + u"元";
    EXPECT_TRUE(engine::IsRhymeGroupEntry(entry));
    EXPECT_EQ(engine::RhymeHeadingLength(entry), entry.size() - 1) << Utf8(entry);
  }
  EXPECT_EQ(Utf8(CilinHeadword(10)), "第十部");
  EXPECT_EQ(Utf8(CilinHeadword(14)), "第十四部");
  EXPECT_EQ(Utf8(CilinDescription(7)), "平上去声第七：");
  EXPECT_EQ(Utf8(CilinDescription(11)), "平上去声十一：");
  EXPECT_EQ(Utf8(CilinDescription(19)), "仄声入声十九：");
}

TEST(CilinEntryTest, TheBookTextNamesEachSectionsGroups) {
  const std::string text = Utf8(CilinBookText());
  for (const char* line : {"\r\n第一部　平声东、冬　上声董、肿　去声送、宋",
                           "\r\n第三部　平声支、微、齐、灰（半）　上声纸、尾、荠、贿（半）　"
                           "去声寘、未、霁、泰（半）、队（半）",
                           "\r\n第十部　平声佳（半）、麻　上声马　去声卦（半）、祃",
                           "\r\n第十七部　入声质、陌、锡、职、缉"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
}

// No other store may hold a 部's headword: the lookup walks 词林正韵.ddl last.
TEST(CilinEntryTest, TheSectionsHeadwordsAreKeptOutOfTheOtherStores) {
  const std::unordered_set<std::u16string> reserved = RhymeHeadwords();
  for (int section = 1; section <= kCilinSectionCount; ++section) {
    EXPECT_TRUE(reserved.contains(CilinHeadword(section))) << section;
  }
  EXPECT_EQ(reserved.size(), kRhymeGroupCount + kPingshuiGroupCount + kCilinSectionCount)
      << "no headword stands in two books";
}

}  // namespace
}  // namespace databuild
