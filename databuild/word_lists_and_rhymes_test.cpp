// The order of the word lists and the membership of the rhyme groups, on small fixtures.
#include <gtest/gtest.h>

#include <map>

#include "databuild/rhyme_groups.h"
#include "databuild/word_list_texts.h"
#include "engine/test_support.h"

namespace databuild {
namespace {

using engine::testing::Utf8;

TEST(WordListTextsTest, GroupsByKeyThenFrequencyThenCodePoint) {
  const std::map<std::u16string, double> frequency = {
      {u"春风", 2e-10}, {u"春秋", 3e-9}, {u"立春", 1e-9}, {u"东风", 5e-10}};
  // 春雨 and 春耕 have no frequency: they come last in their group, in code-point order.
  const std::vector<std::u16string> words = {u"春风", u"春雨", u"春秋",     u"春耕",
                                             u"立春", u"东风", u"春风得意", u"春天里"};
  const auto texts = BuildWordListTexts(words, [&](const std::u16string& word) {
    const auto found = frequency.find(word);
    return found == frequency.end() ? 0.0 : found->second;
  });
  // 东 4E1C < 春 6625 < 秋 79CB < 立 7ACB < 耕 8015 < 雨 96E8 < 风 98CE.
  EXPECT_EQ(Utf8(texts[0]), Utf8(u"东风 春秋 春风 春耕 春雨 立春 "));  // 二字词汇, first character
  EXPECT_EQ(Utf8(texts[6]), Utf8(u"立春 春秋 春耕 春雨 东风 春风 "));  // 二字韵词, last character
  EXPECT_EQ(Utf8(texts[2]), Utf8(u"春天里 "));                         // 三字第二字词汇
  EXPECT_EQ(Utf8(texts[5]), Utf8(u"春风得意 "));                       // 四字第三字词汇
}

TEST(RhymeGroupsTest, EachReadingPlacesTheCharacterInItsGroup) {
  const auto syllable = [](std::u16string letters, int tone) { return Syllable{letters, tone}; };
  const CharacterReadings readings = {
      {u'行', {syllable(u"xing", 2), syllable(u"hang", 2), syllable(u"heng", 2)}},
      {u'和', {syllable(u"he", 4), syllable(u"he", 2), syllable(u"hu", 2)}},
      {u'了', {syllable(u"le", 0), syllable(u"liao", 3)}},
      {u'嗯', {syllable(u"ng", 4)}},
      {u'家', {syllable(u"jia", 1)}},
      {u'加', {syllable(u"jia", 1)}},
      {u'下', {syllable(u"xia", 4)}},
      {u'麤', {syllable(u"cu", 1)}},  // not a first-level character
  };
  const std::map<char16_t, double> frequency = {{u'家', 2.0}, {u'加', 1.0}};
  const auto groups = BuildRhymeGroups(
      readings,
      [&](char16_t c) {
        const auto found = frequency.find(c);
        return found == frequency.end() ? 0.0 : found->second;
      },
      IsFirstLevelCharacter);

  const auto group = [&](char16_t name) {
    for (const RhymeGroupText& text : groups) {
      if (text.headword[0] == name) return text;
    }
    return RhymeGroupText{};
  };
  EXPECT_EQ(Utf8(group(u'麻').headword), "麻韵");
  // Level tones first, by frequency; the description keeps the expansion's 11 characters.
  EXPECT_EQ(Utf8(group(u'麻').level_line), "中华新韵第一：家加");
  EXPECT_EQ(Utf8(group(u'麻').oblique_line), "下");
  EXPECT_EQ(Utf8(group(u'唐').level_line), "中华新韵第十：行");
  EXPECT_EQ(Utf8(group(u'庚').level_line), "中华新韵十一：行");
  EXPECT_EQ(Utf8(group(u'波').level_line), "中华新韵第二：和");  // hé is level, hè oblique
  EXPECT_EQ(Utf8(group(u'波').oblique_line), "");
  EXPECT_EQ(Utf8(group(u'姑').level_line), "中华新韵十四：和");  // 麤 is not listed
  EXPECT_EQ(Utf8(group(u'豪').oblique_line), "了");              // le counts nowhere
  for (const RhymeGroupText& text : groups) {
    EXPECT_EQ(text.headword.size(), 2u);
    EXPECT_EQ(text.level_line.find(u'：'), kRhymeDescriptionLength - 1) << Utf8(text.headword);
    EXPECT_EQ(text.level_line.find(u'嗯'), std::u16string::npos);
  }
}

}  // namespace
}  // namespace databuild
