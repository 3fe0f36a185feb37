#include "verse/poem_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/test_support.h"
#include "verse/test_books.h"

namespace verse {
namespace {

using engine::testing::Utf8;
using Verdict = MeterResult::Verdict;

// Checks poems against testing::PlainToneEntries, where 平 and 仄 stand for their tones.
class MeterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    book_ = testing::BookOf(kClassicalBook, testing::PlainToneEntries());
    ASSERT_TRUE(book_);
  }

  MeterResult Check(std::u16string_view text) {
    const PoemLines poem = SplitPoem(text);
    EXPECT_FALSE(poem.problem) << Utf8(text);
    return CheckMeter(*book_, poem.lines);
  }

  // Breaches and licences in a compact form: «lone 2:1», «rescued 3:4>4:3», «borrowed 冬韵».
  std::vector<std::string> Notes(const MeterResult& result) const {
    std::vector<std::string> notes;
    const auto at = [](int line, int position) {
      return std::to_string(line) + ":" + std::to_string(position);
    };
    for (const MeterBreach& b : result.breaches) {
      const char* kinds[] = {"wrong", "opposition", "adhesion", "lone", "tail", "off-rhyme"};
      notes.push_back(std::string(kinds[static_cast<int>(b.kind)]) + " " + at(b.line, b.position));
    }
    for (const MeterLicence& l : result.licences) {
      switch (l.kind) {
        case LicenceKind::kSpecialTwist:
          notes.push_back("twist " + at(l.line, l.position));
          break;
        case LicenceKind::kRescued:
          notes.push_back("rescued " + at(l.line, l.position) + ">" +
                          at(l.rescue_line, l.rescue_position));
          break;
        case LicenceKind::kSelfRescued:
          notes.push_back("self-rescued " + at(l.line, l.position) + ">" +
                          at(l.rescue_line, l.rescue_position));
          break;
        case LicenceKind::kBorrowedRhyme:
          notes.push_back("borrowed " + Utf8(book_->Groups()[l.group].headword));
          break;
      }
    }
    return notes;
  }

  std::optional<ToneBook> book_;
};

