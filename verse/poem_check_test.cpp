/*
 * Tests SplitPoem, CheckMeter and BreachedCharacters against small tone books built inline, in
 * which the characters 平 and 仄 carry their own tones, so each test poem spells out its own tone
 * pattern. Most tests run a table of cases: the text goes through SplitPoem, its lines go to
 * CheckMeter, and the verdict, the pattern's short name and a compact string of breaches and
 * licences are compared. The MeterTest fixture builds its book in SetUp before each test. Tests
 * that need a changed book (a two-toned 看, or no neighbour line) build their own with
 * testing::BookOf and call CheckMeter directly.
 */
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

// Formats a place as "line:position", for example "3:4". Breach notes and licence notes both use
// it, so every note compares against one format in the expected strings.
std::string At(int line, int position) {
  return std::to_string(line) + ":" + std::to_string(position);
}

// A breach in a compact form: «wrong 3:4», «tail 2:3».
std::string BreachName(const MeterBreach& b) {
  // Indexed by BreachKind's underlying value, so the order must follow the enum: kWrongTone is 0
  // and reads "wrong", and so on up to kOffRhyme at 5, which reads "off-rhyme". A kind added to
  // the enum needs its name at the same index here.
  const char* kinds[] = {"wrong", "opposition", "adhesion", "lone", "tail", "off-rhyme"};
  return std::string(kinds[static_cast<int>(b.kind)]) + " " + At(b.line, b.position);
}

// Checks poems against testing::PlainToneEntries, where 平 and 仄 stand for their tones.
class MeterTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp stops the test before its body runs. So Check and Notes never reach
  // an empty book_ when ToneBook::FromEntries gives nullopt.
  void SetUp() override {
    book_ = testing::BookOf(kClassicalBook, testing::PlainToneEntries());
    ASSERT_TRUE(book_);
  }

  // EXPECT rather than ASSERT: a text that SplitPoem rejects is reported with its UTF-8 form, and
  // CheckMeter still runs on whatever lines SplitPoem returned.
  MeterResult Check(std::u16string_view text) {
    const PoemLines poem = SplitPoem(text);
    EXPECT_FALSE(poem.problem) << Utf8(text);
    return CheckMeter(*book_, poem.lines);
  }

  // Breaches and licences in a compact form: «lone 2:1», «rescued 3:4>4:3», «borrowed 冬韵»,
  // «waist 3».
  std::vector<std::string> Notes(const MeterResult& result) const {
    std::vector<std::string> notes;
    const auto at = At;
    for (const MeterBreach& b : result.breaches) notes.push_back(BreachName(b));
    for (const MeterLicence& l : result.licences) {
      switch (l.kind) {
        case LicenceKind::kSpecialTwist:
          notes.push_back("twist " + at(l.line, l.position));
          break;
        case LicenceKind::kRescued:
          notes.push_back("rescued " + at(l.line, l.position) +
                          (l.last_position > 0 ? "-" + std::to_string(l.last_position) : "") +
                          ">" + at(l.rescue_line, l.rescue_position));
          break;
        case LicenceKind::kSelfRescued:
          notes.push_back("self-rescued " + at(l.line, l.position) + ">" +
                          at(l.rescue_line, l.rescue_position));
          break;
        // group indexes the book's Groups() and is printed by its headword, so a first line ending
        // in 冬 that borrows from the neighbouring group prints "borrowed 冬韵".
        case LicenceKind::kBorrowedRhyme:
          notes.push_back("borrowed " + Utf8(book_->Groups()[l.group].headword));
          break;
        // A broken waist names only its line, the quatrain's third, so the note reads "waist 3"
        // with no position.
        case LicenceKind::kBrokenWaist:
          notes.push_back("waist " + std::to_string(l.line));
          break;
      }
    }
    return notes;
  }

  std::optional<ToneBook> book_;
};

