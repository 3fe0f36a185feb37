#include "app/meter_view.h"

#include <gtest/gtest.h>

#include "app/flows.h"
#include "app/keys.h"
#include "engine/articles.h"
#include "testing/test_support.h"
#include "verse/test_tunes.h"

namespace app {
namespace {

using engine::testing::Utf8;

// 平 and 仄 stand for their own tones, so that a poem in them is its own pattern; 东 and 冻
// rhyme level and oblique with them; 屋 is an entering tone of a group of its own.
class MeterViewTest : public engine::testing::MemoryFolderTest {
 protected:
  MeterViewTest() {
    session_.folders = folders_;
    WriteStoreAndCatalog(u"平水韵", {{u"东韵", u"平声上平一东：平东"},
                                     {u"董韵", u"仄声上声一董：仄董"},
                                     {u"送韵", u"仄声去声一送：冻"},
                                     {u"屋韵", u"仄声入声一屋：屋"}});
    WriteStoreAndCatalog(u"词林正韵", verse::testing::CiRhymeEntries());
    WriteStoreAndCatalog(u"词谱", verse::testing::TuneEntries());
    WriteArticle(u"繁简字表", u"凍\t冻\r\n");  // the traditional form of 冻
  }
  void PressF4() { HandleKeyDown(session_, host_, kKeyF4); }
  // The marked runs as the text they cover and where it starts in the report line it stands
  // in, each with the line's first column: «仄@2 in 平仄仄仄平».
  std::vector<std::string> Marked() const {
    std::vector<std::string> marked;
    for (const host::ViewRun& run : host_.marks) {
      EXPECT_LE(run.start + run.length, host_.view.size());
      const size_t line_start = host_.view.rfind(u"\r\n", run.start);
      const size_t line_end = host_.view.find(u"\r\n", run.start);
      const std::u16string line = host_.view.substr(line_start + 2, line_end - line_start - 2);
      marked.push_back(Utf8(host_.view.substr(run.start, run.length)) + "@" +
                       std::to_string(run.start - line_start - 2 + 1) + " in " +
                       Utf8(line.substr(0, line.find(u'　'))));
    }
    return marked;
  }

