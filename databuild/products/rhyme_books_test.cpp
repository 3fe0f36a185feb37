// The rhyme books: the readings that place a character in the modern book, the members of
// the 平水韵 and their order, and the entries of the books and their sections.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "databuild/products/pingshui.h"
#include "databuild/products/readings.h"
#include "databuild/products/rhyme_groups.h"
#include "engine/test_support.h"

namespace databuild {
namespace {

using engine::testing::Utf8;

std::string Shown(const std::vector<Syllable>& syllables) {
  std::string shown;
  for (const Syllable& syllable : syllables) {
    shown += Utf8(syllable.letters) + std::to_string(syllable.tone) + " ";
  }
  return shown;
}

TEST(CommonReadingsTest, ANeutralMainReadingAddsTheFirstToneOfTheDictionary) {
  Sources sources;
  sources.pinyin = {{u"啊", {u"a", 1e-8}}, {u"吧", {u"ba", 1e-8}}, {u"看", {u"kàn", 1e-8}}};
  sources.cedict = {{u"啊", u"啊", u"a1", {u"interjection"}, {}, {}},
                    {u"啊", u"啊", u"a4", {u"interjection"}, {}, {}},
                    {u"吧", u"吧", u"ba5", {u"particle"}, {}, {}},
                    {u"看", u"看", u"kan1", {u"to look after"}, {}, {}}};
  const WordReadings readings(sources);
  CharacterReadings common = readings.CommonReadings({});
  EXPECT_EQ(Shown(common[u'啊']), "a0 a1 ");  // ā: 啊 stands in 啊韵
  EXPECT_EQ(Shown(common[u'吧']), "ba0 ");    // the dictionary has no toned reading either
  EXPECT_EQ(Shown(common[u'看']), "kan4 ");   // a toned main reading stays alone
}

}  // namespace
}  // namespace databuild
