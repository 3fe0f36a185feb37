// The check of ci over real books and ci: famous ci against patterns written here from the
// 钦定词谱's main forms and against the tunes the program folder ships (词谱), and the share of
// 宋词三百首 that keeps its own tune. Runs on the program folder that scripts/run lays out
// (build/zelora) or the one ZELORA_PROGRAM_FOLDER names, and skips where that folder lacks the
// books; prints each report, and each ci that fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "databuild/reviewed_tables.h"
#include "databuild/text/ci_repairs.h"
#include "engine/folders.h"
#include "host/path_text.h"
#include "testing/test_support.h"
#include "verse/ci_check.h"
#include "verse/meter_report.h"
#include "verse/test_tunes.h"
#include "verse/tone_book_reader.h"

namespace verse {
namespace {

using engine::testing::Utf8;

std::filesystem::path ProgramFolder() {
  const char* folder = std::getenv("ZELORA_PROGRAM_FOLDER");
  return folder && *folder ? std::filesystem::path(folder) : std::filesystem::path(PROGRAM_FOLDER);
}

std::u16string FromUtf8(const std::string& text) {
  return host::FromUtf8(std::u8string(text.begin(), text.end()));
}

// The main forms of the 钦定词谱 for the four tunes of the famous ci below, in the marks of a
// 词谱 entry.
testing::EntryList HandWrittenTunes() {
  return {
      {u"水调歌头",
       u"正体：九十五字\r\n"
       u"⊙仄仄平仄，⊙仄仄平平（韵）⊙平⊙仄平仄，⊙仄仄平平（韵）"
       u"⊙仄⊙平⊙仄，⊙仄⊙平⊙仄，⊙仄仄平平（韵）⊙仄⊙平仄，⊙仄仄平平（韵）\r\n"
       u"／⊙平仄，⊙仄仄，⊙平平（韵）⊙平⊙仄，⊙仄⊙⊙仄平平（韵）"
       u"⊙仄⊙平⊙仄，⊙仄⊙平⊙仄，⊙仄仄平平（韵）⊙仄⊙平仄，⊙仄仄平平（韵）"},
      {u"如梦令",
       u"正体：三十三字\r\n"
       u"⊙仄⊙平⊙仄（韵）⊙仄⊙平平仄（韵）⊙仄仄平平，⊙仄⊙平平仄（韵）"
       u"平仄（韵）平仄（韵）⊙仄⊙平平仄（韵）"},
      {u"满江红",
       u"正体：九十三字\r\n"
       u"⊙仄平平，平⊙仄，⊙平⊙仄（韵）⊙⊙仄，⊙平⊙仄，⊙平⊙仄（韵）"
       u"⊙仄⊙平平仄仄，⊙平⊙仄平平仄（韵）仄⊙平，⊙仄仄平平，平平仄（韵）\r\n"
       u"／⊙⊙仄，平⊙仄（韵）⊙⊙仄，平平仄（韵）仄平平，⊙仄⊙平平仄（韵）"
       u"⊙仄⊙平平仄仄，⊙平⊙仄平平仄（韵）仄⊙平，⊙仄仄平平，平平仄（韵）"},
      {u"虞美人",
       u"正体：五十六字\r\n"
       u"⊙平⊙仄平平仄（韵）⊙仄平平仄（韵）⊙平⊙仄仄平平（换韵）⊙仄⊙平⊙仄仄平平（叶）\r\n"
       u"／⊙平⊙仄平平仄（换韵）⊙仄平平仄（叶）⊙平⊙仄仄平平（换韵）⊙仄⊙平⊙仄仄平平（叶）"},
  };
}

struct FamousCi {
  const char* title;
  std::u16string_view tune;
  std::u16string_view text;
  std::vector<std::string> breaches;  // «wrong 4:5», «off-rhyme 15:5»
  std::string sections;               // the 部 of each rhyme
};

const FamousCi kFamousCi[] = {
    {"苏轼《水调歌头·明月几时有》",
     u"水调歌头",
     u"明月几时有？把酒问青天。不知天上宫阙，今夕是何年。我欲乘风归去，又恐琼楼玉宇，高处不胜寒。"
     u"起舞弄清影，何似在人间。转朱阁，低绮户，照无眠。不应有恨，何事长向别时圆？"
     u"人有悲欢离合，月有阴晴圆缺，此事古难全。但愿人长久，千里共婵娟。",
     {},
     "第七部"},
    {"李清照《如梦令·昨夜雨疏风骤》",
     u"如梦令",
     u"昨夜雨疏风骤，浓睡不消残酒。试问卷帘人，却道海棠依旧。知否，知否？应是绿肥红瘦。",
     {},
     "第十二部"},
    {"岳飞《满江红·怒发冲冠》",
     u"满江红",
     u"怒发冲冠，凭栏处、潇潇雨歇。抬望眼、仰天长啸，壮怀激烈。三十功名尘与土，八千里路云和月。"
     u"莫等闲、白了少年头，空悲切。靖康耻，犹未雪。臣子恨，何时灭。驾长车，踏破贺兰山缺。"
     u"壮志饥餐胡虏肉，笑谈渴饮匈奴血。待从头、收拾旧山河，朝天阙。",
     {},
     "第十八部"},
    {"李煜《虞美人·春花秋月何时了》",
     u"虞美人",
     u"春花秋月何时了？往事知多少。小楼昨夜又东风，故国不堪回首月明中。"
     u"雕栏玉砌应犹在，只是朱颜改。问君能有几多愁？恰似一江春水向东流。",
     {},
     "第八部 第一部 第五部 第十二部"},
    // 人间 made 人世 (an oblique word where the level rhyme stands), 难全 made 难留 (a
    // level rhyme of another 部).
    {"苏轼《水调歌头》, broken on purpose",
     u"水调歌头",
     u"明月几时有？把酒问青天。不知天上宫阙，今夕是何年。我欲乘风归去，又恐琼楼玉宇，高处不胜寒。"
     u"起舞弄清影，何似在人世。转朱阁，低绮户，照无眠。不应有恨，何事长向别时圆？"
     u"人有悲欢离合，月有阴晴圆缺，此事古难留。但愿人长久，千里共婵娟。",
     {"wrong 9:5", "off-rhyme 17:5"},
     "第七部"},
};

class CiCorpusTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const engine::ProgramFolders folders = engine::FoldersOf(host::FromPath(ProgramFolder()));
    tones_ = Read(ReadToneBook(host::DiskFiles(), folders.data, kClassicalBook));
    rhymes_ = Read(ReadToneBook(host::DiskFiles(), folders.data, kCiBook));
    tunes_ = Read(ReadTuneBook(host::DiskFiles(), folders.data));
  }
  static void TearDownTestSuite() {
    delete tones_;
    delete rhymes_;
    delete tunes_;
  }
  template <typename T>
  static T* Read(std::optional<T> read) {
    return read ? new T(std::move(*read)) : nullptr;
  }
  void SetUp() override {
    if (tones_ == nullptr || rhymes_ == nullptr) {
      GTEST_SKIP() << "no 平水韵 and 词林正韵 in " << ProgramFolder();
    }
  }

