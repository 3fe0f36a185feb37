#include "app/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/test_support.h"
#include "host/path_text.h"

namespace app {
namespace {

using engine::testing::Utf8;
namespace fs = std::filesystem;

class StartupTest : public engine::testing::ProgramFolderTest {
 protected:
  std::u16string ProgramPath(std::u16string_view name) const {
    return host::FromPath(root_) + u"/" + std::u16string(name);
  }
  StartupOutcome Start() {
    engine::AppState fresh;  // as the window has it before start-up
    state_ = fresh;
    return RunStartup(state_, host_, host::FromPath(root_));
  }
  void WriteInstalledData() const { WriteArticle(u"编写说明", u"【编写说明】\r\n查字请按查找。"); }
};

TEST_F(StartupTest, EmptyDataFolderStartsTheInstallerAndEnds) {
  WriteGbk(NotesPath(u"二字词汇"), u"春风 ");
  EXPECT_EQ(Start(), StartupOutcome::kInstalling);
  EXPECT_FALSE(host_.banner_shown);
  EXPECT_EQ(host_.windows_shown, 1);
  ASSERT_EQ(host_.launched.size(), 1u);
  EXPECT_EQ(Utf8(host_.launched[0][0]), Utf8(ProgramPath(u"qov.exe")));
  EXPECT_EQ(host_.launched[0].size(), 1u) << "the installer takes no arguments";
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_EQ(Utf8(host_.messages[0]), "安装完成以后，请重启动！");
  EXPECT_EQ(host_.programs_ended, 1);
  EXPECT_EQ(host_.windows_closed, 0) << "the program ends without its shut-down";
  EXPECT_TRUE(Exists(NotesPath(u"二字词汇"))) << "the notes folder is not touched";
  EXPECT_FALSE(Exists(NotesPath(u"data.exe")));
}

TEST_F(StartupTest, AMissingInstallerClosesTheWindowSilently) {
  host_.launch_succeeds = false;
  EXPECT_EQ(Start(), StartupOutcome::kClosed);
  EXPECT_EQ(host_.windows_closed, 1);
  EXPECT_TRUE(host_.messages.empty());
  EXPECT_EQ(host_.programs_ended, 0);
}

TEST_F(StartupTest, CopiesAndStartsTheUnpackerAndShowsTheHelpArticle) {
  WriteInstalledData();
  WriteBytes(ProgramPath(u"Qov.dll"), "unpacker with its lists");
  EXPECT_EQ(Start(), StartupOutcome::kRunning);
  EXPECT_EQ(Utf8(state_.ProgramFolder), Utf8(host::FromPath(root_) + u"/"));
  EXPECT_EQ(Utf8(state_.NotesFolder), Utf8(host::FromPath(root_) + u"/编写说明/"));
  EXPECT_EQ(ReadBytesOf(NotesPath(u"data.exe")), "unpacker with its lists");
  ASSERT_EQ(host_.launched.size(), 1u);
  EXPECT_EQ(Utf8(host_.launched[0][0]), Utf8(NotesPath(u"data.exe")));
  EXPECT_EQ(std::vector<std::u16string>(host_.launched[0].begin() + 1, host_.launched[0].end()),
            (std::vector<std::u16string>{u"-A", u"-Y"}));
  // The article is "【编写说明】", CR LF, the text; its first 8 characters are the heading.
  EXPECT_EQ(Utf8(host_.view), Utf8(u"查字请按查找。\r\n数据文件目录："));
  EXPECT_FALSE(host_.banner_shown);
  EXPECT_EQ(host_.windows_closed, 0);
  EXPECT_TRUE(host_.messages.empty());
}

TEST_F(StartupTest, AnUnpackerCopyAlreadyThereIsStartedAsItIs) {
  WriteInstalledData();
  WriteBytes(NotesPath(u"data.exe"), "the copy from last time");
  WriteBytes(ProgramPath(u"Qov.dll"), "a newer unpacker");
  EXPECT_EQ(Start(), StartupOutcome::kRunning);
  EXPECT_EQ(ReadBytesOf(NotesPath(u"data.exe")), "the copy from last time");
  EXPECT_EQ(host_.launched.size(), 1u);

  fs::remove(host::ToPath(ProgramPath(u"Qov.dll")));
  host_.launched.clear();
  EXPECT_EQ(Start(), StartupOutcome::kRunning) << "no archive is needed while the copy is there";
  EXPECT_EQ(host_.launched.size(), 1u);
}

TEST_F(StartupTest, FailuresCloseTheWindowSilently) {
  struct Case {
    const char* what;
    bool archive;       // "Qov.dll" beside the program
    bool notes_folder;  // the notes folder exists
    bool launch_succeeds;
  };
  const Case kCases[] = {
      {"no archive and no copy", false, true, true},
      {"no notes folder to copy into", true, false, true},
      {"the unpacker does not start", true, true, false},
  };
  for (const Case& c : kCases) {
    fs::remove_all(root_ / fs::path(u8"编写说明"));
    if (c.notes_folder) fs::create_directories(root_ / fs::path(u8"编写说明"));
    fs::remove(host::ToPath(ProgramPath(u"Qov.dll")));
    WriteInstalledData();
    if (c.archive) WriteBytes(ProgramPath(u"Qov.dll"), "unpacker");
    host_ = host::FakeHost();
    host_.launch_succeeds = c.launch_succeeds;
    EXPECT_EQ(Start(), StartupOutcome::kClosed) << c.what;
    EXPECT_EQ(host_.windows_closed, 1) << c.what;
    EXPECT_TRUE(host_.messages.empty()) << c.what;
    EXPECT_EQ(Utf8(host_.view), "") << c.what << ": the help article is not shown";
  }
}

TEST_F(StartupTest, HelpArticleMissingOrShort) {
  WriteBytes(ProgramPath(u"Qov.dll"), "unpacker");
  WriteArticle(u"春风", u"an article, so the data are installed");
  EXPECT_EQ(Start(), StartupOutcome::kRunning);
  EXPECT_EQ(Utf8(host_.view), "数据文件目录：") << "no help article";

  WriteArticle(u"编写说明", u"短文");  // with its CR LF, 4 characters: all cut
  EXPECT_EQ(Start(), StartupOutcome::kRunning);
  EXPECT_EQ(Utf8(host_.view), "数据文件目录：");
}

class ShutdownTest : public engine::testing::ProgramFolderTest {};

TEST_F(ShutdownTest, DeletesTheFilesOfTheNotesFolderButNotItsFolders) {
  WriteBytes(NotesPath(u"data.exe"), "unpacker");
  WriteGbk(NotesPath(u"二字词汇"), u"春风 ");
  WriteGbk(NotesPath(u"list.txt"), u"春风 ");
  fs::create_directories(host::ToPath(NotesPath(u"子目录")));
  WriteGbk(NotesPath(u"子目录/保留"), u"kept");
  WriteArticle(u"春风", u"an article");

  RunShutdown(state_);
  EXPECT_FALSE(Exists(NotesPath(u"data.exe")));
  EXPECT_FALSE(Exists(NotesPath(u"二字词汇")));
  EXPECT_FALSE(Exists(NotesPath(u"list.txt")));
  EXPECT_TRUE(Exists(NotesPath(u"子目录/保留")));
  EXPECT_TRUE(Exists(DataPath(u"春风")));
}

TEST_F(ShutdownTest, BeforeStartUpNothingIsDeleted) {
  // Without its folders the shut-down must not take the current folder for the notes folder.
  const fs::path before = fs::current_path();
  fs::create_directories(root_ / "cwd" / fs::path(u8"编写说明"));
  WriteBytes(host::FromPath(root_ / "cwd" / "file.txt"), "kept");
  WriteBytes(host::FromPath(root_ / "cwd" / fs::path(u8"编写说明") / "list"), "kept");
  fs::current_path(root_ / "cwd");
  RunShutdown(engine::AppState());
  fs::current_path(before);
  EXPECT_TRUE(Exists(host::FromPath(root_ / "cwd" / "file.txt")));
  EXPECT_TRUE(Exists(host::FromPath(root_ / "cwd" / fs::path(u8"编写说明") / "list")));
}

}  // namespace
}  // namespace app
