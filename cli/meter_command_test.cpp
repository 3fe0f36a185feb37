// Runs the built zelora-lookup's meter command on a small program folder: the report, the exit
// statuses and the messages for bad input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/path_text.h"
#include "testing/test_process.h"
#include "testing/test_support.h"
#include "verse/meter_check.h"
#include "verse/test_tunes.h"

namespace verse {
namespace {

using Outcome = host::testing::ProcessResult;

// The fixture writes rhyme books into its program folder before each test, and every run reads
// from that folder.
class MeterCommandTest : public engine::testing::DiskFolderTest {
 protected:
  void SetUp() override {
    // 平 and 仄 stand for their own tones, so that a poem in them is its own pattern.
    WriteStoreAndCatalog(u"平水韵", {{u"东韵", u"平声上平一东：平东"},
                                     {u"董韵", u"仄声上声一董：仄"}});
    // The modern book reads 仄 as level; 东 is level and 董 oblique.
    WriteStoreAndCatalog(u"中华通韵", {{u"翁韵", u"中华通韵十五：平仄东\r\n董"}});
  }
  Outcome Meter(const std::vector<std::string>& args, const std::string& input = "") {
    // "-C" with the fixture's root makes the binary read the books written in SetUp. The meter
    // arguments follow "meter", and `input` becomes standard input.
    std::vector<std::string> all{"--view", "-C", root_.string(), "meter"};
    all.insert(all.end(), args.begin(), args.end());
    return host::testing::RunProcess(ZELORA_LOOKUP_BINARY, all, input);
  }
};

// Each case runs the binary as its own process and compares the exit status, the first output line
// and one verdict line.
TEST_F(MeterCommandTest, TheReportAndTheExitStatus) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
    std::string first_line;  // of standard output
    std::string verdict;     // a line standard output holds
  } const cases[] = {
      {"a poem that keeps its form", {"仄仄平平仄，平平仄仄平。平平平仄仄，仄仄仄平平。"}, 0,
       "五言绝句　仄起首句不入韵", "合律"},
      {"a poem that breaks it", {"仄仄平平仄，仄平仄仄平。平平平仄仄，仄仄仄平平。"}, 1,
       "五言绝句　仄起首句不入韵", "出律"},
      {"古体",
       {"仄仄平平仄，平平仄仄平。仄仄平平仄，平平仄仄平。仄仄平平仄，平平仄仄平。仄仄平平仄，"
        "平平仄仄平。"},
       1, "五言律诗　仄起首句不入韵", "古体：通篇失粘"},
      {"折腰体", {"仄仄平平仄，平平仄仄平。仄仄平平仄，平平仄仄平。"}, 0,
       "五言绝句　仄起首句不入韵", "　第3句失粘，折腰体"},
      {"undecided: a character the book lacks at a fixed position",
       {"仄仄平平仄，平平仄仄平。平某平仄仄，仄仄仄平平。"}, 3, "五言绝句　仄起首句不入韵",
       "未定"},
      {"a 排律 of ten lines",
       {"仄仄平平仄，平平仄仄平。平平平仄仄，仄仄仄平平。仄仄平平仄，平平仄仄平。平平平仄仄，"
        "仄仄仄平平。仄仄平平仄，平平仄仄平。"},
       0, "五言排律　仄起首句不入韵", "合律"},
      {"one line", {"平平仄仄平"}, 0, "五言句　平起平收", "合律"},
      {"the modern book", {"--book", "中华通韵", "仄仄平平仄，平平仄仄平。平平平仄仄，仄仄仄平平。"},
       1, "五言绝句　平起首句入韵", "出律"},
      {"a licence in the modern book stands apart from the breaches",
       {"--book", "中华通韵", "东东董东董，董董董东东。董董东东董，董东董董东。"}, 1,
       "五言绝句　平起首句不入韵", "出律\r\n　第4句犯孤平\r\n变格：\r\n　第1句特拗"},
  };
  for (const Case& c : cases) {
    const Outcome run = Meter(c.args);
    EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.out << run.err;
    // Takes the text before the first CR LF. If there is none, find gives npos and substr keeps
    // the whole output.
    EXPECT_EQ(run.out.substr(0, run.out.find("\r\n")), c.first_line) << c.what;
    // The verdict must stand as whole lines, with CR LF on both sides, so it cannot match inside a
    // longer line. A verdict with CR LF inside it checks consecutive lines.
    EXPECT_NE(run.out.find("\r\n" + c.verdict + "\r\n"), std::string::npos) << c.what << run.out;
    // A report, even a failing one, writes nothing to standard error.
    EXPECT_EQ(run.err, "") << c.what;
  }
}

