/*
 * Tests the text FormatMeter writes for quatrains checked against a test book built from plain
 * tone entries. The fixture builds the book for each test, and Report splits a poem, expects the
 * split to find no problem, then runs CheckMeter and FormatMeter on it. TheReport compares one
 * whole report and then looks for a single rhyme line in a second report. VerdictsAndNotes runs a
 * table of poems and compares each report only from its verdict onward.
 */
#include "verse/meter_report.h"

#include <gtest/gtest.h>

#include "testing/test_support.h"
#include "verse/test_books.h"

namespace verse {
namespace {

using engine::testing::Utf8;

class MeterReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    book_ = testing::BookOf(kClassicalBook, testing::PlainToneEntries());
    // ASSERT stops the test here, so Report never dereferences an empty book_.
    ASSERT_TRUE(book_);
  }
  std::u16string Report(std::u16string_view text) const {
    const PoemLines poem = SplitPoem(text);
    EXPECT_FALSE(poem.problem) << Utf8(text);
    // EXPECT rather than ASSERT: a poem that splits badly still gets a report, and the comparison
    // that follows shows the text.
    return FormatMeter(*book_, CheckMeter(*book_, poem.lines));
  }

  std::optional<ToneBook> book_;
};

TEST_F(MeterReportTest, TheReport) {
  EXPECT_EQ(Utf8(Report(u"平平仄仄冬，仄仄仄仄平。仄仄平平某，平平仄仄平。")),
            Utf8(u"五言绝句　平起首句入韵\r\n"
                 u"平平仄仄冬　平平仄仄平　平平仄仄平\r\n"
                 u"仄仄仄仄平　仄仄仄仄平　⊙仄仄平平\r\n"
                 u"仄仄平平某　仄仄平平？　⊙仄平平仄\r\n"
                 u"平平仄仄平　平平仄仄平　平平仄仄平\r\n"
                 u"韵脚：冬（冬韵）、平、平；押东韵（平声上平一东）\r\n"
                 u"韵书未收：某\r\n"
                 u"出律\r\n"
                 u"　第2句第4字“仄”应平而仄\r\n"
                 u"未能核对平仄（韵书未收）：\r\n"
                 u"　第3句第5字“某”\r\n"
                 u"变格：\r\n"
                 u"　首句借邻韵冬韵\r\n"));
  // The last rhyme 冬 is not in the group shared by the other rhymes, so the rhyme line names a
  // main group instead of one group for all.
  const std::u16string off = Report(u"仄仄平平仄，平平仄仄平。平平平仄仄，仄仄仄平冬。");
  EXPECT_NE(off.find(u"\r\n韵脚：平、冬（冬韵）；不同韵，主韵为东韵（平声上平一东）\r\n"),
            std::u16string::npos)
      << Utf8(off);
}

// The verdict, then each kind of note under its own heading: breaches under the verdict,
// licences never among them.
TEST_F(MeterReportTest, VerdictsAndNotes) {
  // Only the verdict onward is compared, so the tone lines above it are free to differ.
  struct Case {
    const char* what;
    std::u16string poem;
    std::u16string ending;  // the report from the verdict on
  } const cases[] = {
      {"a two-toned rhyme read level makes 三平尾",
       u"平平平仄仄，仄仄平平中。仄仄平平仄，平平仄仄平。",
       u"出律\r\n"
       u"　第2句三平尾“平平中”\r\n"
       u"平仄两读：\r\n"
       u"　第2句第5字“中”在韵脚读平声：第2句三平尾“平平中”\r\n"},
      {"undecided, with a licence",
       u"仄仄仄仄仄，平平平仄平。平某平仄仄，仄仄仄平平。",
       u"未定\r\n"
       u"未能核对平仄（韵书未收）：\r\n"
       u"　第3句第2字“某”\r\n"
       u"变格：\r\n"
       u"　第1句第3、4字拗，第2句第3字救\r\n"},
      {"licences apart from the breaches",
       u"仄仄平平仄，仄平仄仄平。平平仄平仄，仄仄仄平平。",
       u"出律\r\n"
       u"　第2句犯孤平\r\n"
       u"变格：\r\n"
       u"　第3句特拗\r\n"},
      {"折腰体, and a rescuer of both tones read level",
       u"仄仄仄平仄，平平中仄平。仄仄平平仄，平平仄仄平。",
       u"合律\r\n"
       u"变格：\r\n"
       u"　第1句第3字拗，第2句第3字救（“中”读平声）\r\n"
       u"　第3句失粘，折腰体\r\n"},
      {"a reading that would breach elsewhere, and one a fixed position asks for",
       u"仄仄平中仄，平平仄仄平。平平平仄仄，仄仄中平平。",
       u"合律\r\n"
       u"平仄两读：\r\n"
       u"　第1句第4字“中”读平声\r\n"
       u"　第4句第3字“中”读平声则第4句三平尾“中平平”\r\n"},
      {"a reading that would turn the line's rhythm",
       u"平中平仄仄，仄仄仄平平。仄仄平平仄，平平仄仄平。",
       u"合律\r\n"
       u"平仄两读：\r\n"
       u"　第1句第2字“中”读仄声则第1句第4字“仄”应平而仄；第2句失对\r\n"},
  };
  for (const Case& c : cases) {
    const std::u16string report = Report(c.poem);
    // The first two characters of the expected ending locate the verdict. find takes their first
    // occurrence, so they must not appear earlier in the report.
    const size_t verdict = report.find(c.ending.substr(0, 2));
    ASSERT_NE(verdict, std::u16string::npos) << c.what << "\n" << Utf8(report);
    EXPECT_EQ(Utf8(report.substr(verdict)), Utf8(c.ending)) << c.what;
  }
}

}  // namespace
}  // namespace verse
