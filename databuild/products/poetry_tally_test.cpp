// Counting the poetry corpus: the classical floor and evidence, and the line ends.
#include "databuild/products/poetry_tally.h"

#include <gtest/gtest.h>

#include "databuild/products/test_poems.h"
#include "databuild/text/source_text.h"

namespace databuild {
namespace {

TEST(PoetryTallyTest, FloorCountsDistinctLinesAndEvidenceDecides) {
  PoetryTally tally;
  // 秋风 in 20 distinct lines, plus a repeated line that counts once; 情欲 only across a
  // break; 江枫 (the reviewed table) and 风吹 (no evidence) above the floor too.
  for (int i = 0; i < 20; ++i) {
    const std::u16string tail = std::u16string(1, static_cast<char16_t>(u'一' + i)) + u"江水";
    tally.Add(MakePoem(PoemSource::kTangShi, u"甲", u"题",
                       {u"秋风" + tail, u"江枫" + tail, u"风吹" + tail, u"含情欲说" + tail}));
  }
  tally.Add(MakePoem(PoemSource::kSongShi, u"乙", u"题", {u"白露一江水", u"白露一江水"}));
  for (int i = 0; i < 19; ++i) tally.Add(MakePoem(PoemSource::kSongShi, u"乙", u"题", {u"白露一江水"}));
  // Ci lines count for the line ends only.
  for (int i = 0; i < 30; ++i) tally.Add(MakePoem(PoemSource::kSongCi, u"丙", u"调", {u"落花时节"}));

  EXPECT_EQ(tally.UnitLines(u"秋风"), 20u);
  EXPECT_EQ(tally.UnitLines(u"白露"), 1u);  // one distinct line
  EXPECT_EQ(tally.UnitLines(u"情欲"), 0u);
  EXPECT_EQ(tally.UnitLines(u"落花"), 0u);
  EXPECT_EQ(tally.LineEnds(u"江水"), 20u * 4 + 21);
  EXPECT_EQ(tally.LineEnds(u"时节"), 30u);

  size_t below = 0, without = 0;
  const std::vector<std::u16string> words = tally.ClassicalWords(
      [](const std::u16string& word) { return word == u"秋风" || word == u"白露"; }, {u"江枫"},
      &below, &without);
  std::vector<std::string> got;
  for (const auto& word : words) got.push_back(Utf8(word));
  EXPECT_EQ(got, (std::vector<std::string>{"江枫", "秋风"}));
  EXPECT_GT(without, 0u);  // 风吹 among them
  EXPECT_GT(below, 0u);    // 白露
}

TEST(PoetryTallyTest, LineEndsCountOnlyWhereTheCharacterBeforeMakesNoWord) {
  PoetryTally tally([](const std::u16string& pair) { return pair == u"天上" || pair == u"山中"; });
  tally.Add(MakePoem(PoemSource::kTangShi, u"甲", u"题",
                     {u"万里天上月", u"万里秋江月", u"独坐山中人", u"不见故人"}));
  EXPECT_EQ(tally.LineEnds(u"上月"), 0u);  // 天上|月
  EXPECT_EQ(tally.LineEnds(u"天上月"), 1u);
  EXPECT_EQ(tally.LineEnds(u"江月"), 1u);
  EXPECT_EQ(tally.LineEnds(u"中人"), 0u);  // 山中|人
  EXPECT_EQ(tally.LineEnds(u"故人"), 1u);
  PoetryTally plain;
  plain.Add(MakePoem(PoemSource::kTangShi, u"甲", u"题", {u"万里天上月"}));
  EXPECT_EQ(plain.LineEnds(u"上月"), 1u);
}

TEST(PoetryTallyTest, LexiconEvidenceNeedsAWordTagAndNoFunctionCharacter) {
  const struct {
    std::u16string word, tag;
    size_t lines;
    bool admitted;
  } cases[] = {
      {u"荒径", u"n", 30, true},
      {u"荒径", u"n", 29, false},   // below the lexicon floor
      {u"沧浪", u"ns", 40, true},
      {u"秋风", u"nr", 400, true},  // the lexicon calls it a name
      {u"未下", u"v", 400, false},  // a verb tag
      {u"其家", u"n", 400, false},  // a function character
      {u"八千里", u"m", 400, false},
      {u"鹑衣", u"i", 30, true},
      {u"山高", u"n", 400, false},    // read in its lines: a subject and its predicate
      {u"白云飞", u"nr", 400, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsClassicalLexiconWord(c.word, c.tag, c.lines, {u"山高", u"白云飞"}), c.admitted)
        << Utf8(c.word);
  }
}

}  // namespace
}  // namespace databuild