TEST_F(MeterTest, FormsBreachesAndLicences) {
  // Each case pairs a poem with the verdict, the pattern's short name and every note in order:
  // breaches first, then licences, as Notes lists them.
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
      {"a rhyme outside the group", u"仄仄平平仄，平平仄仄平。平平平仄仄，仄仄仄平冬。",
       Verdict::kBreaks, u"五绝仄起不入韵", {"off-rhyme 4:5"}},
      {"a first line rhyming in the neighbouring group",
       u"平平仄仄冬，仄仄仄平平。仄仄平平仄，平平仄仄平。", Verdict::kKeeps, u"五绝平起入韵",
       {"borrowed 冬韵"}},
      {"a first line rhyming in a distant group",
       u"平平仄仄阳，仄仄仄平平。仄仄平平仄，平平仄仄平。", Verdict::kBreaks, u"五绝平起入韵",
       {"off-rhyme 1:5"}},
      {"characters of either tone fit anywhere else than at a rhyme",
       u"中中平平仄，平平中仄平。中平平仄仄，仄仄仄平中。", Verdict::kKeeps, u"五绝仄起不入韵", {}},
      {"a first line ending in either tone rhymes when its group does",
       u"平平仄仄中，仄仄仄平平。仄仄平平仄，平平仄仄平。", Verdict::kKeeps, u"五绝平起入韵", {}},
      {"a single line", u"仄仄平平仄", Verdict::kKeeps, u"", {}},
      {"a single line with 孤平", u"仄平仄仄平", Verdict::kBreaks, u"", {"lone 1:1"}},
  };
  // Each expectation streams the case's description, so a failure names the case rather than an
  // index in the table.
  for (const Case& c : cases) {
    const MeterResult result = Check(c.poem);
    EXPECT_EQ(result.verdict, c.verdict) << c.what;
    // A result without a pattern (a single line, or an oblique-rhyming 古体) compares as an empty
    // string, matching the case's empty u"".
    EXPECT_EQ(result.pattern ? Utf8(PatternShortName(*result.pattern)) : "", Utf8(c.pattern))
        << c.what;
    EXPECT_EQ(Notes(result), c.notes) << c.what;
  }
}

// 粘 and 对 are named at the line that breaks them, each line checked against the rhythm the
// line before it asks for; the pattern is the one the first line sets.
TEST_F(MeterTest, BreachesOfAdhesionAndOppositionWhereTheyAre) {
  // Here the notes show the adhesion or opposition breach at the line that breaks it, not at the
  // line the pattern would blame.
  struct Case {
    const char* what;
    std::u16string poem;
    Verdict verdict;
    std::u16string pattern;
    std::vector<std::string> notes;
  } const cases[] = {
      {"a lone line out of step breaks 对 with its couplet and 粘 with the next",
       u"仄仄平平仄，仄仄仄平平。平平平仄仄，仄仄仄平平。", Verdict::kBreaks, u"五绝仄起不入韵",
       {"opposition 2:2", "adhesion 3:2"}},
      {"a third line out of step: 失粘 there, 失对 at the fourth (as in 静夜思)",
       u"平平仄仄平，仄仄仄平平。平平平仄仄，平平仄仄平。", Verdict::kBreaks, u"五绝平起入韵",
       {"adhesion 3:2", "opposition 4:2"}},
      {"失粘 once in a regulated poem, the lines after it following it",
       u"平平平仄仄，仄仄仄平平。仄仄平平仄，平平仄仄平。"
       u"仄仄平平仄，平平仄仄平。平平平仄仄，仄仄仄平平。",
       Verdict::kBreaks, u"五律平起不入韵", {"adhesion 5:2"}},
      {"the first line sets the pattern though most lines keep the other (as in 使至塞上)",
       u"平平仄仄平，仄仄仄平平。平平平仄仄，仄仄仄平平。"
       u"仄仄平平仄，平平仄仄平。平平平仄仄，仄仄仄平平。",
       Verdict::kBreaks, u"五律平起入韵", {"adhesion 3:2"}},
      {"a first line whose tones leave its rhythm open takes the pattern most lines keep",
       u"平中平平仄，平平仄仄平。平平平仄仄，仄仄仄平平。", Verdict::kKeeps, u"五绝仄起不入韵",
       {}},
      {"折腰体: a quatrain's one 失粘, its couplets kept (as in 送元二使安西)",
       u"仄仄平平仄，平平仄仄平。仄仄平平仄，平平仄仄平。", Verdict::kKeeps, u"五绝仄起不入韵",
       {"waist 3"}},
      {"折腰体 of seven characters",
       u"平平仄仄仄平平，仄仄平平仄仄平。平平仄仄平平仄，仄仄平平仄仄平。", Verdict::kKeeps,
       u"七绝平起入韵", {"waist 3"}},
      {"a quatrain's 失粘 with 失对 too is no 折腰体",
       u"平平仄仄仄平平，仄仄平平仄仄平。平平仄仄平平仄，平平仄仄仄平平。", Verdict::kBreaks,
       u"七绝平起入韵", {"adhesion 3:2", "opposition 4:2"}},
      {"失粘 at every couplet of a regulated poem is 古体",
       u"仄仄平平仄，平平仄仄平。仄仄平平仄，平平仄仄平。"
       u"仄仄平平仄，平平仄仄平。仄仄平平仄，平平仄仄平。",
       Verdict::kAncient, u"五律仄起不入韵", {}},
      {"rhyming in oblique tones is 古体", u"平平平仄平，仄仄平平仄。平平平仄平，仄仄平平仄。",
       Verdict::kAncient, u"", {}},
  };
  // The same three comparisons as the table of forms: verdict, the pattern's short name, and the
  // notes.
  for (const Case& c : cases) {
    const MeterResult result = Check(c.poem);
    EXPECT_EQ(result.verdict, c.verdict) << c.what;
    EXPECT_EQ(result.pattern ? Utf8(PatternShortName(*result.pattern)) : "", Utf8(c.pattern))
        << c.what;
    EXPECT_EQ(Notes(result), c.notes) << c.what;
  }
}

