/*
 * Drives HandleKeyDown and HandleFolderListKeyPress through a fake host over an in-memory folder
 * tree that always holds the custom folder. Press sets the view and the folder-list selection,
 * clears the shown folders and sends one key, so each assertion sees only that key's effects.
 * session_ lasts between presses, and tests set parent_folder by hand to play the part of the last
 * folder click. Tree() records every path under the program folder so failure cases can show that
 * nothing was made, renamed or removed.
 */
#include "app/keys.h"

#include <gtest/gtest.h>

#include <set>

#include "testing/test_support.h"

namespace app {
namespace {

using engine::testing::Utf8;

// The same text as kCustomFolderFailed, written out so the tests compare against the literal
// message.
constexpr std::u16string_view kFailed = u"自定义词典项目，帮助按F1。";

class KeysTest : public engine::testing::MemoryFolderTest {
 protected:
  // The program folder ends in "/": Custom(u"") is program + 自定义词典 and Custom(u"甲") appends "/甲".
  KeysTest() {
    session_.folders = folders_;
    memory_.AddFolder(Custom(u""));
  }
  // A path under the custom folder: Custom(u"") is the custom folder itself.
  std::u16string Custom(std::u16string_view below) const {
    std::u16string path = folders_.program + u"自定义词典";
    if (!below.empty()) path += u"/" + std::u16string(below);
    return path;
  }
  void MakeFolders(std::initializer_list<std::u16string_view> below) const {
    for (std::u16string_view folder : below) memory_.AddFolder(Custom(folder));
  }
  bool IsFolder(const std::u16string& path) const { return files_.IsFolder(path); }
  // Every folder and file under the program folder, to show that nothing changed.
  std::set<std::u16string> Tree() const {
    std::set<std::u16string> tree;
    AddTree(folders_.program, tree);
    return tree;
  }
  // Recurses with "/" appended, so entries are full paths and the set compares equal only when no
  // path was added, renamed or removed.
  void AddTree(const std::u16string& folder, std::set<std::u16string>& tree) const {
    for (const std::u16string& name : files_.ListAll(folder)) {
      tree.insert(folder + name);
      if (files_.IsFolder(folder + name)) AddTree(folder + name + u"/", tree);
    }
  }
  // Presses a key with `view` in the view and `selected` selected in the folder list.
  void Press(int key, std::u16string_view view, const std::u16string& selected) {
    host_.view = view;
    host_.selected_folder = selected;
    // Cleared for each press so shown_folders lists only what this key showed.
    host_.shown_folders.clear();
    HandleKeyDown(session_, host_, key);
  }