TEST_F(MeterTest, FormsBreachesAndLicences) {
  struct Case {
    const char* what;
    std::u16string poem;
    Verdict verdict;
    std::u16string pattern;  // the short name; empty when none is named
    std::vector<std::string> notes;
  } const cases[] = {
      {"a quatrain in its standard pattern", u"仄仄平平仄，平平仄仄平。平平平仄仄，仄仄仄平平。",
       Verdict::kKeeps, u"五绝仄起不入韵", {}},
      {"the first and third characters are free",
       u"平仄平平仄，平平仄仄平。仄平平仄仄，平仄仄平平。", Verdict::kKeeps, u"五绝仄起不入韵", {}},
      {"a regulated poem of seven characters, the first line rhyming",
       u"平平仄仄仄平平，仄仄平平仄仄平。仄仄平平平仄仄，平平仄仄仄平平。"
       u"平平仄仄平平仄，仄仄平平仄仄平。仄仄平平平仄仄，平平仄仄仄平平。",
       Verdict::kKeeps, u"七律平起入韵", {}},
      {"a fixed position in the wrong tone", u"仄仄平平仄，平平仄仄平。平平平平仄，仄仄仄平平。",
       Verdict::kBreaks, u"五绝仄起不入韵", {"wrong 3:4"}},
      {"the last character of a line that does not rhyme",
       u"仄仄平平仄，平平仄仄平。平平平仄平，仄仄仄平平。", Verdict::kBreaks, u"五绝仄起不入韵",
       {"wrong 3:5"}},
      {"失对: the second line keeps the first one's rhythm",
       u"仄仄平平仄，仄仄仄平平。平平平仄仄，仄仄仄平平。", Verdict::kBreaks, u"五绝仄起不入韵",
       {"opposition 2:2"}},
      {"失粘 once in a regulated poem",
       u"平平平仄仄，仄仄仄平平。仄仄平平仄，平平仄仄平。"
       u"仄仄平平仄，平平仄仄平。平平平仄仄，仄仄仄平平。",
       Verdict::kBreaks, u"五律平起不入韵", {"adhesion 5:2"}},
      {"失粘 at every couplet is 古体", u"仄仄平平仄，平平仄仄平。仄仄平平仄，平平仄仄平。",
       Verdict::kAncient, u"五绝仄起不入韵", {}},
      {"rhyming in oblique tones is 古体", u"平平平仄平，仄仄平平仄。平平平仄平，仄仄平平仄。",
       Verdict::kAncient, u"", {}},
      {"孤平", u"仄仄平平仄，仄平仄仄平。平平平仄仄，仄仄仄平平。", Verdict::kBreaks,
       u"五绝仄起不入韵", {"lone 2:1"}},
      {"孤平 rescued in its own line", u"仄仄平平仄，仄平平仄平。平平平仄仄，仄仄仄平平。",
       Verdict::kKeeps, u"五绝仄起不入韵", {"self-rescued 2:1>2:3"}},
      {"三平尾", u"仄仄平平仄，平平仄仄平。平平平仄仄，仄仄平平平。", Verdict::kBreaks,
       u"五绝仄起不入韵", {"tail 4:3"}},
      {"特拗", u"仄仄平平仄，平平仄仄平。平平仄平仄，仄仄仄平平。", Verdict::kKeeps,
       u"五绝仄起不入韵", {"twist 3:4"}},
      {"特拗 with an oblique first character", u"仄仄平平仄，平平仄仄平。仄平仄平仄，仄仄仄平平。",
       Verdict::kKeeps, u"五绝仄起不入韵", {"twist 3:4"}},
      {"特拗 of seven characters",
       u"仄仄平平平仄仄，平平仄仄仄平平。平平仄仄平平仄，仄仄平平仄仄平。"
       u"仄仄平平仄平仄，平平仄仄仄平平。平平仄仄平平仄，仄仄平平仄仄平。",
       Verdict::kKeeps, u"七律仄起不入韵", {"twist 5:6"}},
      {"an oblique fourth rescued by the next line's third",
       u"平平平仄仄，仄仄仄平平。仄仄平仄仄，平平平仄平。", Verdict::kKeeps,
       u"五绝平起不入韵", {"rescued 3:4>4:3"}},
      {"an oblique fourth left unrescued", u"平平平仄仄，仄仄仄平平。仄仄平仄仄，平平仄仄平。",
       Verdict::kBreaks, u"五绝平起不入韵", {"wrong 3:4"}},
      {"an oblique third rescued", u"仄仄仄平仄，平平平仄平。平平平仄仄，仄仄仄平平。",
       Verdict::kKeeps, u"五绝仄起不入韵", {"rescued 1:3>2:3"}},
      {"a rhyme outside the group", u"仄仄平平仄，平平仄仄平。平平平仄仄，仄仄仄平冬。",
       Verdict::kBreaks, u"五绝仄起不入韵", {"off-rhyme 4:5"}},
      {"a first line rhyming in the neighbouring group",
       u"平平仄仄冬，仄仄仄平平。仄仄平平仄，平平仄仄平。", Verdict::kKeeps, u"五绝平起入韵",
       {"borrowed 冬韵"}},
      {"a first line rhyming in a distant group",
       u"平平仄仄阳，仄仄仄平平。仄仄平平仄，平平仄仄平。", Verdict::kBreaks, u"五绝平起入韵",
       {"off-rhyme 1:5"}},
      {"characters of either tone and unknown ones fit anywhere",
       u"中中平平某，平平中仄平。某平平仄仄，仄仄仄平中。", Verdict::kKeeps, u"五绝仄起不入韵", {}},
      {"a first line ending in either tone rhymes when its group does",
       u"平平仄仄中，仄仄仄平平。仄仄平平仄，平平仄仄平。", Verdict::kKeeps, u"五绝平起入韵", {}},
      {"a single line", u"仄仄平平仄", Verdict::kKeeps, u"", {}},
      {"a single line with 孤平", u"仄平仄仄平", Verdict::kBreaks, u"", {"lone 1:1"}},
  };
  for (const Case& c : cases) {
    const MeterResult result = Check(c.poem);
    EXPECT_EQ(result.verdict, c.verdict) << c.what;
    EXPECT_EQ(result.pattern ? Utf8(PatternShortName(*result.pattern)) : "", Utf8(c.pattern))
        << c.what;
    EXPECT_EQ(Notes(result), c.notes) << c.what;
  }
}

