/*
 * Exercises the lookup flows against an in-memory folder tree and a fake host. Each test writes
 * articles, catalogs and word lists through the fixture, runs RunFind, RunFolderSelection, RunSave
 * or ComposeView, and compares the host's view, messages, opened documents and shown folders with
 * exact text. One Session over the fixture's files lasts through a test, so selected_path and
 * parent_folder carry from one call to the next. Expected views spell out every CR LF and the
 * guide text, so a change to either fails here.
 */
#include "app/flows.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "app/publisher.h"
#include "engine/simplified_forms.h"
#include "engine/text_rules.h"
#include "testing/test_support.h"

namespace app {
namespace {

class FlowsTest : public engine::testing::MemoryFolderTest {
 protected:
  // The help page is written as a file in the program folder before any test runs; tests that
  // reach the help page compare host_.opened with HelpPage().
  FlowsTest() {
    session_.folders = folders_;
    WriteBytes(HelpPage(), "<html></html>");
  }
  // The nine lists with only the «春» groups of the two-character lists filled.
  void WriteSpringLists() {
    WriteGbk(NotesPath(u"二字词汇"), u"\"春风 春雨 秋月 \"\r\n");
    WriteGbk(NotesPath(u"二字韵词"), u"\"立春 新春 \"\r\n");
    WriteGbk(NotesPath(u"三字韵词"), u"\"\"\r\n");
    WriteGbk(NotesPath(u"四字韵词"), u"\"\"\r\n");
  }
  // Returns the view after Find and checks that the search box ends empty. Passing u"" leaves the
  // view as set and makes RunFind look up whatever it already holds.
  std::u16string Find(std::u16string search_box) {
    RunFind(session_, host_, search_box);
    EXPECT_TRUE(search_box.empty());
    return host_.view;
  }
  // The program folder ends in the separator, so Select(u"主题/春雨") cuts at the last "/", looks up
  // 春雨 and leaves parent_folder as program + "主题/".
  std::u16string Select(const std::u16string& name) {
    RunFolderSelection(session_, host_, folders_.program + name);
    return host_.view;
  }
  // The help page, shipped in the program folder.
  std::u16string HelpPage() const { return folders_.program + std::u16string(kHelpPage); }

