// The meter check over real poems: a committed slice of the classical poetry corpus and of
// the rhyme books (testdata/meter/, made by make_slice.mjs). The figures are printed; with
// ZELORA_METER_SLICE set to a folder made by make_slice.mjs --all the same tests survey the
// whole corpus.
#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "engine/folders.h"
#include "host/path_text.h"
#include "testing/test_support.h"
#include "verse/meter_report.h"
#include "verse/poem_check.h"
#include "verse/tone_book_reader.h"

namespace verse {
namespace {

using engine::testing::Utf8;

std::filesystem::path SliceFolder() {
  const char* survey = std::getenv("ZELORA_METER_SLICE");
  return survey && *survey ? std::filesystem::path(survey) : std::filesystem::path(METER_SLICE);
}

// The tab-separated fields of each line of a slice file.
std::vector<std::vector<std::u16string>> ReadTable(const std::string& name) {
  std::ifstream in(SliceFolder() / name);
  std::vector<std::vector<std::u16string>> rows;
  for (std::string line; std::getline(in, line);) {
    std::vector<std::u16string>& row = rows.emplace_back();
    for (size_t start = 0;;) {
      const size_t tab = line.find('\t', start);
      const std::string field = line.substr(start, tab - start);
      row.push_back(host::FromUtf8(std::u8string(field.begin(), field.end())));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
  }
  return rows;
}

class MeterCorpusTest : public ::testing::Test {
 protected:
  // The slice's book is read once, through its catalog, for all the tests.
  static void SetUpTestSuite() {
    const engine::ProgramFolders folders = engine::FoldersOf(host::FromPath(SliceFolder()));
    std::optional<ToneBook> read = ReadToneBook(host::DiskFiles(), folders.data, kClassicalBook);
    book_ = read ? new ToneBook(std::move(*read)) : nullptr;
  }
  static void TearDownTestSuite() {
    delete book_;
    book_ = nullptr;
  }
  void SetUp() override { ASSERT_NE(book_, nullptr) << "no 平水韵 in " << SliceFolder(); }

  static ToneBook* book_;
};
ToneBook* MeterCorpusTest::book_ = nullptr;

std::string Percent(size_t part, size_t whole) {
  char figure[32];
  std::snprintf(figure, sizeof figure, "%.2f %%", whole ? 100.0 * part / whole : 0.0);
  return figure;
}

// The corpus marks each character of the Tang poems 平, 仄, ○ (either) or ？ (unknown). Where
// both sides give one tone they must agree; the characters tagged either are counted.
TEST_F(MeterCorpusTest, TonesAgreeWithTheCorpusMarks) {
  size_t characters = 0, compared = 0, agreed = 0, ours_either = 0, theirs_either = 0,
         unknown = 0;
  std::map<std::u16string, size_t> disagreements;  // «字 平≠仄» → count
  const auto rows = ReadTable("strains.tsv");
  ASSERT_FALSE(rows.empty());
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 5u);
    std::u16string text, marks;
    for (char16_t c : row[3]) {
      if (u_hasBinaryProperty(c, UCHAR_IDEOGRAPHIC)) text += c;
    }
    for (char16_t c : row[4]) {
      if (c == u'平' || c == u'仄' || c == u'○' || c == u'？') marks += c;
    }
    if (text.size() != marks.size()) continue;  // a character outside the basic plane
    for (size_t i = 0; i < text.size(); ++i) {
      ++characters;
      const Tone ours = book_->ToneOf(text[i]);
      if (ours == Tone::kEither) ++ours_either;
      if (ours == Tone::kUnknown) ++unknown;
      if (marks[i] == u'○') ++theirs_either;
      const bool theirs_single = marks[i] == u'平' || marks[i] == u'仄';
      if (!theirs_single || (ours != Tone::kLevel && ours != Tone::kOblique)) continue;
      ++compared;
      const char16_t our_mark = ours == Tone::kLevel ? u'平' : u'仄';
      if (our_mark == marks[i]) {
        ++agreed;
      } else {
        ++disagreements[std::u16string{text[i], u' ', our_mark, u'≠', marks[i]}];
      }
    }
  }
  std::cout << "Tang poems " << rows.size() << ", characters " << characters << "\n"
            << "both single-toned " << compared << ", agreeing " << agreed << " ("
            << Percent(agreed, compared) << ")\n"
            << "tagged either: ours " << ours_either << " (" << Percent(ours_either, characters)
            << "), the corpus's " << theirs_either << " (" << Percent(theirs_either, characters)
            << "); unknown to the book " << unknown << " (" << Percent(unknown, characters)
            << ")\n";
  std::vector<std::pair<size_t, std::u16string>> worst;
  for (const auto& [what, count] : disagreements) worst.emplace_back(count, what);
  std::sort(worst.rbegin(), worst.rend());
  std::cout << "disagreements (ours≠theirs):";
  for (size_t i = 0; i < worst.size() && i < 40; ++i) {
    std::cout << " " << Utf8(worst[i].second) << " " << worst[i].first;
  }
  std::cout << "\n";
  EXPECT_GE(agreed, compared * 995 / 1000) << Percent(agreed, compared);
}

// Famous poems known for a licence or a breach (those that keep a pattern plainly are the
// examples of the 格律 entries, checked with them), their texts as the corpus has them: the
// report holds the lines given.
TEST_F(MeterCorpusTest, FamousPoemsAndTheirExceptions) {
  struct Case {
    const char* what;
    std::u16string poem;
    MeterResult::Verdict verdict;
    std::u16string pattern;  // the short name; empty when none is named
    std::vector<std::u16string> report_lines;
  } const cases[] = {
      {"杜牧 清明: the first line rhymes in 文韵, the others in 元韵",
       u"清明时节雨纷纷，路上行人欲断魂。借问酒家何处有，牧童遥指杏花村。",
       MeterResult::Verdict::kKeeps, u"七绝平起入韵", {u"　首句借邻韵文韵"}},
      {"孟浩然 过故人庄: 故人具鸡黍 is 特拗",
       u"故人具鸡黍，邀我至田家。绿树村边合，青山郭外斜。"
       u"开轩面场圃，把酒话桑麻。待到重阳日，还来就菊花。",
       MeterResult::Verdict::kKeeps, u"五律平起不入韵", {u"　第1句特拗"}},
      {"王维 鸟鸣涧: 空 rhymes level, and 春山空 is 三平尾",
       u"人闲桂花落，夜静春山空。月出惊山鸟，时鸣春涧中。", MeterResult::Verdict::kBreaks,
       u"五绝平起不入韵",
       {u"　第2句三平尾“春山空”", u"　第2句第5字“空”在韵脚读平声：第2句三平尾“春山空”"}},
      {"李白 静夜思: 失粘 at the third line, 失对 at the fourth",
       u"床前明月光，疑是地上霜，举头望明月，低头思故乡。", MeterResult::Verdict::kBreaks,
       u"五绝平起入韵", {u"　第3句失粘", u"　第4句失对"}},
      {"王维 送元二使安西: 劝君 breaks 粘, a 折腰体, and 一 is rescued by 无",
       u"渭城朝雨浥轻尘，客舍青青柳色新。劝君更尽一杯酒，西出阳关无故人。",
       MeterResult::Verdict::kKeeps, u"七绝平起入韵",
       {u"　第3句失粘，折腰体", u"　第3句第5字拗，第4句第5字救"}},
      {"李商隐 登乐游原: 意不 both twisted, 登 rescues them",
       u"向晚意不适，驱车登古原。夕阳无限好，只是近黄昏。", MeterResult::Verdict::kKeeps,
       u"五绝仄起不入韵", {u"　第1句第3、4字拗，第2句第3字救"}},
      {"杜甫 蜀相: 自 rescued by 空", u"丞相祠堂何处寻，锦官城外柏森森。映阶碧草自春色，隔叶黄鹂空好音。"
       u"三顾频烦天下计，两朝开济老臣心。出师未捷身先死，长使英雄泪满襟。",
       MeterResult::Verdict::kKeeps, u"七律仄起入韵",
       {u"　第3句第5字拗，第4句第5字救（“空”读平声）"}},
      {"王维 使至塞上: 平起 as its first line, 失粘 at the third",
       u"单车欲问边，属国过居延。征蓬出汉塞，归雁入胡天。"
       u"大漠孤烟直，长河落日圆。萧关逢候吏，都护在燕然。",
       MeterResult::Verdict::kBreaks, u"五律平起入韵", {u"　第3句失粘"}},
      {"柳宗元 江雪 rhymes in oblique tones", u"千山鸟飞绝，万径人踪灭。孤舟蓑笠翁，独钓寒江雪。",
       MeterResult::Verdict::kAncient, u"", {}},
      {"崔颢 黄鹤楼, the regulated poem that breaks its rules; 空悠悠 is 三平尾 if 空 is level",
       u"昔人已乘黄鹤去，此地空余黄鹤楼。黄鹤一去不复返，白云千载空悠悠。"
       u"晴川历历汉阳树，芳草萋萋鹦鹉洲。日暮乡关何处是？烟波江上使人愁。",
       MeterResult::Verdict::kBreaks, u"七律平起不入韵",
       {u"　第3句第4字“去”应平而仄", u"　第4句第5字“空”读平声则第4句三平尾“空悠悠”"}},
      {"柳宗元 省试观庆云图诗, a 排律 of twelve lines",
       u"设色既成象，卿云示国都。九天开秘祉，百辟赞嘉谟。抱日依龙衮，非烟近御炉。"
       u"高标连汗漫，逈望接虚无。裂素荣光发，舒华瑞色敷。恒将配尧德，垂庆代河图。",
       MeterResult::Verdict::kKeeps, u"五排仄起不入韵", {u"　第11句特拗"}},
  };
  for (const Case& c : cases) {
    const PoemLines poem = SplitPoem(c.poem);
    ASSERT_FALSE(poem.problem) << c.what;
    const MeterResult result = CheckMeter(*book_, poem.lines);
    const std::u16string report = FormatMeter(*book_, result);
    EXPECT_EQ(result.verdict, c.verdict) << c.what << "\n" << Utf8(report);
    EXPECT_EQ(result.pattern ? Utf8(PatternShortName(*result.pattern)) : "", Utf8(c.pattern))
        << c.what;
    for (const std::u16string& line : c.report_lines) {
      EXPECT_NE(report.find(u"\r\n" + line + u"\r\n"), std::u16string::npos)
          << c.what << ": " << Utf8(line) << "\n" << Utf8(report);
    }
  }
}

// The quatrains and regulated poems of 唐诗三百首: those that rhyme in level tones are the
// regulated verse the check is for, and nearly all of them must keep their form. Every poem
// that does not is printed, to be read.
TEST_F(MeterCorpusTest, RegulatedPoemsOfTheAnthologyKeepTheirForm) {
  size_t poems = 0, level_rhymed = 0, kept = 0;
  std::map<std::string, size_t> failures;  // what went wrong → poems
  std::string report;
  for (const auto& row : ReadTable("tangshi.tsv")) {
    ASSERT_EQ(row.size(), 4u);
    ++poems;
    const PoemLines poem = SplitPoem(row[3]);
    if (poem.problem) {
      ++failures["not 4 or 8 lines of 5 or 7 characters"];
      report += Utf8(row[1]) + " " + Utf8(row[2]) + ": not taken\n";
      continue;
    }
    const MeterResult result = CheckMeter(*book_, poem.lines);
    if (result.verdict == MeterResult::Verdict::kAncient &&
        result.ancient == MeterResult::AncientReason::kObliqueRhyme) {
      continue;
    }
    ++level_rhymed;
    if (result.verdict == MeterResult::Verdict::kKeeps) {
      ++kept;
      continue;
    }
    ++failures[result.verdict == MeterResult::Verdict::kAncient ? "古体 (粘)"
               : result.verdict == MeterResult::Verdict::kUndecided
                   ? "undecided (the book lacks a character)"
                   : "breaches"];
    report += "《" + Utf8(row[1]) + "》" + Utf8(row[2]) + "\n" + Utf8(FormatMeter(*book_, result));
  }
  std::cout << report;
  std::cout << "唐诗三百首, four sections: " << poems << " poems, " << level_rhymed
            << " rhyming in level tones, of which " << kept << " keep their form ("
            << Percent(kept, level_rhymed) << ")";
  for (const auto& [what, count] : failures) std::cout << "; " << what << " " << count;
  std::cout << "\n";
  EXPECT_GE(kept, level_rhymed * 80 / 100);
}

}  // namespace
}  // namespace verse
