// Tone marks, tone numbers and rhyme groups of pinyin syllables.
#include "databuild/pinyin.h"

#include <gtest/gtest.h>

#include "engine/test_support.h"

namespace databuild {
namespace {

using engine::testing::Utf8;

// Each case carries a description that is printed when its expectation fails. Results are compared
// as UTF-8 so the failure output is readable.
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
      {"a capital vowel code page 936 lacks keeps its number", u"Ao4 men2", u"Ao4 mén"},
      {"n takes the mark where the code page has the letter", u"n2 ng3", u"ń ňg"},
      {"m2 has no letter in the code page", u"m2", u"m2"},
      {"the erhua r joins the syllable before it", u"dong1 bian1 r5", u"dōng biānr"},
      {"letters and punctuation stay", u"A A zhi4 , ka3 · ma3", u"A A zhì , kǎ · mǎ"},
      {"a token that is no syllable stays", u"xx5 3D", u"xx 3D"},
  };
  // Cases also cover a capital vowel that code page 936 lacks, such as A with a mark, which keeps
  // its tone number. A separate "r5" is joined to the syllable before it, and a token that is no
  // syllable is kept, with the neutral-tone 5 dropped from "xx5".
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8(MarkNumberedReading(c.numbered)), Utf8(c.shown)) << c.what;
  }
}

// This is the reverse direction: marks already in place are kept when the code page has the
// letter. Letters it lacks, such as ḿ and ǹ, and a base letter with a combining mark become a tone
// number instead.
TEST(PinyinTest, MarkedReadingsKeepWhatTheCodePageHolds) {
  struct Case {
    const char* what;
    std::u16string marked;
    std::u16string shown;
  } const cases[] = {
      {"ordinary marks stay", u"chūn fēng lǜ", u"chūn fēng lǜ"},
      {"ḿ becomes m2", u"ḿ shá", u"m2 shá"},
      {"ǹ becomes a tone number", u"ǹg", u"ng4"},
      {"a combining mark is read as a tone", u"m\u0300", u"m4"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8(ShowMarkedReading(c.marked)), Utf8(c.shown)) << c.what;
  }
}

// ParseMarked always yields a syllable, while ParseNumbered returns nothing without a tone digit 1
// to 5 or for a token that is no syllable. "u:" becomes ü and a capital is kept.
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

// Each expected group is given by the name character that kRhymeGroupNames holds, and 0 stands for
// no group. Syllabic m, n, ng, hm, hng, a lone r, nonsense and the empty string fall in no group,
// while er falls in 齐.
TEST(PinyinTest, FinalsFallIntoTheFourteenGroups) {
  struct Case {
    std::u16string syllable;
    char16_t group;  // 0: none
  } const cases[] = {
      {u"ma", u'麻'},    {u"jia", u'麻'},  {u"hua", u'麻'},  {u"ya", u'麻'},    {u"wa", u'麻'},
      {u"bo", u'波'},    {u"guo", u'波'},  {u"ge", u'波'},   {u"e", u'波'},     {u"wo", u'波'},
      {u"yo", u'波'},    {u"jie", u'皆'},  {u"ye", u'皆'},   {u"yue", u'皆'},   {u"lüe", u'皆'},
      {u"xue", u'皆'},   {u"ê", u'皆'},    {u"kai", u'开'},  {u"wai", u'开'},   {u"fei", u'微'},
      {u"gui", u'微'},   {u"wei", u'微'},  {u"hao", u'豪'},  {u"yao", u'豪'},   {u"tou", u'尤'},
      {u"liu", u'尤'},   {u"you", u'尤'},  {u"han", u'寒'},  {u"yan", u'寒'},   {u"wan", u'寒'},
      {u"yuan", u'寒'},  {u"juan", u'寒'}, {u"men", u'文'},  {u"xin", u'文'},   {u"lun", u'文'},
      {u"wen", u'文'},   {u"yun", u'文'},  {u"jun", u'文'},  {u"yin", u'文'},   {u"tang", u'唐'},
      {u"yang", u'唐'},  {u"wang", u'唐'}, {u"geng", u'庚'}, {u"ying", u'庚'},  {u"dong", u'庚'},
      {u"xiong", u'庚'}, {u"yong", u'庚'}, {u"weng", u'庚'}, {u"Zhong", u'庚'}, {u"ji", u'齐'},
      {u"yi", u'齐'},    {u"er", u'齐'},   {u"yu", u'齐'},   {u"qu", u'齐'},    {u"lü", u'齐'},
      {u"zhi", u'支'},   {u"chi", u'支'},  {u"shi", u'支'},  {u"ri", u'支'},    {u"zi", u'支'},
      {u"ci", u'支'},    {u"si", u'支'},   {u"gu", u'姑'},   {u"wu", u'姑'},    {u"lu", u'姑'},
      {u"zhu", u'姑'},   {u"m", 0},        {u"n", 0},        {u"ng", 0},        {u"hm", 0},
      {u"hng", 0},       {u"r", 0},        {u"xx", 0},       {u"", 0},
  };
  for (const Case& c : cases) {
    const std::optional<int> group = RhymeGroupOf(c.syllable);
    // A missing group maps to 0, so a missing group and an expected 0 compare equal.
    const char16_t name = group ? kRhymeGroupNames[*group] : 0;
    // Each character is wrapped in a one-character string so it can be compared as text. The
    // syllable labels the failure.
    EXPECT_EQ(Utf8(std::u16string(1, name)), Utf8(std::u16string(1, c.group))) << Utf8(c.syllable);
  }
}

}  // namespace
}  // namespace databuild