  static std::string Sections(const CiResult& result) {
    std::string sections;
    for (const CiRhyme& rhyme : result.rhymes) {
      if (!sections.empty()) sections += " ";
      sections += rhyme.group ? Utf8(rhymes_->Groups()[*rhyme.group].headword) : "-";
    }
    return sections;
  }

  static ToneBook* tones_;
  static ToneBook* rhymes_;
  static TuneBook* tunes_;
};
ToneBook* CiCorpusTest::tones_ = nullptr;
ToneBook* CiCorpusTest::rhymes_ = nullptr;
TuneBook* CiCorpusTest::tunes_ = nullptr;

TEST_F(CiCorpusTest, FamousCiAgainstTheMainFormsOfTheirTunes) {
  const std::optional<TuneBook> tunes = testing::TunesOf(HandWrittenTunes());
  ASSERT_TRUE(tunes);
  for (const FamousCi& ci : kFamousCi) {
    SCOPED_TRACE(ci.title);
    const CiResult result =
        CheckCi(*tones_, *rhymes_, *tunes->Find(ci.tune), SplitPoem(ci.text).lines);
    std::cout << ci.title << "\n" << Utf8(FormatCi(*rhymes_, result)) << "\n";
    ASSERT_TRUE(result.length_fits);
    EXPECT_EQ(testing::BreachNotes(result), ci.breaches);
    EXPECT_EQ(Sections(result), ci.sections);
    // Found from the text alone too.
    const std::vector<FormFit> fits =
        FittingForms(*tunes, *tones_, *rhymes_, SplitPoem(ci.text).lines);
    ASSERT_FALSE(fits.empty());
    EXPECT_EQ(Utf8(fits[0].tune->name), Utf8(ci.tune));
  }
}