  Session session_{files_};
  // The composition of 春 from WriteSpringLists: the two-character words holding 春 under one
  // heading, its rhyme words under the other; 秋月 does not appear.
  static constexpr std::u16string_view kSpring =
      u"春：\r\n【组词部分】\r\n春风 春雨 \r\n【韵词部分】\r\n立春 新春 \r\n";
};

TEST_F(FlowsTest, FindCascadesFromArticleToEntryToComposition) {
  WriteArticle(u"春晓", u"春眠不觉晓");
  WriteStoreAndCatalog(u"词典", {{u"春风", u"吹面不寒。"}, {u"春雨", u"润物细无声。"}});
  WriteSpringLists();
  EXPECT_EQ(Find(u"春晓"), u"春眠不觉晓\r\n");
  // An entry's text ends in a bare CR and nothing is added after it, while an article gains CR LF.
  EXPECT_EQ(Find(u"春风"), std::u16string(kGuideText) + u"【春风】吹面不寒。\r");
  EXPECT_EQ(Find(u"春天"), kSpring) << "no article, no entry: the first character's words";
  EXPECT_TRUE(host_.messages.empty());
  EXPECT_TRUE(host_.opened.empty());
}

// Traditional and variant characters: what is typed is looked up first, then its simplified
// form (article, entry), then the composition; a view from the simplified form ends with the
// line that names it.
TEST_F(FlowsTest, FindTriesTheSimplifiedFormOfWhatNothingAnswersAsTyped) {
  // The table pairs whole phrases as well as single characters, one tab-separated pair per line;
  // 乾坤 maps to itself while 乾 alone maps to 干.
  WriteArticle(engine::kSimplifiedFormsArticle,
               u"春風\t春风\r\n風\t风\r\n頭髮\t头发\r\n髮\t发\r\n乾坤\t乾坤\r\n乾\t干\r\n"
               u"曉\t晓\r\n雲\t云\r\n頭\t头\r\n");
  WriteArticle(u"春晓", u"春眠不觉晓");
  WriteArticle(u"乾坤", u"天地");
  WriteArticle(u"雲", u"存为繁体的文章");
  WriteStoreAndCatalog(u"词典", {{u"头", u"人体的最上部分。"}, {u"頭髮", u"繁体词条。"}});
  WriteSpringLists();
  // Rewrites the two-character list after WriteSpringLists so 乾 has a word of its own (乾坤) while 春
  // keeps 春风 and 春雨.
  WriteGbk(NotesPath(u"二字词汇"), u"\"春风 春雨 乾坤 干净 \"\r\n");
  const std::u16string spring_composition =
      u"春：\r\n【组词部分】\r\n春风 春雨 \r\n【韵词部分】\r\n立春 新春 \r\n";
  // Traces: 春風 has no article or entry, nor has 春风, and both start with 春, so 春's composition gets
  // the closing line. 頭's form 头 has an entry ending in a bare CR, so LF is added before the
  // closing line. 乾隆 gets 乾's own composition with no closing line, since 乾 lists 乾坤.
  struct Case {
    const char* what;
    std::u16string typed;
    std::u16string view;
  } const cases[] = {
      {"the simplified form's composition", u"春風",
       spring_composition + ShownAsSimplifiedLine(u"春风")},
      {"the simplified form's article", u"春曉",
       u"春眠不觉晓\r\n" + ShownAsSimplifiedLine(u"春晓")},
      {"the simplified form's entry", u"頭",
       std::u16string(kGuideText) + u"【头】人体的最上部分。\r\n" + ShownAsSimplifiedLine(u"头")},
      {"a headword in traditional characters finds itself first", u"頭髮",
       std::u16string(kGuideText) + u"【頭髮】繁体词条。\r"},
      {"an article in traditional characters too", u"雲", u"存为繁体的文章\r\n"},
      {"a phrase keeps the character its own form would change", u"乾坤", u"天地\r\n"},
      {"a character with words of its own composes itself", u"乾隆",
       u"乾：\r\n【组词部分】\r\n乾坤 \r\n"},
      {"nothing to simplify: the composition as before", u"春天", spring_composition},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Find(c.typed), c.view) << c.what;
  }
  EXPECT_EQ(ComposeView(session_, u"春"), spring_composition);
  // 風 lists nothing, so 风 is composed; that view is its heading alone, already ending in LF, so
  // the closing line follows directly.
  EXPECT_EQ(ComposeView(session_, u"風"), u"风：\r\n" + ShownAsSimplifiedLine(u"风"))
      << "the form's own (empty) composition";
  EXPECT_EQ(ComposeView(session_, u"乾"), u"乾：\r\n【组词部分】\r\n乾坤 \r\n");
}

// With no simplified-forms article, 春風 goes straight to 春's composition without a closing line,
// and 風 composes to its bare heading.
TEST_F(FlowsTest, WithoutTheTableWhatIsTypedIsAllThatIsLookedUp) {
  WriteStoreAndCatalog(u"词典", {{u"春风", u"吹面不寒。"}});
  WriteSpringLists();
  EXPECT_EQ(Find(u"春風"), kSpring);
  EXPECT_EQ(ComposeView(session_, u"風"), u"風：\r\n");
}

TEST_F(FlowsTest, FindWithAnEmptySearchBoxLooksUpTheView) {
  // The first 14 characters hold two spaces, trimmed after the cut.
  WriteArticle(u"一二三四五六七八九十一二", u"长名");
  // Two spaces plus 一 through the second 二 fill the cut, so the key is the twelve-character name
  // written above; 三 onwards and the second line play no part.
  host_.view = u"  一二三四五六七八九十一二三四五六\r\n其余";
  EXPECT_EQ(Find(u""), u"长名\r\n");
  host_.view = u"新\r\n词";  // the line break inside the first 14 characters vanishes
  WriteArticle(u"新词", u"找到");
  EXPECT_EQ(Find(u""), u"找到\r\n");
}

// Blanks and a line break give an empty key: the message is shown, the help page opened, and
// RunFind returns before anything replaces the view.
TEST_F(FlowsTest, FindWithNothingToLookUpSaysSoAndOpensTheSecondPage) {
  host_.view = u"  \r\n";
  EXPECT_EQ(Find(u""), u"  \r\n") << "the view stays";
  EXPECT_EQ(host_.messages, std::vector<std::u16string>{std::u16string(kEmptyQuery)});
  EXPECT_EQ(host_.opened, std::vector<std::u16string>{HelpPage()});
}

// The end-word check comes before any lookup, so an article of that name is never shown.
TEST_F(FlowsTest, FindOfTheEndWordEmptiesTheView) {
  WriteArticle(u"结尾", u"不应显示");
  EXPECT_EQ(Find(u"结尾"), u"");
}

TEST_F(FlowsTest, FindShowsTheCatalogWhenTheEntryIsCutEmpty) {
  // A catalog that names the word, with a number pointing at an end marker: the cut is
  // empty, and the view keeps the catalog's text instead of a composition.
  WriteStoreAndCatalog(u"词典", {{u"春风", u"吹面不寒。"}});
  // Replacing 词典.mul through WriteArticle changes the catalog; the view is its text with the CR LF
  // that EntryView appends.
  WriteArticle(u"词典.mul", u"词典.mul\r\n【春风】1");
  WriteSpringLists();
  EXPECT_EQ(Find(u"春风"), u"词典.mul\r\n【春风】1\r\n");
}

// Find shows a rhyme-group entry like any other, guide text first; only folder selection expands
// it.
TEST_F(FlowsTest, FindNeverExpandsRhymeGroups) {
  WriteStoreAndCatalog(u"韵部", {{u"东韵", u"平声上平一东：东同"}});
  EXPECT_EQ(Find(u"东韵"), std::u16string(kGuideText) + u"【东韵】平声上平一东：东同\r");
}

TEST_F(FlowsTest, LinkRuleOpensTheFirstLinkOfShortViewsOnly) {
  struct Case {
    const char* what;
    std::u16string article;
    std::vector<std::u16string> opened;
  } const cases[] = {
      {"a short article",
       u"见 http://example.org/a 与 http://example.org/b",
       {u"http://example.org/a 与 http://example.org/b"}},
      {"trailing blanks and the line break go",
       u"http://example.org/x \t\r\n",
       {u"http://example.org/x"}},
      {"no link", u"没有链接", {}},
      {"https is not a link here", u"https://example.org", {}},
      // The view is the article and the CR LF that reading appends.
      {"a 301-character view", std::u16string(281, u'字') + u"http://example.org", {}},
      {"a 300-character view",
       std::u16string(280, u'字') + u"http://example.org",
       {u"http://example.org"}},
  };
  for (const Case& c : cases) {
    WriteArticle(u"链接", c.article);
    host_.opened.clear();
    Find(u"链接");
    EXPECT_EQ(host_.opened, c.opened) << c.what;
  }
}

TEST_F(FlowsTest, SelectingTheProgramFolderOrAboveIsRefused) {
  for (std::u16string path :
       {folders_.program.substr(0, folders_.program.size() - 1), std::u16string(u"/")}) {
    host_.shown_folders.clear();
    RunFolderSelection(session_, host_, path);
    EXPECT_EQ(host_.view, kInvalidSelection);
    EXPECT_EQ(host_.shown_folders, std::vector<std::u16string>{folders_.program});
  }
}

TEST_F(FlowsTest, SelectingAFolderLooksUpItsName) {
  WriteSpringLists();
  WriteStoreAndCatalog(u"词典", {{u"春雨", u"润物细无声。"}});
  // 春风 has no article, no entry and no table here, so the view is the header, CR LF and 春's
  // composition.
  EXPECT_EQ(Select(u"春风"), std::u16string(kFolderHeader) + u"\r\n" + std::u16string(kSpring));
  EXPECT_EQ(session_.selected_path, folders_.program + u"春风");
  EXPECT_EQ(session_.parent_folder, folders_.program);
  // Only the last segment of a nested path is looked up; parent_folder keeps everything up to and
  // including its separator.
  EXPECT_EQ(Select(u"主题/春雨"), std::u16string(kGuideText) + u"【春雨】润物细无声。\r");
  EXPECT_EQ(session_.parent_folder, folders_.program + u"主题/");
  WriteArticle(u"春晓", u"春眠不觉晓");
  EXPECT_EQ(Select(u"春晓"), u"春眠不觉晓\r\n") << "an article needs no header";
}

TEST_F(FlowsTest, SelectingARhymeGroupExpandsIt) {
  WriteStoreAndCatalog(u"韵部", {{u"东韵", u"平声上平一东：东同"}});
  WriteGbk(NotesPath(u"二字韵词"), u"\"春东 合同 \"\r\n");
  WriteGbk(NotesPath(u"三字韵词"), u"\"大不同 \"\r\n");
  WriteGbk(NotesPath(u"四字韵词"), u"\"\"\r\n");
  // The entry's bare CR gains CR LF, then each rhyme character follows with its words from the
  // rhyme lists beneath it: 春东 under 东, 合同 and 大不同 under 同.
  EXPECT_EQ(Select(u"东韵"),
            u"【东韵】平声上平一东：东同\r\r\n东：\r\n春东 \r\n同：\r\n合同 \r\n大不同 \r\n");
}

// Whether the expansion returns nothing or throws, the flow opens the help page.
TEST_F(FlowsTest, AFolderLookupThatFailsOpensTheSecondPage) {
  WriteStoreAndCatalog(u"韵部", {{u"东韵", u"平声上平一东：东同"}});
  // No rhyme lists: the expansion cannot run.
  host_.view = u"之前";
  Select(u"东韵");
  EXPECT_EQ(host_.opened, std::vector<std::u16string>{HelpPage()});
}

TEST_F(FlowsTest, SelectingAFolderDeletesTheUnpackerCopy) {
  // data.exe in the notes folder is where the test expects the unpacker copy; selection removes it
  // before any lookup, and the word list beside it stays.
  WriteBytes(NotesPath(u"data.exe"), "MZ");
  WriteGbk(NotesPath(u"二字词汇"), u"\"春风 \"");
  Select(u"春风");
  EXPECT_FALSE(Exists(NotesPath(u"data.exe")));
  EXPECT_TRUE(Exists(NotesPath(u"二字词汇")));
}

// The save button stores the view and shows what a refused save says.
TEST_F(FlowsTest, TheSaveButtonStoresTheViewOrSaysWhyNot) {
  host_.view = u"新词\r\n解释";
  EXPECT_TRUE(RunSave(session_, host_));
  // The first line 新词 names the file in the data folder; the whole view is stored GBK-encoded, in
  // quotes and followed by CR LF.
  EXPECT_EQ(ReadBytesOf(DataPath(u"新词")), engine::EncodeGbk(u"\"新词\r\n解释\"\r\n"));
  host_.view = u"【新词】";
  // A bracketed headword is refused: RunSave returns false and the refusal's text is the only
  // message.
  EXPECT_FALSE(RunSave(session_, host_));
  EXPECT_EQ(host_.messages, std::vector<std::u16string>{u"数据已经存在不需修改！"});
}

}  // namespace
}  // namespace app
