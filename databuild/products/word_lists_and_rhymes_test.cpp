// The order of the word lists, which words they hold, and the membership of the rhyme groups
// of both books, on small fixtures.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <unordered_set>

#include "databuild/products/attested_words.h"
#include "databuild/products/pingshui.h"
#include "databuild/products/rhyme_groups.h"
#include "databuild/products/word_list_texts.h"
#include "engine/text_rules.h"
#include "engine/word_lists.h"
#include "testing/test_support.h"

namespace databuild {
namespace {

using engine::testing::Utf8;

TEST(WordListTextsTest, GroupsByKeyThenCorpusCountThenCodePoint) {
  const std::map<std::u16string, uint64_t> counts = {
      {u"春风", 200}, {u"春秋", 3000}, {u"立春", 1000}, {u"东风", 500}};
  // 春雨 and 春耕 have no count: they come last in their group, in code-point order.
  const std::vector<std::u16string> words = {u"春风", u"春雨", u"春秋",     u"春耕",
                                             u"立春", u"东风", u"春风得意", u"春天里"};
  const auto texts = BuildWordListTexts(words, [&](const std::u16string& word) {
    const auto found = counts.find(word);
    return found == counts.end() ? uint64_t{0} : found->second;
  });
  // 东 4E1C < 春 6625 < 秋 79CB < 立 7ACB < 耕 8015 < 雨 96E8 < 风 98CE.
  EXPECT_EQ(Utf8(texts[0]), Utf8(u"东风 春秋 春风 春耕 春雨 立春 "));  // 二字词汇, first character
  EXPECT_EQ(Utf8(texts[6]), Utf8(u"立春 春秋 春耕 春雨 东风 春风 "));  // 二字韵词, last character
  EXPECT_EQ(Utf8(texts[2]), Utf8(u"春天里 "));                         // 三字第二字词汇
  EXPECT_EQ(Utf8(texts[5]), Utf8(u"春风得意 "));                       // 四字第三字词汇
}

TEST(RhymeListOrderTest, RhymeListsFollowLineEndsAndCompositionListsTheModernCount) {
  // 作风 is the more frequent modern word; 西风 ends more lines.
  const std::vector<std::u16string> words = {u"作风", u"西风", u"秋风"};
  const auto modern = [](const std::u16string& w) -> uint64_t {
    return w == u"作风" ? 1000 : w == u"西风" ? 10 : 5;
  };
  const auto ends = [](const std::u16string& w) -> uint64_t {
    return w == u"西风" ? 900 : w == u"秋风" ? 800 : 0;
  };
  const auto texts = BuildWordListTexts(words, modern, nullptr, ends);
  for (size_t list = 0; list < engine::kWordLists.size(); ++list) {
    const engine::WordList& word_list = engine::kWordLists[list];
    if (word_list.record_width != 3 || word_list.key_offset != 1) continue;  // the lists keyed by 风 at the end
    if (list >= engine::kCompositionLists) {
      EXPECT_EQ(Utf8(texts[list]), "西风 秋风 作风 ");
    } else {
      EXPECT_EQ(Utf8(texts[list]), "作风 西风 秋风 ");
    }
  }
  // Without line ends the rhyme lists keep the modern order too.
  const auto modern_only = BuildWordListTexts(words, modern);
  for (size_t list = engine::kCompositionLists; list < engine::kWordLists.size(); ++list) {
    if (engine::kWordLists[list].record_width == 3) EXPECT_EQ(Utf8(modern_only[list]), "作风 西风 秋风 ");
  }
}

// Words with a Chinese explanation or example lines lead each part of a group in the rhyme
// lists, after the line ends; the composition lists order by use alone, names without a
// Chinese explanation after the words.
TEST(RhymeListOrderTest, ExplainedWordsLeadTheRhymeListsAndNamesFollowInTheComposition) {
  const std::vector<std::u16string> words = {u"作风", u"季风", u"东风", u"西风", u"秋风", u"申风"};
  const std::map<std::u16string, uint64_t> counts = {
      {u"申风", 5000}, {u"作风", 1000}, {u"季风", 100}, {u"西风", 10}, {u"秋风", 5}, {u"东风", 5}};
  const auto modern = [&](const std::u16string& w) { return counts.at(w); };
  const auto leads = [](const std::u16string& w) { return w == u"西风" || w == u"东风"; };
  const auto ends = [](const std::u16string& w) -> uint64_t {
    return w == u"西风" ? 900 : w == u"秋风" ? 800 : 0;
  };
  const auto name = [](const std::u16string& w) { return w == u"申风"; };
  const auto texts = BuildWordListTexts(words, modern, leads, ends, name);
  for (size_t list = 0; list < engine::kWordLists.size(); ++list) {
    const engine::WordList& word_list = engine::kWordLists[list];
    if (word_list.record_width != 3 || word_list.key_offset != 1) continue;
    // 东风 and 秋风 have one count: the explained 东风 first.
    EXPECT_EQ(Utf8(texts[list]), list >= engine::kCompositionLists
                                     ? "西风 秋风 东风 申风 作风 季风 "
                                     : "作风 季风 西风 东风 秋风 申风 ");
  }
}

// The figure the build reports: words among the first places of their group.
TEST(WordListTextsTest, WordsAmongTheFirstOfTheirGroup) {
  const std::u16string list = u"春风 春雨 春秋 东风 东西 ";  // groups 春 and 东, by use
  EXPECT_EQ(WordsAmongFirst(list, 3, {u"春风", u"东风"}, 1), 2u);
  EXPECT_EQ(WordsAmongFirst(list, 3, {u"春雨", u"东西"}, 1), 0u);
  EXPECT_EQ(WordsAmongFirst(list, 3, {u"春雨", u"东西", u"春秋"}, 2), 2u);
  EXPECT_EQ(WordsAmongFirst(list, 3, {u"秋雨"}, 30), 0u);  // not in the list
}

// Names are told from words by the lexicon's tags, unless CC-CEDICT reads the word as a
// common word, and by the endings of names of places and bodies.
TEST(AttestedWordsTest, NamesByTheirTagsAndEndings) {
  const std::unordered_map<std::u16string, CorpusWord> corpus = {
      {u"上海申花", {89, u"nz"}}, {u"小姐", {4414, u"nr"}}, {u"上海", {16377, u"ns"}},
      {u"天河", {655, u"ns"}},    {u"天河机场", {773, u"n"}}, {u"机场", {7741, u"n"}},
      {u"汉口", {500, u"ns"}},    {u"汉口站", {60, u"n"}},    {u"静静", {300, u"nr"}},
      {u"静静地", {80, u"z"}}};
  const std::vector<CedictEntry> cedict = {
      {u"小姐", u"小姐", u"xiao3 jie5", {u"young lady"}, {}, {}},
      {u"上海", u"上海", u"Shang4 hai3", {u"Shanghai"}, {}, {}},
      {u"天河", u"天河", u"Tian1 he2", {u"Tianhe district"}, {}, {}},
      {u"天河", u"天河", u"tian1 he2", {u"Milky Way"}, {}, {}}};
  const std::unordered_set<std::u16string> common = CedictCommonWords(cedict);
  const struct {
    std::u16string word;
    bool has_entry;
    bool name;
  } cases[] = {
      {u"上海申花", false, true},  // tagged as another proper noun
      {u"上海", true, true},       // a place CC-CEDICT reads as a proper noun alone
      {u"小姐", true, false},      // tagged as a person, read as a common word
      {u"天河", true, false},      // a place, and the Milky Way
      {u"天河机场", false, true},  // a place's name and 机场
      {u"天河机场", true, false},  // an entry decides it is no name
      {u"汉口站", false, true},
      {u"机场", true, false},
      {u"静静地", false, false},   // a person's name first, but no ending of a name
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsListedName(c.word, corpus, common, c.has_entry), c.name) << Utf8(c.word);
  }
}

TEST(AttestedWordsTest, AWordNeedsAnEntryOrACountAboveItsFloor) {
  const std::unordered_map<std::u16string, CorpusWord> corpus = {
      {u"春风", {5000, u"n"}},     // has an entry as well
      {u"春生", {87, u"n"}},       // two characters, above 50
      {u"冬春", {93, u"t"}},       // a time: two words in a row
      {u"坐在", {900, u"v"}},      // a verb and its complement
      {u"铜币", {50, u"n"}},       // exactly the floor
      {u"春水", {49, u"n"}},       // below it
      {u"同情心", {10, u"n"}},     // three characters: 10 is enough
      {u"上课时", {3, u"n"}},      // a segmentation n-gram at the default weight
      {u"丁春秋", {314, u"nr"}},   // a personal name
      {u"刘德华", {900, u"nr"}},   // a personal name that has an entry
      {u"两个", {28947, u"m"}},    // a number phrase
      {u"三千多块", {2, u"m"}},
      {u"春", {4753, u"tg"}},      // one character
      {u"东方明珠塔", {60, u"nz"}},  // five characters
      {u"眙■", {80, u"n"}},        // debris
      {u"春?", {80, u"n"}},
  };
  const std::vector<std::u16string> headwords = {u"春风", u"刘德华", u"春风得意", u"𰻝𰻝面",
                                                 u"东j", u"春风"};
  const AttestedWords chosen = ChooseListedWords(headwords, corpus);
  const std::set<std::u16string> words(chosen.words.begin(), chosen.words.end());
  EXPECT_EQ(words.size(), chosen.words.size()) << "each word once";
  const std::set<std::u16string> expected = {u"春风", u"刘德华", u"春风得意", u"春生", u"铜币",
                                             u"同情心"};
  EXPECT_EQ(words, expected);
  EXPECT_EQ(chosen.with_entry, 3u);
  EXPECT_EQ(chosen.from_corpus, 3u);
  const std::map<std::string, size_t> left_out = {
      {"not in code page 936", 1},
      {"fails the double-byte test", 1},
      {"holds a debris mark", 2},
      {"a personal name without an entry", 1},
      {"a number or measure phrase without an entry", 2},
      {"no entry and a corpus count below the floor", 2},
      {"no entry and the part of speech of a phrase", 2},
  };
  EXPECT_EQ(chosen.left_out, left_out);
}

TEST(AttestedWordsTest, CharacterCountsSumTheWordsHoldingThem) {
  const std::unordered_map<std::u16string, CorpusWord> corpus = {
      {u"中国", {100, u"ns"}}, {u"中", {7, u"f"}}, {u"中中", {1, u"x"}}};
  const auto counts = CharacterCounts(corpus);
  EXPECT_EQ(counts.at(u'中'), 109u);  // 中中 counts twice
  EXPECT_EQ(counts.at(u'国'), 100u);
}

CharacterFrequency FrequencyOf(const std::map<char16_t, uint64_t>& table) {
  return [table](char16_t c) {
    const auto found = table.find(c);
    return found == table.end() ? uint64_t{0} : found->second;
  };
}

TEST(ModernRhymeGroupsTest, EachCommonReadingPlacesTheCharacterInItsGroup) {
  const auto syllable = [](std::u16string letters, int tone) { return Syllable{letters, tone}; };
  const CharacterReadings readings = {
      {u'行', {syllable(u"xing", 2), syllable(u"hang", 2), syllable(u"heng", 2)}},
      {u'和', {syllable(u"he", 4), syllable(u"he", 2), syllable(u"hu", 2)}},
      {u'了', {syllable(u"le", 0), syllable(u"liao", 3)}},
      {u'嗯', {syllable(u"ng", 4)}},
      {u'家', {syllable(u"jia", 1)}},
      {u'加', {syllable(u"jia", 1)}},
      {u'下', {syllable(u"xia", 4)}},
      {u'知', {syllable(u"zhi", 1)}},
      {u'麤', {syllable(u"cu", 1)}},  // not a first-level character
      {u'看', {syllable(u"kan", 4), syllable(u"kan", 1)}},
      {u'作', {syllable(u"zuo", 4), syllable(u"zuo", 1), syllable(u"zuo", 2)}},
      {u'茄', {syllable(u"qie", 2), syllable(u"qie", 2)}},
  };
  const auto groups = BuildModernRhymeGroups(
      readings, FrequencyOf({{u'家', 20}, {u'加', 10}}), IsFirstLevelCharacter);

  const auto group = [&](char16_t name) {
    for (const RhymeGroupText& text : groups) {
      if (text.headword[0] == name) return text;
    }
    return RhymeGroupText{};
  };
  EXPECT_EQ(Utf8(group(u'啊').headword), "啊韵");
  // Level tones first, by frequency; the description keeps the expansion's 11 characters and
  // the group's name, from eleven on after the book's short name.
  EXPECT_EQ(Utf8(group(u'啊').first_line), "中华通韵一啊：家加");
  EXPECT_EQ(Utf8(group(u'啊').second_line), "下");
  EXPECT_EQ(Utf8(group(u'昂').first_line), "通韵·十三昂：行");
  EXPECT_EQ(Utf8(group(u'英').first_line), "通韵·十四英：行");
  // hé is level, hè oblique: 和 stands in both rows; 茄 read qié twice stands once.
  EXPECT_EQ(Utf8(group(u'鹅').first_line), "中华通韵三鹅：和茄");
  EXPECT_EQ(Utf8(group(u'鹅').second_line), "和");
  // The main reading kàn is oblique: 看 is not only in the level row by kān.
  EXPECT_EQ(Utf8(group(u'安').first_line), "通韵·十一安：看");
  EXPECT_EQ(Utf8(group(u'安').second_line), "看");
  EXPECT_EQ(Utf8(group(u'喔').first_line), "中华通韵二喔：作");  // zuō and zuó: once
  EXPECT_EQ(Utf8(group(u'喔').second_line), "作");
  EXPECT_EQ(Utf8(group(u'乌').first_line), "中华通韵五乌：和");  // 麤 is not listed
  EXPECT_EQ(Utf8(group(u'熬').second_line), "了");              // le counts nowhere
  EXPECT_EQ(Utf8(group(u'衣').first_line), "中华通韵四衣：知");  // zhi rhymes with yi
  EXPECT_EQ(Utf8(group(u'儿').first_line), "通韵·十六儿：");
  for (const RhymeGroupText& text : groups) {
    EXPECT_EQ(text.headword.size(), 2u);
    EXPECT_EQ(text.first_line.find(u'：'), kRhymeDescriptionLength - 1) << Utf8(text.headword);
    EXPECT_EQ(text.first_line.find(u'嗯'), std::u16string::npos);
    for (const std::u16string& row : {text.first_line.substr(kRhymeDescriptionLength),
                                      text.second_line}) {
      EXPECT_EQ(std::set<char16_t>(row.begin(), row.end()).size(), row.size())
          << "a character twice in one row of " << Utf8(text.headword);
    }
    ASSERT_EQ(text.folder.size(), 2u);
    EXPECT_EQ(Utf8(text.folder[0] + u"/" + text.folder[1]), Utf8(u"中华通韵/" + text.headword));
  }
}

TEST(RhymeGroupsTest, MembersThatDoNotFitOneReadAreTheRarest) {
  std::vector<RhymeMember> first, second;
  for (char16_t c = u'一'; c < u'一' + 2000; ++c) first.push_back({c, 3000u - (c - u'一')});
  for (char16_t c = u'丁'; c < u'丁' + 1000; ++c) second.push_back({c, 2500u - (c - u'丁')});
  std::vector<uint64_t> all;
  for (const auto* part : {&first, &second}) {
    for (const RhymeMember& member : *part) all.push_back(member.frequency);
  }
  std::sort(all.rbegin(), all.rend());
  const size_t left_out = FitMembers(first, second);
  EXPECT_EQ(left_out, 3000u - first.size() - second.size());
  const size_t kept = first.size() + second.size();
  // "【" two characters "】", seven of description, members, CR LF twice and the end marker.
  EXPECT_LE(2 * (4 + kRhymeDescriptionLength + kept) + 4 + 8, 5000u);
  EXPECT_GT(2 * (4 + kRhymeDescriptionLength + kept + 1) + 4 + 8, 5000u);
  // What is kept is the most frequent.
  EXPECT_GE(std::min(first.back().frequency, second.back().frequency), all[kept - 1]);
}

TEST(PingshuiTableTest, SectionsGroupsAndRhymesAreComplete) {
  std::array<int, kPingshuiSections.size()> per_section{};
  std::set<char16_t> names, keys, rhymes;
  size_t rhyme_count = 0;
  for (const PingshuiGroup& group : kPingshuiGroups) {
    ++per_section[static_cast<size_t>(group.section)];
    EXPECT_EQ(group.number, per_section[static_cast<size_t>(group.section)]) << "in book order";
    EXPECT_TRUE(names.insert(group.name).second) << Utf8(std::u16string(1, group.name));
    EXPECT_TRUE(keys.insert(group.key).second) << Utf8(std::u16string(1, group.key));
    EXPECT_TRUE(engine::IsDoubleByte(group.key)) << Utf8(std::u16string(1, group.key));
    for (char16_t rhyme : group.guangyun_rhymes) {
      EXPECT_TRUE(rhymes.insert(rhyme).second) << Utf8(std::u16string(1, rhyme));
      ++rhyme_count;
    }
  }
  EXPECT_EQ(per_section, (std::array<int, 5>{15, 15, 29, 30, 17}));
  EXPECT_EQ(rhyme_count, 206u);  // every rhyme of the 广韵 in exactly one group
  for (char16_t name : kRhymeGroupNames) {
    EXPECT_FALSE(keys.contains(name)) << "a modern group's folder would find a classical group";
  }
}

TEST(PingshuiGroupsTest, RhymesUsedTogetherMakeOneGroup) {
  Sources sources;  // only OpenCC's table and CC-CEDICT matter to the forms
  sources.opencc_simplified = {{u"東", u"东"}, {u"鍾", u"钟"}, {u"韓", u"韩"}, {u"乾", u"乾"},
                               {u"霽", u"霁"}, {u"葉", u"叶"}, {u"業", u"业"}};
  sources.variants = {{u"胸", u"xiong1"}, {u"谈", u"tan2"}};
  sources.cedict = {{u"胷", u"胷", u"xiong1", {u"variant of 胸[xiong1]"}, {}, {0}},
                    {u"谭", u"谭", u"tan2", {u"variant of 谈[tan2]"}, {}, {1}}};
  const ModernForms forms(sources);
  const std::vector<GuangyunCharacter> guangyun = {
      {u"東", u"東", u""},  {u"中", u"東", u""},  {u"中", u"送", u""},   {u"冬", u"冬", u""},
      {u"鍾", u"鍾", u""},  {u"胷", u"鍾", u""},  {u"支", u"支", u""},   {u"脂", u"脂", u""},
      {u"之", u"之", u""},  {u"迥", u"迥", u""},  {u"拯", u"拯", u""},   {u"等", u"等", u""},
      {u"霽", u"霽", u""},  {u"祭", u"祭", u""},  {u"葉", u"葉", u""},   {u"帖", u"怗", u""},
      {u"業", u"業", u""},  {u"乾", u"仙", u""},  {u"𩏑", u"寒", u"韓"}, {u"姥", u"姥", u""},
      {u"𦬕", u"東", u""},  {u"中", u"韻", u""},  {u"谭", u"覃", u""},
  };
  PingshuiReport report;
  const std::vector<RhymeGroupText> groups =
      BuildPingshuiGroups(FindPingshuiMembers(guangyun, forms, {{{u'漫', u"桓"}}, {}}, report), {},
                          {.frequency = FrequencyOf({{u'中', 9}, {u'东', 5}})});
  ASSERT_EQ(groups.size(), kPingshuiGroupCount);
  // No poem rhymes anything here: the character naming the group leads, the others follow by
  // frequency.
  std::map<std::u16string, std::u16string> entry;  // headword → description and members
  for (const RhymeGroupText& group : groups) {
    entry[group.headword] = group.first_line + group.second_line;
  }
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"东韵", u"平声上平一东：东中"},  // 𦬕 is not in code page 936
      {u"冬韵", u"平声上平二冬：冬胸钟"},  // 冬 and 钟, and 胷 folded into 胸
      {u"支韵", u"平声上平四支：支之脂"},
      {u"寒韵", u"平声上十四寒：漫韩"},    // 𩏑 is written 韓 as well; 漫 by review
      {u"先韵", u"平声下平一先：乾"},      // OpenCC keeps 乾 as one of its own forms
      {u"覃韵", u"平声下十三覃：谭"},      // GB2312 holds 谭: never folded
      {u"姥韵", u"仄声上声七麌：姥"},      // 麌 fails the double-byte test: the key is 姥
      {u"迥韵", u"仄声上廿四迥：迥拯等"},
      {u"送韵", u"仄声去声一送：中"},      // 中 in each group of its readings
      {u"霁韵", u"仄声去声八霁：霁祭"},
      {u"叶韵", u"仄声入十六叶：叶业帖"},
      {u"陷韵", u"仄声去三十陷："},
  };
  for (const auto& [headword, line] : cases) {
    EXPECT_EQ(Utf8(entry[headword]), Utf8(line)) << Utf8(headword);
  }
  EXPECT_EQ(report.characters, guangyun.size());
  EXPECT_EQ(report.folded, 2u);  // 胷 and 𩏑
  const std::map<std::string, size_t> left_out = {
      {"not in code page 936 or fails the double-byte test", 1},
      {"stands in a rhyme the table does not name", 1}};
  EXPECT_EQ(report.left_out, left_out);
  EXPECT_EQ(Utf8(groups[0].folder[0] + u"/" + groups[0].folder[1] + u"/" + groups[0].folder[2]),
            "平水韵/上平声/东韵");
}

}  // namespace
}  // namespace databuild
