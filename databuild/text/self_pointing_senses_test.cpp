// Senses that point only at their own headword, and the numbering of the senses left, held to
// lines taken from cnchar-data.
#include "databuild/text/self_pointing_senses.h"

#include <gtest/gtest.h>

#include "testing/test_support.h"

namespace databuild {
namespace {

using engine::testing::Utf8;

TEST(SelfPointingSensesTest, SensesThatPointOnlyAtTheirHeadword) {
  struct Case {
    const char* what;
    std::u16string headword;
    std::u16string line;
    bool self_pointing;
  } const cases[] = {
      {"numbered, ASCII quotes", u"一目了然", u"1.见\"一目了然\"。", true},
      {"circled number, full-width quotes", u"一目了然", u"①同“一目了然”。", true},
      {"no lead word", u"长年累月", u"2．\"长年累月\"。", true},
      {"a form that is the word itself", u"斫雕为朴", u"1.亦作\"斫雕为朴\"。", true},
      {"another word is a real pointer", u"一目了然", u"1.见\"一目瞭然\"。", false},
      {"the headword with more text is a sense", u"一目了然", u"见\"一目了然\"，形容清楚。", false},
      {"an unclosed quote is not the pattern", u"一目了然", u"见\"一目了然。", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PointsOnlyAtItself(c.headword, c.line), c.self_pointing) << c.what;
  }
}

TEST(SelfPointingSensesTest, SensesAreNumberedAgainAfterADrop) {
  std::vector<std::u16string> lines = {u"2.旧指娼妓盛集之地。", u"3.指妓院。 4.又一义。", u"例句"};
  NumberSensesAgain(lines);
  EXPECT_EQ(Utf8(lines[0]), "1.旧指娼妓盛集之地。");
  EXPECT_EQ(Utf8(lines[1]), "2.指妓院。 4.又一义。");  // only a number that starts a line
  EXPECT_EQ(Utf8(lines[2]), "例句");
}

}  // namespace
}  // namespace databuild