// Traditional and variant characters are checked as their simplified forms and shown as
// typed: in the lines, the rhyme characters and the characters the book lacks.
TEST_F(MeterCommandTest, TraditionalCharactersAreCheckedAsSimplifiedAndShownAsTyped) {
  // This version of 平水韵 also lists 董 as oblique, so 蕫, whose simplified form is 董, is found in the
  // book.
  WriteStoreAndCatalog(u"平水韵", {{u"东韵", u"平声上平一东：平东"},
                                   {u"董韵", u"仄声上声一董：仄董"}});
  // Each row of the table gives a typed form, a tab and its simplified form, ending in CR LF.
  WriteArticle(u"繁简字表", u"東\t东\r\n蕫\t董\r\n鶇\t鸫\r\n");
  struct Case {
    const char* what;
    std::string poem;
    int status;
    std::vector<std::string> lines;  // lines standard output holds
  } const cases[] = {
      {"rhymes in traditional characters", "仄仄平平仄，平平仄仄東。平平平仄仄，仄仄仄平東。", 0,
       {"平平仄仄東　平平仄仄平　平平仄仄平", "韵脚：東、東；押东韵（平声上平一东）", "合律"}},
      {"a rhyme in the other tone names its simplified form's group",
       "仄仄平平仄，平平仄仄東。平平平仄仄，仄仄仄平蕫。", 1,
       {"仄仄仄平蕫　仄仄仄平仄　⊙仄仄平平", "韵脚：東、蕫（董韵）；不同韵，主韵为东韵（平声上平一东）",
        "出律", "　第4句第5字“蕫”应平而仄"}},
      {"a character the book lacks is named as typed",
       "仄仄平平仄，平平仄仄東。平平平仄仄，仄仄鶇平平。", 0, {"韵书未收：鶇"}},
  };
  for (const Case& c : cases) {
    const Outcome run = Meter({c.poem});
    EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.out << run.err;
    // Every expected line must appear as a whole line of standard output.
    for (const std::string& line : c.lines) {
      EXPECT_NE(run.out.find("\r\n" + line + "\r\n"), std::string::npos)
          << c.what << ": " << line << "\n" << run.out;
    }
  }
}

