#include "app/startup.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "app/recovery.h"
#include "engine/file_forms.h"
#include "engine/word_lists.h"
#include "host/file_set.h"
#include "testing/test_support.h"
#include "testing/write_faults.h"

namespace app {
namespace {

using engine::testing::Utf8;

// A program folder and this window's hold on the notes folder; another window is stood for
// by a lock of its own.
class WindowFolderTest : public engine::testing::MemoryFolderTest {
 protected:
  WindowFolderTest() { session_.folders = folders_; }
  std::u16string NotesFolder() const { return folders_.notes; }
  // Another window on the same program folder, holding the notes folder shared.
  std::unique_ptr<NotesFolderLock> AnotherWindow() const {
    auto lock = std::make_unique<NotesFolderLock>(files_);
    EXPECT_TRUE(lock->Open(NotesFolder()) && lock->Share());
    return lock;
  }
  void WriteAllWordLists() const {
    for (const engine::WordList& list : engine::kWordLists) {
      WriteGbk(NotesPath(list.name), u"\"春风 \"");
    }
  }

  Session session_{files_};
  NotesFolderLock notes_lock_{files_};
};

class StartupTest : public WindowFolderTest {
 protected:
  // Leaves the data folder as an installation of `files` stopped right after its journal was
  // written leaves it: no renames go through but the journal's, as if the power had failed.
  void LeaveAnInstallCutShort(const std::vector<host::FileBytes>& files) {
    class PowerFails : public host::testing::ForwardingFiles {
     public:
      using ForwardingFiles::ForwardingFiles;
      bool Rename(const std::u16string& from, const std::u16string& to,
                  std::string& error) override {
        if (journal_written_ || !to.ends_with(u".zelora-file-set")) return false;
        journal_written_ = true;
        return inner_.Rename(from, to, error);
      }

     private:
      bool journal_written_ = false;
    } power_fails(memory_);
    std::string error;
    ASSERT_FALSE(host::ReplaceFileSet(power_fails, files, folders_.data, true, error));
    ASSERT_TRUE(host::HasJournal(files_, folders_.data));
  }
  std::u16string ProgramPath(std::u16string_view name) const {
    return folders_.program + std::u16string(name);
  }
  StartupOutcome Start() {
    session_.folders = engine::ProgramFolders();  // as the window has it before start-up
    return RunStartup(session_, host_, u"/p", notes_lock_);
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
  EXPECT_EQ(Utf8(session_.folders.program), "/p/");
  EXPECT_EQ(Utf8(session_.folders.notes), "/p/编写说明/");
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

// Only a whole copy of "Qov.dll" is ever started: whatever stands at "data.exe" (a copy from
// last time, one cut short, a link to a program elsewhere) is replaced by a fresh copy.
TEST_F(StartupTest, TheUnpackerIsCopiedAfreshOverWhateverStandsThere) {
  WriteInstalledData();
  WriteBytes(ProgramPath(u"Qov.dll"), "a newer unpacker");
  WriteBytes(NotesPath(u"data.exe"), "the copy from last time");
  EXPECT_EQ(Start(), StartupOutcome::kRunning);
  EXPECT_EQ(ReadBytesOf(NotesPath(u"data.exe")), "a newer unpacker");

  files_.Remove(NotesPath(u"data.exe"));
  memory_.AddLink(NotesPath(u"data.exe"), ProgramPath(u"elsewhere.exe"));
  notes_lock_.Release();
  EXPECT_EQ(Start(), StartupOutcome::kRunning);
  EXPECT_FALSE(files_.IsLink(NotesPath(u"data.exe")));
  EXPECT_EQ(ReadBytesOf(NotesPath(u"data.exe")), "a newer unpacker");
  EXPECT_FALSE(Exists(ProgramPath(u"elsewhere.exe"))) << "nothing is written through the link";
  EXPECT_EQ(files_.Permissions(NotesPath(u"data.exe")), host::kProgramPermissions);

  files_.Remove(ProgramPath(u"Qov.dll"));
  notes_lock_.Release();
  EXPECT_EQ(Start(), StartupOutcome::kClosed) << "no copy is started without the archive";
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
    memory_.RemoveAll(folders_.notes);
    if (c.notes_folder) memory_.AddFolder(folders_.notes);
    files_.Remove(ProgramPath(u"Qov.dll"));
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

TEST_F(StartupTest, BesideAnotherWindowTheListsInUseAreLeftAlone) {
  struct Case {
    const char* what;
    bool another_window;  // another window on the program folder holds the notes folder
    bool all_lists;       // the nine lists stand in the notes folder
    bool unpacks;         // "data.exe" is copied and started
  };
  const Case kCases[] = {
      {"alone, with lists a crash left: unpacked afresh", false, true, true},
      {"another window and every list there: nothing started", true, true, false},
      {"another window but a list missing: unpacked", true, false, true},
  };
  for (const Case& c : kCases) {
    memory_.RemoveAll(NotesFolder());
    memory_.AddFolder(NotesFolder());
    WriteInstalledData();
    WriteBytes(ProgramPath(u"Qov.dll"), "unpacker");
    if (c.all_lists) WriteAllWordLists();
    std::unique_ptr<NotesFolderLock> other = c.another_window ? AnotherWindow() : nullptr;
    host_ = host::FakeHost();

    EXPECT_EQ(Start(), StartupOutcome::kRunning) << c.what;
    EXPECT_EQ(host_.launched.size(), c.unpacks ? 1u : 0u) << c.what;
    EXPECT_EQ(Exists(NotesPath(u"data.exe")), c.unpacks) << c.what;
    EXPECT_EQ(Utf8(host_.view), Utf8(u"查字请按查找。\r\n数据文件目录：")) << c.what;
    NotesFolderLock probe(files_);
    ASSERT_TRUE(probe.Open(NotesFolder()));
    EXPECT_FALSE(probe.TryExclusive()) << c.what << ": the window holds the notes folder";
    notes_lock_.Release();
  }
}

// A program that keeps the notes folder's lock alone (stuck, or on purpose) is waited for only
// for the lock's wait: the window then starts as one alone.
TEST_F(StartupTest, AWindowDoesNotWaitForEverForTheNotesFolder) {
  WriteInstalledData();
  WriteBytes(ProgramPath(u"Qov.dll"), "unpacker");
  WriteAllWordLists();
  NotesFolderLock stuck(files_);
  ASSERT_TRUE(stuck.Open(NotesFolder()) && stuck.TryExclusive());
  NotesFolderLock short_wait(files_, std::chrono::milliseconds(100));
  EXPECT_EQ(RunStartup(session_, host_, u"/p", short_wait), StartupOutcome::kRunning);
  EXPECT_EQ(host_.launched.size(), 1u) << "the unpacker is started as by a window alone";
  EXPECT_EQ(Utf8(host_.view), Utf8(u"查字请按查找。\r\n数据文件目录："));
}

// What a crash left: a save's temporary file in the data folder, an unpacker copy's in the
// notes folder, and an install cut short after its journal was written (the new store not yet
// in place). A window alone puts it right; beside another window, whose saves may be under
// way, it leaves it.
TEST_F(StartupTest, AWindowAloneRemovesWhatACrashLeft) {
  const std::u16string data = folders_.data;
  for (const bool another_window : {false, true}) {
    memory_.RemoveAll(data);
    memory_.AddFolder(data);
    WriteInstalledData();
    WriteBytes(ProgramPath(u"Qov.dll"), "unpacker");
    WriteBytes(DataPath(u".zelora-save-41-7-0"), "\"half a sa");
    WriteBytes(NotesPath(u".zelora-save-41-7-1"), "half an unpack");
    WriteBytes(DataPath(u"a.ddl"), "old store");
    LeaveAnInstallCutShort({{"a.ddl", "new store"}});
    // Articles a user saved under names like an older program's leftovers.
    WriteArticle(u".草稿.old-2", u"我的重要笔记");
    WriteArticle(u".x.part-7", u"另一篇");
    const auto before = memory_.Snapshot(data);
    std::unique_ptr<NotesFolderLock> other = another_window ? AnotherWindow() : nullptr;

    EXPECT_EQ(Start(), StartupOutcome::kRunning);
    if (another_window) {
      EXPECT_EQ(memory_.Snapshot(data), before);
      EXPECT_TRUE(Exists(NotesPath(u".zelora-save-41-7-1")));
    } else {
      const std::map<std::u16string, std::string> put_right = {
          {u"a.ddl", "new store"},
          {u"编写说明", ReadBytesOf(DataPath(u"编写说明"))},
          {u".草稿.old-2", ReadBytesOf(DataPath(u".草稿.old-2"))},
          {u".x.part-7", ReadBytesOf(DataPath(u".x.part-7"))}};
      EXPECT_EQ(memory_.Snapshot(data), put_right);
      EXPECT_FALSE(Exists(NotesPath(u".zelora-save-41-7-1")));
    }
    notes_lock_.Release();
  }
}

// A data folder that is a link: the window says so, reads through it, and clears nothing up
// there.
TEST_F(StartupTest, ADataFolderThatIsALinkIsReadButNotWritten) {
  const std::u16string elsewhere = u"/elsewhere";
  memory_.AddFolder(elsewhere);
  memory_.RemoveAll(folders_.data);
  memory_.AddLink(folders_.data, elsewhere);
  WriteInstalledData();
  WriteBytes(ProgramPath(u"Qov.dll"), "unpacker");
  WriteBytes(DataPath(u".zelora-save-41-7-0"), "\"half a sa");
  const auto before = memory_.Snapshot(elsewhere);

  EXPECT_EQ(Start(), StartupOutcome::kRunning);
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_TRUE(host_.messages[0].starts_with(kLinkedFoldersMessage));
  EXPECT_TRUE(host_.messages[0].ends_with(folders_.data));
  EXPECT_EQ(Utf8(host_.view), Utf8(u"查字请按查找。\r\n数据文件目录："));
  EXPECT_EQ(memory_.Snapshot(elsewhere), before);
  notes_lock_.Release();
}

// An installation whose journal cannot be trusted is left as it stands, and the window says to
// run the installer again.
TEST_F(StartupTest, AnUnfinishedInstallationIsKeptAndNamed) {
  WriteInstalledData();
  WriteBytes(ProgramPath(u"Qov.dll"), "unpacker");
  WriteBytes(DataPath(u".zelora-file-set"), "zelora-file-set 2\nforward\n9\n");
  WriteBytes(DataPath(u".zelora-old-9-a.ddl"), "the old store");
  const auto before = memory_.Snapshot(folders_.data);
  EXPECT_EQ(Start(), StartupOutcome::kRunning);
  EXPECT_EQ(host_.messages, std::vector<std::u16string>{std::u16string(kUnfinishedInstall)});
  EXPECT_EQ(memory_.Snapshot(folders_.data), before);
  notes_lock_.Release();
}

class ShutdownTest : public WindowFolderTest {};

TEST_F(ShutdownTest, TheLastWindowToCloseEmptiesTheNotesFolder) {
  WriteAllWordLists();
  WriteBytes(NotesPath(u"data.exe"), "unpacker");
  ASSERT_TRUE(notes_lock_.Open(NotesFolder()) && notes_lock_.Share());
  std::unique_ptr<NotesFolderLock> other = AnotherWindow();

  RunShutdown(session_, notes_lock_);
  for (const engine::WordList& list : engine::kWordLists) {
    EXPECT_TRUE(Exists(NotesPath(list.name))) << Utf8(list.name) << " left for the other window";
  }
  EXPECT_TRUE(Exists(NotesPath(u"data.exe")));

  RunShutdown(session_, *other);
  EXPECT_TRUE(files_.List(folders_.notes).empty()) << "the last window empties it";
}

TEST_F(ShutdownTest, DeletesOnlyTheWordListsAndTheUnpackerCopy) {
  WriteAllWordLists();
  WriteBytes(NotesPath(u"data.exe"), "unpacker");
  WriteGbk(NotesPath(u"list.txt"), u"a user's notes");
  WriteGbk(NotesPath(u"子目录/保留"), u"kept");
  WriteArticle(u"春风", u"an article");

  RunShutdown(session_, notes_lock_);
  for (const engine::WordList& list : engine::kWordLists) {
    EXPECT_FALSE(Exists(NotesPath(list.name))) << Utf8(list.name);
  }
  EXPECT_FALSE(Exists(NotesPath(u"data.exe")));
  EXPECT_TRUE(Exists(NotesPath(u"list.txt"))) << "a file the program did not put there stays";
  EXPECT_TRUE(Exists(NotesPath(u"子目录/保留")));
  EXPECT_TRUE(Exists(DataPath(u"春风")));
}

// A notes folder that is a link to another folder: closing deletes nothing there, and the lock
// file is not made through it.
TEST_F(ShutdownTest, ANotesFolderThatIsALinkKeepsEveryFile) {
  const std::u16string elsewhere = u"/elsewhere";
  memory_.AddFolder(elsewhere);
  memory_.RemoveAll(folders_.notes);
  memory_.AddLink(folders_.notes, elsewhere);
  WriteAllWordLists();
  WriteBytes(NotesPath(u"data.exe"), "unpacker");
  const auto before = memory_.Snapshot(elsewhere);

  RunShutdown(session_, notes_lock_);
  EXPECT_EQ(memory_.Snapshot(elsewhere), before);
  EXPECT_FALSE(notes_lock_.Open(NotesFolder())) << "no lock file is made there";
  EXPECT_EQ(memory_.Snapshot(elsewhere), before);
}

TEST_F(ShutdownTest, BeforeStartUpNothingIsDeleted) {
  // Without its folders the shut-down must not take the current folder (here the root) for the
  // notes folder.
  WriteBytes(u"/二字词汇", "kept");
  WriteBytes(u"/编写说明/二字词汇", "kept");
  Session not_started(files_);
  NotesFolderLock no_lock(files_);
  RunShutdown(not_started, no_lock);
  EXPECT_TRUE(Exists(u"/二字词汇"));
  EXPECT_TRUE(Exists(u"/编写说明/二字词汇"));
}

}  // namespace
}  // namespace app