// The marks of a line are the rhythm the line before asks for: after 失粘 the lines follow the
// line that broke it.
TEST_F(MeterTest, TheMarksFollowTheLineBefore) {
  const MeterResult result = Check(
      u"平平仄仄平，仄仄仄平平。平平平仄仄，仄仄仄平平。仄仄平平仄，平平仄仄平。平平平仄仄，仄仄仄平平。");
  EXPECT_EQ(result.marks, (std::vector<std::u16string>{u"平平仄仄平", u"⊙仄仄平平", u"⊙仄平平仄",
                                                       u"⊙仄仄平平", u"⊙仄平平仄", u"平平仄仄平",
                                                       u"⊙平平仄仄", u"⊙仄仄平平"}));
}

// 拗救: an oblique third, fourth, or both of 仄仄平平仄 rescued by the next line's third.
TEST_F(MeterTest, RescuesOfTheThirdAndFourthCharacters) {
  // Only verdict and notes are compared here. The rescue note gives the twisted position(s) and,
  // after ">", the rescuing place in the next line.
  struct Case {
    const char* what;
    std::u16string poem;
    Verdict verdict;
    std::vector<std::string> notes;
  } const cases[] = {
      {"the fourth rescued", u"平平平仄仄，仄仄仄平平。仄仄平仄仄，平平平仄平。", Verdict::kKeeps,
       {"rescued 3:4>4:3"}},
      {"the fourth left unrescued", u"平平平仄仄，仄仄仄平平。仄仄平仄仄，平平仄仄平。",
       Verdict::kBreaks, {"wrong 3:4"}},
      {"the third rescued", u"仄仄仄平仄，平平平仄平。平平平仄仄，仄仄仄平平。", Verdict::kKeeps,
       {"rescued 1:3>2:3"}},
      {"the third and the fourth rescued together (as in 向晚意不适)",
       u"仄仄仄仄仄，平平平仄平。平平平仄仄，仄仄仄平平。", Verdict::kKeeps,
       {"rescued 1:3-4>2:3"}},
      {"the third and the fourth, unrescued", u"仄仄仄仄仄，平平仄仄平。平平平仄仄，仄仄仄平平。",
       Verdict::kBreaks, {"wrong 1:4"}},
      {"a rescuer of either tone rescues (as in 蜀相, 自 and 空)",
       u"仄仄仄平仄，平平中仄平。平平平仄仄，仄仄仄平平。", Verdict::kKeeps, {"rescued 1:3>2:3"}},
      {"seven characters: the fifth and sixth, rescued by the next line's fifth",
       u"平平仄仄仄仄仄，仄仄平平平仄平。仄仄平平平仄仄，平平仄仄仄平平。", Verdict::kKeeps,
       {"rescued 1:5-6>2:5"}},
  };
  // The pattern is not compared in this test. Only the verdict and the notes are checked for each
  // rescue case.
  for (const Case& c : cases) {
    const MeterResult result = Check(c.poem);
    EXPECT_EQ(result.verdict, c.verdict) << c.what;
    EXPECT_EQ(Notes(result), c.notes) << c.what;
  }
}

