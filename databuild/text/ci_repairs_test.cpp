// Putting back the characters the corpus lost from ci: which rows may stand, and where a row
// applies.
#include "databuild/text/ci_repairs.h"

#include <gtest/gtest.h>

#include "testing/test_support.h"

namespace databuild {
namespace {

using engine::testing::Utf8;

// In "the order changed", 谁 is matched at index 1 of 有谁堪摘, and the search for 有 then starts at 2
// and reaches the end, so the row is refused.
TEST(CiRepairsTest, ARowMayOnlyPutCharactersIn) {
  struct Case {
    const char* what;
    std::u16string clause, restored;
    bool sound;
  } const cases[] = {
      {"one character put in", u"如今有谁摘", u"如今有谁忺摘", true},
      {"two put in, at the start", u"乱扑行人面", u"濛濛乱扑行人面", true},
      {"a lost mark filled", u"有谁□摘", u"有谁堪摘", true},
      {"a lost mark filled and a character put in", u"□谁摘", u"有谁堪摘", true},
      {"a character changed", u"如今有谁摘", u"如今无谁忺摘", false},
      {"a character dropped", u"如今有谁摘", u"如今谁摘", false},
      {"the same clause", u"如今有谁摘", u"如今有谁摘", false},
      {"the order changed", u"谁有摘", u"有谁堪摘", false},
      {"a lost mark left in the restored clause", u"有谁□摘", u"有谁□堪摘", false},
      {"an empty clause", u"", u"堪", false},
  };
  // Each case's label goes into the failure message, so a mismatch names the case.
  for (const Case& c : cases) EXPECT_EQ(OnlyPutsIn(c.clause, c.restored), c.sound) << c.what;
}

TEST(CiRepairsTest, ARowAppliesToItsCiWhereItsClauseStandsWholeAndOnce) {
  // Row 2's short clause 春风 also stands inside longer clauses, which exercises the whole-clause
  // rule.
  const std::vector<CiRepair> repairs = {
      {u"李清照", u"声声慢", u"如今有谁摘", u"如今有谁忺摘"},
      {u"苏轼", u"贺新郎", u"艳一枝细看取", u"秾艳一枝细看取"},
      {u"甲", u"浣溪沙", u"春风", u"春风起"},
  };
  struct Case {
    const char* what;
    std::u16string author, tune, text, want;
    std::vector<size_t> applied;
  } const cases[] = {
      {"restored", u"李清照", u"声声慢", u"憔悴损，如今有谁摘。守著窗儿，",
       u"憔悴损，如今有谁忺摘。守著窗儿，", {0}},
      {"at the text's start and end", u"苏轼", u"贺新郎", u"艳一枝细看取", u"秾艳一枝细看取", {1}},
      {"another author's ci is left alone", u"辛弃疾", u"声声慢", u"如今有谁摘。",
       u"如今有谁摘。", {}},
      {"another tune's", u"李清照", u"声声慢慢", u"如今有谁摘。", u"如今有谁摘。", {}},
      {"inside a longer clause", u"甲", u"浣溪沙", u"春风吹。", u"春风吹。", {}},
      {"twice in the ci: which lost it is unknown", u"甲", u"浣溪沙", u"春风，春风。",
       u"春风，春风。", {}},
      {"whole once, inside another once", u"甲", u"浣溪沙", u"春风，春风吹。",
       u"春风起，春风吹。", {2}},
  };
  for (const Case& c : cases) {
    // RepairCi edits the text in place, so each case works on its own copy.
    std::u16string text = c.text;
    // In "whole once, inside another once", 春风 at 0 is whole before ，, but 春风 at 3 runs into 吹, so
    // one position is found and row 2 applies.
    EXPECT_EQ(RepairCi(repairs, c.author, c.tune, text), c.applied) << c.what;
    EXPECT_EQ(Utf8(text), Utf8(c.want)) << c.what;
  }
}

}  // namespace
}  // namespace databuild
