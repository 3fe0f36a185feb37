// The tune patterns learned from ci: names and aliases, forms, rhymes and their changes,
// tones, the example, the entry and the slice's real ci.
#include "databuild/products/tune_patterns.h"

#include <gtest/gtest.h>

#include <map>

#include "databuild/readers/poetry.h"
#include "databuild/readers/sources.h"
#include "databuild/text/classical_text.h"
#include "databuild/text/source_text.h"
#include "verse/tune_pattern.h"

namespace databuild {
namespace {

using verse::Tone;

// Characters of the made-up ci: 平 and 仄 and the rhymes have one tone, 中 both; the rhymes
// stand in the 部 the table gives (东 红 风 level and 动 oblique in 1, 江 阳 in 2, 月 雪 in 18,
// 家 花 in 10).
const std::map<char16_t, std::pair<Tone, std::vector<int>>> kCharacters = {
    {u'平', {Tone::kLevel, {}}},    {u'仄', {Tone::kOblique, {}}}, {u'中', {Tone::kEither, {}}},
    {u'东', {Tone::kLevel, {1}}},   {u'红', {Tone::kLevel, {1}}},  {u'风', {Tone::kLevel, {1}}},
    {u'动', {Tone::kOblique, {1}}}, {u'江', {Tone::kLevel, {2}}},  {u'阳', {Tone::kLevel, {2}}},
    {u'月', {Tone::kOblique, {18}}}, {u'雪', {Tone::kOblique, {18}}}, {u'家', {Tone::kLevel, {10}}},
    {u'花', {Tone::kLevel, {10}}},
};

std::vector<int> SectionsOf(char16_t c) {
  const auto found = kCharacters.find(c);
  return found == kCharacters.end() ? std::vector<int>{} : found->second.second;
}
Tone ToneOf(char16_t c) {
  const auto found = kCharacters.find(c);
  return found == kCharacters.end() ? Tone::kUnknown : found->second.first;
}

// A ci of `clauses`, each closed by "，" or "。".
Poem Ci(std::u16string tune, std::vector<std::u16string> clauses,
        PoemSource source = PoemSource::kSongCi, std::u16string author = u"甲",
        double popularity = 0) {
  Poem poem;
  poem.source = source;
  poem.author = std::move(author);
  poem.title = std::move(tune);
  for (size_t i = 0; i < clauses.size(); ++i) poem.ends.push_back(i % 2 ? u'。' : u'，');
  poem.lines = std::move(clauses);
  poem.popularity = popularity;
  return poem;
}

std::vector<LearnedTune> Learn(const TuneLearner& learner, TuneCounts& counts, size_t least = 3,
                               size_t least_form = 3) {
  return learner.Learn(SectionsOf, ToneOf, counts, least, least_form);
}

const LearnedTune* Find(const std::vector<LearnedTune>& tunes, std::u16string_view name) {
  for (const LearnedTune& tune : tunes) {
    if (tune.pattern.name == name) return &tune;
  }
  return nullptr;
}

TEST(TuneLearnerTest, FormsRhymesTonesAndStanzasOfMadeUpCi) {
  TuneLearner learner;
  // Six ci of seven-character clauses rhyming in 部 1 at the ends of clauses 1 2 3 5 6: the
  // first position free, the second level in four of six (below 80 %: free), the third
  // level in all but one whose character has both tones (either: no vote).
  const std::u16string a = u"平平平仄仄平";
  for (int i = 0; i < 6; ++i) {
    const std::u16string first = i % 2 ? u"平" : u"仄";
    const std::u16string second = i < 2 ? u"仄" : u"平";
    const std::u16string third = i == 1 ? u"中" : u"平";
    learner.Add(Ci(u"浣溪沙", {first + second + third + u"仄仄平东", a + u"红", a + u"风",
                               u"仄仄平平平仄仄", a + u"东", a + u"红"}));
  }
  TuneCounts counts;
  const std::vector<LearnedTune> tunes = Learn(learner, counts);
  ASSERT_EQ(tunes.size(), 1u);
  const verse::TunePattern& pattern = tunes[0].pattern;
  ASSERT_EQ(pattern.forms.size(), 1u);
  EXPECT_EQ(Utf8(verse::FormText(pattern.forms[0])),
            "⊙⊙平仄仄平平（韵）\r\n平平平仄仄平平（韵）\r\n平平平仄仄平平（韵）\r\n"
            "／仄仄平平平仄仄，平平平仄仄平平（韵）\r\n平平平仄仄平平（韵）");
  EXPECT_EQ(pattern.learned_from, 6u);
  EXPECT_EQ(tunes[0].form_ci, std::vector<size_t>{6});
  EXPECT_EQ(counts.learned, 1u);
  EXPECT_EQ(counts.keeping_ci, 6u);
}

// A rhyme two ci of twelve leave out (江 of 部 2 where the others rhyme 红 of 部 1) is one the
// poet may leave out; one in twelve is not enough.
TEST(TuneLearnerTest, RhymesThePoetMayLeaveOut) {
  for (const size_t left_out : {1u, 2u}) {
    SCOPED_TRACE(left_out);
    TuneLearner learner;
    const std::u16string a = u"平平平仄仄平";
    for (size_t i = 0; i < 12; ++i) {
      learner.Add(Ci(u"浣溪沙", {a + u"东", a + (i < left_out ? u"江" : u"红"), a + u"风",
                                 u"仄仄平平平仄仄", a + u"东", a + u"红"}));
    }
    TuneCounts counts;
    const std::vector<LearnedTune> tunes = Learn(learner, counts);
    ASSERT_EQ(tunes.size(), 1u);
    ASSERT_EQ(tunes[0].pattern.forms.size(), 1u);
    const std::vector<verse::TuneClause>& clauses = tunes[0].pattern.forms[0].clauses;
    ASSERT_EQ(clauses.size(), 6u);
    for (size_t i = 0; i < clauses.size(); ++i) {
      EXPECT_EQ(clauses[i].optional_rhyme, i == 1 && left_out == 2) << i;
    }
    EXPECT_EQ(counts.unrhymed_percent[left_out == 2 ? 15 : 5], 1u);
  }
}

// Ci of one length that break a clause elsewhere make a second form of that length once ten
// of them agree; nine do not.
TEST(TuneLearnerTest, ASecondFormOfOneLengthWithOtherClauseEnds) {
  for (const size_t other : {9u, 10u}) {
    SCOPED_TRACE(other);
    TuneLearner learner;
    const std::u16string a = u"平平平仄仄平";
    for (size_t i = 0; i < 12 + other; ++i) {
      // The fourth and fifth clauses 7 + 7, or 8 + 6.
      std::vector<std::u16string> clauses = {a + u"东", a + u"红", a + u"风"};
      if (i < 12) {
        clauses.push_back(u"仄仄平平平仄仄");
        clauses.push_back(a + u"东");
      } else {
        clauses.push_back(u"仄仄平平平仄仄平");
        clauses.push_back(u"平平仄仄平东");
      }
      clauses.push_back(a + u"红");
      learner.Add(Ci(u"浣溪沙", clauses));
    }
    TuneCounts counts;
    const std::vector<LearnedTune> tunes = Learn(learner, counts);
    ASSERT_EQ(tunes.size(), 1u);
    const std::vector<verse::TuneForm>& forms = tunes[0].pattern.forms;
    ASSERT_EQ(forms.size(), other == 10 ? 2u : 1u);
    EXPECT_EQ(Utf8(verse::FormText(forms[0])),
              "平平平仄仄平平（韵）\r\n平平平仄仄平平（韵）\r\n平平平仄仄平平（韵）\r\n"
              "／仄仄平平平仄仄，平平平仄仄平平（韵）\r\n平平平仄仄平平（韵）");
    if (other == 10) {
      EXPECT_EQ(forms[1].Length(), 42u);
      EXPECT_EQ(Utf8(verse::FormText(forms[1])),
                "平平平仄仄平平（韵）\r\n平平平仄仄平平（韵）\r\n平平平仄仄平平（韵）\r\n"
                "仄仄平平平仄仄平，平平仄仄平平（韵）\r\n平平平仄仄平平（韵）");  // halves unlike
      EXPECT_EQ(tunes[0].form_ci, (std::vector<size_t>{12 + other, other}));
    }
  }
}

// Rhyme changes: a rhyme is the places whose characters share a 部; each later one is a change
// and the tune's first rhyme comes back as （韵）.
TEST(TuneLearnerTest, RhymeChangesAndTheFirstRhymeComingBack) {
  const struct {
    const char* name;
    std::vector<std::vector<std::u16string>> ci;  // each ci's clauses
    std::string rhymes;                           // per clause: 0 none, else its rhyme
  } cases[] = {
      {"two pairs, then two more (菩萨蛮)",
       {{u"平平仄仄平平月", u"平平仄仄平平雪", u"平平平仄东", u"平平平仄红", u"仄仄平平江",
         u"平平平仄阳", u"平平仄仄家", u"平平平仄花"},
        {u"平平仄仄平平雪", u"平平仄仄平平月", u"平平平仄红", u"平平平仄风", u"仄仄平平阳",
         u"平平平仄江", u"平平仄仄花", u"平平平仄家"},
        {u"平平仄仄平平月", u"平平仄仄平平雪", u"平平平仄风", u"平平平仄东", u"仄仄平平江",
         u"平平平仄阳", u"平平仄仄家", u"平平平仄花"}},
       "11223344"},
      {"the first rhyme back between changes (定风波)",
       {{u"平平仄仄平平东", u"平平仄仄平平红", u"平平仄仄平平月", u"仄雪", u"平平仄仄平平风",
         u"平平仄仄平平家", u"平花", u"平平仄仄平平东"},
        {u"平平仄仄平平红", u"平平仄仄平平风", u"平平仄仄平平雪", u"仄月", u"平平仄仄平平东",
         u"平平仄仄平平花", u"平家", u"平平仄仄平平红"},
        {u"平平仄仄平平风", u"平平仄仄平平东", u"平平仄仄平平月", u"仄雪", u"平平仄仄平平红",
         u"平平仄仄平平家", u"平花", u"平平仄仄平平风"}},
       "11221331"},
      {"level and oblique rhymes of one 部 are one rhyme (西江月)",
       {{u"平平仄仄平平", u"平平仄仄平东", u"平平仄仄仄平红", u"平平仄仄平动"},
        {u"平平仄仄平平", u"平平仄仄平风", u"平平仄仄仄平东", u"平平仄仄平动"},
        {u"平平仄仄平平", u"平平仄仄平红", u"平平仄仄仄平风", u"平平仄仄平动"}},
       "0111"},
  };
  for (const auto& c : cases) {
    TuneLearner learner;
    for (const auto& clauses : c.ci) learner.Add(Ci(u"调名", clauses));
    TuneCounts counts;
    const std::vector<LearnedTune> tunes = Learn(learner, counts);
    ASSERT_EQ(tunes.size(), 1u) << c.name;
    ASSERT_EQ(tunes[0].pattern.forms.size(), 1u) << c.name;
    std::string rhymes;
    for (const verse::TuneClause& clause : tunes[0].pattern.forms[0].clauses) {
      rhymes += static_cast<char>('0' + clause.rhyme);
    }
    EXPECT_EQ(rhymes, c.rhymes) << c.name;
    // What the entry shows reads back as learned.
    const std::optional<verse::TunePattern> read = verse::ParseTuneEntry(
        u"调名", verse::TuneEntryText(tunes[0].pattern, u"", u"", u""));
    ASSERT_TRUE(read) << c.name;
    EXPECT_EQ(verse::FormText(read->forms[0]), verse::FormText(tunes[0].pattern.forms[0])) << c.name;
  }
}

TEST(TuneLearnerTest, AliasesJoinUnderTheCommonestNameAndLostNamesAreLeftOut) {
  TuneLearner learner;
  const std::vector<std::u16string> clauses = {u"平平仄东", u"平平仄红"};
  for (int i = 0; i < 3; ++i) learner.Add(Ci(u"念奴娇", clauses));
  learner.Add(Ci(u"酹江月・念奴娇", clauses));
  learner.Add(Ci(u"百字令・酹江月", clauses));
  // Two tunes that both stand on their own stay apart; a lost name joins nothing.
  for (int i = 0; i < 3; ++i) learner.Add(Ci(u"鹧鸪天", clauses));
  for (int i = 0; i < 3; ++i) learner.Add(Ci(u"小重山", clauses));
  learner.Add(Ci(u"鹧鸪天・小重山", clauses));
  learner.Add(Ci(u"□□□・鹧鸪天", clauses));
  for (int i = 0; i < 4; ++i) learner.Add(Ci(u"失调名", clauses));
  // A ci with a lost character is left out.
  learner.Add(Ci(u"念奴娇", {u"平平仄东", u""}));

  TuneCounts counts;
  const std::vector<LearnedTune> tunes = Learn(learner, counts);
  const LearnedTune* nu = Find(tunes, u"念奴娇");
  ASSERT_NE(nu, nullptr);
  EXPECT_EQ(nu->pattern.learned_from, 5u);
  EXPECT_EQ(nu->pattern.aliases, (std::vector<std::u16string>{u"百字令", u"酹江月"}));
  EXPECT_EQ(Find(tunes, u"酹江月"), nullptr);
  ASSERT_NE(Find(tunes, u"鹧鸪天"), nullptr);
  ASSERT_NE(Find(tunes, u"小重山"), nullptr);
  EXPECT_TRUE(Find(tunes, u"鹧鸪天")->pattern.aliases.empty());
  EXPECT_EQ(Find(tunes, u"失调名"), nullptr);
  EXPECT_EQ(counts.lost_name, 4u);
  EXPECT_EQ(counts.damaged, 1u);
  EXPECT_EQ(counts.ci, 18u);
}

TEST(TuneLearnerTest, ASecondFormWhereEnoughCiKeepItAndOneStanzaForUnlikeHalves) {
  TuneLearner learner;
  // 如梦令-like: 6 6 5 / 6 2 2 6, all rhyming: the halves end unlike, one stanza.
  for (int i = 0; i < 5; ++i) {
    learner.Add(Ci(u"如梦令", {u"平平仄仄平东", u"平平仄仄平红", u"平平仄平风", u"平平仄仄平东",
                               u"平红", u"平风", u"平平仄仄平东"}));
  }
  // Three ci a clause longer: a second form.
  for (int i = 0; i < 3; ++i) {
    learner.Add(Ci(u"如梦令", {u"平平仄仄平东", u"平平仄仄平红", u"平平仄平风", u"平平仄仄平东",
                               u"平红", u"平风", u"平平仄仄平东", u"平红"}));
  }
  TuneCounts counts;
  std::vector<LearnedTune> tunes = Learn(learner, counts, 3, 3);
  ASSERT_EQ(tunes.size(), 1u);
  ASSERT_EQ(tunes[0].pattern.forms.size(), 2u);
  EXPECT_EQ(tunes[0].pattern.forms[0].Length(), 33u);
  EXPECT_EQ(tunes[0].pattern.forms[1].Length(), 35u);
  EXPECT_EQ(tunes[0].form_ci, (std::vector<size_t>{5, 3}));
  for (const verse::TuneClause& clause : tunes[0].pattern.forms[0].clauses) {
    EXPECT_FALSE(clause.ends_stanza);
  }
  // A long tune's halves need not end alike: 36 + 37 characters, the second ending unlike.
  TuneLearner slow;
  const std::u16string eleven = u"平平仄仄平平仄仄平平";
  for (int i = 0; i < 3; ++i) {
    slow.Add(Ci(u"慢词", {eleven + u"东", eleven + u"红", eleven + u"风", u"平平东",
                          eleven + u"红", eleven + u"风", eleven + u"东", u"平平仄风"}));
  }
  const std::vector<LearnedTune> slow_tunes = Learn(slow, counts);
  ASSERT_EQ(slow_tunes.size(), 1u);
  EXPECT_TRUE(slow_tunes[0].pattern.forms[0].clauses[3].ends_stanza);
  // Too few for a second form.
  tunes = Learn(learner, counts, 3, 4);
  ASSERT_EQ(tunes.size(), 1u);
  EXPECT_EQ(tunes[0].pattern.forms.size(), 1u);
}

TEST(TuneLearnerTest, TheExampleComesFromTheAnthologyThenByPopularity) {
  const std::vector<std::u16string> keeps = {u"平平仄东", u"平平仄红", u"平平仄风"};
  const std::vector<std::u16string> longer = {u"平平仄东", u"平平仄红", u"平平仄平风"};
  TuneLearner learner;
  learner.Add(Ci(u"调名", keeps, PoemSource::kSongCi, u"张先", 10));
  learner.Add(Ci(u"调名", keeps, PoemSource::kSongCi, u"柳永", 500));
  learner.Add(Ci(u"调名", longer, PoemSource::kSongCi, u"周邦彦", 9000));  // another form
  learner.Add(Ci(u"调名", keeps, PoemSource::kSongCi, u"秦观", 20));
  learner.Add(Ci(u"调名", keeps, PoemSource::kSongCi, u"向", 1e6));  // the figure of a word
  TuneCounts counts;
  std::vector<LearnedTune> tunes = Learn(learner, counts);
  ASSERT_EQ(tunes.size(), 1u);
  EXPECT_EQ(Utf8(tunes[0].example_heading), "柳永《调名·平平仄东》");
  EXPECT_EQ(Utf8(tunes[0].example), "平平仄东，平平仄红。平平仄风，");
  // 宋词三百首's ci comes first, though the Song ci's copy of it is less known; it is not
  // counted twice.
  learner.Add(Ci(u"调名", keeps, PoemSource::kSongCi300, u"张先"));
  tunes = Learn(learner, counts);
  ASSERT_EQ(tunes.size(), 1u);
  EXPECT_EQ(Utf8(tunes[0].example_heading), "张先《调名·平平仄东》");
  EXPECT_EQ(tunes[0].pattern.learned_from, 5u);
}

TEST(TuneEntryTest, TheWordsEntryMovesInWithItsReadingAndExplanation) {
  TuneLearner learner;
  for (int i = 0; i < 3; ++i) learner.Add(Ci(u"浣溪沙", {u"平平仄东", u"平平仄红"}));
  learner.Add(Ci(u"西江月", {u"平平仄东", u"平平仄红"}));
  TuneCounts counts;
  const std::vector<LearnedTune> tunes = Learn(learner, counts, 1);
  ASSERT_EQ(tunes.size(), 2u);
  std::vector<StoreEntry> idioms = {{u"浣溪沙", u"huàn xī shā", u"①词牌名。\r\n②曲牌名。"}};
  std::vector<StoreEntry> words = {{u"浣溪沙", u"huàn xī shā", u"另一条"}, {u"西施", u"xī shī", u"人名"}};
  const StoreEntry moved = TuneEntry(tunes[0], u"不用", {&idioms, &words});
  EXPECT_TRUE(idioms.empty());
  EXPECT_EQ(words.size(), 2u) << "only the first store's entry moves";
  EXPECT_EQ(Utf8(moved.first_line), "huàn xī shā");
  EXPECT_TRUE(moved.text.starts_with(u"①词牌名。\r\n②曲牌名。\r\n词谱：据宋词三首")) << Utf8(moved.text);
  const StoreEntry made = TuneEntry(tunes[1], u"xī jiāng yuè", {&idioms, &words});
  EXPECT_EQ(Utf8(made.first_line), "xī jiāng yuè");
  EXPECT_TRUE(made.text.starts_with(u"词谱：据宋词一首")) << Utf8(made.text);
  const std::optional<verse::TunePattern> read = verse::ParseTuneEntry(moved.headword, moved.text);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->learned_from, 3u);
  EXPECT_EQ(verse::FormText(read->forms[0]), verse::FormText(tunes[0].pattern.forms[0]));
}

}  // namespace
}  // namespace databuild
