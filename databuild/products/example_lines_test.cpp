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

// Who shows: the poets the anthologies carry before loud titles, one line of each poet before
// a second line of one. Each case is a small corpus; the poets' standing comes from it.
TEST(ExampleLinesTest, PoetsTheAnthologiesCarryFirstAndThreePoetsBeforeASecondLine) {
  constexpr PoemSource kTang = PoemSource::kTangShi, k300 = PoemSource::kTang300,
                       kQianjia = PoemSource::kQianjiashi;
  const struct {
    const char* what;
    std::u16string word;
    std::vector<Poem> poems;
    std::vector<std::string> lines;
  } cases[] = {
      {"newcomers with anthology poems before 李白's second anthology line; 程俱's loud "
       "title last; 李白's poems by their figures",
       u"秋风",
       {MakePoem(k300, u"李白", u"行路难", {u"秋风忽忆江东行"}, 500),
        MakePoem(k300, u"李白", u"子夜吴歌", {u"长安一片月", u"秋风吹不尽"}, 2000),
        MakePoem(kTang, u"程俱", u"有美一人", {u"秋风吹白发"}, 2.2e6),
        MakePoem(kTang, u"杜甫", u"客亭", {u"秋风落叶稀"}, 10),
        MakePoem(k300, u"杜甫", u"登高", {u"风急天高猿啸哀"}),
        MakePoem(kQianjia, u"刘禹锡", u"秋风引", {u"何处秋风至"})},
       {"【诗例】秋风吹不尽。——李白《子夜吴歌》", "【诗例】何处秋风至。——刘禹锡《秋风引》",
        "【诗例】秋风落叶稀。——杜甫《客亭》"}},
      {"a poet the anthologies carry outranks any figure; then the figures",
       u"万里",
       {MakePoem(kTang, u"王柏", u"有感", {u"万里客心愁"}, 1.08e6),
        MakePoem(kTang, u"程俱", u"有美一人", {u"万里雁南飞"}, 2.2e6),
        MakePoem(kTang, u"王柏", u"杂兴", {u"万里一身孤"}, 5e5),
        MakePoem(kTang, u"杜甫", u"客夜", {u"万里悲秋客"}, 100),
        MakePoem(kTang, u"甲", u"归", {u"万里归心切"}),
        MakePoem(k300, u"杜甫", u"登高", {u"风急天高猿啸哀"})},
       {"【诗例】万里悲秋客。——杜甫《客夜》", "【诗例】万里雁南飞。——程俱《有美一人》",
        "【诗例】万里客心愁。——王柏《有感》"}},
      {"no other poet the anthologies carry: 李白's lines before newcomers they leave out",
       u"明月",
       {MakePoem(k300, u"李白", u"静夜思", {u"举头望明月"}),
        MakePoem(k300, u"李白", u"关山月", {u"明月出天山"}),
        MakePoem(k300, u"李白", u"月下独酌", {u"举杯邀明月"}),
        MakePoem(kTang, u"程俱", u"有美一人", {u"明月照高楼"}, 2.2e6),
        MakePoem(kTang, u"王柏", u"有感", {u"明月满空山"}, 1.08e6)},
       {"【诗例】举头望明月。——李白《静夜思》", "【诗例】明月出天山。——李白《关山月》",
        "【诗例】举杯邀明月。——李白《月下独酌》"}},
      {"none carried: a poem without a figure goes by its poet's figures; one line of each "
       "poet first; a title without its part's spaces",
       u"孤舟",
       {MakePoem(kTang, u"甲", u"杂兴  其三", {u"孤舟一系心"}, 900),
        MakePoem(kTang, u"甲", u"江行", {u"孤舟夜泊时"}, 800),
        MakePoem(kTang, u"丁", u"舟", {u"孤舟向晚归"}),
        MakePoem(kTang, u"丁", u"舟中", {u"孤舟何处去"}),
        MakePoem(kTang, u"丙", u"舟", {u"孤舟下急滩"}),
        MakePoem(kTang, u"丙", u"春日", {u"春日迟迟"}, 1e6)},
       {"【诗例】孤舟一系心。——甲《杂兴·其三》", "【诗例】孤舟下急滩。——丙《舟》",
        "【诗例】孤舟向晚归。——丁《舟》"}},
      {"积雪浮云端 reads 积雪|浮|云端 or 积雪|浮云|端: no use of 浮云",
       u"浮云",
       {MakePoem(k300, u"祖咏", u"终南望余雪", {u"终南阴岭秀", u"积雪浮云端"}),
        MakePoem(k300, u"李白", u"送友人", {u"浮云游子意"}),
        MakePoem(kTang, u"甲", u"云", {u"浮云终日行"}),
        MakePoem(kTang, u"乙", u"云", {u"浮云一别后"}),
        MakePoem(kTang, u"丙", u"云", {u"浮云蔽白日"}),
        MakePoem(kTang, u"丁", u"云", {u"浮云不共此山齐"})},
       {"【诗例】浮云游子意。——李白《送友人》", "【诗例】浮云终日行。——甲《云》",
        "【诗例】浮云一别后。——乙《云》"}},
  };
  for (const auto& c : cases) {
    ExampleLines examples({c.word, u"云端"}, PoetStandings(c.poems));
    for (const Poem& poem : c.poems) examples.Add(poem);
    std::vector<std::string> got;
    for (const auto& line : examples.Lines(c.word)) got.push_back(Utf8(line));
    EXPECT_EQ(got, c.lines) << c.what;
  }
}

TEST(ShownTitleTest, EditorsNotesGoRealPartsStay) {
  const struct {
    std::u16string title, shown;
  } cases[] = {
      {u"重阳日（一无「日」字）", u"重阳日"},
      {u"示知己（句）", u"示知己"},
      {u"秋日桐江送裴秀才归淮南（〖1〗《全唐诗》四九四题为《送裴秀才归淮南》）",
       u"秋日桐江送裴秀才归淮南"},  // a note within a note
      {u"诗(一作「语」)", u"诗"},
      {u"送陆[澧]还吴中", u"送陆澧还吴中"},  // an editor's character stays, unbracketed
      {u"秋夜泊江[渚]（诸） 一", u"秋夜泊江渚·一"},
      {u"兵要望江南 占怪第二十三（京本作「占怪象第十四」○四十四首） 四十一",
       u"兵要望江南·占怪第二十三·四十一"},
      {u"杂兴  其三", u"杂兴·其三"},
      {u"独坐敬亭山（其二）", u"独坐敬亭山·其二"},  // the part of a series is the title's own
      {u"陇西行（十首） 一", u"陇西行·一"},
      {u"行路难·有耳莫洗颍川水", u"行路难·有耳莫洗颍川水"},
      {u"（题拟）", u"（题拟）"},  // nothing would be left
      {u"闺情（为落殊蕃陈上相知人", u"闺情（为落殊蕃陈上相知人"},  // never closed
      {u"春思）", u"春思）"},
      {u" 春思 ", u"春思"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8(ShownTitle(c.title)), Utf8(c.shown)) << Utf8(c.title);
}

}  // namespace
}  // namespace databuild
