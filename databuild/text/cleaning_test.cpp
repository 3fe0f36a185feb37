// The cleaning rules, each held to examples taken from the sources.
#include "databuild/text/cleaning.h"

#include <gtest/gtest.h>

#include "testing/test_support.h"

namespace databuild {
namespace {

using engine::testing::Utf8;

// Holds CleanChineseExplanation to examples for each rule in its header. A case whose text comes
// back unchanged (◇ before a figurative example, ㄧ among bopomofo, ∥ inside pinyin, ‖ after a full
// stop) guards a rule's exception as much as the rule itself.
TEST(CleaningTest, ChineseExplanations) {
  // One row of the table: `what` names the rule and tags any failure message, `raw` is the source
  // text and `clean` the expected entry text, with CR LF between senses and no line break at the
  // end.
  struct Case {
    const char* what;
    std::u16string headword;
    std::u16string raw;
    std::u16string clean;
  } const cases[] = {
      {"numbered senses on their own lines", u"同门", u"1.同师受业。 \n2.同师受业的人。 \n",
       u"1.同师受业。\r\n2.同师受业的人。"},
      {"CR LF and empty lines", u"甲乙", u"  一。\r\n\r\n\t二。\r", u"一。\r\n二。"},
      {"a circled number after a full stop starts a sense", u"东西",
       u"①东边和西边。②从东到西（距离）这座城～三里。",
       u"①东边和西边。\r\n②从东到西（距离）这座城～三里。"},
      {"a circled number that refers to a sense stays", u"括弧",
       u"①小括号。参看 〖括号〗①。②括号②。", u"①小括号。参看 〖括号〗①。\r\n②括号②。"},
      {"◇ after text is a lost 。后", u"春风得意",
       u"旧时形容考中进士后的兴奋心情◇形容职位升迁顺利。",
       u"旧时形容考中进士后的兴奋心情。后形容职位升迁顺利。"},
      {"◇ after a book title", u"尝胆卧薪", u"见《史记．越王勾践世家》◇因以比喻刻苦自励。",
       u"见《史记．越王勾践世家》。后因以比喻刻苦自励。"},
      {"◇ after a comma is 后 alone", u"甲乙", u"初为县令，◇迁太守。", u"初为县令，后迁太守。"},
      {"◇ before a figurative example stays", u"对峙", u"相对而立两山～◇两军～（相持不下）。",
       u"相对而立两山～◇两军～（相持不下）。"},
      {"ㄧ between examples", u"丁当", u"环佩～ㄧ铁马～ㄧ碟子碗碰得丁丁当当的。",
       u"环佩～｜铁马～｜碟子碗碰得丁丁当当的。"},
      {"ㄧ among bopomofo stays", u"注音", u"如ㄅㄧㄤ。", u"如ㄅㄧㄤ。"},
      {"丨 between examples", u"瑰丽", u"异常美丽江边的夜景是雄伟而～的丨这些作品。",
       u"异常美丽江边的夜景是雄伟而～的｜这些作品。"},
      {"丨 without examples stays", u"四角", u"丨丿为2。", u"丨丿为2。"},
      {"symbols for lost characters", u"甲乙", u"犹蔼蔼⊥蔼可亲貌『初∮流〓南♂贯≮色",
       u"犹蔼蔼和蔼可亲貌汉初河流湖南横贯黑色"},
      {"∥ is 何", u"况乎", u"连词∥况;况且。", u"连词何况;况且。"},
      {"∥ inside pinyin stays", u"结果", u"另见jiē∥guǒ。", u"另见jiē∥guǒ。"},
      {"‖ is 含", u"径寸", u"比喻微才，小才‖有自谦意。", u"比喻微才，小才含有自谦意。"},
      {"‖ after a full stop opens a note", u"甘薯", u"这种植物的块根。‖通称红薯。",
       u"这种植物的块根。‖通称红薯。"},
      {"small form punctuation", u"锦城", u"﹝李合﹞为郡候吏﹐帝遣使者﹑二人﹔曰﹕走",
       u"〔李合〕为郡候吏，帝遣使者、二人；曰：走"},
      {"a run-on glossary entry", u"深邃", u"深沉的目光。　【深邃】①幽深。",
       u"深沉的目光。\r\n【深邃】①幽深。"},
      {"a second homograph", u"开河", u"开河1河流解冻。 开河2 [kāi∥hé]开辟河道。",
       u"开河1河流解冻。\r\n开河2 [kāi∥hé]开辟河道。"},
      {"the end marker loses its brackets", u"甲乙", u"见【结尾】。", u"见结尾。"},
      {"nothing but spaces", u"心惊胆寒", u" \n ", u""},
      {"a code the code page holds becomes its character", u"甲乙", u"亦作\"??4e2d乙\"。",
       u"亦作\"中乙\"。"},
      {"a form with a code the code page lacks goes, with its sense", u"婆婆",
       u"1.亦作\"??3711\"。 \n2.祖母。 3.母亲。 \n4.高2.5米。", u"1.祖母。 2.母亲。\r\n3.高2.5米。"},
      {"a private-use code names no character", u"崱屴", u"1.亦作\"??efbb\"。 \n2.高大峻险貌。",
       u"1.高大峻险貌。"},
      {"a form that lost a character to ■ or ?", u"倦", u"1.亦作\"倦■\"。亦作\"倦?\"。亦作\"倦勌\"。",
       u"1.亦作\"倦勌\"。"},
      {"only a lost form: nothing is left", u"殷洪", u"1.见\"殷殷??efa5\"。", u""},
      {"■ in running text goes", u"偷曲", u"潜游灯下■闻酒楼上有笛", u"潜游灯下闻酒楼上有笛"},
      {"a question mark outside a form stays", u"甲乙", u"何也?见\"甲乙\"。", u"何也?见\"甲乙\"。"},
  };
  // EXPECT_EQ does not end the test, so one run reports every failing case, each tagged with its
  // `what`.
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8(CleanChineseExplanation(c.headword, c.raw)), Utf8(c.clean)) << c.what;
  }
}

