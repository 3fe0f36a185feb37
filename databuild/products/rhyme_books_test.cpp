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

TEST(BookEntriesTest, ChineseNumbersCountTheGroups) {
  const std::pair<int, const char*> cases[] = {
      {1, "一"}, {10, "十"}, {11, "十一"}, {15, "十五"}, {20, "二十"}, {21, "二十一"},
      {29, "二十九"}, {30, "三十"}, {0, ""}, {100, ""}};
  for (const auto& [number, shown] : cases) EXPECT_EQ(Utf8(ChineseNumber(number)), shown);
}

TEST(BookEntriesTest, SectionsListTheirGroupsInTheBooksOrder) {
  EXPECT_EQ(Utf8(PingshuiSectionText(0)),
            "平水韵上平声十五韵：一东 二冬 三江 四支 五微 六鱼 七虞 八齐 九佳 十灰 十一真 十二文 "
            "十三元 十四寒 十五删");
  EXPECT_TRUE(PingshuiSectionText(2).starts_with(u"平水韵上声二十九韵：一董 二肿"));
  EXPECT_TRUE(PingshuiSectionText(3).ends_with(u"二十九艳 三十陷"));
  EXPECT_TRUE(PingshuiSectionText(4).starts_with(u"平水韵入声十七韵：一屋"));

  const std::u16string modern = ModernBookText();
  size_t at = 0;
  for (int group = 0; group < kRhymeGroupCount; ++group) {
    const std::u16string line = u"\r\n" + ChineseNumber(group + 1) + kRhymeGroupNames[group] + u"　";
    const size_t found = modern.find(line, at);
    ASSERT_NE(found, std::u16string::npos) << "group " << group + 1 << " in order";
    at = found + line.size();
  }
  EXPECT_NE(modern.find(u"十一安　an ian uan üan"), std::u16string::npos);
}

TEST(BookEntriesTest, AFolderEntryKeepsTheWordsOwnExplanationAndAddsTheGroups) {
  Sources sources;
  sources.pinyin = {{u"上平声", {u"shàng píng shēng", 1e-9}}};
  const WordReadings readings(sources);
  std::vector<StoreEntry> words = {{u"上声", u"shǎng shēng", u"古汉语四声的第二声。"},
                                   {u"上海", u"shàng hǎi", u"城市。"}};
  std::vector<StoreEntry> english = {{u"去声", u"qù shēng", u"falling tone"}};

  const StoreEntry tone = BookFolderEntry(u"上声", u"平水韵上声二十九韵：一董", readings,
                                          {&words, &english});
  EXPECT_EQ(Utf8(tone.first_line), "shǎng shēng");
  EXPECT_EQ(Utf8(tone.text), "古汉语四声的第二声。\r\n平水韵上声二十九韵：一董");
  ASSERT_EQ(words.size(), 1u) << "taken out of its store: no headword stands in two";
  EXPECT_EQ(Utf8(words[0].headword), "上海");

  const StoreEntry english_only = BookFolderEntry(u"去声", u"去声的韵", readings, {&words, &english});
  EXPECT_EQ(Utf8(english_only.text), "falling tone\r\n去声的韵");
  EXPECT_TRUE(english.empty());

  const StoreEntry section = BookFolderEntry(u"上平声", u"平水韵上平声十五韵：一东", readings,
                                             {&words, &english});
  EXPECT_EQ(Utf8(section.first_line), "shàng píng shēng");
  EXPECT_EQ(Utf8(section.text), "平水韵上平声十五韵：一东");
}

}  // namespace
}  // namespace databuild
