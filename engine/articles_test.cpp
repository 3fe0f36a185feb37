/*
 * Tests of reading and saving articles, run on an in-memory program folder from MemoryFolderTest.
 * Each test lays out articles, stores and catalogs in the data folder, then saves or reads a view.
 * It compares the data folder's bytes, taken as snapshots, with what should be there. Refusals are
 * checked for their messages and for writing nothing, and ForEachWriteFault makes each write step
 * of a save fail in turn.
 */
#include "engine/articles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/text_rules.h"
#include "testing/test_support.h"
#include "testing/write_faults.h"

namespace engine {
namespace {

using testing::Utf8;

class ArticlesTest : public testing::MemoryFolderTest {
 protected:
  // The view is the whole text: its first line names the article, and the fixture's data folder
  // receives it.
  SaveOutcome Save(std::u16string_view view) { return SaveArticle(files_, folders_.data, view); }
  std::optional<std::u16string> Read(std::u16string_view headword) {
    return ReadArticle(files_, folders_.data, std::u16string(headword));
  }
  // Empties the data folder.
  void ClearDataFolder() {
    // Removing and re-adding leaves the data folder present and empty; a missing folder would make
    // every save fail instead.
    memory_.RemoveAll(folders_.data);
    memory_.AddFolder(folders_.data);
  }
};

TEST_F(ArticlesTest, ReadArticleGivesTheTextOrNothing) {
  WriteArticle(u"春风", u"春风吹面,不寒\r\n杨柳风");
  EXPECT_EQ(Read(u"春风"), u"春风吹面,不寒\r\n杨柳风");
  // The empty name, ".." and a name holding the separator are not single safe names, so nothing is
  // read, even where the file they point to exists.
  for (std::u16string_view missing : {u"秋月", u"", u"..", u"../数据文件/春风"}) {
    EXPECT_EQ(Read(missing), std::nullopt) << Utf8(missing);
  }
}

TEST_F(ArticlesTest, SaveArticleStoresQuotedTextUnderTheFirstLine) {
  const SaveOutcome outcome = Save(u"春风\r\n吹面不寒,杨柳风");
  ASSERT_TRUE(outcome.saved);
  EXPECT_EQ(outcome.message, u"");
  // The first line, up to CR, names the file; the stored bytes are the whole view in double quotes
  // with CR LF after, in code page 936.
  EXPECT_EQ(ReadBytesOf(DataPath(u"春风")), EncodeGbk(u"\"春风\r\n吹面不寒,杨柳风\"\r\n"));
  EXPECT_EQ(Read(u"春风"), u"春风\r\n吹面不寒,杨柳风");
}

// Each save changes at most the one article it names: every store, catalog and other article
// of the data folder, and every file outside it, keeps its bytes.
TEST_F(ArticlesTest, ASaveTouchesNoFileButTheArticleItNames) {
  const std::u16string outside = u"/outside/";
  // Turns a data-folder name into a link to a file outside the program folder: a save must replace
  // the link and leave the outside file's bytes as they were.
  const auto link_to_victim = [&](std::u16string_view name) {
    memory_.AddLink(DataPath(name), outside + u"victim.txt");
  };
  struct Case {
    const char* what;
    std::function<void()> prepare;  // beyond the common folder
    std::u16string view;
    std::u16string message;  // empty: saved
    std::u16string changed;  // the article written, if any
  } const cases[] = {
      {"a store's name", {}, u"汉语词语.ddl\r\nhello", std::u16string(kSystemFile), u""},
      {"a catalog's name: F9 repairs catalogs through saves", {}, u"汉语词语.mul\r\n【新】3", u"",
       u"汉语词语.mul"},
      {"temp", {}, u"temp\r\n正文", u"", u"temp"},
      {"temp as a link: the link is replaced", [&] { link_to_victim(u"temp"); },
       u"temp\r\n正文", u"", u"temp"},
      {"another article beside temp as a link", [&] { link_to_victim(u"temp"); },
       u"春风\r\n新的解释", u"", u"春风"},
      {"an article that is a link", [&] { link_to_victim(u"秋月"); }, u"秋月\r\n新", u"",
       u"秋月"},
      {"a name with a character the code page lacks", {}, u"\U0001F600笔记\r\n正文",
       u"保存失败！无法保存的字符：\U0001F600", u""},
      {"a text with a character the code page lacks", {}, u"笔记\r\n\U0001F389",
       u"保存失败！无法保存的字符：\U0001F389", u""},
      {"a name that would collide with ?笔记 as code page bytes",
       [&] { WriteArticle(u"?笔记", u"?笔记\r\n原有的"); }, u"\U0001F389笔记\r\n正文",
       u"保存失败！无法保存的字符：\U0001F389", u""},
      {"a name that sheds its colon replaces that article only",
       [&] { WriteArticle(u"ab", u"ab\r\n原有的"); }, u"a:b\r\n新", u"", u"ab"},
  };
  for (const Case& c : cases) {
    // Every case starts from the same layout, so one case's writes cannot carry into the next.
    ClearDataFolder();
    memory_.RemoveAll(outside);
    memory_.Put(outside + u"victim.txt", "outside the program folder");
    WriteStoreAndCatalog(u"汉语词语", {{u"一丁", u"一个"}, {u"春风", u"吹面不寒。"}});
    WriteArticle(u"春风", u"春风\r\n旧的解释");
    WriteArticle(u"编写说明", u"【编写说明】\r\n帮助");
    if (c.prepare) c.prepare();
    auto expected = memory_.Snapshot(folders_.data);
    const auto outside_before = memory_.Snapshot(outside);
    // Only the named article may differ from before, and then it holds the quoted view in code
    // page 936.
    if (!c.changed.empty()) expected[c.changed] = EncodeGbk(u"\"" + c.view + u"\"\r\n");

    const SaveOutcome outcome = Save(c.view);
    EXPECT_EQ(outcome.saved, c.message.empty()) << c.what;
    EXPECT_EQ(outcome.message, c.message) << c.what;
    EXPECT_EQ(memory_.Snapshot(folders_.data), expected) << c.what;
    EXPECT_EQ(memory_.Snapshot(outside), outside_before) << c.what;
  }
}

TEST_F(ArticlesTest, SaveArticleNamesByTheFirst14CharactersOfTheFirstLine) {
  const std::u16string line = u" 一二三四五六七八九十一二三四五六";
  // The stored text keeps the whole first line; only the name is cut.
  ASSERT_TRUE(Save(line + u"\r\n正文").saved);
  // Leading space trimmed after the 14-character cut: 13 characters remain.
  EXPECT_EQ(Read(u"一二三四五六七八九十一二三"), line + u"\r\n正文");
  // "a:b\c" keeps no colon or backslash in its name: the save goes to "abc" in the data folder,
  // not into a subfolder.
  ASSERT_TRUE(Save(u"a:b\\c\r\nx").saved);
  EXPECT_TRUE(Exists(DataPath(u"abc")));
}

TEST_F(ArticlesTest, SaveArticleRefusals) {
  struct Case {
    const char* what;
    std::u16string view;
    std::u16string_view message;
  } const cases[] = {
      {"a bracketed first line", u"【春】\r\n正文", kAlreadyThere},
      {"a colon second", u"春：\r\n正文", kAlreadyThere},
      {"the data folder's name", u"数据文件", kSystemFile},
      {"a store's name", u"汉语词语.ddl\r\nhello", kSystemFile},
      {"a store's name in capitals", u"词典.DDL", kSystemFile},
      {"a name of the program's hidden files", u".zelora-file-set\r\n", kSystemFile},
      {"an ASCII double quote", u"引号\r\n他说\"好\"", kNoDoubleQuote},
      {"an empty name", u"\r\n正文", kSaveFailed},
      {"only spaces", u"   ", kSaveFailed},
      {"a name with the separator", u"../逃出\r\n正文", kSaveFailed},
      {"the name ..", u"..\r\n正文", kSaveFailed},
      {"the name .", u".", kSaveFailed},
  };
  // The cases run one after another without clearing, so a single write by any of them would show
  // in the count below.
  for (const Case& c : cases) {
    const SaveOutcome outcome = Save(c.view);
    EXPECT_FALSE(outcome.saved) << c.what;
    EXPECT_EQ(outcome.message, c.message) << c.what;
  }
  EXPECT_EQ(files_.List(folders_.data).size(), 0u) << "nothing was written";
  // "../逃出" must not have made a file beside the data folder.
  EXPECT_FALSE(Exists(folders_.program + u"逃出"));
}

// Characters code page 936 lacks would be stored as "?": the save names them and writes
// nothing, whether they stand in the name or further on.
TEST_F(ArticlesTest, SaveArticleRefusesCharactersTheCodePageLacks) {
  std::u16string many_lacking = u"韩文\r\n";
  // Twenty-five characters the code page lacks; substr(4, 20) skips "韩文" and CR LF, keeping the 20
  // that are named, and one "…" stands for the rest.
  for (char16_t c = u'가'; c < u'가' + 25; ++c) many_lacking += c;
  struct Case {
    const char* what;
    std::u16string view;
    std::u16string message;
  } const cases[] = {
      {"in the name", u"\U0001F600笔记\r\n正文", u"保存失败！无法保存的字符：\U0001F600"},
      {"in the text", u"笔记\r\n好\U0001F389\U0001F600\U0001F389",
       u"保存失败！无法保存的字符：\U0001F389\U0001F600"},
      {"the first 20, then an ellipsis", many_lacking,
       u"保存失败！无法保存的字符：" + many_lacking.substr(4, 20) + u"…"},
  };
  for (const Case& c : cases) {
    const SaveOutcome outcome = Save(c.view);
    EXPECT_FALSE(outcome.saved) << c.what;
    EXPECT_EQ(outcome.message, c.message) << c.what;
  }
  EXPECT_EQ(files_.List(folders_.data).size(), 0u) << "nothing was written";
}

TEST_F(ArticlesTest, AFailingSaveLeavesTheOldArticleWhole) {
  ASSERT_TRUE(Save(u"春风\r\n旧解释").saved);
  const std::string before = ReadBytesOf(DataPath(u"春风"));
  // The double quote refuses this save before any write, so the stored bytes stay.
  EXPECT_FALSE(Save(u"春风\r\n新\"解释\"").saved);
  EXPECT_EQ(ReadBytesOf(DataPath(u"春风")), before);
  // A folder where the article should go makes the final rename fail.
  ASSERT_TRUE(files_.MakeFolder(DataPath(u"秋月")));
  const SaveOutcome outcome = Save(u"秋月\r\n新");
  EXPECT_FALSE(outcome.saved);
  EXPECT_EQ(outcome.message, kSaveFailed);
  EXPECT_EQ(ReadBytesOf(DataPath(u"春风")), before);
  std::vector<std::u16string> names = files_.ListAll(folders_.data);
  std::sort(names.begin(), names.end());
  // ListAll is compared so that a leftover temporary file of the failed rename would show too.
  EXPECT_EQ(names, (std::vector<std::u16string>{u"春风", u"秋月"}))
      << "no temporary file is left behind";
  EXPECT_TRUE(files_.ListAll(DataPath(u"秋月")).empty());
}

// Each write of a save (the article's temporary file, its sync to the disk, the rename over
// the article) fails in turn at each of its steps: the save says so, and the data folder holds
// exactly the files it held before, with their bytes.
TEST_F(ArticlesTest, ASaveFailingAtAnyWriteStepKeepsEveryFileAndSaysSo) {
  using host::testing::WriteStep;
  // One view replaces the existing article 春风 and the other makes a new one, so both a replacement
  // and a creation meet every fault.
  for (const std::u16string_view view : {u"春风\r\n新解释", u"新词\r\n新解释"}) {
    host::testing::ForEachWriteFault(
        memory_, {WriteStep::kOpen, WriteStep::kWrite, WriteStep::kSync, WriteStep::kRename},
        [&](host::testing::FaultyFiles& files, const std::string& what) {
          // Each fault run lays the folder out afresh, since the run before may have saved.
          ClearDataFolder();
          WriteArticle(u"春风", u"春风\r\n旧解释");
          WriteArticle(u"秋月", u"秋月\r\n另一篇");
          const auto before = memory_.Snapshot(folders_.data);
          const SaveOutcome outcome = SaveArticle(files, folders_.data, view);
          if (!files.fired()) {  // the fault lies beyond the save's last write
            EXPECT_TRUE(outcome.saved) << what;
            // Both views have two-character headwords, so the first two characters name the
            // article.
            EXPECT_EQ(Read(view.substr(0, 2)), view) << what;
            return;
          }
          EXPECT_FALSE(outcome.saved) << Utf8(view) << ": " << what;
          EXPECT_EQ(outcome.message, kSaveFailed) << Utf8(view) << ": " << what;
          // Neither a half-written article nor a temporary file may remain, and the old 春风 keeps
          // its bytes.
          EXPECT_EQ(memory_.Snapshot(folders_.data), before) << Utf8(view) << ": " << what;
        });
  }
}

TEST_F(ArticlesTest, SaveWithoutDataFolderSaysSo) {
  // With no data folder the replace has nowhere to write, and the message is the plain failure.
  memory_.RemoveAll(folders_.data);
  const SaveOutcome outcome = Save(u"春风");
  EXPECT_FALSE(outcome.saved);
  EXPECT_EQ(outcome.message, kSaveFailed);
}

TEST_F(ArticlesTest, AnArticleNamedTempIsAnOrdinaryArticle) {
  // A later save of another article leaves temp as it was: the save's own temporary files do not
  // take that name.
  ASSERT_TRUE(Save(u"temp\r\n正文").saved);
  ASSERT_TRUE(Save(u"春风\r\n另一篇").saved);
  EXPECT_EQ(Read(u"temp"), u"temp\r\n正文");
}

}  // namespace
}  // namespace engine
