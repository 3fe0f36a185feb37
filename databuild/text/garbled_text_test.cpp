// Garbled code-page text read again, held to lines taken from cnchar-data.
#include "databuild/text/garbled_text.h"

#include <gtest/gtest.h>

#include "testing/test_support.h"

namespace databuild {
namespace {

using engine::testing::Utf8;

TEST(GarbledTextTest, GarbledHeadwords) {
  EXPECT_TRUE(IsGarbledHeadword(u"一。妫洌幔豹Ｍ"));
  EXPECT_FALSE(IsGarbledHeadword(u"一年之计，莫如树谷"));  // a proverb's comma is text
  EXPECT_FALSE(IsGarbledHeadword(u"春风得意"));
}

// Running text: how often each character stands in a few lines of ordinary explanations.
double Weight(char16_t c) {
  static constexpr std::u16string_view kText =
      u"传说中的上古五位帝王。指黄帝、颛顼、帝喾、唐尧、虞舜。见《史记·五帝本纪》。"
      u"清代小说家。名霑，字梦阮，号雪芹。一捧泥土。也借指坟墓但见一抔土，惨然伤我心。"
      u"也作“胼胝”。俗称“老茧”。手掌或脚底因长期摩擦而生的厚皮。化学式。无色晶体。的音译。";
  double count = 0;
  for (char16_t t : kText) count += t == c ? 1000 : 0;  // per million characters, roughly
  return count;
}

TEST(GarbledTextTest, GarbledRunsAreReadAgainOrCut) {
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
    EXPECT_EQ(Utf8(RepairGarbledText(c.raw, Weight, counts)), Utf8(c.repaired)) << c.what;
    EXPECT_EQ(counts[kGarbledRepaired], c.reread) << c.what;
    EXPECT_EQ(counts[kGarbledCut], c.cut) << c.what;
  }
}

}  // namespace
}  // namespace databuild