TEST_F(CiCorpusTest, FamousCiAgainstTheShippedTunes) {
  if (tunes_ == nullptr) GTEST_SKIP() << "no 词谱 in " << ProgramFolder();
  for (const FamousCi& ci : kFamousCi) {
    SCOPED_TRACE(ci.title);
    const TunePattern* tune = tunes_->Find(ci.tune);
    ASSERT_NE(tune, nullptr);
    const std::vector<std::u32string> clauses = SplitPoem(ci.text).lines;
    const CiResult result = CheckCi(*tones_, *rhymes_, *tune, clauses);
    std::cout << ci.title << "\n" << Utf8(FormatCi(*rhymes_, result)) << "\n";
    EXPECT_EQ(result.keeps, ci.breaches.empty());
    const std::vector<FormFit> fits = FittingForms(*tunes_, *tones_, *rhymes_, clauses);
    ASSERT_FALSE(fits.empty());
    EXPECT_EQ(Utf8(fits[0].tune->name), Utf8(ci.tune));
  }
}

// The ci of 宋词三百首 that break their tunes, each read: by author and title as the corpus
// writes them, why.
const std::map<std::string, std::string> kReadFailures = {
    // The poet's own breach at a place the Song ci keep.
    {"苏轼《江神子・江城子》", "poet's own breach: 断肠 where the tune has 平仄"},
    {"韩元吉《六州歌头》", "poet's own breach: 手 of 共携手处 where the tune is level"},
    {"刘辰翁《永遇乐》", "poet's own breach: 自 where the tune is level"},
    {"贺铸《减字浣溪沙・浣溪沙》", "poet's own breach: 拈 where nearly every 浣溪沙 is oblique"},
    {"姜夔《鹧鸪天》", "poet's own breach: 忽 where the tune is level"},
    {"李清照《声声慢》", "poet's own breach: 怎一个 in her irregular 声声慢"},
    {"周邦彦《应天长》", "poet's own breach: 候 where the tune is level"},
    {"周邦彦《蝶恋花》", "poet's own breach: 泠 where the tune is oblique"},
    {"范成大《霜天晓角》", "poet's own breach: 威 where the tune is oblique"},
    {"张孝祥《念奴娇》", "poet's own breach: 更无 and 妙处, both well known"},
    // A rhyme most ci of the tune keep, left out.
    {"苏轼《水龙吟》", "rhyme left out: 不恨此花飞尽, where most 水龙吟 rhyme"},
    {"周邦彦《解连环》", "rhyme left out: 泪, where most 解连环 rhyme"},
    {"刘一止《喜迁莺》", "rhyme left out: 念, where most 喜迁莺 rhyme"},
    {"刘过《唐多令》", "rhyme left out: the corpus reads 故人今不在 where most 唐多令 rhyme"},
    {"周邦彦《瑞鹤仙》", "rhyme left out: 记, and 喜 where the tune is level"},
    // A 又一体 too rare to learn, or learned from ci that lengthen another clause.
    {"苏轼《贺新郎》", "rare form: 115 characters, but the learned 115 form is short elsewhere"},
    {"吴文英《金缕歌・贺新郎》", "rare form: 115 characters, short at another place than the learned one"},
    {"李之仪《卜算子》", "rare form: 45 characters, the learned 45 form lengthens another clause"},
    {"吴文英《高阳台》", "rare form: 99 characters (3 Song ci)"},
    {"吴文英《唐多令》", "rare form: 61 characters (his own)"},
    {"史达祖《喜迁莺》", "rare form: 101 characters (2 Song ci)"},
    {"贺铸《绿头鸭・多丽》", "rare form: 137 characters (3 Song ci)"},
    // Another tune under the name.
    {"柳永《浪淘沙》", "another tune: 浪淘沙慢 (135 characters), too few Song ci to learn"},
    {"周邦彦《浪涛沙・浪淘沙》", "another tune: 浪淘沙慢 (133 characters), too few Song ci to learn"},
    {"柳永《定风波》", "another tune: 定风波慢 (99 characters), too few Song ci to learn"},
    {"姜夔《杏花天》", "another tune: his 杏花天影 (58 characters)"},
    {"姜夔《庆宫春・高阳台》", "another tune: 庆宫春 (102 characters, oblique rhymes), not 高阳台"},
    // A form of the tune's length whose clause ends or rhymes fall elsewhere.
    {"刘辰翁《兰陵王》", "same length, other clause ends: the three stanzas break otherwise"},
    {"张先《千秋岁》", "same length, other rhyme places"},
    {"晁补之《洞仙歌》", "same length, other clause ends"},
    {"周邦彦《风流子》", "same length, other clause ends"},
    {"张炎《解连环》", "same length, other clause ends"},
    // The corpus's wording against the standard text, and a reading the book lacks.
    {"贺铸《醉中真・浣溪沙》",
     "text: the corpus reads 送春归 for 送余春, off the rhyme; 拼 pàn, which the book lists level only"},
};

