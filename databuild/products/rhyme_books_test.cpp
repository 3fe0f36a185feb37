// The rhyme books: the readings that place a character in the modern book, the members of
// the 平水韵 and their order, and the entries of the books and their sections.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "databuild/products/pingshui.h"
#include "databuild/products/readings.h"
#include "databuild/products/rhyme_groups.h"
#include "testing/test_support.h"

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

TEST(CommonReadingsTest, AReadingIsCommonWhenFrequentWordsUseIt) {
  Sources sources;
  sources.pinyin = {{u"作", {u"zuò", 1e-8}},         {u"骨", {u"gǔ", 1e-8}},
                    {u"作坊", {u"zuō fang", 1e-9}},   {u"小作坊", {u"xiǎo zuō fang", 1e-9}},
                    {u"作坊式", {u"zuō fang shì", 1e-9}}, {u"骨朵", {u"gū duo", 1e-9}},
                    {u"骨碌", {u"gū lu", 1e-9}},       {u"花骨朵", {u"huā gū duo", 1e-9}}};
  for (const auto& [word, count] : std::map<std::u16string, uint64_t>{
           {u"作坊", 380}, {u"小作坊", 20}, {u"作坊式", 9}, {u"骨朵", 14}, {u"骨碌", 32},
           {u"花骨朵", 7}}) {
    sources.corpus[word] = {count, u"n"};
  }
  const WordReadings readings(sources);
  CharacterReadings common =
      readings.CommonReadings({u"作坊", u"小作坊", u"作坊式", u"骨朵", u"骨碌", u"花骨朵"});
  EXPECT_EQ(Shown(common[u'作']), "zuo4 zuo1 ");  // 作坊 is frequent
  EXPECT_EQ(Shown(common[u'骨']), "gu3 ");        // three words, none frequent: gū is rare
}

TEST(ModernRowsTest, AnObliqueMainReadingPutsTheCharacterInTheObliqueRow) {
  // Each with its oblique main reading and a level reading beside it.
  struct Case {
    char16_t character;
    std::u16string oblique, level;
    char16_t group;
  } const cases[] = {
      {u'看', u"kan", u"kan", u'安'},   {u'便', u"bian", u"pian", u'安'},
      {u'任', u"ren", u"ren", u'恩'},   {u'正', u"zheng", u"zheng", u'英'},
      {u'重', u"zhong", u"chong", u'雍'}, {u'打', u"da", u"da", u'啊'},
      {u'作', u"zuo", u"zuo", u'喔'},   {u'氏', u"shi", u"zhi", u'衣'},
      {u'骨', u"gu", u"gu", u'乌'},
  };
  CharacterReadings readings;
  for (const Case& c : cases) {
    readings[c.character] = {{c.oblique, c.character == u'打' || c.character == u'骨' ? 3 : 4},
                             {c.level, c.character == u'打' ? 2 : 1}};
  }
  const auto groups =
      BuildModernRhymeGroups(readings, [](char16_t) { return 1; }, IsFirstLevelCharacter);
  for (const Case& c : cases) {
    const auto group = std::find(kRhymeGroupNames.begin(), kRhymeGroupNames.end(), c.group) -
                       kRhymeGroupNames.begin();
    const RhymeGroupText& text = groups[static_cast<size_t>(group)];
    EXPECT_NE(text.second_line.find(c.character), std::u16string::npos)
        << Utf8(std::u16string(1, c.character)) << " in the oblique row";
    EXPECT_NE(text.first_line.find(c.character, kRhymeDescriptionLength), std::u16string::npos)
        << Utf8(std::u16string(1, c.character)) << " in the level row too";
  }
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

// The 平水韵 of a few 广韵 characters, as (group headword → members) with a "|" between the
// rhymed members and the others.
class PingshuiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    sources_.opencc_simplified = {{u"東", u"东"}, {u"歡", u"欢"}, {u"間", u"间"}, {u"閒", u"闲"},
                                  {u"蘤", u"蘤"}, {u"讙", u"讙"}};
    sources_.variants = {{u"花", u"hua1"}, {u"欢", u"huan1"}, {u"胸", u"xiong1"}};
    sources_.cedict = {{u"蘤", u"蘤", u"hua1", {u"variant of 花[hua1]"}, {}, {0}},
                       {u"讙", u"讙", u"huan1", {u"variant of 歡|欢[huan1]"}, {}, {1}},
                       {u"胷", u"胷", u"xiong1", {u"variant of 胸[xiong1]"}, {}, {2}}};
  }
  PingshuiMembers Members(const std::vector<GuangyunCharacter>& guangyun) {
    const ModernForms forms(sources_);
    return FindPingshuiMembers(guangyun, forms, reviewed_, report_);
  }
  static std::map<std::string, std::string> Entries(const std::vector<RhymeGroupText>& groups) {
    std::map<std::string, std::string> entries;
    for (const RhymeGroupText& group : groups) {
      const std::u16string members = group.first_line.substr(kRhymeDescriptionLength);
      if (members.empty() && group.second_line.empty()) continue;
      entries[Utf8(group.headword)] = Utf8(members) + "|" + Utf8(group.second_line);
    }
    return entries;
  }

  Sources sources_;
  const ReviewedReadings reviewed_ = {.added = {{u'间', u"山"},
                                                {u'间', u"襇"},
                                                {u'着', u"藥"},
                                                {u'烹', u"庚"},
                                                {u'淘', u"豪"},
                                                {u'忘', u"陽"},
                                                {u'衰', u"灰"},
                                                {u'漫', u"桓"}},
                                      .false_readings = {{u'列', u"虞"}}};
  PingshuiReport report_;
};

