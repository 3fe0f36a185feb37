#include "engine/simplified_forms.h"

#include <gtest/gtest.h>

#include "testing/test_support.h"

namespace engine {
namespace {

using testing::Utf8;

// A few rows as the shipped table holds them: phrases that keep a character its own
// simplified form would change, and characters.
constexpr std::u16string_view kTable =
    u"乾坤\t乾坤\r\n乾隆\t乾隆\r\n乾\t干\r\n頭髮\t头发\r\n髮\t发\r\n頭\t头\r\n風\t风\r\n"
    u"後\t后\r\n來\t来\r\n鳥\t鸟\r\n鳴\t鸣\r\n澗\t涧\r\n疎\t疏\r\n𠁞\t丣\r\n";

TEST(SimplifiedFormsTest, SimplifiesByTheLongestRowAtEachPlace) {
  const SimplifiedForms forms = SimplifiedForms::FromTableText(kTable);
  struct Case {
    std::u16string_view text, simplified;
  } const cases[] = {
      {u"春風", u"春风"},
      {u"乾坤", u"乾坤"},  // the phrase keeps 乾
      {u"乾淨", u"干淨"},  // no phrase: the character's own form (淨 has no row here)
      {u"乾隆乾", u"乾隆干"},
      {u"頭髮", u"头发"},
      {u"皇后", u"皇后"},  // already simplified: no row applies
      {u"後來", u"后来"},
      {u"《鳥鳴澗》\r\n疎", u"《鸟鸣涧》\r\n疏"},
      {u"𠁞風", u"丣风"},    // a character beyond the first plane
      {u"a𠀀風", u"a𠀀风"},  // one no row holds stays whole
      {u"", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(forms.Simplify(c.text), c.simplified) << Utf8(c.text);
  }
}

TEST(SimplifiedFormsTest, TakesOnlyRowsThatKeepEveryCharactersPlace) {
  const SimplifiedForms forms = SimplifiedForms::FromTableText(
      u"風\t风\n"          // LF alone ends a line too
      u"無\r\n"            // no tab
      u"\t么\r\n"          // no traditional side
      u"麼\t\r\n"          // no simplified side
      u"甚麼\t什么么\r\n"  // sides of different lengths
      u"雲\t云\t雲\r\n"    // a second tab
      u"𠁞\t丣");          // the last line without a line break
  EXPECT_EQ(forms.size(), 2u);
  EXPECT_EQ(forms.Simplify(u"風無麼甚麼雲𠁞"), u"风無麼甚麼雲丣");
}

TEST(SimplifiedFormsTest, TheTableTextReadsBackAsTheSameRows) {
  SimplifiedForms forms;
  EXPECT_TRUE(forms.Add(u"頭髮", u"头发"));
  EXPECT_TRUE(forms.Add(u"髮", u"發"));
  EXPECT_TRUE(forms.Add(u"髮", u"发"));  // a later row replaces an earlier one
  EXPECT_FALSE(forms.Add(u"麼", u""));
  EXPECT_EQ(forms.TableText(), u"頭髮\t头发\r\n髮\t发\r\n");
  EXPECT_EQ(SimplifiedForms::FromTableText(forms.TableText()).TableText(), forms.TableText());
}

class ReadSimplifiedFormsTest : public testing::MemoryFolderTest {};

TEST_F(ReadSimplifiedFormsTest, ReadsTheArticleOrConvertsNothing) {
  EXPECT_TRUE(ReadSimplifiedForms(files_, folders_.data).empty()) << "no table";
  WriteArticle(kSimplifiedFormsArticle, u"");
  EXPECT_TRUE(ReadSimplifiedForms(files_, folders_.data).empty()) << "an empty table";
  WriteArticle(kSimplifiedFormsArticle, kTable);
  EXPECT_EQ(ReadSimplifiedForms(files_, folders_.data).Simplify(u"頭髮"), u"头发");
}

}  // namespace
}  // namespace engine
