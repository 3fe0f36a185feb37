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
    ASSERT_TRUE(book_);
  }
  std::u16string Report(std::u16string_view text) const {
    const PoemLines poem = SplitPoem(text);
    EXPECT_FALSE(poem.problem) << Utf8(text);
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
                 u"　首句借邻韵冬韵\r\n"));
  const std::u16string off = Report(u"仄仄平平仄，平平仄仄平。平平平仄仄，仄仄仄平冬。");
  EXPECT_NE(off.find(u"\r\n韵脚：平、冬（冬韵）；不同韵，主韵为东韵（平声上平一东）\r\n"),
            std::u16string::npos)
      << Utf8(off);
}

}  // namespace
}  // namespace verse