// 宋词三百首 against their own tunes: a tune written «木兰花・玉楼春» is the one of either name
// the store has. Ci whose tune the store lacks, or whose text holds other than Chinese
// characters and punctuation, are counted apart.
TEST_F(CiCorpusTest, SongCi300KeepTheirTunes) {
  if (tunes_ == nullptr) GTEST_SKIP() << "no 词谱 in " << ProgramFolder();
  std::ifstream in(std::filesystem::path(SONG_CI_300));
  if (!in) GTEST_SKIP() << "no " << SONG_CI_300 << " (scripts/fetch-sources brings it)";
  const nlohmann::json ci = nlohmann::json::parse(in);
  // The text as the data builder reads it: the characters the corpus lost put back.
  const std::vector<databuild::CiRepair> repairs =
      databuild::ReadReviewedTables(REVIEWED_TABLES).ci_repairs;
  size_t repaired = 0;
  size_t checked = 0, kept = 0, no_tune = 0, unreadable = 0;
  std::map<std::string, size_t> failures_by_tune;
  size_t no_form = 0, off_tone = 0, off_rhyme = 0;  // failures: no form as long, tone, rhyme
  for (const nlohmann::json& one : ci) {
    const std::u16string rhythmic = FromUtf8(one.at("rhythmic").get<std::string>());
    const TunePattern* tune = tunes_->Find(rhythmic);
    for (size_t dot = rhythmic.find(u'・'); tune == nullptr && dot != rhythmic.npos;
         dot = rhythmic.npos) {
      tune = tunes_->Find(std::u16string_view(rhythmic).substr(dot + 1));
      if (tune == nullptr) tune = tunes_->Find(std::u16string_view(rhythmic).substr(0, dot));
    }
    if (tune == nullptr) {
      ++no_tune;
      continue;
    }
    std::string paragraphs;
    for (const nlohmann::json& paragraph : one.at("paragraphs")) {
      paragraphs += paragraph.get<std::string>();
    }
    std::u16string text16 = FromUtf8(paragraphs);
    if (!databuild::RepairCi(repairs, FromUtf8(one.at("author").get<std::string>()), rhythmic,
                             text16)
             .empty()) {
      ++repaired;
    }
    const std::string text = Utf8(text16);
    const PoemLines lines = SplitPoem(text16);
    if (lines.problem == PoemProblem::kNotChinese || lines.problem == PoemProblem::kNoText) {
      ++unreadable;
      continue;
    }
    ++checked;
    const CiResult result = CheckCi(*tones_, *rhymes_, *tune, lines.lines);
    if (result.keeps) {
      ++kept;
      continue;
    }
    ++failures_by_tune[Utf8(tune->name)];
    if (!result.length_fits) ++no_form;
    bool tone = false, rhyme = false;
    for (const MeterBreach& b : result.breaches) {
      (b.kind == BreachKind::kWrongTone ? tone : rhyme) = true;
    }
    off_tone += tone ? 1 : 0;
    off_rhyme += rhyme ? 1 : 0;
    const std::string title = one.at("author").get<std::string>() + "《" + Utf8(rhythmic) + "》";
    const auto read = kReadFailures.find(title);
    std::cout << title << " " << text << "\n"
              << Utf8(FormatCi(*rhymes_, result))
              << "why: " << (read == kReadFailures.end() ? "not read yet" : read->second)
              << "\n\n";
    EXPECT_NE(read, kReadFailures.end()) << title << " breaks its tune and was not read";
  }
  std::cout << "宋词三百首: " << ci.size() << " ci, " << checked << " checked, " << kept
            << " keep their tunes; " << no_tune
            << " of tunes the store lacks (fewer than 20 Song ci: not counted), " << unreadable
            << " not read; " << repaired << " with characters the corpus lost put back\n";
  std::cout << "failures: " << no_form << " as long as no form of their tune, " << off_tone
            << " with a position in the wrong tone, " << off_rhyme << " with a rhyme off its 部\n";
  for (const auto& [tune, count] : failures_by_tune) std::cout << tune << " " << count << "\n";
  ASSERT_GT(checked, 0u);
  // The aim is nine in ten. Today's tunes keep 153 of 186 (82 %); each failure is read above
  // (kReadFailures): the poet's own breaches and rhymes left out stay failures, as do forms
  // and tunes too rare to learn. The floor keeps what has been reached from slipping.
  std::cout << "kept " << kept << " of " << checked << " (aim: nine in ten)\n";
  EXPECT_GE(kept * 100, checked * 82) << kept << " of " << checked;
}

}  // namespace
}  // namespace verse
