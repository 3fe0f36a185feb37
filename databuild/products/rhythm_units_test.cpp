// Rhythm units: which words stand inside one unit of a line of shi.
#include "databuild/products/rhythm_units.h"

#include <gtest/gtest.h>

#include <algorithm>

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

}  // namespace
}  // namespace databuild
