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

// A code whose bytes after it were read right: it goes, with its brackets or for the
// character a bracket gives; formulas and codes after Latin text or signs stay.
TEST(GarbledTextTest, LostCharactersCodesInChineseTextAreCut) {
  const struct {
    const char* what;
    std::u16string raw;
    std::u16string repaired;
    size_t cut;
  } cases[] = {
      {"between characters", u"吹d03e粑，吐故纳新", u"吹粑，吐故纳新", 1},
      {"before a gloss in brackets", u"立载b141(即光绪帝)为帝", u"立载(即光绪帝)为帝", 1},
      {"inside brackets", u"亦称朱(b037)砂、丹砂。", u"亦称朱砂、丹砂。", 1},
      {"a bracket gives the character", u"后其弟fde5(绩)亦持此镜", u"后其弟绩亦持此镜", 1},
      {"the list mark before 等 goes", u"胰岛素、d860等降糖药物", u"胰岛素等降糖药物", 1},
      {"at the end after a full stop", u"勤学苦读的典故。fda9", u"勤学苦读的典故。", 1},
      {"letters only", u"劓(割去犯人的鼻子)、fdad(弄断犯人之足)", u"劓(割去犯人的鼻子)、(弄断犯人之足)", 1},
      {"a formula", u"化学式cac2。无色晶体。", u"化学式cac2。无色晶体。", 0},
      {"a formula in brackets", u"氟化钙(caf2)等", u"氟化钙(caf2)等", 0},
      {"after a sign of a sum", u"△=14c2a2-c2+a2-b222。他把", u"△=14c2a2-c2+a2-b222。他把", 0},
      {"a Latin word in brackets", u"面子(face)", u"面子(face)", 0},
  };
  for (const auto& c : cases) {
    RepairCounts counts;
    EXPECT_EQ(Utf8(RepairGarbledText(c.raw, Weight, counts)), Utf8(c.repaired)) << c.what;
    EXPECT_EQ(counts[kLostCodeCut], c.cut) << c.what;
  }
}

}  // namespace
}  // namespace databuild