// A character the book holds in both tones reads in the rhyme's tone at a rhyme; elsewhere it
// fits either, and the result says where a reading decides.
TEST(MeterTwoTonedTest, TheRhymeDecidesAndReadingsAreNamed) {
  // This test needs its own book, so it uses a plain TEST, not the fixture. It starts from the
  // shared entries and changes them.
  testing::EntryList entries = testing::PlainToneEntries();
  // 看: both tones in the book, the usage only oblique.
  entries[1].second += u"看";
  entries[4].second += u"看";
  // The usage entry lists 看 only under oblique. That is what separates it from 中, which the usage
  // gives as both.
  entries.push_back({std::u16string(kToneUsageHeadword),
                     u"唐宋律诗绝句中：\r\n平仄两用：中\r\n只用平声：平\r\n只用仄声：仄看"});
  const std::optional<ToneBook> book = testing::BookOf(kClassicalBook, entries);
  ASSERT_TRUE(book);
  // The assertion confirms the usage line was read. Without it, the second case could not show
  // that a rhyme overrides the tone given by usage.
  ASSERT_EQ(book->ToneOf(U'看'), Tone::kOblique);
  struct Case {
    const char* what;
    std::u16string poem;
    Verdict verdict;
    std::vector<std::string> breaches;
    std::vector<std::string> readings;  // «2:5 rhyme 平: tail 2:3», «2:3 平: tail 2:3»
  } const cases[] = {
      {"at a rhyme a character of both tones is level: 三平尾 (as in 夜静春山空)",
       u"平平平仄仄，仄仄平平中。仄仄平平仄，平平仄仄平。", Verdict::kBreaks, {"tail 2:3"},
       {"2:5 rhyme 平: tail 2:3"}},
      {"at a rhyme one the usage gives as oblique is level",
       u"平平平仄仄，仄仄仄平看。仄仄平平仄，平平仄仄平。", Verdict::kKeeps, {},
       {"2:5 rhyme 平:"}},
      {"elsewhere either reading fits, and the reading that would breach is named (as in "
       "空悠悠)",
       u"平平平仄仄，仄仄中平平。仄仄平平仄，平平仄仄平。", Verdict::kKeeps, {},
       {"2:3 平: tail 2:3"}},
      {"at a fixed position the reading the position asks for is named",
       u"平中平仄仄，仄仄仄平平。仄仄平平仄，平平仄仄平。", Verdict::kKeeps, {},
       {"1:2 仄: wrong 1:4 opposition 2:2"}},
      {"a free position where neither reading breaches is not named",
       u"中平平仄仄，仄仄仄平平。仄仄平平仄，平平仄仄平。", Verdict::kKeeps, {}, {}},
  };
  // SplitPoem's problem is not checked here; every case is a valid quatrain.
  for (const Case& c : cases) {
    const PoemLines poem = SplitPoem(c.poem);
    const MeterResult result = CheckMeter(*book, poem.lines);
    EXPECT_EQ(result.verdict, c.verdict) << c.what;
    std::vector<std::string> breaches, readings;
    for (const MeterBreach& b : result.breaches) {
      breaches.push_back(BreachName(b));
    }
    for (const ToneReading& r : result.readings) {
      // A rhyme reading carries a concrete tone and the breaches that reading brings. Any other
      // reading has kEither and shows only the level or oblique readings that would breach.
      std::string text = std::to_string(r.line) + ":" + std::to_string(r.position);
      if (r.tone != Tone::kEither) {
        text += r.tone == Tone::kLevel ? " rhyme 平:" : " rhyme 仄:";
        for (const MeterBreach& b : r.brought) text += " " + BreachName(b);
      }
      // An empty list is skipped, so "2:5 rhyme 平:" with nothing after it means the rhyme's
      // reading brings no breach and neither alternative is named.
      for (const auto& [mark, brought] : {std::pair{" 平:", &r.if_level}, {" 仄:", &r.if_oblique}}) {
        if (brought->empty()) continue;
        text += mark;
        for (const MeterBreach& b : *brought) text += " " + BreachName(b);
      }
      readings.push_back(text);
    }
    EXPECT_EQ(breaches, c.breaches) << c.what;
    EXPECT_EQ(readings, c.readings) << c.what;
  }
}