TEST_F(PingshuiFixture, AVariantFoldsOnlyIntoACharacterWithoutReadingsOfItsOwn) {
  const PingshuiMembers members = Members({
      {u"花", u"麻", u""}, {u"蘤", u"紙", u""},  // 花 has its own: 蘤 stands as itself
      {u"歡", u"桓", u""}, {u"讙", u"元", u""}, {u"讙", u"桓", u""},  // 欢 only in 寒
      {u"胷", u"鍾", u""},                                           // 胸 has none: 胷 folds
      {u"間", u"山", u""}, {u"閒", u"山", u""},
  });
  const auto entries = Entries(BuildPingshuiGroups(members, {}, {.frequency = [](char16_t) { return uint64_t{0}; }}));
  const std::map<std::string, std::string> expected = {
      {"麻韵", "|花"}, {"寒韵", "|欢漫讙"}, {"纸韵", "|蘤"}, {"元韵", "|讙"}, {"冬韵", "|胸"}, {"删韵", "|闲间"},
      // the reviewed readings, which no fixture rhyme names
      {"药韵", "|着"}, {"庚韵", "|烹"}, {"豪韵", "|淘"}, {"阳韵", "|忘"}, {"灰韵", "|衰"}};
  for (const auto& [headword, line] : expected) {
    EXPECT_EQ(entries.contains(headword) ? entries.at(headword) : "(none)", line) << headword;
  }
  EXPECT_EQ(report_.folded, 1u);  // 胷
  // 漫 has its level reading in 寒 and 间 its oblique one in 谏.
  EXPECT_EQ(entries.at("谏韵"), "|间");
}

TEST_F(PingshuiFixture, AReadingReviewedAsAnotherCharactersIsLeftOut) {
  const auto entries =
      Entries(BuildPingshuiGroups(Members({{u"列", u"虞", u""}, {u"列", u"薛", u""}}), {},
                                  {.frequency = [](char16_t) { return uint64_t{0}; }}));
  EXPECT_FALSE(entries.contains("虞韵")) << "列 is left out of 虞, its only member here";
  EXPECT_NE(entries.at("屑韵").find("列"), std::string::npos);
  EXPECT_EQ(report_.left_out.at("a reading reviewed as another character's"), 1u);
}