  Session session_{files_};
};

TEST_F(KeysTest, HelpFocusAndClear) {
  WriteArticle(u"编写说明", u"【编写说明】\r\n帮助");
  // F1 ignores the view and the selection; the article is shown whole with CR LF appended.
  Press(kKeyF1, u"anything", u"");
  EXPECT_EQ(Utf8(host_.view), Utf8(u"【编写说明】\r\n帮助\r\n"))
      << "the whole article, heading too";

  Press(kKeyF2, u"kept", u"");
  EXPECT_EQ(Utf8(host_.view), "kept");
  EXPECT_EQ(host_.focused, std::vector<std::u16string>{u"folder list"});

  Press(kKeyF3, u"cleared", u"");
  EXPECT_EQ(Utf8(host_.view), "");
  EXPECT_EQ(host_.focused, (std::vector<std::u16string>{u"folder list", u"view"}));

  // With the help article gone, F1 sets an empty view.
  files_.Remove(DataPath(u"编写说明"));
  Press(kKeyF1, u"anything", u"");
  EXPECT_EQ(Utf8(host_.view), "") << "no help article empties the view";
}

TEST_F(KeysTest, KeysWithoutAnActionChangeNothing) {
  const std::set<std::u16string> before = Tree();
  // F8, F10 and keypad "/" reach RunCustomFolderKey, which has no branch for them and reports
  // success, so the view keeps its text; the other three codes hit the switch's default and return
  // at once.
  for (const int key : {kKeyF8, kKeyF10, kKeyDivide, 13, 65, 122}) {
    Press(key, u"新项", Custom(u""));
    EXPECT_EQ(Utf8(host_.view), "新项") << key;
    EXPECT_TRUE(host_.shown_folders.empty()) << key;
  }
  EXPECT_EQ(Tree(), before);
  EXPECT_TRUE(host_.focused.empty());
}

TEST_F(KeysTest, F5MakesAFolderInTheSelectedCustomFolder) {
  MakeFolders({u"甲"});
  struct Case {
    const char* what;
    std::u16string selected, view, made;
  };
  // In the third case LookupKey trims the leading space and drops the line break, so both lines
  // form the folder name 第二项解释.
  const Case kCases[] = {
      {"the custom folder itself", Custom(u""), u"新项", Custom(u"新项")},
      {"a folder inside it", Custom(u"甲"), u"新项", Custom(u"甲/新项")},
      {"the name is the view's key: first line, spaces trimmed", Custom(u""), u" 第二项\r\n解释",
       Custom(u"第二项解释")},
  };
  for (const Case& c : kCases) {
    Press(kKeyF5, c.view, c.selected);
    EXPECT_TRUE(IsFolder(c.made)) << c.what;
    EXPECT_EQ(host_.shown_folders, std::vector<std::u16string>{c.selected}) << c.what;
    EXPECT_EQ(Utf8(session_.selected_path), Utf8(c.selected)) << c.what;
    EXPECT_EQ(Utf8(host_.view), Utf8(c.view)) << c.what << ": the view is left as it was";
  }
}

TEST_F(KeysTest, F5OutsideTheCustomFolderDoesNothing) {
  memory_.AddFolder(folders_.program + u"自定义词典备份");
  const std::set<std::u16string> before = Tree();
  // Each selection lies outside the custom folder: the program folder without separator, the data
  // folder, a sibling whose name only starts with 自定义词典, and the root. F5 then does nothing and
  // reports success, so the view keeps 新项 rather than the failure text.
  for (const std::u16string& selected :
       {std::u16string(u"/p"), DataPath(u"").substr(0, DataPath(u"").size() - 1),
        folders_.program + u"自定义词典备份", std::u16string(u"/")}) {
    Press(kKeyF5, u"新项", selected);
    EXPECT_EQ(Utf8(host_.view), "新项") << Utf8(selected);
    EXPECT_TRUE(host_.shown_folders.empty()) << Utf8(selected);
  }
  EXPECT_EQ(Tree(), before);
}

TEST_F(KeysTest, F6RenamesTheSelectedFolderOnce) {
  MakeFolders({u"新项", u"甲/乙"});
  // As after clicking «新项» in the custom folder.
  session_.parent_folder = Custom(u"") + u"/";
  // The target is parent_folder plus the view's key, so 新项 becomes 自定义词典/改名 and the custom folder
  // is shown.
  Press(kKeyF6, u"改名", Custom(u"新项"));
  EXPECT_TRUE(IsFolder(Custom(u"改名")));
  EXPECT_FALSE(IsFolder(Custom(u"新项")));
  EXPECT_EQ(host_.shown_folders, std::vector<std::u16string>{session_.parent_folder});

  session_.parent_folder = Custom(u"甲") + u"/";
  Press(kKeyF6, u"丙", Custom(u"甲/乙"));
  EXPECT_TRUE(IsFolder(Custom(u"甲/丙")));
  EXPECT_FALSE(IsFolder(Custom(u"甲/乙")));
  // Renaming 甲/乙 to 甲/丙 moves it rather than nesting it; 甲 then holds exactly one entry.
  EXPECT_FALSE(IsFolder(Custom(u"甲/丙/丙")));
  EXPECT_EQ(files_.ListAll(Custom(u"甲/")).size(), 1u);
}

TEST_F(KeysTest, F7RemovesTheNamedEmptyFolder) {
  MakeFolders({u"空", u"满/子"});
  session_.parent_folder = Custom(u"") + u"/";
  // The selection 满 only has to lie strictly inside the custom folder; the folder removed is
  // parent_folder plus the view's key, 空.
  Press(kKeyF7, u"空", Custom(u"满"));
  EXPECT_FALSE(IsFolder(Custom(u"空"))) << "the name comes from the view, not the selection";
  EXPECT_TRUE(IsFolder(Custom(u"满")));
  EXPECT_EQ(host_.shown_folders, std::vector<std::u16string>{session_.parent_folder});
}

TEST_F(KeysTest, F6AndF7ActOnlyStrictlyInsideTheCustomFolder) {
  MakeFolders({u"新项"});
  session_.parent_folder = folders_.program;
  const std::set<std::u16string> before = Tree();
  // The custom folder itself is not strictly inside and /p is outside, so F6 and F7 skip their
  // branch: the view keeps its text, no failure is reported and the tree is untouched although the
  // view names real folders.
  for (const int key : {kKeyF6, kKeyF7}) {
    Press(key, u"自定义词典", Custom(u""));
    EXPECT_EQ(Utf8(host_.view), "自定义词典") << key << ": the custom folder itself";
    Press(key, u"数据文件", u"/p");
    EXPECT_EQ(Utf8(host_.view), "数据文件") << key << ": the program folder";
  }
  EXPECT_EQ(Tree(), before);
}

TEST_F(KeysTest, FailuresChangeNoFolderAndSaySo) {
  MakeFolders({u"已有", u"甲/乙", u"满/子"});
  memory_.AddFolder(folders_.program + u"外面");
  struct Case {
    const char* what;
    int key;
    std::u16string view, selected, parent;
  };
  // Covers an existing target, names that IsSafeName rejects (blank after trimming, ".", "..", any
  // holding "/"), a folder not there or not empty, and a parent_folder that is the program folder
  // or empty, which puts parent plus name outside the custom folder.
  const Case kCases[] = {
      {"F5: the folder exists", kKeyF5, u"已有", Custom(u""), u""},
      {"F5: an empty name", kKeyF5, u"   ", Custom(u""), u""},
      {"F5: a name holding the separator", kKeyF5, u"甲/新", Custom(u""), u""},
      {"F5: a name climbing out", kKeyF5, u"../../逃出", Custom(u"甲"), u""},
      {"F5: the name .", kKeyF5, u".", Custom(u""), u""},
      {"F5: the name ..", kKeyF5, u"..", Custom(u"甲"), u""},
      {"F6: the new name exists", kKeyF6, u"已有", Custom(u"甲"), Custom(u"") + u"/"},
      {"F6: an empty name", kKeyF6, u"", Custom(u"甲"), Custom(u"") + u"/"},
      {"F6: a name holding the separator", kKeyF6, u"../外面/甲", Custom(u"甲"),
       Custom(u"") + u"/"},
      {"F6: the name ..", kKeyF6, u"..", Custom(u"甲/乙"), Custom(u"甲") + u"/"},
      {"F6: the name .", kKeyF6, u".", Custom(u"甲/乙"), Custom(u"甲") + u"/"},
      {"F6: the last click was outside", kKeyF6, u"外面2", Custom(u"甲"), folders_.program},
      {"F6: no click yet", kKeyF6, u"外面3", Custom(u"甲"), u""},
      {"F7: not empty", kKeyF7, u"满", Custom(u"满"), Custom(u"") + u"/"},
      {"F7: not there", kKeyF7, u"无", Custom(u"满"), Custom(u"") + u"/"},
      {"F7: the name ..", kKeyF7, u"..", Custom(u"甲/乙"), Custom(u"甲") + u"/"},
      {"F7: the name .", kKeyF7, u".", Custom(u"甲/乙"), Custom(u"甲") + u"/"},
      {"F7: a name holding the separator", kKeyF7, u"../外面", Custom(u"甲"), Custom(u"") + u"/"},
      {"F7: the last click was outside", kKeyF7, u"外面", Custom(u"甲"), folders_.program},
  };
  const std::set<std::u16string> before = Tree();
  for (const Case& c : kCases) {
    // Set before each press, since the F6 and F7 targets are built from it.
    session_.parent_folder = c.parent;
    Press(c.key, c.view, c.selected);
    EXPECT_EQ(Utf8(host_.view), Utf8(kFailed)) << c.what;
    EXPECT_TRUE(host_.shown_folders.empty()) << c.what;
    EXPECT_EQ(Tree(), before) << c.what;
  }
}

TEST_F(KeysTest, F9RebuildsTheCatalogsAndMakesNoFolder) {
  WriteGbk(DataPath(u"a.ddl"), u"【结尾】\r\n【春风】吹面不寒。\r\n【结尾】\r\n");
  // After the rebuild the view holds the summary, which is then read as the folder name; F9 has no
  // branch in RunCustomFolderKey, so no folder named 新项 or after the summary appears.
  Press(kKeyF9, u"新项", Custom(u""));
  EXPECT_EQ(Utf8(host_.view), "词库文件修复完成。");
  EXPECT_TRUE(Exists(DataPath(u"a.mul")));
  EXPECT_FALSE(IsFolder(Custom(u"新项")));
  EXPECT_FALSE(IsFolder(Custom(u"词库文件修复完成。")));
}

TEST(FolderListKeyTest, EnterDescendsExceptOnARoot) {
  struct Case {
    const char* what;
    char16_t character;
    std::u16string selected;
    std::vector<std::u16string> shown;
  };
  // Enter on an entry shows it with "/" appended; "/" already ends in the separator and an empty
  // selection has nothing to show, so both are ignored, as is any character other than CR.
  const Case kCases[] = {
      {"Enter on a folder", u'\r', u"/prog/春风", {u"/prog/春风/"}},
      {"Enter on the root", u'\r', u"/", {}},
      {"Enter with nothing listed", u'\r', u"", {}},
      {"another character", u'a', u"/prog/春风", {}},
  };
  for (const Case& c : kCases) {
    host::FakeHost host;
    host.selected_folder = c.selected;
    HandleFolderListKeyPress(host, c.character);
    EXPECT_EQ(host.shown_folders, c.shown) << c.what;
  }
}

}  // namespace
}  // namespace app
