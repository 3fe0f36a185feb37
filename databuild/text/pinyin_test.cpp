// Tone marks, tone numbers and rhyme groups of pinyin syllables.
#include "databuild/text/pinyin.h"

#include <gtest/gtest.h>

#include "testing/test_support.h"

namespace databuild {
namespace {

using engine::testing::Utf8;

// The marks follow the ShowSyllable path. "Ao4" becomes À, which fails RoundTrips, so the lowered
// syllable gives "ào". "n2" finds n through MarkPosition and the precomposed ń. "m2" makes ḿ,
// which fails RoundTrips, and m has no capital to lower, so only the bare "m" remains.
TEST(PinyinTest, NumberedReadingsGetTheirMarks) {
  struct Case {
    const char* what;
    std::u16string numbered;
    std::u16string shown;
  } const cases[] = {
      {"a takes the mark", u"hao3 kan4", u"hǎo kàn"},
      {"e takes the mark", u"xue2 sheng5", u"xué sheng"},
      {"o of ou takes the mark", u"gou3 lou2", u"gǒu lóu"},
      {"otherwise the last vowel", u"liu2 gui4 huo3", u"liú guì huǒ"},
      {"u: is ü", u"nu:3 lu:e4", u"nǚ lüè"},
      {"the neutral tone has no mark", u"ma5", u"ma"},
      {"a proper noun keeps its capital", u"Dong1 jing1", u"Dōng jīng"},
      {"a capital vowel code page 936 lacks marked becomes small", u"Ao4 men2", u"ào mén"},
      {"never a tone digit in a proper noun", u"Yi1 Er4 ba1", u"Yī èr bā"},
      {"n takes the mark where the code page has the letter", u"n2 ng3", u"ń ňg"},
      {"m2 has no letter in the code page: the bare letter", u"m2", u"m"},
      {"the erhua r joins the syllable before it", u"dong1 bian1 r5", u"dōng biānr"},
      {"letters and punctuation stay", u"A A zhi4 , ka3 · ma3", u"A A zhì , kǎ · mǎ"},
      {"a token that is no syllable stays", u"xx5 3D", u"xx 3D"},
  };
  // The whole reading goes through MarkNumberedReading. "xx5" parses as letters "xx" with tone 0
  // and so shows unmarked, while "3D" fails ParseNumbered and is kept as written.
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8(MarkNumberedReading(c.numbered)), Utf8(c.shown)) << c.what;
  }
}

TEST(PinyinTest, MarkedReadingsKeepWhatTheCodePageHolds) {
  struct Case {
    const char* what;
    std::u16string marked;
    std::u16string shown;
  } const cases[] = {
      {"ordinary marks stay", u"chūn fēng lǜ", u"chūn fēng lǜ"},
      {"ḿ loses its mark", u"ḿ shá", u"m shá"},
      {"ǹ loses its mark", u"ǹg", u"ng"},
      {"a combining mark the code page lacks goes", u"m\u0300", u"m"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8(ShowMarkedReading(c.marked)), Utf8(c.shown)) << c.what;
  }
}

// In "Lu:4" the colon replaces the lowercase u before it with ü and leaves the capital L. "hao"
// fails because 'o' is not a digit 1 to 5. "3D" fails because its last character D is no tone
// digit.
TEST(PinyinTest, SyllablesComeApart) {
  const Syllable marked = ParseMarked(u"lǜ");
  EXPECT_EQ(Utf8(marked.letters), "lü");
  EXPECT_EQ(marked.tone, 4);
  const std::optional<Syllable> numbered = ParseNumbered(u"Lu:4");
  ASSERT_TRUE(numbered);
  EXPECT_EQ(Utf8(numbered->letters), "Lü");
  EXPECT_EQ(numbered->tone, 4);
  EXPECT_FALSE(ParseNumbered(u"hao"));   // no tone digit
  EXPECT_FALSE(ParseNumbered(u"hao6"));  // no such tone
  EXPECT_FALSE(ParseNumbered(u"3D"));
}

// Each case is traced through RhymeGroupOf after lowering. For "yue", initial y is palatal, so
// "ue" becomes "üe", which is 鹅. For "wei", w prefixes u to give "uei", which is 欸. For "Zhong",
// the lowered zh leaves "ong", which is 雍.
TEST(PinyinTest, FinalsFallIntoTheSixteenGroups) {
  struct Case {
    std::u16string syllable;
    char16_t group;  // 0: none
  } const cases[] = {
      {u"ma", u'啊'},    {u"jia", u'啊'},  {u"hua", u'啊'},  {u"ya", u'啊'},    {u"wa", u'啊'},
      {u"bo", u'喔'},    {u"guo", u'喔'},  {u"wo", u'喔'},   {u"yo", u'喔'},    {u"ge", u'鹅'},
      {u"e", u'鹅'},     {u"jie", u'鹅'},  {u"ye", u'鹅'},   {u"yue", u'鹅'},   {u"lüe", u'鹅'},
      {u"xue", u'鹅'},   {u"ê", u'鹅'},    {u"ji", u'衣'},   {u"yi", u'衣'},    {u"zhi", u'衣'},
      {u"chi", u'衣'},   {u"shi", u'衣'},  {u"ri", u'衣'},   {u"zi", u'衣'},    {u"ci", u'衣'},
      {u"si", u'衣'},    {u"gu", u'乌'},   {u"wu", u'乌'},   {u"zhu", u'乌'},   {u"yu", u'迂'},
      {u"qu", u'迂'},    {u"lü", u'迂'},   {u"kai", u'哀'},  {u"wai", u'哀'},   {u"fei", u'欸'},
      {u"gui", u'欸'},   {u"wei", u'欸'},  {u"hao", u'熬'},  {u"yao", u'熬'},   {u"tou", u'欧'},
      {u"liu", u'欧'},   {u"you", u'欧'},  {u"han", u'安'},  {u"yan", u'安'},   {u"wan", u'安'},
      {u"yuan", u'安'},  {u"juan", u'安'}, {u"men", u'恩'},  {u"xin", u'恩'},   {u"lun", u'恩'},
      {u"wen", u'恩'},   {u"yun", u'恩'},  {u"jun", u'恩'},  {u"yin", u'恩'},   {u"tang", u'昂'},
      {u"yang", u'昂'},  {u"wang", u'昂'}, {u"geng", u'英'}, {u"ying", u'英'},  {u"weng", u'英'},
      {u"dong", u'雍'},  {u"xiong", u'雍'}, {u"yong", u'雍'}, {u"Zhong", u'雍'}, {u"er", u'儿'},
      {u"m", 0},         {u"n", 0},        {u"ng", 0},       {u"hm", 0},        {u"hng", 0},
      {u"r", 0},         {u"xx", 0},       {u"", 0},
  };
  // A nullopt group becomes the character 0, so it compares equal to the entries written as 0. The
  // empty syllable returns nullopt before any lookup.
  for (const Case& c : cases) {
    const std::optional<int> group = RhymeGroupOf(c.syllable);
    const char16_t name = group ? kRhymeGroupNames[*group] : 0;
    EXPECT_EQ(Utf8(std::u16string(1, name)), Utf8(std::u16string(1, c.group))) << Utf8(c.syllable);
  }
}

}  // namespace
}  // namespace databuild