TEST_F(PingshuiFixture, ShiRhymesCountWhereTheirGroupIsOne) {
  sources_.opencc_simplified.insert({{u"風", u"风"}, {u"紅", u"红"}, {u"難", u"难"}, {u"漢", u"汉"}});
  const PingshuiMembers members = Members({
      {u"東", u"東", u""}, {u"中", u"東", u""}, {u"中", u"送", u""}, {u"風", u"東", u""},
      {u"空", u"東", u""}, {u"紅", u"東", u""}, {u"同", u"東", u""}, {u"冬", u"冬", u""},
      {u"看", u"寒", u""}, {u"看", u"翰", u""}, {u"難", u"寒", u""}, {u"難", u"翰", u""},
      {u"岸", u"翰", u""}, {u"漢", u"翰", u""},
  });
  const std::vector<std::vector<std::u16string>> poems = {
      // a quatrain rhyming 东 and 中: both count in 东 (中 is level there, oblique in 送)
      {u"一二三四五", u"一二三四东", u"一二三四五", u"一二三四中"},
      // eight lines of seven: 风 空 红 中
      {u"一二三四五六七", u"一二三四五六风", u"一二三四五六七", u"一二三四五六空",
       u"一二三四五六七", u"一二三四五六红", u"一二三四五六七", u"一二三四五六中"},
      // 看 and 难 share 寒 and 翰: the level group is the one
      {u"一二三四五", u"一二三四看", u"一二三四五", u"一二三四难"},
      // 岸 and 汉: only 翰, an oblique rhyme
      {u"一二三四五", u"一二三四岸", u"一二三四五", u"一二三四汉"},
      // 东 and 冬 share no group: nothing counts
      {u"一二三四五", u"一二三四东", u"一二三四五", u"一二三四冬"},
      // six lines in a level group: a longer shi does not order the level groups
      {u"一二三四五", u"一二三四同", u"一二三四五", u"一二三四同", u"一二三四五", u"一二三四同"},
      // six lines in an oblique group: it orders the oblique ones
      {u"一二三四五", u"一二三四岸", u"一二三四五", u"一二三四汉", u"一二三四五", u"一二三四岸"},
      // lines of two lengths; a rhyme no group holds; five lines
      {u"一二三四五", u"一二三四五六同", u"一二三四五", u"一二三四同"},
      {u"一二三四五", u"一二三四同", u"一二三四五", u"一二三四啊"},
      {u"一二三四五", u"一二三四同", u"一二三四五", u"一二三四同", u"一二三四五"},
  };
  std::vector<std::u16string> rhyme_characters;
  for (const auto& lines : poems) rhyme_characters.push_back(ShiRhymeCharacters(lines));
  EXPECT_EQ(Utf8(rhyme_characters[1]), "风空红中");
  EXPECT_EQ(Utf8(rhyme_characters[5]), "同同同") << "six lines";
  EXPECT_EQ(Utf8(rhyme_characters[7]), "") << "lines of two lengths";
  EXPECT_EQ(Utf8(rhyme_characters[9]), "") << "five lines";
  EXPECT_EQ(Utf8(ShiRhymeCharacters({u"一二三四五", u"", u"一二三四五", u"一二三四同"})), "")
      << "a damaged line";
  size_t counted = 0;
  const RhymeCounts counts = CountShiRhymes(rhyme_characters, members, &counted);
  EXPECT_EQ(counted, 5u);
  const size_t dong = PingshuiGroupNamed(u'东'), han = PingshuiGroupNamed(u'寒'),
               oblique_han = PingshuiGroupNamed(u'翰');
  const std::map<std::pair<size_t, char16_t>, uint64_t> expected = {
      {{dong, u'东'}, 1}, {{dong, u'中'}, 2}, {{dong, u'风'}, 1}, {{dong, u'空'}, 1},
      {{dong, u'红'}, 1}, {{han, u'看'}, 1},  {{han, u'难'}, 1},  {{oblique_han, u'岸'}, 3},
      {{oblique_han, u'汉'}, 2}};
  EXPECT_EQ(counts, expected);

  // Members by rhymes, then modern frequency; unrhymed ones on the second line.
  const auto entries = Entries(BuildPingshuiGroups(members, counts, {.frequency = [](char16_t c) -> uint64_t {
    return c == u'同' ? 100 : c == u'红' ? 50 : c == u'东' ? 10 : 0;
  }}));
  EXPECT_EQ(entries.at("东韵"), "中红东空风|同");
  EXPECT_EQ(entries.at("送韵"), "|中");
}

}  // namespace
// 思 is level in 支韵 and oblique in 寘韵, 长 level in 阳韵 and rising in 养韵.
TEST_F(PingshuiFixture, ARhymeWordIsReadWhereThePoemsRhymeItElseByItsModernTone) {
  sources_.opencc_simplified.insert({u"長", u"长"});
  const PingshuiMembers members = Members({
      {u"思", u"之", u""}, {u"思", u"志", u""}, {u"期", u"之", u""}, {u"事", u"志", u""},
      {u"意", u"志", u""}, {u"長", u"陽", u""}, {u"長", u"養", u""}, {u"香", u"陽", u""},
      {u"乐", u"藥", u""}, {u"乐", u"效", u""},
  });
  WordRhymeCounts counts;
  for (const std::vector<std::u16string>& lines : std::vector<std::vector<std::u16string>>{
           // a quatrain in 支韵: 相思 ends a rhyming line
           {u"一二三四五", u"一二三相思", u"一二三四五", u"一二三佳期"},
           // six lines in 寘韵 alone: 秋思
           {u"一二三四五", u"一二三秋思", u"一二三四五", u"一二三四事", u"一二三四五",
            u"一二三四意"},
           // 漫长 in an odd line rhymes nothing; the poem shares no group
           {u"一二三漫长", u"一二三四香", u"一二三四五", u"一二三四事"},
           // 成长 rhymed once in 阳韵 («归梦不成长»), 所长 ten times
           {u"一二三四五", u"一二三成长", u"一二三四五", u"一二三四香"},
           {u"一二三四五", u"一二三所长", u"一二三四五", u"一二三所长", u"一二三四五",
            u"一二三所长", u"一二三四五", u"一二三所长"},
           {u"一二三四五", u"一二三所长", u"一二三四五", u"一二三所长", u"一二三四五",
            u"一二三所长", u"一二三四五", u"一二三所长"},
           {u"一二三四五", u"一二三所长", u"一二三四五", u"一二三所长"},
       }) {
    AddWordRhymes(lines, members, counts);
  }
  const size_t zhi = PingshuiGroupNamed(u'支'), zhi_oblique = PingshuiGroupNamed(u'寘'),
               yang = PingshuiGroupNamed(u'阳'), yang_rising = PingshuiGroupNamed(u'养');
  EXPECT_EQ(counts.at(u"相思").at(zhi), 1u);
  EXPECT_FALSE(counts.contains(u"漫长"));
  struct Case {
    std::u16string word;
    int modern_tone;
    std::optional<size_t> group;
  } const cases[] = {
      {u"相思", 4, zhi},            // the poems decide over the modern tone
      {u"秋思", 1, zhi_oblique},    // rhymed only in the oblique group
      {u"所思", 1, zhi},            // no poem: the modern level tone
      {u"成长", 3, yang_rising},    // zhǎng: one rhyme against the modern reading
      {u"所长", 3, yang},           // ten rhymes against it: cháng, "one's strength"
      {u"漫长", 2, yang},           // cháng
      {u"董事长", 3, yang_rising},
      {u"意思", 0, zhi},            // neutral: 思's only reading sī
      {u"长长", 0, std::nullopt},   // neutral, and 长 is read in both tones
      {u"思思", 3, std::nullopt},   // 思 stands in no rising group
      {u"佳期", 1, std::nullopt},   // 期 stands in one group
      {u"快乐", 4, std::nullopt},   // lè: tone 4 fits 效韵 (yào), but 乐 is also entering
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.word));
    EXPECT_EQ(RhymeWordGroup(
                  c.word, members, counts, [&c](const std::u16string&) { return c.modern_tone; },
                  [](char16_t character) {
                    return character == u'长' ? std::vector<int>{2, 3} : std::vector<int>{1};
                  }),
              c.group);
  }
}

}  // namespace databuild