  Session session_{files_};
};

// Contrast as WCAG 2 computes it: the marked characters against their ground, which stands
// out from the view's pink.
TEST_F(MeterViewTest, MarkedCharactersStandOut) {
  EXPECT_NEAR(ContrastRatio({0, 0, 0}, {0xFF, 0xFF, 0xFF}), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio({0x77, 0x77, 0x77}, {0xFF, 0xFF, 0xFF}), 4.48, 0.01);  // just short
  EXPECT_GE(ContrastRatio(kBreachText, kBreachBackground), 4.5);
  EXPECT_GE(ContrastRatio(kBreachBackground, kViewBackground), 4.5);
}

TEST_F(MeterViewTest, F4ChecksThePoemAndF4AgainBringsItBack) {
  const std::u16string poem = u"仄仄平平仄，仄平仄仄平。平平平仄仄，仄仄仄平平。";
  host_.view = poem;
  PressF4();
  EXPECT_TRUE(host_.messages.empty());
  EXPECT_TRUE(host_.view.starts_with(u"五言绝句　仄起首句不入韵\r\n仄仄平平仄　")) << Utf8(host_.view);
  EXPECT_NE(host_.view.find(u"\r\n出律\r\n　第2句犯孤平\r\n"), std::u16string::npos)
      << Utf8(host_.view);
  EXPECT_EQ(Marked(), std::vector<std::string>{"仄@1 in 仄平仄仄平"}) << "孤平: the lone 仄";
  const std::u16string check = host_.view;

  // Saving while the check is shown saves the check, like any view.
  ASSERT_TRUE(RunSave(session_, host_));
  EXPECT_EQ(engine::ReadArticle(files_, folders_.data, u"五言绝句　仄起首句不入韵"), check);

  PressF4();
  EXPECT_EQ(Utf8(host_.view), Utf8(poem));
  EXPECT_TRUE(host_.marks.empty());
  PressF4();
  EXPECT_EQ(Utf8(host_.view), Utf8(check)) << "and checked again";
}

TEST_F(MeterViewTest, TheSelectionIsCheckedAndTheWholeViewComesBack) {
  const std::u16string view =
      u"枫桥夜泊\r\n仄仄平平仄，平平仄仄平。\r\n平平平仄仄，仄仄仄平东。\r\n后记";
  host_.view = view;
  host_.selection = u"仄仄平平仄，平平仄仄平。\r\n平平平仄仄，仄仄仄平东。";
  PressF4();
  EXPECT_TRUE(host_.view.starts_with(u"五言绝句")) << Utf8(host_.view);
  EXPECT_NE(host_.view.find(u"\r\n合律\r\n"), std::u16string::npos) << Utf8(host_.view);
  EXPECT_TRUE(host_.marks.empty()) << "nothing in breach";
  PressF4();
  EXPECT_EQ(Utf8(host_.view), Utf8(view));
}

// The characters each breach stands on (as the meter names them) are marked in the report's
// line of the poem, a shi's or a ci's, as typed.
TEST_F(MeterViewTest, TheCharactersInBreachAreMarked) {
  struct Case {
    const char* what;
    std::u16string poem;
    std::vector<std::string> marked;
  } const cases[] = {
      {"三平尾: all three", u"仄仄平平仄，平平仄仄平。平平平仄仄，仄仄平平平。",
       {"平平平@3 in 仄仄平平平"}},
      {"出韵: the rhyme", u"仄仄平平仄，平平仄仄平。平平平仄仄，仄仄仄平冻。",
       {"冻@5 in 仄仄仄平冻"}},
      {"a traditional character, marked as typed", u"仄仄平平仄，平平仄仄平。平平平仄仄，仄仄仄平凍。",
       {"凍@5 in 仄仄仄平凍"}},
      {"a ci's off rhyme, in its clause",
       u"平仄平平仄仄，仄仄仄平平董。仄仄仄平平，仄仄平平平冻。平仄，平仄，平仄平平平屋。",
       {"屋@6 in 平仄平平平屋"}},
  };
  for (const Case& c : cases) {
    host_.view = c.poem;
    session_.meter_check.reset();
    PressF4();
    EXPECT_TRUE(host_.messages.empty()) << c.what;
    EXPECT_EQ(Marked(), c.marked) << c.what << "\n" << Utf8(host_.view);
  }
}

TEST_F(MeterViewTest, TextThatIsNoPoemLeavesTheViewWithAMessage) {
  for (const std::u16string text : {u"", u"white sun", u"春风", u"【编写说明】\r\n查字请按查找。"}) {
    host_.view = text;
    host_.messages.clear();
    PressF4();
    EXPECT_EQ(Utf8(host_.view), Utf8(text));
    EXPECT_EQ(host_.messages, std::vector<std::u16string>{std::u16string(kNotAPoem)})
        << Utf8(text);
    EXPECT_TRUE(host_.marks.empty());
  }
  // A check the user edited is no poem: F4 checks what the view holds now.
  host_.view = u"仄仄平平仄，平平仄仄平。平平平仄仄，仄仄仄平平。";
  PressF4();
  host_.view += u"我的批注";
  host_.messages.clear();
  PressF4();
  EXPECT_TRUE(host_.view.ends_with(u"我的批注"));
  EXPECT_EQ(host_.messages, std::vector<std::u16string>{std::u16string(kNotAPoem)});
}

TEST_F(MeterViewTest, WithoutTheRhymeBookTheMessageSaysSo) {
  files_.Remove(DataPath(u"平水韵.ddl"));
  host_.view = u"仄仄平平仄，平平仄仄平。平平平仄仄，仄仄仄平平。";
  PressF4();
  EXPECT_EQ(host_.messages, std::vector<std::u16string>{std::u16string(kNoRhymeBook)});
  EXPECT_EQ(Utf8(host_.view), "仄仄平平仄，平平仄仄平。平平平仄仄，仄仄仄平平。");
}

// The report's lines of the poem are found by their shape, whatever stands around them, and
// hold the text's characters in order.
TEST(ReportRunsTest, RunsStandInThePoemsLines) {
  const std::u16string report =
      u"五言绝句　仄起\r\n"
      u"白日依山尽　仄仄平平仄　⊙仄平平仄\r\n"
      u"韵脚：流　楼\r\n"
      u"𠀋日依山尽　仄仄平平？　⊙仄平平仄\r\n"
      u"　第2句第1字\r\n";
  const std::u16string text = u"白日依山尽，\r\n𠀋日依山尽。";
  const auto span = [&](std::u16string_view character, size_t from) {
    return verse::TextSpan{text.find(character, from), character.size()};
  };
  const size_t second_line = text.find(u"𠀋");
  const std::vector<verse::TextSpan> breached = {
      span(u"日", 0), span(u"依", 0),                         // neighbours: one run
      span(u"𠀋", 0), span(u"日", second_line),             // a surrogate pair, then its neighbour
      span(u"尽", second_line),
      {text.find(u"，"), 1},                                   // no character of the poem
  };
  const size_t first = report.find(u"白日"), second = report.find(u"𠀋");
  EXPECT_EQ(ReportRuns(report, text, breached),
            (std::vector<host::ViewRun>{{first + 1, 2}, {second, 3}, {second + 5, 1}}));
  EXPECT_TRUE(ReportRuns(u"五言绝句\r\n合律\r\n", text, breached).empty())
      << "a report without the poem's lines marks nothing";
}

}  // namespace
}  // namespace app