// CleanEnglishSense takes no headword. The cases cover cross references cut to their simplified
// form with tone marks, and brackets and bars that must stay. They also check diacritics kept or
// dropped by whether code page 936 holds the letter: é and ü stay, while Ö, ñ and Ø lose theirs.
TEST(CleaningTest, EnglishSenses) {
  struct Case {
    const char* what;
    std::u16string raw;
    std::u16string clean;
  } const cases[] = {
      {"a cross reference keeps its simplified form and gets marks",
       u"variant of 雞姦|鸡奸[ji1 jian1]", u"variant of 鸡奸[jī jiān]"},
      {"a simplified reference gets marks", u"used in 胡同[hu2 tong4]", u"used in 胡同[hú tòng]"},
      {"a reference with a middle dot", u"see 卡爾·馬克思|卡尔·马克思[Ka3 er3 · Ma3 ke4 si1]",
       u"see 卡尔·马克思[Kǎ ěr · Mǎ kè sī]"},
      {"brackets that hold no reading stay", u"word [sic] and 字[not pinyin]",
       u"word [sic] and 字[not pinyin]"},
      {"brackets after English stay", u"a [b1]", u"a [b1]"},
      {"a bar that joins no headwords stays", u"either | or", u"either | or"},
      {"diacritics the code page lacks are dropped", u"Ölkeb señor Øresund",
       u"Olkeb senor Oresund"},
      {"letters the code page has stay", u"café lü", u"café lü"},
      {"combining marks go", u"Ta\u0301i-lo\u030d", u"Tai-lo"},
      {"line breaks become spaces", u"one\ntwo ", u"one two"},
  };
  // A reading's tone digit becomes a mark on its vowel and the digit goes: "ji1 jian1" turns into
  // "jī jiān", and the middle dot between names is kept. "[b1]" after English text stays, and the
  // space left at the end of "one\ntwo " is trimmed.
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8(CleanEnglishSense(c.raw)), Utf8(c.clean)) << c.what;
  }
}

}  // namespace
}  // namespace databuild
