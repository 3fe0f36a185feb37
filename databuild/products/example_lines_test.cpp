// The choice of example lines and the entries that get them.
#include "databuild/products/example_lines.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "databuild/products/test_poems.h"
#include "databuild/text/source_text.h"

namespace databuild {
namespace {

TEST(ExampleLinesTest, AnthologyFirstThenPopularityNeverTwoLinesOfOnePoem) {
  ExampleLines examples({u"春风", u"孤舟"});
  examples.Add(MakePoem(PoemSource::kTangShi, u"甲", u"少见", {u"春风吹野草", u"春风入户来"}, 10));
  examples.Add(MakePoem(PoemSource::kTangShi, u"乙", u"名篇", {u"春风又绿江南岸", u"明月何时照我还"}, 5000));
  examples.Add(MakePoem(PoemSource::kTangShi, u"丙", u"次篇", {u"春风得意马蹄疾", u"一日看尽长安花"}, 800));
  examples.Add(MakePoem(PoemSource::kTangShi, u"丁", u"出塞", {u"黄砂直上白云间", u"春风不度玉门关"}, 900));
  // A fragment's title "句" says nothing of its fame.
  examples.Add(MakePoem(PoemSource::kSongShi, u"己", u"句 三", {u"春风吹酒醒", u"明月照人归"}, 1e9));
  // The anthology's copy of 丁's line, under another title: it replaces the corpus copy.
  examples.Add(MakePoem(PoemSource::kTang300, u"丁", u"凉州词", {u"黄河远上白云间", u"春风不度玉门关"}));
  // 孤舟 has four uses only.
  for (int i = 0; i < 4; ++i) {
    examples.Add(MakePoem(PoemSource::kTangShi, u"戊", u"舟", {u"孤舟蓑笠翁"}, 1));
  }

  std::vector<std::string> got;
  for (const auto& line : examples.Lines(u"春风")) got.push_back(Utf8(line));
  EXPECT_EQ(got, (std::vector<std::string>{"【诗例】春风不度玉门关。——丁《凉州词》",
                                           "【诗例】春风又绿江南岸。——乙《名篇》",
                                           "【诗例】春风得意马蹄疾。——丙《次篇》"}));
  EXPECT_TRUE(examples.Lines(u"孤舟").empty());
  EXPECT_TRUE(examples.Lines(u"江南").empty());  // not asked for
}

TEST(ExampleLinesTest, CiClausesCountAnd300CiRankAmongTheAnthologies) {
  ExampleLines examples({u"婵娟", u"明月"});
  for (int i = 0; i < 4; ++i) {
    examples.Add(MakePoem(PoemSource::kTangShi, u"甲" + std::u16string(1, u'一' + i), u"月",
                          {u"月中霜里斗婵娟", u"明月照高楼"}, 1000 - i));
  }
  // The Song ci's copy first, then the anthology's: the anthology's copy takes its place.
  Poem ci = MakePoem(PoemSource::kSongCi, u"苏轼", u"水调歌头",
                     {u"明月几时有", u"把酒问青天", u"但愿人长久", u"千里共婵娟"}, 10);
  examples.Add(ci);
  ci.source = PoemSource::kSongCi300;
  ci.popularity = 0;
  examples.Add(ci);
  // A clause of four characters holds no rhythm unit of shi.
  examples.Add(MakePoem(PoemSource::kWudaiCi, u"乙", u"调", {u"婵娟何处"}, 1e9));

  // The four shi share one line: one copy of it.
  const std::vector<std::u16string> lines = examples.Lines(u"婵娟");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Utf8(lines[0]), "【诗例】千里共婵娟。——苏轼《水调歌头》");
  EXPECT_EQ(Utf8(lines[1]), "【诗例】月中霜里斗婵娟。——甲一《月》");
  // Two lines of one ci never: 明月几时有 is 苏轼's other use.
  const std::vector<std::u16string> moon = examples.Lines(u"明月");
  ASSERT_FALSE(moon.empty());
  EXPECT_EQ(Utf8(moon[0]), "【诗例】明月几时有。——苏轼《水调歌头》");
  EXPECT_EQ(std::count_if(moon.begin(), moon.end(),
                          [](const std::u16string& line) { return line.ends_with(u"《水调歌头》"); }),
            1);
}

TEST(ExampleLinesTest, EntriesGainLinesInFindOrderWithinTheRead) {
  ExampleLines examples({u"春风", u"秋风", u"明月", u"江南"});
  for (int i = 0; i < 6; ++i) {
    const std::u16string n(1, u"一二三四五六"[i]);
    examples.Add(MakePoem(PoemSource::kTangShi, u"甲" + n, u"题" + n,
                          {u"春风" + n + u"山路", u"秋风" + n + u"水流", u"明月" + n + u"江上",
                           u"江南" + n + u"柳色"},
                          100 - i));
  }
  // 春风 in the idioms and the words: the first store Find walks gets the lines. 明月's
  // explanation leaves room for two lines; 江南's fills the read already.
  std::vector<StoreEntry> idioms = {{u"春风", u"chūn fēng", u"spring breeze"}};
  const std::u16string long_text(2460, u'长');  // 4920 bytes in the code page
  std::vector<StoreEntry> words = {
      {u"春风", u"chūn fēng", u"another"},
      {u"明月", u"", std::u16string(2438, u'长')},
      {u"江南", u"", long_text + long_text},
  };
  ExampleCounts counts;
  AddExampleLines(examples, {u"春风", u"秋风", u"明月", u"江南"}, {&idioms, &words}, words,
                  counts);
  EXPECT_EQ(Utf8(idioms[0].text),
            "spring breeze\r\n【诗例】春风一山路。——甲一《题一》\r\n"
            "【诗例】春风二山路。——甲二《题二》\r\n【诗例】春风三山路。——甲三《题三》");
  EXPECT_EQ(Utf8(words[0].text), "another");
  ASSERT_EQ(words.size(), 4u);
  EXPECT_EQ(Utf8(words[3].headword), "秋风");  // its lines alone
  EXPECT_EQ(Utf8(words[3].text).substr(0, 12), "【诗例】");
  bool cut = false;
  for (const StoreEntry& entry : words) {
    const std::string bytes = EntryBytes(entry, &cut);
    EXPECT_LE(bytes.size(), 4992u) << Utf8(entry.headword);
    if (entry.headword != u"江南") EXPECT_FALSE(cut) << Utf8(entry.headword);
  }
  EXPECT_NE(words[1].text.find(u"【诗例】"), std::u16string::npos);
  EXPECT_LT(std::count(words[1].text.begin(), words[1].text.end(), u'诗'), 3);
  EXPECT_EQ(words[2].text.find(u"【诗例】"), std::u16string::npos);
  EXPECT_EQ(counts.entries, 3u);
  EXPECT_EQ(counts.alone, 1u);
  EXPECT_EQ(counts.lines_left_out, 1u + 3u);
}

}  // namespace
}  // namespace databuild