// For bad input, each case must give status 2, empty standard output, and standard error
// containing the message.
TEST_F(MeterCommandTest, BadInputIsStatusTwoWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    std::string message;  // what standard error holds
  } const cases[] = {
      {{"white sun"}, "'w' is not Chinese"},
      {{"平平仄仄平，仄仄仄平平水"}, "2 lines"},
      {{"平平仄仄平，仄仄仄平平。平平仄仄平，仄仄仄平平水。"}, "lines of 5, 5, 5, 6 characters"},
      {{"平平仄仄平平"}, "lines of 6 characters"},
      {{"一，二，三，四，五，六，七，八，九"},
       "9 lines: the check takes 1, 4 or 8, or an even number from 10 to 200"},
      {{"，。"}, "no Chinese text"},
      {{"某某某某某"}, "lists none of these characters"},
      {{"--book", "唐韵", "平平仄仄平"}, "no rhyme book 唐韵"},
      {{"--book", "../平水韵", "平平仄仄平"}, "no rhyme book ../平水韵"},
      {{"--book", "中华通韵.ddl", "平平仄仄平"}, "no rhyme book 中华通韵.ddl"},
      {{}, "usage: zelora-lookup"},
      {{"平平仄仄平", "平平仄仄平"}, "usage: zelora-lookup"},
  };
  for (const Case& c : cases) {
    const Outcome run = Meter(c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_EQ(run.out, "") << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  // This run uses no fixture folder and no --view. A folder that does not exist still gives status
  // 2, and the message names the folder.
  const Outcome run = host::testing::RunProcess(ZELORA_LOOKUP_BINARY,
                                                {"-C", "/no/such/folder", "meter", "平平仄仄平"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("/no/such/folder"), std::string::npos);
}

// A folder without tunes: a ci cannot be checked, a shi is checked as ever.
TEST_F(MeterCommandTest, WithoutTunesACiIsBadInputAndAShiAsEver) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } const cases[] = {
      {{"平平仄仄平平仄，仄仄平平。平平仄仄，仄仄平平仄仄平。"},
       "lines of 7, 4, 4, 7 characters: all lines must be as long; as a ci it is checked "
       "against its tune, and there are no tune patterns 词谱 in "},
      {{"--tune", "浣溪沙", "仄仄平平仄，平平仄仄平。平平平仄仄，仄仄仄平平。"},
       "no tune patterns 词谱 in "},
  };
  for (const Case& c : cases) {
    const Outcome run = Meter(c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  // Without tunes, a shi still gets its full report, and its verdict is the last line.
  const Outcome shi = Meter({"仄仄平平仄，平平仄仄平。平平平仄仄，仄仄仄平平。"});
  EXPECT_EQ(shi.status, 0);
  EXPECT_TRUE(shi.out.ends_with("\r\n合律\r\n")) << shi.out;
}

// Ci checked against the tunes of testing::TuneEntries and a 词林正韵 whose first group rhymes
// 平 and 仄, the tones from a 平水韵 that lists every character of the texts.
class MeterCiCommandTest : public MeterCommandTest {
 protected:
  // Unlike the base fixture, this one also writes a 词林正韵 and a 词谱 store, so ci can be checked
  // against tunes.
  void SetUp() override {
    WriteStoreAndCatalog(u"平水韵", {{u"东韵", u"平声上平一东：平东风"},
                                     {u"阳韵", u"平声下平七阳：阳香"},
                                     {u"董韵", u"仄声上声一董：仄董"},
                                     {u"送韵", u"仄声去声一送：冻"},
                                     {u"养韵", u"仄声上声廿二：养样"},
                                     {u"屋韵", u"仄声入声一屋：屋竹"}});
    WriteStoreAndCatalog(u"中华通韵", {{u"翁韵", u"中华通韵十五：平东风\r\n仄董冻屋"}});
    WriteStoreAndCatalog(u"词林正韵", verse::testing::CiRhymeEntries());
    WriteStoreAndCatalog(u"词谱", verse::testing::TuneEntries());
  }
};

// Six clauses of 7 characters make 42, the 42 characters the 浣溪沙 report names.
constexpr const char* kHuanxisha =
    "仄仄平平仄仄平，平平仄仄仄平东，平平仄仄仄平风。仄仄平平平仄仄，平平仄仄仄平平，平平仄仄仄平东。";
// The clauses have 6, 6, 5, 6, 2, 2 and 6 characters, 33 in all. 屋 is the 6th character of the 7th
// clause, where the breach is reported.
constexpr const char* kRumengling =
    "平仄平平仄仄，仄仄仄平平董。仄仄仄平平，仄仄平平平冻。平仄，平仄，平仄平平平屋。";
// Eight lines of 7 characters make 56 characters in a shi's shape, as long as 玉楼春.
constexpr const char* kSevens =
    "平平仄仄平平仄，仄仄平平平仄仄。平平仄仄仄平平，仄仄平平平仄仄。"
    "平平仄仄平平仄，仄仄平平平仄仄。平平仄仄仄平平，仄仄平平平仄仄。";

TEST_F(MeterCiCommandTest, TheReportAndTheExitStatus) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
    std::string opening;  // the first lines of standard output
    std::string verdict;  // a line standard output holds
  } const cases[] = {
      {"a ci that keeps its tune", {"--tune", "浣溪沙", kHuanxisha}, 0, "浣溪沙　正体42字\r\n仄仄",
       "合律"},
      {"the tune by an alias", {"--tune", "小庭花", kHuanxisha}, 0, "浣溪沙　正体42字", "合律"},
      {"the tune with the ci's title", {"--tune", "浣溪沙·一曲新词酒一杯", kHuanxisha}, 0,
       "浣溪沙　正体42字", "合律"},
      {"the tune found from the text", {kHuanxisha}, 0,
       "浣溪沙　正体42字\r\n未指定词调，据字数与韵位定为浣溪沙\r\n", "合律"},
      {"a ci that breaks its tune", {kRumengling}, 1, "如梦令　正体33字", "出律"},
      {"the options in either order", {"--tune", "如梦令", "--book", "平水韵", kRumengling}, 1,
       "如梦令　正体33字", "　第7句第6字“屋”出韵，不在第一部"},
      {"the modern book: one group, no entering tone", {"--book", "中华通韵", kRumengling}, 0,
       "如梦令　正体33字", "韵脚：仄、董、冻、仄、仄、屋；押翁韵仄韵（中华通韵十五）"},
      {"a ci as long as no form of its tune", {"--tune", "浣溪沙", "平平仄仄平平仄"}, 1,
       "浣溪沙\r\n字数不合：全文7字，浣溪沙正体42字\r\n", "出律"},
      {"a shi-shaped text is a shi", {kSevens}, 1, "七言八句", "同形词调：玉楼春"},
      {"unless a tune is named", {"--tune", "玉楼春", kSevens}, 0, "玉楼春　正体56字", "合律"},
  };
  for (const Case& c : cases) {
    const Outcome run = Meter(c.args);
    EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.out << run.err;
    // The opening is compared as a prefix, so it may span several lines.
    EXPECT_EQ(run.out.substr(0, c.opening.size()), c.opening) << c.what << "\n" << run.out;
    EXPECT_NE(run.out.find("\r\n" + c.verdict + "\r\n"), std::string::npos) << c.what << run.out;
    EXPECT_EQ(run.err, "") << c.what;
  }
}