// A character the book lacks leaves the poem undecided where the tone is fixed; at a free
// position it is only listed.
TEST_F(MeterTest, CharactersTheBookLacks) {
  // unchecked lists only the places where a character the book lacks stands at a fixed position or
  // at a rhyme.
  struct Case {
    const char* what;
    std::u16string poem;
    Verdict verdict;
    std::vector<LinePosition> unchecked;
  } const cases[] = {
      {"at a free position", u"仄仄平平仄，平平仄仄平。某平平仄仄，仄仄仄平平。", Verdict::kKeeps,
       {}},
      {"at a fixed position", u"仄仄平平仄，平平仄仄平。平某平仄仄，仄仄仄平平。",
       Verdict::kUndecided, {{3, 2}}},
      {"at a rhyme", u"仄仄平平仄，平平仄仄平。平平平仄仄，仄仄仄平某。", Verdict::kUndecided,
       {{4, 5}}},
      {"the last of a line that does not rhyme", u"仄仄平平某，平平仄仄平。平平平仄仄，仄仄仄平平。",
       Verdict::kUndecided, {{1, 5}}},
      {"a breach elsewhere decides", u"仄仄平平仄，平平仄仄平。平某平平仄，仄仄仄平平。",
       Verdict::kBreaks, {{3, 2}}},
      {"a character outside the basic plane", u"仄仄平平仄，平平仄仄平。平𠀀平仄仄，仄仄仄平平。",
       Verdict::kUndecided, {{3, 2}}},
      {"a single line", u"仄某平平仄", Verdict::kUndecided, {{1, 2}}},
  };
  // In the free-position case 某 is still unknown to the book, yet unchecked stays empty and the
  // verdict is kKeeps. A breach elsewhere outweighs kUndecided.
  for (const Case& c : cases) {
    const MeterResult result = Check(c.poem);
    EXPECT_EQ(result.verdict, c.verdict) << c.what;
    EXPECT_EQ(result.unchecked, c.unchecked) << c.what;
  }
}

// 排律: ten lines or more, checked as a regulated poem throughout.
TEST_F(MeterTest, LongRegulatedPoems) {
  // Four lines that keep the pattern. The quatrain ends on 平平仄仄平, so a following quatrain sticks
  // to it.
  const std::u16string quatrain = u"平平平仄仄，仄仄仄平平。仄仄平平仄，平平仄仄平。";
  const std::u16string couplet_out = u"仄仄平平仄，平平仄仄平。";  // out of step after a quatrain
  // Five couplet_out joined give ten lines, each couplet breaking 粘 with the one before. That is
  // the 失粘 throughout which makes the last case 古体.
  struct Case {
    const char* what;
    std::u16string poem;
    Verdict verdict;
    std::u16string pattern;
    std::vector<std::string> notes;
  } const cases[] = {
      {"twelve lines in the pattern", quatrain + quatrain + quatrain, Verdict::kKeeps,
       u"五排平起不入韵", {}},
      {"失粘 at the ninth line, the lines after it following it",
       quatrain + quatrain + couplet_out + u"平平平仄仄，仄仄仄平平。", Verdict::kBreaks,
       u"五排平起不入韵", {"adhesion 9:2"}},
      {"a rhyme outside the group at the twelfth line",
       quatrain + quatrain + u"平平平仄仄，仄仄仄平平。仄仄平平仄，平平仄仄冬。", Verdict::kBreaks,
       u"五排平起不入韵", {"off-rhyme 12:5"}},
      {"失粘 at every couplet is 古体",
       couplet_out + couplet_out + couplet_out + couplet_out + couplet_out, Verdict::kAncient,
       u"五排仄起不入韵", {}},
  };
  for (const Case& c : cases) {
    const MeterResult result = Check(c.poem);
    EXPECT_EQ(result.verdict, c.verdict) << c.what;
    EXPECT_EQ(result.pattern ? Utf8(PatternShortName(*result.pattern)) : "", Utf8(c.pattern))
        << c.what;
    EXPECT_EQ(Notes(result), c.notes) << c.what;
  }
}

