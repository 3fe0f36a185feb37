/*
 * Checks the standard patterns against hand-written marks and names, checks that each pattern's
 * fixed positions agree with its own marks, and checks which line counts and shapes count as
 * regulated. The marks tests tie PatternTypes and TypeMarks together through PatternMarks, so a
 * change to either one shows up here.
 */
#include "verse/forms.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "testing/test_support.h"

namespace verse {
namespace {

using engine::testing::Utf8;

TEST(MeterPatternTest, TheStandardPatterns) {
  const std::vector<MeterPattern> patterns = StandardPatterns();
  // Sixteen is two line counts by two lengths by two starts by two choices for the first line.
  ASSERT_EQ(patterns.size(), 16u);
  std::vector<std::u16string> names;
  for (const MeterPattern& pattern : patterns) {
    names.push_back(PatternShortName(pattern));
    // size counts UTF-16 units, and here that is one unit per Chinese character.
    EXPECT_LE(names.back().size(), 8u) << "a leaf folder's name";
  }
  std::sort(names.begin(), names.end());
  // When unique returns end on the sorted names, no two patterns share a short name.
  EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());

  // 七律平起首句入韵: a line of seven inverts 平起, so the first line's core rhythm is oblique.
  EXPECT_EQ(PatternMarks({7, 8, true, true}),
            (std::vector<std::u16string>{u"⊙平⊙仄仄平平", u"⊙仄平平仄仄平", u"⊙仄⊙平平仄仄",
                                         u"⊙平⊙仄仄平平", u"⊙平⊙仄平平仄", u"⊙仄平平仄仄平",
                                         u"⊙仄⊙平平仄仄", u"⊙平⊙仄仄平平"}));
  EXPECT_EQ(PatternMarks({5, 4, false, false}),
            (std::vector<std::u16string>{u"⊙仄平平仄", u"平平仄仄平", u"⊙平平仄仄", u"⊙仄仄平平"}));
  EXPECT_EQ(Utf8(FormName(5, 8) + PatternName({5, 8, false, true})), "五言律诗仄起首句入韵");
  EXPECT_EQ(Utf8(ShapeName(7, 4)), "七言四句");
}

// The fixed positions are the alternating ones and the last of every line, in the tone the
// pattern's marks give them.
TEST(MeterPatternTest, TheFixedPositionsAgreeWithTheMarks) {
  for (const MeterPattern& pattern : StandardPatterns()) {
    const std::vector<std::u16string> marks = PatternMarks(pattern);
    std::vector<std::vector<int>> positions(static_cast<size_t>(pattern.line_count));
    for (const FixedPosition& fixed : FixedPositions(pattern)) {
      ASSERT_GE(fixed.line, 1);
      ASSERT_LE(fixed.line, pattern.line_count);
      positions[static_cast<size_t>(fixed.line - 1)].push_back(fixed.position);
      // Each mark is one UTF-16 unit, so position - 1 indexes the line's marks directly.
      EXPECT_EQ(marks[static_cast<size_t>(fixed.line - 1)][static_cast<size_t>(fixed.position - 1)],
                Mark(fixed.level))
          << Utf8(PatternShortName(pattern)) << " line " << fixed.line << " position "
          << fixed.position;
    }
    // The order is the alternating positions first, then the last.
    const std::vector<int> expected =
        pattern.line_length == 7 ? std::vector<int>{2, 4, 6, 7} : std::vector<int>{2, 4, 5};
    for (const std::vector<int>& line : positions) {
      EXPECT_EQ(line, expected) << Utf8(PatternShortName(pattern));
    }
  }
}

TEST(MeterPatternTest, RegulatedShapes) {
  struct Case {
    size_t lines, length;
    bool regulated;
  } const cases[] = {{4, 5, true}, {8, 7, true}, {4, 6, false}, {1, 5, false}, {6, 7, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(IsRegulatedShape(c.lines, c.length), c.regulated) << c.lines << "x" << c.length;
  }
}

TEST(MeterPatternTest, LongRegulatedPoems) {
  struct Case {
    size_t lines;
    bool regulated;
  } const counts[] = {{1, false}, {4, true}, {6, false}, {8, true}, {9, false}, {10, true},
                      {11, false}, {12, true}, {200, true}, {202, false}};
  for (const Case& c : counts) {
    EXPECT_EQ(IsRegulatedLineCount(c.lines), c.regulated) << c.lines;
  }
  EXPECT_FALSE(IsRegulatedShape(12, 5)) << "the tone usage counts quatrains and eight lines only";

  struct Name {
    std::u16string name;
    std::u16string expected;
  } const names[] = {
      {FormName(5, 12), u"五言排律"},
      {PatternShortName({7, 20, false, true}), u"七排仄起入韵"},
      {ShapeName(5, 4), u"五言四句"},
      {ShapeName(7, 12), u"七言十二句"},
      {ShapeName(5, 20), u"五言二十句"},
      {ShapeName(5, 108), u"五言一百零八句"},
      {ShapeName(7, 110), u"七言一百一十句"},
      {ShapeName(5, 200), u"五言二百句"},
  };
  for (const Name& n : names) EXPECT_EQ(Utf8(n.name), Utf8(n.expected));
  // A 排律 pattern yields one mark string per line.
  EXPECT_EQ(PatternMarks({5, 12, true, false}).size(), 12u);
}

}  // namespace
}  // namespace verse