// This calls CheckPoem directly instead of running the binary. The breach is a span of length 1 at
// the position of 屋 in the UTF-16 text.
TEST_F(MeterCiCommandTest, TheBreachedCharactersInTheTextAsTyped) {
  const std::string typed = kRumengling;
  // The UTF-8 bytes are copied into a std::u8string so host::FromUtf8 can take them.
  const std::u16string text = host::FromUtf8(std::u8string(typed.begin(), typed.end()));
  const MeterAnswer answer = CheckPoem(files_, folders_, u"平水韵", text);
  EXPECT_EQ(answer.breached, (std::vector<verse::TextSpan>{{text.find(u'屋'), 1}}))
      << host::Utf8Text(answer.report);
}

// A ci in traditional characters is checked as simplified and shown as typed: its clauses, its
// rhymes and its breaches.
TEST_F(MeterCiCommandTest, TraditionalCharactersAreShownAsTyped) {
  WriteArticle(u"繁简字表", u"凍\t冻\r\n");
  std::string typed = kRumengling;
  // std::string("冻").size() is the character's UTF-8 byte count, so exactly that one character is
  // replaced by 凍.
  typed.replace(typed.find("冻"), std::string("冻").size(), "凍");
  const Outcome run = Meter({typed});
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  for (const char* shown : {"\r\n仄仄平平平凍　", "韵脚：仄、董、凍、", "“屋”出韵"}) {
    EXPECT_NE(run.out.find(shown), std::string::npos) << shown << "\n" << run.out;
  }
  // The simplified 冻 must not appear anywhere in the output, since everything is shown as typed.
  EXPECT_EQ(run.out.find("冻"), std::string::npos) << run.out;
}