namespace databuild {
namespace {

// A thin group shows its common members on the first line; a member read elsewhere today, or
// a modern chemical coinage, does not lead.
TEST_F(PingshuiFixture, MembersAreOrderedByWhereTheirModernReadingBelongs) {
  sources_.opencc_simplified.insert({{u"講", u"讲"}, {u"項", u"项"}, {u"細", u"细"}, {u"鈉", u"钠"},
                                     {u"絳", u"绛"}});
  const PingshuiMembers members = Members({
      {u"講", u"講", u""}, {u"港", u"講", u""}, {u"港", u"送", u""}, {u"項", u"講", u""},
      {u"棒", u"講", u""}, {u"巧", u"巧", u""}, {u"抓", u"肴", u""}, {u"抓", u"巧", u""},
      {u"饱", u"巧", u""}, {u"物", u"物", u""}, {u"不", u"尤", u""}, {u"不", u"有", u""},
      {u"不", u"物", u""}, {u"細", u"霽", u""}, {u"些", u"麻", u""}, {u"些", u"霽", u""},
      {u"鈉", u"霽", u""}, {u"絳", u"絳", u""},
  });
  const RhymeCounts counts = {{{PingshuiGroupNamed(u'巧'), u'抓'}, 3},
                              {{PingshuiGroupNamed(u'巧'), u'饱'}, 1},
                              {{PingshuiGroupNamed(u'物'), u'物'}, 2}};
  const std::unordered_map<char16_t, uint64_t> frequency = {
      {u'讲', 30}, {u'港', 20}, {u'项', 10}, {u'棒', 90}, {u'不', 1000},
      {u'细', 1},  {u'些', 50}, {u'钠', 100}, {u'巧', 5}};
  const std::unordered_map<char16_t, std::vector<int>> tones = {
      {u'港', {3}}, {u'项', {4}}, {u'抓', {1}}, {u'不', {4}}, {u'些', {1}}, {u'钠', {4}}};
  const auto entries = Entries(BuildPingshuiGroups(
      members, counts,
      {[&](char16_t c) { return frequency.contains(c) ? frequency.at(c) : 0; },
       [&](char16_t c) { return tones.contains(c) ? tones.at(c) : std::vector<int>{}; },
       [](char16_t c) { return std::u16string_view(u"讲港项巧不").find(c) != std::u16string_view::npos; },
       [](char16_t c) { return c == u'钠'; }}));
  const std::pair<std::string, std::string> cases[] = {
      {"讲韵", "讲港项|棒"},  // 项 stands in 讲 alone, whatever its modern tone; 棒 is rare
      {"送韵", "|港"},        // gǎng is read in 讲
      {"巧韵", "饱抓巧|"},    // zhuā belongs to 肴: after 饱, though rhymed more
      {"肴韵", "|抓"},
      {"物韵", "物不|"},      // bù fits no level or rising group of 不: its entering reading
      {"尤韵", "|不"},
      {"霁韵", "|细些钠"},    // 些 xiē is 麻's; 钠, sodium, last
      {"绛韵", "绛|"},        // rare, but it names the group
  };
  for (const auto& [headword, line] : cases) {
    EXPECT_EQ(entries.contains(headword) ? entries.at(headword) : "(none)", line) << headword;
  }
}

}  // namespace
}  // namespace databuild
