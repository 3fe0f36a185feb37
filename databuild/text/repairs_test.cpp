// The repairs of cnchar-data's explanations, held to lines taken from the package.
#include "databuild/text/repairs.h"

#include <gtest/gtest.h>

#include "testing/test_support.h"

namespace databuild {
namespace {

using engine::testing::Utf8;

// Each case expects true only when the line, after its sense number, at most one lead word and a
// pair of quote marks, holds nothing but the headword and a full stop; any other text or an
// unclosed quote makes it false.
TEST(RepairsTest, SensesThatPointOnlyAtTheirHeadword) {
  struct Case {
    const char* what;
    std::u16string headword;
    std::u16string line;
    bool self_pointing;
  } const cases[] = {
      {"numbered, ASCII quotes", u"一目了然", u"1.见\"一目了然\"。", true},
      {"circled number, full-width quotes", u"一目了然", u"①同“一目了然”。", true},
      {"no lead word", u"长年累月", u"2．\"长年累月\"。", true},
      {"a form that is the word itself", u"斫雕为朴", u"1.亦作\"斫雕为朴\"。", true},
      {"another word is a real pointer", u"一目了然", u"1.见\"一目瞭然\"。", false},
      {"the headword with more text is a sense", u"一目了然", u"见\"一目了然\"，形容清楚。", false},
      {"an unclosed quote is not the pattern", u"一目了然", u"见\"一目了然。", false},
  };
  for (const Case& c : cases) {
    // The streamed `what` names the failing case in the test output.
    EXPECT_EQ(PointsOnlyAtItself(c.headword, c.line), c.self_pointing) << c.what;
  }
}

TEST(RepairsTest, SensesAreNumberedAgainAfterADrop) {
  // 2. and 3. are expected to become 1. and 2.; 例句 has no leading number, so it keeps none and
  // takes no number in the count.
  std::vector<std::u16string> lines = {u"2.旧指娼妓盛集之地。", u"3.指妓院。 4.又一义。", u"例句"};
  NumberSensesAgain(lines);
  EXPECT_EQ(Utf8(lines[0]), "1.旧指娼妓盛集之地。");
  EXPECT_EQ(Utf8(lines[1]), "2.指妓院。 4.又一义。");  // only a number that starts a line
  EXPECT_EQ(Utf8(lines[2]), "例句");
}

TEST(RepairsTest, GarbledHeadwords) {
  // Only this headword is expected to count as garbled; a comma inside a proverb and a plain
  // four-character word are not.
  EXPECT_TRUE(IsGarbledHeadword(u"一。妫洌幔豹Ｍ"));
  EXPECT_FALSE(IsGarbledHeadword(u"一年之计，莫如树谷"));  // a proverb's comma is text
  EXPECT_FALSE(IsGarbledHeadword(u"春风得意"));
}

// Running text: how often each character stands in a few lines of ordinary explanations.
double Weight(char16_t c) {
  // Weight gives each occurrence of a character in this text 1000, so a character found twice
  // weighs 2000 and one that is absent weighs 0.
  static constexpr std::u16string_view kText =
      u"传说中的上古五位帝王。指黄帝、颛顼、帝喾、唐尧、虞舜。见《史记·五帝本纪》。"
      u"清代小说家。名霑，字梦阮，号雪芹。一捧泥土。也借指坟墓但见一抔土，惨然伤我心。"
      u"也作“胼胝”。俗称“老茧”。手掌或脚底因长期摩擦而生的厚皮。化学式。无色晶体。的音译。";
  double count = 0;
  for (char16_t t : kText) count += t == c ? 1000 : 0;  // per million characters, roughly
  return count;
}

// reread counts runs read again as characters, and cut counts runs that are dropped; the last two
// cases expect no change, although cac2 is made only of hexadecimal digits.
TEST(RepairsTest, GarbledRunsAreReadAgainOrCut) {
  struct Case {
    const char* what;
    std::u16string raw;
    std::u16string repaired;
    size_t reread;
    size_t cut;
  } const cases[] = {
      {"五帝: a long run; the 见 its end swallowed is lost",
       u"(1)指黄帝、fdb1ｇ铩⒌坂贰⑻埔ⅰ⒂菟础＜《史记·五帝本纪》。",
       u"(1)指黄帝、顼、帝喾、唐尧、虞舜。《史记·五帝本纪》。", 1, 0},
      {"曹雪芹: the run is the swallowed comma", u"名fe21＃字梦阮，号雪芹。", u"名，字梦阮，号雪芹。",
       1, 0},
      {"一抔土: one character read again", u"但见一fda3Ｍ粒惨然伤我心。", u"但见一土，惨然伤我心。",
       1, 0},
      {"two lost characters in a row", u"也作fe66＊fe67！薄Ｋ壮评霞搿薄", u"也作”。俗称老茧”", 1,
       1},
      {"a chemical formula is no code", u"化学式cac2。无色晶体。", u"化学式cac2。无色晶体。", 0,
       0},
      {"a Latin word is no code", u"vedda的音译。", u"vedda的音译。", 0, 0},
  };
  for (const Case& c : cases) {
    RepairCounts counts;
    // The repair takes Weight as a plain function and fills the counts map under its rule names.
    EXPECT_EQ(Utf8(RepairGarbledText(c.raw, Weight, counts)), Utf8(c.repaired)) << c.what;
    EXPECT_EQ(counts[kGarbledRepaired], c.reread) << c.what;
    // A map's operator[] reads 0 for a rule that was never counted, and inserts it, so cases that
    // expect nothing need no setup.
    EXPECT_EQ(counts[kGarbledCut], c.cut) << c.what;
  }
}

// An opening mark is expected back only after a single lead word and over a short stretch;
// otherwise the stray closing mark is dropped, and a line that already has opening marks stays as
// it is.
TEST(RepairsTest, LostOpeningQuotes) {
  struct Case {
    const char* what;
    std::u16string line;
    std::u16string repaired;
    size_t restored;
    size_t dropped;
  } const cases[] = {
      {"after a word that introduces a name, and in a list", u"别称沪”、申”。中央直辖市。",
       u"别称“沪”、“申”。中央直辖市。", 2, 0},
      {"after 参见, not after 见 inside it", u"参见党的基本路线”(1011页)。",
       u"参见“党的基本路线”(1011页)。", 1, 0},
      {"no lead word: the stray mark goes", u"丝双关语，思”的谐音。", u"丝双关语，思的谐音。", 0,
       1},
      {"two lead words: ambiguous, the mark goes", u"称之作某某”。", u"称之作某某。", 0, 1},
      {"too long a stretch", u"即中医所指的阴虚生内热”。", u"即中医所指的阴虚生内热。", 0, 1},
      {"a line with opening marks is left alone", u"“春”字，又称春”。", u"“春”字，又称春”。", 0,
       0},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh map, so counts don't add up across cases.
    RepairCounts counts;
    EXPECT_EQ(Utf8(RestoreOpeningQuotes(c.line, counts)), Utf8(c.repaired)) << c.what;
    EXPECT_EQ(counts[kQuoteRestored], c.restored) << c.what;
    EXPECT_EQ(counts[kQuoteDropped], c.dropped) << c.what;
  }
}

TEST(RepairsTest, ZhuWhereTheStandardHasIt) {
  // 编着 is false, so it is expected to change only when the whole text is that word, as in the
  // 她编着辫子 case.
  const ZhuWords zhu(
      {{u"劣迹昭着", true}, {u"显着", true}, {u"着名", true}, {u"昭着", true}, {u"编着", false}});
  struct Case {
    const char* what;
    std::u16string text;
    std::u16string standard;
    size_t changed;
  } const cases[] = {
      {"a headword of the table", u"劣迹昭着", u"劣迹昭著", 1},
      {"a headword corrected only as a headword", u"编着", u"编著", 1},
      {"inside a text, the longest word once", u"恶名远扬，劣迹昭着。", u"恶名远扬，劣迹昭著。", 1},
      {"显着 and 着名 in one line", u"效果显着的着名药方", u"效果显著的著名药方", 2},
      {"编着 inside a text is the verb", u"她编着辫子。", u"她编着辫子。", 0},
      {"着急 and 着落 keep 着", u"着急，没有着落", u"着急，没有着落", 0},
  };
  for (const Case& c : cases) {
    // Standard adds to *changed rather than setting it, so the counter is zeroed for each case.
    size_t changed = 0;
    EXPECT_EQ(Utf8(zhu.Standard(c.text, &changed)), Utf8(c.standard)) << c.what;
    EXPECT_EQ(changed, c.changed) << c.what;
  }
  // One counter is shared by three Reading calls; only 劣迹昭著 changes a syllable (zhe to zhù), so
  // the total is 1.
  size_t changed = 0;
  EXPECT_EQ(Utf8(zhu.Reading(u"劣迹昭著", u"liè jì zhāo zhe", &changed)), "liè jì zhāo zhù");
  // 着急 holds no 著, so its reading is returned as given.
  EXPECT_EQ(Utf8(zhu.Reading(u"着急", u"zháo jí", &changed)), "zháo jí");
  EXPECT_EQ(Utf8(zhu.Reading(u"显著", u"xiǎn", &changed)), "xiǎn");  // not one per character
  EXPECT_EQ(changed, 1u);
}

}  // namespace
}  // namespace databuild