TEST_F(MeterCiCommandTest, BadInputIsStatusTwoWithAMessage) {
  // Adds a 鹧鸪天 entry to the tune store; the case that names 鹧鸪天 expects it cannot be read.
  WriteStoreAndCatalog(u"词谱", [] {
    verse::testing::EntryList entries = verse::testing::TuneEntries();
    entries.push_back({u"鹧鸪天", u"正体：五十五字\r\n平平仄仄。"});
    return entries;
  }());
  struct Case {
    std::vector<std::string> args;
    std::string message;  // what standard error holds
  } const cases[] = {
      {{"--tune", "浣纱溪", kHuanxisha}, "meter: no tune 浣纱溪 in 词谱 (the nearest: 浣溪沙)\n"},
      {{"--tune", "龙吟", kHuanxisha}, "meter: no tune 龙吟 in 词谱 (and none near it)\n"},
      {{"--tune", "鹧鸪天", kHuanxisha}, "meter: the tune 鹧鸪天 of 词谱 cannot be read"},
      {{"平平仄仄平平仄，仄仄平平，平平仄仄平平仄，平平仄仄平。"},
       "no tune of 词谱 has a form of 23 characters whose rhymes all fall at the ends of the "
       "text's clauses: name the tune with --tune\n"},
      {{"平平仄仄平平，仄仄平平仄仄，平平仄仄平平，仄仄平平仄仄，平平仄仄平平，仄仄平平仄仄，平平仄仄平平。"},
       "no tune of 词谱 has a form of 42 characters whose rhymes all fall at the ends of the "
       "text's clauses (forms as long: 浣溪沙): name the tune with --tune\n"},
      {{"--book", "唐韵", kHuanxisha}, "no rhyme book 唐韵 in "},
      {{"--tune", "浣溪沙", "某某某"}, "the book 平水韵 lists none of these characters"},
      {{"--tune", "浣溪沙", "--tune", "如梦令", kHuanxisha}, "usage: zelora-lookup"},
      {{"--tune", "浣溪沙"}, "usage: zelora-lookup"},
  };
  for (const Case& c : cases) {
    const Outcome run = Meter(c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_EQ(run.out, "") << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  // Overwrites a 词林正韵 file of the data folder with nothing. A ci checked without --tune then fails
  // on that book, and the message names it.
  WriteBytes(DataPath(u"词林正韵.mul"), "");
  const Outcome run = Meter({kHuanxisha});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("no rhyme book 词林正韵 in "), std::string::npos) << run.err;
}

// The window marks the breached characters where they stand in the text as typed.
TEST_F(MeterCommandTest, TheBreachedCharactersInTheTextAsTyped) {
  struct Case {
    const char* what;
    std::u16string text;
    std::vector<verse::TextSpan> breached;
  } const cases[] = {
      {"a wrong tone", u"仄仄平平仄，平平仄仄平。平平平平仄，仄仄仄平平。", {{15, 1}}},
      {"spaces and line breaks count as typed",
       u"  仄仄平平仄，\r\n平平仄仄平。\r\n平平平平仄，\r\n仄仄仄平平。", {{21, 1}}},
      {"no breach", u"仄仄平平仄，平平仄仄平。平平平仄仄，仄仄仄平平。", {}},
  };
  for (const Case& c : cases) {
    const MeterAnswer answer = CheckPoem(files_, folders_, u"平水韵", c.text);
    EXPECT_EQ(answer.breached, c.breached) << c.what << "\n" << host::Utf8Text(answer.report);
  }
  // 𠀀 lies outside the basic plane, so it takes two UTF-16 units, 13 and 14, and its span is {13,
  // 2}.
  const MeterAnswer undecided =
      CheckPoem(files_, folders_, u"平水韵", u"仄仄平平仄，平平仄仄平。平𠀀平仄仄，仄仄仄平平。");
  EXPECT_EQ(undecided.status, kMeterUndecided);
  EXPECT_EQ(undecided.unchecked, (std::vector<verse::TextSpan>{{13, 2}}))
      << "outside the basic plane";
}

// TEXT - is standard input, as typed in a file: a byte order mark and line breaks.
TEST_F(MeterCommandTest, TheTextFromStandardInput) {
  // "-" as the text makes the binary read the poem from standard input.
  struct Case {
    const char* what;
    std::string input;
    int status;
    std::string out_holds;  // "" for none
    std::string err_holds;  // "" for none
  } const cases[] = {
      {"a poem", "仄仄平平仄\n平平仄仄平\n平平平仄仄\n仄仄仄平平\n", 0, "\r\n合律\r\n", ""},
      {"a poem after a byte order mark", "\xEF\xBB\xBF仄仄平平仄\r\n平平仄仄平\r\n平平平仄仄\r\n仄仄仄平平",
       0, "\r\n合律\r\n", ""},
      {"nothing", "", 2, "", "no Chinese text"},
      {"bytes that are no UTF-8", "\xFF\xFE仄仄平平仄", 2, "", "is not Chinese"},
      {"more than a poem", std::string(2 << 20, ' '), 2, "", "more than 1048576 bytes"},
  };
  for (const Case& c : cases) {
    const Outcome run = Meter({"-"}, c.input);
    EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.out << run.err;
    // An empty out_holds also requires standard output to be empty. The find checks below hold for
    // any output when the expected string is "", since find("") returns 0.
    if (c.out_holds.empty()) {
      EXPECT_EQ(run.out, "") << c.what;
    }
    EXPECT_NE(run.out.find(c.out_holds), std::string::npos) << c.what << "\n" << run.out;
    EXPECT_NE(run.err.find(c.err_holds), std::string::npos) << c.what << "\n" << run.err;
  }
}

}  // namespace
}  // namespace verse
