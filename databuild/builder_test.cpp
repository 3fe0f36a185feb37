// The builder over the committed slice of the data packages: what the program folder gets,
// checked through the engine's own lookups, and what a damaged source does.
#include "databuild/builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "databuild/help_article.h"
#include "engine/app_state.h"
#include "engine/articles.h"
#include "engine/entry_stores.h"
#include "engine/file_forms.h"
#include "engine/rhyme.h"
#include "engine/test_support.h"
#include "engine/text_rules.h"
#include "engine/word_lists.h"
#include "host/fake_host.h"
#include "host/path_text.h"
#include "host/test_process.h"

namespace databuild {
namespace {

namespace fs = std::filesystem;
using engine::testing::Utf8;

fs::path Slice() { return fs::path(DATABUILD_SLICE); }

fs::path FreshFolder(const std::string& name) {
  const fs::path folder = fs::path(::testing::TempDir()) /
                          ("zelora_mkdata_" + name + "_" + std::to_string(std::random_device{}()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// One build of the slice, shared by the tests that only read it.
class SliceBuildTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    output_ = new fs::path(FreshFolder("slice"));
    report_ = new BuildReport;
    const std::optional<std::string> failure = BuildDictionary(Slice(), *output_, *report_);
    ASSERT_FALSE(failure) << *failure;
  }
  static void TearDownTestSuite() {
    std::error_code error;
    fs::remove_all(*output_, error);
    delete output_;
    delete report_;
  }

  void SetUp() override {
    ASSERT_TRUE(output_ && report_);
    engine::SetProgramFolder(state_, host::FromPath(*output_));
  }

  fs::path DataPath(std::u16string_view name) const {
    return *output_ / host::ToPath(engine::kDataFolderName) / host::ToPath(name);
  }
  std::u16string ListText(std::u16string_view name) const {
    return engine::ReadOneField(
               host::FromPath(*output_ / host::ToPath(kListFolderName) / host::ToPath(name)))
        .value_or(u"(unreadable)");
  }
  std::u16string LookUp(const std::u16string& word) {
    std::u16string entry;
    engine::Duan1(state_, host_, state_.Catalog, word, entry);
    return entry;
  }

  static fs::path* output_;
  static BuildReport* report_;
  engine::AppState state_;
  host::FakeHost host_;
};
fs::path* SliceBuildTest::output_ = nullptr;
BuildReport* SliceBuildTest::report_ = nullptr;

TEST_F(SliceBuildTest, StoresStandInTheOrderTheLookupWalksThem) {
  const std::vector<std::u16string> expected = {u"中华新韵.ddl", u"中华新韵.mul", u"成语熟语.ddl",
                                                u"成语熟语.mul", u"汉语词语.ddl", u"汉语词语.mul",
                                                u"编写说明",     u"英汉词典.ddl", u"英汉词典.mul"};
  EXPECT_EQ(host_.FileList(engine::DataFolder(state_)), expected);
}

TEST_F(SliceBuildTest, StoresHoldTheirEntriesInTheStoreFormat) {
  const std::string idioms = FileBytes(DataPath(kIdiomStore));
  const std::string marker = engine::EncodeGbk(u"【结尾】\r\n");
  EXPECT_TRUE(idioms.starts_with(marker + engine::EncodeGbk(u"【")));
  EXPECT_TRUE(idioms.ends_with(marker));
  const std::string entry = engine::EncodeGbk(
      u"【结尾】\r\n【春风得意】chūn fēng dé yì\r\n"
      u"得意扬扬自得的样子。旧时形容考中进士后的兴奋心情。后形容职位升迁顺利。\r\n【结尾】\r\n");
  EXPECT_NE(idioms.find(entry), std::string::npos);
}

TEST_F(SliceBuildTest, TheLookupFindsEachKindOfEntry) {
  struct Case {
    const char* what;
    std::u16string word;
    std::u16string entry;
  } const cases[] = {
      {"a Chinese explanation wins over CC-CEDICT's", u"春风得意",
       u"【春风得意】chūn fēng dé yì\r\n"
       u"得意扬扬自得的样子。旧时形容考中进士后的兴奋心情。后形容职位升迁顺利。\r"},
      {"senses on their own lines, symbols restored", u"下家",
       u"【下家】xià jiā\r\n1.打牌、掷骰子、行酒令时在本人下位的人。\r\n2.谦称自己的家。\r\n"
       u"3.指丈夫或婆家。\r\n4.方言。犹角色含贬义。\r"},
      {"a word only CC-CEDICT has", u"春风",
       u"【春风】chūn fēng\r\nspring breeze\r\n"
       u"(fig.) pleasant demeanor; serene atmosphere; favorable conditions\r\n"
       u"(literary) romantic encounter; an affair\r"},
      {"a measure word", u"电脑", u"【电脑】diàn nǎo\r\ncomputer\r\n量词：台[tái]\r"},
      {"the neutral tone", u"学生", u"【学生】xué sheng\r\nstudent\r\nschoolchild\r"},
      {"two readings", u"春秋",
       u"【春秋】Chūn qiū，chūn qiū\r\n〔Chūn qiū〕\r\nSpring and Autumn Period (770-476 BC)\r\n"
       u"Spring and Autumn Annals, chronicle of Lu State (722-481 BC)\r\n〔chūn qiū〕\r\n"
       u"spring and autumn\r\nfour seasons\r\nyear\r\na person's age\r\n"
       u"annals (used in book titles)\r"},
      {"a rhyme group", u"麻韵",
       u"【麻韵】中华新韵第一：家杀发拉花巴华峡蛙\r\n大下打法马画化亚夏\r"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8(LookUp(c.word)), Utf8(c.entry)) << c.what;
  }
}

TEST_F(SliceBuildTest, TheLongestExplanationComesOutWhole) {
  const std::u16string entry = LookUp(u"地质年代");
  EXPECT_TRUE(entry.starts_with(u"【地质年代】dì zhì nián dài\r\n")) << Utf8(entry.substr(0, 20));
  EXPECT_TRUE(entry.ends_with(u"但可靠的化石记录不多。\r"));
}

TEST_F(SliceBuildTest, HeadwordsLeftOutHaveNoEntry) {
  for (const std::u16string word : {u"铜", u"春", u"东j", u"心惊胆寒", u"𰻝𰻝面", u"万能㹴",
                                    u"东方汇理与苏伊士银行", u"AA制"}) {
    EXPECT_EQ(Utf8(LookUp(word)), "") << Utf8(word);
  }
}

TEST_F(SliceBuildTest, NoHeadwordIsCataloguedTwice) {
  std::set<std::u16string> seen;
  for (std::u16string_view store : {kRhymeStore, kIdiomStore, kWordStore, kEnglishStore}) {
    const std::u16string catalog_name = std::u16string(store.substr(0, store.size() - 4)) + u".mul";
    const std::optional<std::u16string> catalog =
        engine::ReadField(engine::DataFolder(state_), catalog_name);
    ASSERT_TRUE(catalog) << Utf8(catalog_name);
    EXPECT_TRUE(catalog->starts_with(catalog_name + u"\r\n【")) << Utf8(catalog_name);
    for (size_t open = catalog->find(u'【'); open != std::u16string::npos;
         open = catalog->find(u'【', open + 1)) {
      const std::u16string headword =
          catalog->substr(open + 1, catalog->find(u'】', open) - open - 1);
      EXPECT_TRUE(seen.insert(headword).second) << Utf8(headword);
    }
  }
  EXPECT_TRUE(seen.contains(u"春风得意"));
}

TEST_F(SliceBuildTest, WordListsAreOneQuotedFieldOfRecords) {
  for (const engine::WordList& list : engine::kWordLists) {
    const std::string bytes =
        FileBytes(*output_ / host::ToPath(kListFolderName) / host::ToPath(list.name));
    ASSERT_TRUE(bytes.starts_with("\"") && bytes.ends_with("\"\r\n")) << Utf8(list.name);
    const std::u16string text = ListText(list.name);
    ASSERT_EQ(text.size() % static_cast<size_t>(list.hk), 0u) << Utf8(list.name);
    for (size_t at = 0; at < text.size(); at += static_cast<size_t>(list.hk)) {
      const std::u16string_view record = std::u16string_view(text).substr(at, list.hk);
      EXPECT_EQ(record.back(), u' ') << Utf8(list.name);
      for (char16_t c : record.substr(0, record.size() - 1)) {
        EXPECT_TRUE(engine::IsDoubleByte(c)) << Utf8(record);
      }
      if (at > 0) {  // groups ascend by their key
        EXPECT_LE(text[at - static_cast<size_t>(list.hk) + list.hi], text[at + list.hi])
            << Utf8(list.name);
      }
    }
  }
}

TEST_F(SliceBuildTest, WordListGroupsFollowFrequency) {
  struct Case {
    std::u16string list;
    int hi;
    int hk;
    std::u16string key;
    std::u16string group;
  } const cases[] = {
      {u"二字词汇", 0, 3, u"春", u"春秋 春天 春节 春风 春雨 "},
      {u"二字词汇", 0, 3, u"和", u"和平 和面 "},  // 和面 has no frequency
      {u"二字韵词", 1, 3, u"春", u"青春 长春 探春 回春 立春 "},
      {u"四字韵词", 3, 5, u"春", u"温暖如春 四季如春 妙手回春 大地回春 "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8(engine::GroupSearch(ListText(c.list), c.hi, c.hk, c.key)), Utf8(c.group))
        << Utf8(c.list) << " " << Utf8(c.key);
  }
}

TEST_F(SliceBuildTest, ARhymeGroupFolderExpandsItsGroup) {
  std::vector<std::u16string> folders;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(*output_ / host::ToPath(u"中华新韵"))) {
    folders.push_back(host::FromPath(entry.path().filename()));
  }
  std::sort(folders.begin(), folders.end());
  std::vector<std::u16string> headwords;
  for (char16_t name : kRhymeGroupNames) headwords.push_back({name, u'韵'});
  std::sort(headwords.begin(), headwords.end());
  EXPECT_EQ(folders, headwords);

  // The unpacker puts the lists into the notes folder; here they are copied.
  fs::create_directories(host::ToPath(state_.NotesFolder));
  for (const engine::WordList& list : engine::kWordLists) {
    fs::copy_file(*output_ / host::ToPath(kListFolderName) / host::ToPath(list.name),
                  host::ToPath(state_.NotesFolder + std::u16string(list.name)),
                  fs::copy_options::overwrite_existing);
  }
  state_.EntryText = LookUp(u"麻韵");
  int hi = 0, hk = 0;
  std::u16string list_text, found, unused;
  ASSERT_TRUE(
      engine::siren(state_, host_, hi, hk, list_text, u"麻韵", found, unused, state_.NotesFolder));
  const std::u16string expected_start =
      u"【麻韵】中华新韵第一：家杀发拉花巴华峡蛙\r\n大下打法马画化亚夏\r\r\n"
      u"家：\r\n东家 下家 \r\n杀：\r\n春生秋杀 \r\n发：\r\n春笋怒发 \r\n拉：\r\n";
  EXPECT_EQ(Utf8(host_.view.substr(0, expected_start.size())), Utf8(expected_start));
  EXPECT_NE(host_.view.find(u"\r\n夏：\r\n"), std::u16string::npos);  // the oblique line too
}

TEST_F(SliceBuildTest, TheHelpArticleLosesOnlyItsHeadingAtStartUp) {
  const std::optional<std::u16string> help =
      engine::ReadField(engine::DataFolder(state_), std::u16string(engine::kHelpArticle));
  ASSERT_TRUE(help);
  EXPECT_EQ(Utf8(*help), Utf8(HelpArticle(u"2026-01-04")));  // read back unchanged
  EXPECT_EQ(Utf8(help->substr(0, kHelpHeadingLength)), "【编写说明】\r\n");
  EXPECT_TRUE(help->substr(kHelpHeadingLength).starts_with(u"Zelora 是一部汉语构词词典"));
  for (std::u16string_view named : {u"cnchar-data", u"MIT", u"@pinyin-pro/data", u"ISC",
                                    u"CC-CEDICT", u"CC BY-SA 4.0", u"F1", u"F9", u"文本数据保存"}) {
    EXPECT_NE(help->find(named), std::u16string::npos) << Utf8(named);
  }
}

TEST_F(SliceBuildTest, TheReportCountsWhatWasLeftOut) {
  ASSERT_EQ(report_->stores.size(), 4u);
  EXPECT_EQ(Utf8(report_->stores[0].name), "中华新韵.ddl");
  EXPECT_EQ(report_->stores[0].entries, 14u);
  ASSERT_EQ(report_->sources.size(), 2u);
  const std::map<std::string, size_t> chinese = {{"empty explanation", 1},
                                                 {"fails the double-byte test", 1},
                                                 {"longer than 8 characters", 3},
                                                 {"one character", 1}};
  EXPECT_EQ(report_->sources[0].left_out, chinese);
  EXPECT_EQ(report_->sources[0].entries, report_->stores[1].entries + report_->stores[2].entries);
  EXPECT_EQ(report_->sources[1].left_out.at("not in code page 936"), 2u);
  EXPECT_EQ(report_->sources[1].entries, report_->stores[3].entries);
  const std::string text = FormatReport(*report_);
  EXPECT_NE(text.find("  二字词汇: 102 words\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Explanations cut to fit the 5000-byte read: 0\n"), std::string::npos);
  EXPECT_NE(text.find("Timing: "), std::string::npos);
}

// Builds into folders of its own.
class BuildRunTest : public ::testing::Test {
 protected:
  void SetUp() override { root_ = FreshFolder("run"); }
  void TearDown() override {
    std::error_code error;
    fs::remove_all(root_, error);
  }
  // A copy of the slice that a test may damage.
  fs::path CopyOfSlice() {
    const fs::path copy = root_ / "sources";
    fs::copy(Slice(), copy, fs::copy_options::recursive);
    return copy;
  }
  fs::path root_;
};

TEST_F(BuildRunTest, ABuildReplacesItsFoldersAndNothingElse) {
  const fs::path output = root_ / "program";
  BuildReport first;
  ASSERT_FALSE(BuildDictionary(Slice(), output, first));
  const fs::path data = output / host::ToPath(engine::kDataFolderName);
  const std::string store = FileBytes(data / host::ToPath(kWordStore));
  std::ofstream(data / "stale.ddl") << "x";
  fs::create_directories(output / host::ToPath(engine::kCustomFolderName) / "mine");

  BuildReport second;
  ASSERT_FALSE(BuildDictionary(Slice(), output, second));
  EXPECT_EQ(FileBytes(data / host::ToPath(kWordStore)), store);
  EXPECT_FALSE(fs::exists(data / "stale.ddl"));
  EXPECT_TRUE(fs::exists(output / host::ToPath(engine::kCustomFolderName) / "mine"));
  EXPECT_FALSE(fs::exists(output / ".zelora-mkdata"));
}

TEST_F(BuildRunTest, ADamagedSourceIsNamedAndThePreviousBuildStays) {
  struct Case {
    const char* what;
    std::string file;      // relative to the sources folder
    std::string contents;  // "" removes the file
    std::string message;   // part of the error
  } const cases[] = {
      {"a missing file", "cnchar-data/words/words.json", "",
       "cnchar-data/words/words.json: missing"},
      {"malformed JSON", "@pinyin-pro/data/json/complete.json", "{\"春风\": [",
       "@pinyin-pro/data/json/complete.json: not valid JSON"},
      {"a record of another shape", "@pinyin-pro/data/json/complete.json",
       "{\"春风\": \"chūn fēng\"}", "the record of 春风 is not [reading, frequency]"},
      {"an explanation that is no string", "cnchar-data/explanation/春.json", "{\"春风\": 1}",
       "cnchar-data/explanation/春.json: the value of 春风 is not a string"},
      {"a module without its prefix", "cc-cedict/data/all.js", "{\"all\": []}",
       "cc-cedict/data/all.js: does not begin with"},
      {"a classifier that does not exist", "cc-cedict/data/all.js",
       "export default {\"all\":[[\"電腦\",\"电脑\",\"dian4 nao3\",\"computer\",[],[5]]],"
       "\"classifierLookup\":[]}",
       "names a classifier that does not exist"},
  };
  const fs::path output = root_ / "program";
  BuildReport good;
  ASSERT_FALSE(BuildDictionary(Slice(), output, good));
  const fs::path help = output / host::ToPath(engine::kDataFolderName) / host::ToPath(u"编写说明");
  const std::string help_bytes = FileBytes(help);

  for (const Case& c : cases) {
    const fs::path sources = CopyOfSlice();
    const fs::path damaged = sources / fs::path(std::u8string(c.file.begin(), c.file.end()));
    if (c.contents.empty()) {
      fs::remove(damaged);
    } else {
      std::ofstream(damaged, std::ios::binary | std::ios::trunc) << c.contents;
    }
    BuildReport report;
    const std::optional<std::string> failure = BuildDictionary(sources, output, report);
    ASSERT_TRUE(failure) << c.what;
    EXPECT_NE(failure->find(c.message), std::string::npos) << c.what << ": " << *failure;
    EXPECT_EQ(FileBytes(help), help_bytes) << c.what;
    fs::remove_all(sources);
  }
}

TEST_F(BuildRunTest, TheProgramReportsOrFailsWithAMessage) {
  using host::testing::RunProcess;
  const std::string slice = Slice().string();
  const std::string output = (root_ / "program").string();

  const auto usage = RunProcess(MKDATA_BINARY, {slice});
  EXPECT_EQ(usage.status, 2);
  EXPECT_NE(usage.err.find("usage: zelora-mkdata SOURCES_FOLDER OUTPUT_PROGRAM_FOLDER"),
            std::string::npos);

  const auto missing = RunProcess(MKDATA_BINARY, {(root_ / "nowhere").string(), output});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("no such folder"), std::string::npos) << missing.err;

  const fs::path sources = CopyOfSlice();
  fs::remove(sources / "cc-cedict" / "data" / "all.js");
  const auto damaged = RunProcess(MKDATA_BINARY, {sources.string(), output});
  EXPECT_EQ(damaged.status, 1);
  EXPECT_NE(damaged.err.find("zelora-mkdata: source: cc-cedict/data/all.js: missing"),
            std::string::npos)
      << damaged.err;
  EXPECT_FALSE(fs::exists(root_ / "program" / host::ToPath(engine::kDataFolderName)));

  const auto built = RunProcess(MKDATA_BINARY, {slice, output});
  EXPECT_EQ(built.status, 0) << built.err;
  EXPECT_TRUE(built.out.starts_with("Entry stores (数据文件):\n  中华新韵.ddl: 14 entries\n"))
      << built.out;
}

}  // namespace
}  // namespace databuild
