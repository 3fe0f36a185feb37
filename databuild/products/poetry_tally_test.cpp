// Counting the poetry corpus: the classical floor and evidence, and the line ends.
#include "databuild/products/poetry_tally.h"

#include <gtest/gtest.h>

#include <algorithm>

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

TEST(PoetryTallyTest, LexiconEvidenceNeedsAWordTagOrACountedVerbAndNoFunctionCharacter) {
  const struct {
    std::u16string word, tag;
    uint64_t count;
    size_t lines;
    bool admitted;
  } cases[] = {
      {u"荒径", u"n", 3, 30, true},
      {u"荒径", u"n", 3, 29, false},  // below the lexicon floor
      {u"沧浪", u"ns", 3, 40, true},
      {u"秋风", u"nr", 3, 400, true},  // the lexicon calls it a name
      {u"七十九", u"m", 500, 400, false},
      {u"其家", u"n", 3, 400, false},  // a function character
      {u"鹑衣", u"i", 3, 30, true},
      {u"山高", u"n", 3, 400, false},  // read in its lines: a subject and its predicate
      {u"白云飞", u"nr", 3, 400, false},
      // Verbs: only those the corpus counted, above the default weight.
      {u"登高", u"v", 114, 30, true},
      {u"登高", u"v", 114, 29, false},
      {u"健步", u"vn", 23, 47, true},
      {u"偶逢", u"v", 3, 137, false},  // the default weight: two words in a row
      {u"未下", u"v", 40, 400, false},
      {u"归去", u"v", 78, 400, true},  // 去 after a verb character
      {u"飞来", u"v", 391, 400, true},
      {u"能来", u"v", 40, 400, false},  // 能 stays a function character
      {u"去国", u"v", 40, 400, false},  // 去 leading: no complement
      {u"人来", u"n", 40, 400, false},  // only a verb takes 来 after it
      {u"风吹", u"v", 40, 400, false},  // the table's row
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsClassicalLexiconWord(c.word, c.tag, c.count, c.lines,
                                     {u"山高", u"白云飞", u"风吹"}),
              c.admitted)
        << Utf8(c.word) << " " << c.count << " " << c.lines;
  }
}

TEST(PoetryTallyTest, VocabularyEvidenceTakesDictionaryCountsOnly) {
  const struct {
    std::u16string word;
    uint64_t count;
    bool admitted;
  } cases[] = {
      {u"椒兰", 0, true},    // a dictionary word without a count
      {u"事多", 1, false},   // a phrase counted in a corpus
      {u"复瓿", 2, true},
      {u"芳筵", 499, true},
      {u"同色", 500, false},  // the corpus's common phrases
      {u"风吹", 1389, false},
      {u"三径", 0, false},    // a function character
      {u"照人", 0, false},    // the table's row
      {u"鼎", 0, false},      // one character
      {u"黄金台", 465, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsClassicalVocabularyWord(c.word, c.count, {u"照人"}), c.admitted)
        << Utf8(c.word) << " " << c.count;
  }
}

// A tally of the poems' words with the evidence the builder asks for: a counted verb and a
// dictionary word of the vocabulary come in, a verb at the default weight, a corpus phrase and
// a rejected word do not.
TEST(PoetryTallyTest, EvidenceDecidesWhichWordsOfTheTallyAreClassical) {
  const std::vector<std::u16string> words = {u"登高", u"踏破", u"椒兰", u"荒径", u"风吹",
                                             u"山高", u"事多", u"偶逢"};
  PoetryTally tally;
  for (int i = 0; i < 30; ++i) {
    const std::u16string tail = std::u16string(1, static_cast<char16_t>(u'一' + i)) + u"江水";
    std::vector<std::u16string> lines;
    for (const std::u16string& word : words) lines.push_back(word + tail);
    tally.Add(MakePoem(PoemSource::kTangShi, u"甲", u"题", lines));
  }
  const std::unordered_map<std::u16string, CorpusWord> lexicon = {
      {u"登高", {114, u"v"}}, {u"踏破", {15, u"v"}}, {u"荒径", {3, u"n"}},
      {u"风吹", {3, u"v"}},   {u"山高", {3, u"ns"}}, {u"偶逢", {3, u"v"}}};
  const std::unordered_map<std::u16string, uint64_t> vocabulary = {
      {u"登高", 829}, {u"踏破", 300}, {u"椒兰", 0}, {u"风吹", 1389}, {u"山高", 120}, {u"事多", 1}};
  const std::unordered_set<std::u16string> not_words = {u"山高"};
  const auto evidence = [&](const std::u16string& word) {
    return ClassicalEvidence(word, tally.UnitLines(word), lexicon, vocabulary, not_words);
  };
  EXPECT_EQ(evidence(u"登高"), WordEvidence::kVerb);
  EXPECT_EQ(evidence(u"踏破"), WordEvidence::kVerbAndVocabulary);
  EXPECT_EQ(evidence(u"椒兰"), WordEvidence::kVocabulary);
  EXPECT_EQ(evidence(u"荒径"), WordEvidence::kLexicon);

  size_t below = 0, without = 0;
  std::vector<std::string> got;
  for (const std::u16string& word : tally.ClassicalWords(
           [&](const std::u16string& word) { return evidence(word) != WordEvidence::kNone; }, {},
           &below, &without)) {
    got.push_back(Utf8(word));
  }
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{"椒兰", "登高", "荒径", "踏破"}));
}

}  // namespace
}  // namespace databuild
