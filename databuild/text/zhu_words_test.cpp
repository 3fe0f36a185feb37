// 著 where the reviewed words have it, held to lines taken from cnchar-data.
#include "databuild/text/zhu_words.h"

#include <gtest/gtest.h>

#include "testing/test_support.h"

namespace databuild {
namespace {

using engine::testing::Utf8;

TEST(ZhuWordsTest, ZhuWhereTheStandardHasIt) {
  // 编着 is false, so it changes only as a whole text.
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
    // Standard adds to *changed, so the counter starts at 0 for each case.
    size_t changed = 0;
    EXPECT_EQ(Utf8(zhu.Standard(c.text, &changed)), Utf8(c.standard)) << c.what;
    EXPECT_EQ(changed, c.changed) << c.what;
  }
  // One counter spans three calls; only 劣迹昭著's zhe becomes zhù, so it ends at 1.
  size_t changed = 0;
  EXPECT_EQ(Utf8(zhu.Reading(u"劣迹昭著", u"liè jì zhāo zhe", &changed)), "liè jì zhāo zhù");
  // 着急 has no 著, so Reading returns it at once.
  EXPECT_EQ(Utf8(zhu.Reading(u"着急", u"zháo jí", &changed)), "zháo jí");
  EXPECT_EQ(Utf8(zhu.Reading(u"显著", u"xiǎn", &changed)), "xiǎn");  // not one per character
  EXPECT_EQ(changed, 1u);
}

}  // namespace
}  // namespace databuild