// The characters the window marks for each kind of breach.
TEST_F(MeterTest, TheBreachedCharacters) {
  // places is BreachedCharacters' output, in reading order with each place once.
  struct Case {
    const char* what;
    std::u16string poem;
    std::vector<LinePosition> places;
  } const cases[] = {
      {"a wrong tone and a rhyme outside the group",
       u"仄仄平平仄，平平仄仄平。平平平平仄，仄仄仄平冬。", {{3, 4}, {4, 5}}},
      {"三平尾: its three characters", u"仄仄平平仄，平平仄仄平。平平平仄仄，仄仄平平平。",
       {{4, 3}, {4, 4}, {4, 5}}},
      {"孤平: the first character", u"仄仄平平仄，仄平仄仄平。平平平仄仄，仄仄仄平平。", {{2, 1}}},
      {"失粘 and 失对: the alternating characters against the marks",
       u"平平仄仄平，仄仄仄平平。平平平仄仄，平平仄仄平。", {{3, 2}, {3, 4}, {4, 2}, {4, 4}}},
      {"licences mark nothing", u"仄仄仄仄仄，平平平仄平。平平仄平仄，仄仄仄平平。", {}},
  };
  // Check runs first, so the marks come from the same result the other tests inspect.
  for (const Case& c : cases) {
    EXPECT_EQ(BreachedCharacters(Check(c.poem)), c.places) << c.what;
  }
}

TEST_F(MeterTest, TheRhymeAndTheUnknownCharacters) {
  const MeterResult result = Check(u"平平仄仄冬，仄仄仄平平。仄仄平平某，平平仄仄平。");
  ASSERT_TRUE(result.rhyme_group);
  EXPECT_EQ(Utf8(book_->Groups()[*result.rhyme_group].headword), "东韵");
  ASSERT_EQ(result.rhymes.size(), 3u);
  EXPECT_EQ(result.rhymes[0].line, 1);
  EXPECT_EQ(result.rhymes[0].character, U'冬');
  // 20 characters in all, less the one 某, give 19 known. 某 appears once in unknown.
  EXPECT_EQ(result.unknown, std::vector<char32_t>{U'某'});
  EXPECT_EQ(result.known, 19u);
}

// The neighbours come from the book's own entry: without it a first line rhyming in 冬韵 is
// off the rhyme.
TEST(MeterNeighboursTest, ABookWithoutItsNeighbourLineLendsNoGroup) {
  testing::EntryList entries = testing::PlainToneEntries();
  // PlainToneEntries puts the 平水韵's own entry first. That entry holds the neighbour line 东冬, so
  // after it is erased, 冬韵 lends nothing and 冬 is off the rhyme.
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

// `count` lines of five characters.
std::u16string Lines(int count) {
  std::u16string text;
  for (int i = 0; i < count; ++i) text += u"平平仄仄平。";
  return text;
}

// lines counts what SplitPoem returned even when it sets a problem. The line count and length
// cases keep their lines, while a non-Chinese character yields none.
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
      {"nine lines", u"一，二，三，四，五，六，七，八，九", PoemProblem::kLineCount, 9},
      {"eleven lines", u"一，二，三，四，五，六，七，八，九，十，一", PoemProblem::kLineCount, 11},
      {"two hundred lines of a 排律", Lines(200), {}, 200},
      {"two hundred and two lines", Lines(202), PoemProblem::kTooManyLines, 202},
      {"lines of different lengths", u"白日依山尽，黄河入海流水。欲穷千里目，更上一层楼。",
       PoemProblem::kUnequalLines, 4},
      {"lines of six", u"白日依山尽了，黄河入海流了。欲穷千里目了，更上一层楼了。",
       PoemProblem::kLineLength, 4},
  };
  // Two hundred lines are taken and two hundred and two are refused as too many. Nine and eleven
  // lines are refused by count instead.
  for (const Case& c : cases) {
    const PoemLines poem = SplitPoem(c.text);
    EXPECT_EQ(poem.problem, c.problem) << c.what;
    EXPECT_EQ(poem.lines.size(), c.lines) << c.what;
  }
  // offending holds the code units of the rejected character. A lone high surrogate, with no low
  // surrogate after it, is reported by itself.
  EXPECT_EQ(SplitPoem(u"白日依山a").offending, u"a");
  EXPECT_EQ(SplitPoem(u"白日\xD800山尽").offending, u"\xD800") << "a lone surrogate";
}

}  // namespace
}  // namespace verse
