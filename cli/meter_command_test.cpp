// Runs the built zelora-lookup's meter command on a small program folder: the report, the exit
// statuses and the messages for bad input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/test_process.h"
#include "testing/test_support.h"

namespace cli {
namespace {

using Outcome = host::testing::ProcessResult;

class MeterCommandTest : public engine::testing::DiskFolderTest {
 protected:
  void SetUp() override {
    // 平 and 仄 stand for their own tones, so that a poem in them is its own pattern.
    WriteStoreAndCatalog(u"平水韵", {{u"东韵", u"平声上平一东：平东"},
                                     {u"董韵", u"仄声上声一董：仄"}});
    // The modern book reads 仄 as level.
    WriteStoreAndCatalog(u"中华通韵", {{u"翁韵", u"中华通韵十五：平仄东\r\n"}});
  }
  Outcome Meter(const std::vector<std::string>& args) {
    std::vector<std::string> all{"--view", "-C", root_.string(), "meter"};
    all.insert(all.end(), args.begin(), args.end());
    return host::testing::RunProcess(ZELORA_LOOKUP_BINARY, all);
  }
};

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
      {"古体", {"仄仄平平仄，平平仄仄平。仄仄平平仄，平平仄仄平。"}, 1,
       "五言绝句　仄起首句不入韵", "古体：通篇失粘"},
      {"one line", {"平平仄仄平"}, 0, "五言句　平起平收", "合律"},
      {"the modern book", {"--book", "中华通韵", "仄仄平平仄，平平仄仄平。平平平仄仄，仄仄仄平平。"},
       1, "五言绝句　平起首句入韵", "出律"},
  };
  for (const Case& c : cases) {
    const Outcome run = Meter(c.args);
    EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.out << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find("\r\n")), c.first_line) << c.what;
    EXPECT_NE(run.out.find("\r\n" + c.verdict + "\r\n"), std::string::npos) << c.what << run.out;
    EXPECT_EQ(run.err, "") << c.what;
  }
}

TEST_F(MeterCommandTest, BadInputIsStatusTwoWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    std::string message;  // what standard error holds
  } const cases[] = {
      {{"white sun"}, "'w' is not Chinese"},
      {{"平平仄仄平，仄仄仄平平水"}, "2 lines"},
      {{"平平仄仄平，仄仄仄平平。平平仄仄平，仄仄仄平平水。"}, "lines of 5, 5, 5, 6 characters"},
      {{"平平仄仄平平"}, "lines of 6 characters"},
      {{"一，二，三，四，五，六，七，八，九"}, "9 lines"},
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
  const Outcome run = host::testing::RunProcess(ZELORA_LOOKUP_BINARY,
                                                {"-C", "/no/such/folder", "meter", "平平仄仄平"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("/no/such/folder"), std::string::npos);
}

TEST_F(MeterCommandTest, AnUnknownCharacterInAPoemIsReportedNotFatal) {
  const Outcome run = Meter({"仄仄平平某，平平仄仄平。平平平仄仄，仄仄仄平平。"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("韵书未收：某"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace cli
