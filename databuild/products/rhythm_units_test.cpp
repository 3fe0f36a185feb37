// Rhythm units: which words stand inside one unit of a line of shi.
#include "databuild/products/rhythm_units.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <unordered_set>

#include "databuild/text/source_text.h"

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

// The closing unit of three is read by the words at hand: a pair counts only where the unit
// reads as that pair and a character.
TEST(UnitWordsTest, ClosingUnitReadsAsOnePairByTheWordsAtHand) {
  const std::unordered_set<std::u16string_view> known = {
      u"积雪", u"浮云", u"云端", u"万里", u"三千", u"千尺", u"秋风", u"烟雨", u"江楼", u"楼上",
      u"八骏", u"楼台", u"春水", u"水流", u"飞流", u"直下", u"多少", u"行舟",
      u"重阳", u"阳日"};
  const auto is_word = [&](std::u16string_view word) { return known.contains(word); };
  const struct {
    std::u16string line, word;
    bool use;
  } cases[] = {
      {u"积雪浮云端", u"积雪", true},
      {u"积雪浮云端", u"浮云", false},  // 云端 is a word too: unsure
      {u"积雪浮云端", u"云端", false},
      {u"积雪浮云端", u"浮云端", true},  // the unit whole
      {u"八骏日行三万里", u"万里", false},  // 三万|里
      {u"八骏日行三万里", u"日行", true},
      {u"飞流直下三千尺", u"三千", true},
      {u"飞流直下三千尺", u"千尺", false},
      {u"白云行万里", u"万里", true},  // 行万 is no word: 行|万里
      {u"长安见秋风", u"秋风", true},
      {u"楼台烟雨中", u"烟雨", true},  // 雨中 is no word
      {u"月明江楼上", u"江楼", true},  // both words, 上 a place word: 江楼|上
      {u"月明江楼上", u"楼上", false},
      {u"待到重阳日", u"重阳", true},  // and a time: 重阳|日
      {u"待到重阳日", u"阳日", false},
      {u"东去春水流", u"春水", false},  // 春水|流 or 春|水流: unsure
      {u"东去春水流", u"水流", false},
      {u"万里送行舟", u"万里", true},  // the two-character unit needs no reading
      {u"万里送行舟", u"行舟", true},
      {u"多少楼台烟雨中", u"多少楼台", true},  // the 4|3 halves
      {u"多少楼台烟雨中", u"少楼", false},
      {u"万里送行舟", u"送行", false},  // 行舟 is a word, 送行 not known
      {u"春风不度玉门", u"春风", false},
  };
  for (const auto& c : cases) {
    const std::vector<std::u16string_view> words = UnitWordsAsRead(c.line, is_word);
    EXPECT_EQ(Has(words, c.word), c.use) << Utf8(c.line) << " " << Utf8(c.word);
  }
}

}  // namespace
}  // namespace databuild