TEST_F(MeterTest, TheRhymeAndTheUnknownCharacters) {
  const MeterResult result = Check(u"平平仄仄冬，仄仄仄平平。仄仄平平某，平平仄仄平。");
  ASSERT_TRUE(result.rhyme_group);
  EXPECT_EQ(Utf8(book_->Groups()[*result.rhyme_group].headword), "东韵");
  ASSERT_EQ(result.rhymes.size(), 3u);
  EXPECT_EQ(result.rhymes[0].line, 1);
  EXPECT_EQ(result.rhymes[0].character, U'冬');
  EXPECT_EQ(result.unknown, std::vector<char32_t>{U'某'});
  EXPECT_EQ(result.known, 19u);
}

// The neighbours come from the book's own entry: without it a first line rhyming in 冬韵 is
// off the rhyme.
TEST(MeterNeighboursTest, ABookWithoutItsNeighbourLineLendsNoGroup) {
  testing::EntryList entries = testing::PlainToneEntries();
  entries.erase(entries.begin());  // the book's own entry
  const std::optional<ToneBook> book = testing::BookOf(kClassicalBook, entries);
  ASSERT_TRUE(book);
  const PoemLines poem = SplitPoem(u"平平仄仄冬，仄仄仄平平。仄仄平平仄，平平仄仄平。");
  const MeterResult result = CheckMeter(*book, poem.lines);
  EXPECT_EQ(result.verdict, Verdict::kBreaks);
  ASSERT_EQ(result.breaches.size(), 1u);
  EXPECT_EQ(result.breaches[0].kind, BreachKind::kOffRhyme);
  EXPECT_TRUE(result.licences.empty());
}

TEST(SplitPoemTest, LinesAndBadInput) {
  struct Case {
    const char* what;
    std::u16string text;
    std::optional<PoemProblem> problem;
    size_t lines;
  } const cases[] = {
      {"punctuation ends lines", u"白日依山尽，黄河入海流。欲穷千里目，更上一层楼。", {}, 4},
      {"so do spaces, line breaks and ASCII punctuation",
       u"白日依山尽 黄河入海流\r\n欲穷千里目,更上一层楼.", {}, 4},
      {"one line", u"白日依山尽", {}, 1},
      {"a character outside the basic plane counts once", u"𠀀日依山尽", {}, 1},
      {"nothing but punctuation", u"，。 ", PoemProblem::kNoText, 0},
      {"a Latin letter", u"白日依山a", PoemProblem::kNotChinese, 0},
      {"a digit", u"白日依山1", PoemProblem::kNotChinese, 0},
      {"two lines", u"白日依山尽，黄河入海流。", PoemProblem::kLineCount, 2},
      {"nine lines", u"一，二，三，四，五，六，七，八，九", PoemProblem::kTooManyLines, 9},
      {"lines of different lengths", u"白日依山尽，黄河入海流水。欲穷千里目，更上一层楼。",
       PoemProblem::kUnequalLines, 4},
      {"lines of six", u"白日依山尽了，黄河入海流了。欲穷千里目了，更上一层楼了。",
       PoemProblem::kLineLength, 4},
  };
  for (const Case& c : cases) {
    const PoemLines poem = SplitPoem(c.text);
    EXPECT_EQ(poem.problem, c.problem) << c.what;
    EXPECT_EQ(poem.lines.size(), c.lines) << c.what;
  }
  EXPECT_EQ(SplitPoem(u"白日依山a").offending, u"a");
  EXPECT_EQ(SplitPoem(u"白日\xD800山尽").offending, u"\xD800") << "a lone surrogate";
}

}  // namespace
}  // namespace verse
