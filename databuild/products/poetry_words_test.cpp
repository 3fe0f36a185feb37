// The poems' words: rhythm units, the classical floor and evidence, line ends, the rhyme
// lists' order and the choice of example lines.
#include "databuild/products/poetry_words.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "databuild/products/word_list_texts.h"
#include "databuild/text/source_text.h"
#include "engine/word_lists.h"

namespace databuild {
namespace {

bool Has(const std::vector<std::u16string_view>& words, std::u16string_view word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

TEST(UnitWordsTest, OnlyMatchesInsideOneRhythmUnit) {
  const struct {
    std::u16string line, word;
    bool unit;
  } cases[] = {
      {u"含情欲说宫中事", u"含情", true},
      {u"含情欲说宫中事", u"情欲", false},  // crosses 2|2
      {u"含情欲说宫中事", u"欲说", true},
      {u"含情欲说宫中事", u"说宫", false},  // crosses 2|2|3
      {u"含情欲说宫中事", u"宫中事", true},
      {u"含情欲说宫中事", u"含情欲说", true},  // the 4|3 halves
      {u"含情欲说宫中事", u"情欲说宫", false},
      {u"秋风吹不尽", u"秋风", true},
      {u"秋风吹不尽", u"风吹", false},  // crosses 2|3
      {u"秋风吹不尽", u"吹不尽", true},
      {u"秋风吹不尽", u"不尽", true},
      {u"秋风吹不尽", u"秋风吹不", false},  // five characters have no 4|3
      {u"春风", u"春风", false},            // neither five nor seven characters
      {u"春风不度玉门", u"春风", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Has(UnitWords(c.line), c.word), c.unit) << Utf8(c.line) << " " << Utf8(c.word);
  }
}

Poem MakePoem(PoemSource source, std::u16string author, std::u16string title,
              std::vector<std::u16string> lines, double popularity = 0) {
  Poem poem;
  poem.source = source;
  poem.author = std::move(author);
  poem.title = std::move(title);
  poem.lines = std::move(lines);
  for (size_t i = 0; i < poem.lines.size(); ++i) poem.ends.push_back(i % 2 ? u'。' : u'，');
  poem.popularity = popularity;
  return poem;
}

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

TEST(RhymeListOrderTest, RhymeListsFollowLineEndsAndCompositionListsTheModernCount) {
  // 作风 is the more frequent modern word; 西风 ends more lines.
  const std::vector<std::u16string> words = {u"作风", u"西风", u"秋风"};
  const auto modern = [](const std::u16string& w) -> uint64_t {
    return w == u"作风" ? 1000 : w == u"西风" ? 10 : 5;
  };
  const auto ends = [](const std::u16string& w) -> uint64_t {
    return w == u"西风" ? 900 : w == u"秋风" ? 800 : 0;
  };
  const auto texts = BuildWordListTexts(words, modern, nullptr, ends);
  for (size_t list = 0; list < engine::kWordLists.size(); ++list) {
    const engine::WordList& word_list = engine::kWordLists[list];
    if (word_list.record_width != 3 || word_list.key_offset != 1) continue;  // the lists keyed by 风 at the end
    if (list >= engine::kCompositionLists) {
      EXPECT_EQ(Utf8(texts[list]), "西风 秋风 作风 ");
    } else {
      EXPECT_EQ(Utf8(texts[list]), "作风 西风 秋风 ");
    }
  }
  // Without line ends the rhyme lists keep the modern order too.
  const auto modern_only = BuildWordListTexts(words, modern);
  for (size_t list = engine::kCompositionLists; list < engine::kWordLists.size(); ++list) {
    if (engine::kWordLists[list].record_width == 3) EXPECT_EQ(Utf8(modern_only[list]), "作风 西风 秋风 ");
  }
}

// Words with a Chinese explanation or example lines lead each part of a group: after the line
// ends in the rhyme lists, before the modern count in the composition lists.
TEST(RhymeListOrderTest, ExplainedWordsLeadWhereTheLineEndsAreEven) {
  const std::vector<std::u16string> words = {u"作风", u"季风", u"东风", u"西风", u"秋风"};
  const auto modern = [](const std::u16string& w) -> uint64_t {
    return w == u"作风" ? 1000 : w == u"季风" ? 100 : w == u"西风" ? 10 : w == u"秋风" ? 5 : 1;
  };
  const auto leads = [](const std::u16string& w) { return w == u"西风" || w == u"东风"; };
  const auto ends = [](const std::u16string& w) -> uint64_t {
    return w == u"西风" ? 900 : w == u"秋风" ? 800 : 0;
  };
  const auto texts = BuildWordListTexts(words, modern, leads, ends);
  for (size_t list = 0; list < engine::kWordLists.size(); ++list) {
    const engine::WordList& word_list = engine::kWordLists[list];
    if (word_list.record_width != 3 || word_list.key_offset != 1) continue;
    EXPECT_EQ(Utf8(texts[list]), list >= engine::kCompositionLists
                                     ? "西风 秋风 东风 作风 季风 "
                                     : "西风 东风 作风 季风 秋风 ");
  }
}

TEST(ExampleLinesTest, AnthologyFirstThenPopularityNeverTwoLinesOfOnePoem) {
  ExampleLines examples({u"春风", u"孤舟"});
  examples.Add(MakePoem(PoemSource::kTangShi, u"甲", u"少见", {u"春风吹野草", u"春风入户来"}, 10));
  examples.Add(MakePoem(PoemSource::kTangShi, u"乙", u"名篇", {u"春风又绿江南岸", u"明月何时照我还"}, 5000));
  examples.Add(MakePoem(PoemSource::kTangShi, u"丙", u"次篇", {u"春风得意马蹄疾", u"一日看尽长安花"}, 800));
  examples.Add(MakePoem(PoemSource::kTangShi, u"丁", u"出塞", {u"黄砂直上白云间", u"春风不度玉门关"}, 900));
  // A fragment's title "句" says nothing of its fame.
  examples.Add(MakePoem(PoemSource::kSongShi, u"己", u"句 三", {u"春风吹酒醒", u"明月照人归"}, 1e9));
  // The anthology's copy of 丁's line, under another title: it replaces the corpus copy.
  examples.Add(MakePoem(PoemSource::kTang300, u"丁", u"凉州词", {u"黄河远上白云间", u"春风不度玉门关"}));
  // 孤舟 has four uses only.
  for (int i = 0; i < 4; ++i) {
    examples.Add(MakePoem(PoemSource::kTangShi, u"戊", u"舟", {u"孤舟蓑笠翁"}, 1));
  }

  std::vector<std::string> got;
  for (const auto& line : examples.Lines(u"春风")) got.push_back(Utf8(line));
  EXPECT_EQ(got, (std::vector<std::string>{"【诗例】春风不度玉门关。——丁《凉州词》",
                                           "【诗例】春风又绿江南岸。——乙《名篇》",
                                           "【诗例】春风得意马蹄疾。——丙《次篇》"}));
  EXPECT_TRUE(examples.Lines(u"孤舟").empty());
  EXPECT_TRUE(examples.Lines(u"江南").empty());  // not asked for
}

TEST(ExampleLinesTest, EntriesGainLinesInFindOrderWithinTheRead) {
  ExampleLines examples({u"春风", u"秋风", u"明月", u"江南"});
  for (int i = 0; i < 6; ++i) {
    const std::u16string n(1, u"一二三四五六"[i]);
    examples.Add(MakePoem(PoemSource::kTangShi, u"甲" + n, u"题" + n,
                          {u"春风" + n + u"山路", u"秋风" + n + u"水流", u"明月" + n + u"江上",
                           u"江南" + n + u"柳色"},
                          100 - i));
  }
  // 春风 in the idioms and the words: the first store Find walks gets the lines. 明月's
  // explanation leaves room for two lines; 江南's fills the read already.
  std::vector<StoreEntry> idioms = {{u"春风", u"chūn fēng", u"spring breeze"}};
  const std::u16string long_text(2460, u'长');  // 4920 bytes in the code page
  std::vector<StoreEntry> words = {
      {u"春风", u"chūn fēng", u"another"},
      {u"明月", u"", std::u16string(2438, u'长')},
      {u"江南", u"", long_text + long_text},
  };
  ExampleCounts counts;
  AddExampleLines(examples, {u"春风", u"秋风", u"明月", u"江南"}, {&idioms, &words}, words,
                  counts);
  EXPECT_EQ(Utf8(idioms[0].text),
            "spring breeze\r\n【诗例】春风一山路。——甲一《题一》\r\n"
            "【诗例】春风二山路。——甲二《题二》\r\n【诗例】春风三山路。——甲三《题三》");
  EXPECT_EQ(Utf8(words[0].text), "another");
  ASSERT_EQ(words.size(), 4u);
  EXPECT_EQ(Utf8(words[3].headword), "秋风");  // its lines alone
  EXPECT_EQ(Utf8(words[3].text).substr(0, 12), "【诗例】");
  bool cut = false;
  for (const StoreEntry& entry : words) {
    const std::string bytes = EntryBytes(entry, &cut);
    EXPECT_LE(bytes.size(), 4992u) << Utf8(entry.headword);
    if (entry.headword != u"江南") EXPECT_FALSE(cut) << Utf8(entry.headword);
  }
  EXPECT_NE(words[1].text.find(u"【诗例】"), std::u16string::npos);
  EXPECT_LT(std::count(words[1].text.begin(), words[1].text.end(), u'诗'), 3);
  EXPECT_EQ(words[2].text.find(u"【诗例】"), std::u16string::npos);
  EXPECT_EQ(counts.entries, 3u);
  EXPECT_EQ(counts.alone, 1u);
  EXPECT_EQ(counts.lines_left_out, 1u + 3u);
}

}  // namespace
}  // namespace databuild
