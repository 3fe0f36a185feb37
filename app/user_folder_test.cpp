/*
 * Tests the user folder's setup against an in-memory file system, and one case on the disk with
 * two threads. Ship lays out a package. FakeInstaller, called through Runner as the RunProgram,
 * records each run and writes a data folder's store and stamp as one set. Stamp reads back the
 * user's copy of the stamp. Each test makes its own MemoryFiles, so no state is shared; the disk
 * test works in a temporary folder that it removes at the end.
 */
#include "app/user_folder.h"

#include <gtest/gtest.h>

#include <mutex>
#include <filesystem>
#include <thread>

#include "engine/articles.h"
#include "engine/file_forms.h"
#include "host/disk_files.h"
#include "host/file_writes.h"
#include "host/file_set.h"
#include "host/path_text.h"
#include "testing/memory_files.h"

namespace app {
namespace {

using host::testing::MemoryFiles;
using namespace std::chrono_literals;

// These match the paths Ship writes to, each ending in the separator as InstalledFolders requires.
// kUser is what UserFolderPath gives for the home folder used below when no XDG_DATA_HOME is set.
const InstalledFolders kInstalled{u"/usr/lib/zelora/", u"/usr/share/zelora/"};
constexpr char16_t kUser[] = u"/home/ann/.local/share/zelora/";

// What a package ships: the installer and the unpacker, the pages, the topic folders and the
// data's stamp.
void Ship(MemoryFiles& files, const std::u16string& stamp, const std::string& unpacker) {
  // FindInstallation and PrepareUserFolder look for the installer as an ordinary file in the
  // programs folder. The unpacker's bytes differ from call to call, so a test can tell which
  // package's copy reached the user's folder.
  files.Put(u"/usr/lib/zelora/qov.exe", "installer");
  files.Put(u"/usr/lib/zelora/Qov.dll", unpacker);
  files.Put(u"/usr/share/zelora/zelora-help.html", "<p>help</p>");
  files.Put(u"/usr/share/zelora/zelora-about.html", "<p>about</p>");
  // Nested three deep, so MirrorFolders has to make each level below the user's folder.
  files.AddFolder(u"/usr/share/zelora/平水韵/上平声/东韵");
  files.AddFolder(u"/usr/share/zelora/格律/五言绝句");
  // The order files of the folders, which differ from one package to the next here.
  files.Put(u"/usr/share/zelora/平水韵/.folder-order", "sections " + host::Utf8Text(stamp));
  files.Put(u"/usr/share/zelora/格律/.folder-order", "forms " + host::Utf8Text(stamp));
  // The stamp is written quoted so that ReadArticle gives the plain text back. An ASSERT in a void
  // helper returns only from Ship, so the calling test goes on and fails later.
  ASSERT_TRUE(engine::WriteQuoted(files, u"/usr/share/zelora/数据版本", stamp));
}

// Stands in for the installer run on a program folder: the stores and the stamp of `stamp`
// replaced as one set in its data folder, the notes and custom folders made.
struct FakeInstaller {
  host::FileSystem& files;
  std::u16string stamp;
  // When false, the run is still recorded but nothing is written and false is returned, so failure
  // paths see a run and no data.
  bool works = true;
  std::vector<std::u16string> runs;  // the program folders it was run on
  // Defaults to the shipped folder; the disk test points it at its own installation so the
  // program-path check holds.
  std::u16string programs = kInstalled.programs;

  // Checks that PrepareUserFolder passes the shipped installer and exactly one argument. That
  // argument is the program folder without its separator, which WithSeparator adds back before
  // paths are built.
  bool operator()(const std::u16string& program, const std::vector<std::u16string>& arguments) {
    EXPECT_EQ(program, programs + u"qov.exe");
    EXPECT_EQ(arguments.size(), 1u);
    runs.push_back(arguments.at(0));
    if (!works) return false;
    const std::u16string folder = host::WithSeparator(arguments.at(0));
    // Folders are made only when missing, so a second run on a folder already set up does not
    // fail.
    for (const char16_t* name : {u"数据文件", u"编写说明", u"自定义词典"}) {
      if (!files.IsFolder(folder + name)) files.MakeFolder(folder + name);
    }
    std::string error;
    const std::string stamp_bytes = "\"" + host::Utf8Text(stamp) + "\"";
    // The store and the stamp are replaced together with overwrite on, so a run with a newer stamp
    // replaces both. What this returns is what PrepareUserFolder takes as the installer's exit.
    return host::ReplaceFileSet(
        files, {{"汉语词语.ddl", "store " + host::Utf8Text(stamp)}, {"数据版本", stamp_bytes}},
        folder + u"数据文件/", /*overwrite=*/true, error);
  }
};

// The lambda captures by reference, so a test can change stamp or works between calls and read
// runs afterwards. The installer must outlive the returned function.
RunProgram Runner(FakeInstaller& installer) {
  return [&installer](const std::u16string& program, const std::vector<std::u16string>& args) {
    return installer(program, args);
  };
}

std::optional<std::u16string> Stamp(const host::FileSystem& files) {
  return engine::ReadArticle(files, std::u16string(kUser) + u"数据文件/", u"数据版本");
}

TEST(UserFolderTest, AFirstStartSetsUpTheWholeFolder) {
  MemoryFiles files;
  Ship(files, u"v1", "unpacker 1");
  // Only the home folder exists; MakeFolders has to build .local/share/zelora below it.
  files.AddFolder(u"/home/ann");
  FakeInstaller installer{files, u"v1"};
  const UserFolderOutcome outcome =
      PrepareUserFolder(files, kInstalled, kUser, Runner(installer), 0ms);
  EXPECT_EQ(outcome.problem, UserFolderOutcome::Problem::kNone);
  EXPECT_TRUE(outcome.set_up);
  // The argument has no trailing separator because PrepareUserFolder pops it before the run.
  EXPECT_EQ(installer.runs, std::vector<std::u16string>{u"/home/ann/.local/share/zelora"});
  EXPECT_EQ(Stamp(files), u"v1");
  const std::u16string user(kUser);
  EXPECT_EQ(files.Bytes(user + u"Qov.dll"), "unpacker 1");
  EXPECT_EQ(files.Bytes(user + u"zelora-help.html"), "<p>help</p>");
  EXPECT_EQ(files.Bytes(user + u"zelora-about.html"), "<p>about</p>");
  for (const char16_t* folder : {u"编写说明", u"自定义词典", u"平水韵/上平声/东韵", u"格律/五言绝句"}) {
    EXPECT_TRUE(files.IsFolder(user + folder)) << host::Utf8Text(folder);
  }
  EXPECT_FALSE(files.Exists(user + u"qov.exe"));  // the shipped installer is run, not copied
  EXPECT_EQ(files.Bytes(user + u"平水韵/.folder-order"), "sections v1");
  EXPECT_EQ(files.Bytes(user + u"格律/.folder-order"), "forms v1");

  // The next start finds everything in place and changes nothing.
  const auto before = files.Snapshot(user);
  const UserFolderOutcome again = PrepareUserFolder(files, kInstalled, kUser, Runner(installer), 0ms);
  EXPECT_EQ(again.problem, UserFolderOutcome::Problem::kNone);
  EXPECT_FALSE(again.set_up);
  EXPECT_EQ(installer.runs.size(), 1u);
  EXPECT_EQ(files.Snapshot(user), before);
}

TEST(UserFolderTest, NewDataKeepTheUsersArticlesFoldersAndStores) {
  MemoryFiles files;
  Ship(files, u"v1", "unpacker 1");
  FakeInstaller installer{files, u"v1"};
  ASSERT_EQ(PrepareUserFolder(files, kInstalled, kUser, Runner(installer), 0ms).problem,
            UserFolderOutcome::Problem::kNone);
  const std::u16string user(kUser);
  // The installer's set touches only the store and the stamp, so this article and the user's own
  // store are expected to survive.
  ASSERT_TRUE(engine::WriteQuoted(files, user + u"数据文件/我的笔记", u"我的重要笔记"));
  files.Put(user + u"数据文件/我的词库.ddl", "my own store");
  files.AddFolder(user + u"自定义词典/我的诗/唐");
  files.AddFolder(user + u"平水韵/我加的");
  files.Put(user + u"平水韵/.folder-order", "my own order");  // the user edited it
  files.Remove(user + u"格律/.folder-order");                  // and removed this one
  files.Put(user + u"编写说明/二字词汇", "old list");
  files.Put(user + u"编写说明/四字韵词", "old list");

  // Shipping again replaces the shared stamp and the unpacker, so the stamps differ and
  // PrepareUserFolder treats this as new data.
  Ship(files, u"v2", "unpacker 2");  // a newer package
  // Without this, the stamp read after the run would differ from the shipped one, and the result
  // would be kept_old.
  installer.stamp = u"v2";
  const UserFolderOutcome outcome =
      PrepareUserFolder(files, kInstalled, kUser, Runner(installer), 0ms);
  EXPECT_EQ(outcome.problem, UserFolderOutcome::Problem::kNone);
  EXPECT_TRUE(outcome.set_up);
  EXPECT_EQ(Stamp(files), u"v2");
  EXPECT_EQ(files.Bytes(user + u"数据文件/汉语词语.ddl"), "store v2");
  EXPECT_EQ(files.Bytes(user + u"Qov.dll"), "unpacker 2");
  EXPECT_EQ(engine::ReadArticle(files, user + u"数据文件/", u"我的笔记"), u"我的重要笔记");
  EXPECT_EQ(files.Bytes(user + u"数据文件/我的词库.ddl"), "my own store");
  EXPECT_TRUE(files.IsFolder(user + u"自定义词典/我的诗/唐"));
  EXPECT_TRUE(files.IsFolder(user + u"平水韵/我加的"));
  // An order file standing in the user's folder is theirs; where none stands, the new one comes.
  EXPECT_EQ(files.Bytes(user + u"平水韵/.folder-order"), "my own order");
  EXPECT_EQ(files.Bytes(user + u"格律/.folder-order"), "forms v2");
  // The lists unpacked from the old unpacker go; the next start unpacks the new ones.
  EXPECT_FALSE(files.Exists(user + u"编写说明/二字词汇"));
  EXPECT_FALSE(files.Exists(user + u"编写说明/四字韵词"));
}

TEST(UserFolderTest, ListsInUseStayUntilTheLastWindowCloses) {
  MemoryFiles files;
  Ship(files, u"v1", "unpacker 1");
  FakeInstaller installer{files, u"v1"};
  ASSERT_EQ(PrepareUserFolder(files, kInstalled, kUser, Runner(installer), 0ms).problem,
            UserFolderOutcome::Problem::kNone);
  const std::u16string user(kUser);
  files.Put(user + u"编写说明/二字词汇", "old list");
  // While this shared lock is held, RemoveOldWordLists cannot take it exclusively, so the old list
  // stays even though set_up is true.
  std::unique_ptr<host::FileLock> window = files.OpenLock(user + u"编写说明/.zelora-lock", true);
  ASSERT_TRUE(window->Take(host::LockKind::kShared, 0ms));
  Ship(files, u"v2", "unpacker 2");
  installer.stamp = u"v2";
  EXPECT_TRUE(PrepareUserFolder(files, kInstalled, kUser, Runner(installer), 0ms).set_up);
  EXPECT_EQ(files.Bytes(user + u"编写说明/二字词汇"), "old list");
}

TEST(UserFolderTest, AFolderWithAnInstallerOfItsOwnIsAdoptedAsItIs) {
  MemoryFiles files;
  Ship(files, u"v2", "unpacker 2");
  const std::u16string user(kUser);
  files.Put(user + u"qov.exe", "the user's own installer");  // cmake --install --prefix ~/.local
  files.AddFolder(user + u"数据文件");
  // An older stamp would count as new data, but the installer standing in the folder ends the call
  // before any lock is taken or any file is copied.
  ASSERT_TRUE(engine::WriteQuoted(files, user + u"数据文件/数据版本", u"v1"));
  const auto before = files.Snapshot(user);
  FakeInstaller installer{files, u"v2"};
  const UserFolderOutcome outcome =
      PrepareUserFolder(files, kInstalled, kUser, Runner(installer), 0ms);
  EXPECT_EQ(outcome.problem, UserFolderOutcome::Problem::kNone);
  EXPECT_TRUE(installer.runs.empty());
  EXPECT_EQ(files.Snapshot(user), before);
}

TEST(UserFolderTest, AFailedInstallerLeavesWhatCanStillBeUsed) {
  MemoryFiles files;
  Ship(files, u"v1", "unpacker 1");
  FakeInstaller installer{files, u"v1"};
  // On a first start a failed run leaves no data folder, so the result is kInstallFailed rather
  // than kept_old.
  installer.works = false;
  EXPECT_EQ(PrepareUserFolder(files, kInstalled, kUser, Runner(installer), 0ms).problem,
            UserFolderOutcome::Problem::kInstallFailed);  // a first start: nothing to run on

  installer.works = true;
  ASSERT_EQ(PrepareUserFolder(files, kInstalled, kUser, Runner(installer), 0ms).problem,
            UserFolderOutcome::Problem::kNone);
  // The installer keeps stamp v1, but it fails anyway. A data folder already exists, so the old
  // data stay in use with problem kNone and kept_old set.
  Ship(files, u"v2", "unpacker 2");
  installer.works = false;
  const UserFolderOutcome outcome =
      PrepareUserFolder(files, kInstalled, kUser, Runner(installer), 0ms);
  EXPECT_EQ(outcome.problem, UserFolderOutcome::Problem::kNone);  // the old data stay in use
  EXPECT_TRUE(outcome.kept_old);
  EXPECT_EQ(Stamp(files), u"v1");
}

TEST(UserFolderTest, AFolderThatCannotBeMadeOrIsBeingSetUpIsSaidSo) {
  MemoryFiles files;
  Ship(files, u"v1", "unpacker 1");
  // A file stands where a folder is needed, so MakeFolders cannot make the user's folder and the
  // result is kCannotMake.
  files.Put(u"/home/bob", "a file where the home folder should be");
  FakeInstaller installer{files, u"v1"};
  EXPECT_EQ(PrepareUserFolder(files, kInstalled, u"/home/bob/.local/share/zelora/",
                              Runner(installer), 0ms)
                .problem,
            UserFolderOutcome::Problem::kCannotMake);

  // The user's folder must exist before the lock file can be opened in it.
  files.AddFolder(kUser);
  std::unique_ptr<host::FileLock> other =
      files.OpenLock(std::u16string(kUser) + u".zelora-setup-lock", true);
  // While this exclusive lock is held, the call's 0ms Take fails and it returns kBusy before
  // running anything.
  ASSERT_TRUE(other->Take(host::LockKind::kExclusive, 0ms));
  EXPECT_EQ(PrepareUserFolder(files, kInstalled, kUser, Runner(installer), 0ms).problem,
            UserFolderOutcome::Problem::kBusy);
  EXPECT_TRUE(installer.runs.empty());
}

// XDG_DATA_HOME is used only when it starts with '/'; a relative, empty or missing value falls
// back to HOME. A trailing separator does not double. A HOME that is missing or relative gives
// nullopt.
TEST(UserFolderTest, TheUsersFolderFollowsXdgDataHomeThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    std::optional<std::u16string> folder;
  } const cases[] = {
      {"/data/ann", "/home/ann", u"/data/ann/zelora/"},
      {"/data/ann/", "/home/ann", u"/data/ann/zelora/"},
      {"relative/path", "/home/ann", u"/home/ann/.local/share/zelora/"},
      {"", "/home/ann", u"/home/ann/.local/share/zelora/"},
      {nullptr, "/home/ann", u"/home/ann/.local/share/zelora/"},
      {nullptr, "home/ann", std::nullopt},
      {nullptr, nullptr, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UserFolderPath(c.xdg, c.home), c.folder)
        << (c.xdg ? c.xdg : "(none)") << " " << (c.home ? c.home : "(none)");
  }
}

TEST(UserFolderTest, OnlyAnInstallationsExecutableRunsOnTheUsersFolder) {
  MemoryFiles files;
  Ship(files, u"v1", "unpacker 1");
  files.AddFolder(u"/usr/bin");
  // The cases expect this folder, which holds 数据文件, to be found as a program folder both when it
  // is current and when it holds the executable.
  files.AddFolder(u"/src/build/zelora/数据文件");  // a build folder's program folder
  files.AddFolder(u"/home/ann/work");
  FakeInstaller installer{files, u"v1"};
  struct Case {
    const char* what;
    std::u16string current, executable;
    std::optional<std::u16string> folder;
    bool installed;
  } const cases[] = {
      {"installed, started elsewhere", u"/home/ann/work", u"/usr/bin", kUser, true},
      {"installed, started in a program folder", u"/src/build/zelora", u"/usr/bin",
       u"/src/build/zelora", false},
      {"a build folder's program", u"/home/ann/work", u"/src/build/zelora", u"/src/build/zelora",
       false},
      {"neither", u"/home/ann/work", u"/opt/elsewhere", std::nullopt, false},
  };
  for (const Case& c : cases) {
    // With no XDG_DATA_HOME and this HOME, the user's folder is kUser. Only /usr/bin has
    // lib/zelora and share/zelora beside it, so only that case is installed. A found folder or a
    // missing installation returns before any setup, so every message is empty.
    const ProgramFolderChoice choice = ChooseProgramFolder(
        files, c.current, c.executable, nullptr, "/home/ann", Runner(installer), 0ms);
    EXPECT_EQ(choice.folder, c.folder) << c.what;
    EXPECT_EQ(choice.installed, c.installed) << c.what;
    EXPECT_EQ(UserFolderMessage(choice), u"") << c.what;
  }
}

// Two first starts at once, on the disk: one sets the folder up, the other waits for it and
// finds it ready.
TEST(UserFolderDiskTest, TwoFirstStartsAtOnceSetUpOneFolder) {
  namespace fs = std::filesystem;
  // The process id keeps parallel runs apart, and remove_all clears anything left from an earlier
  // run.
  const fs::path root = fs::temp_directory_path() / ("zelora-user-" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "usr/lib/zelora");
  fs::create_directories(root / "usr/share/zelora/格律");
  host::FileSystem& disk = host::DiskFiles();
  const std::u16string base = host::FromPath(root) + u"/";
  ASSERT_TRUE(host::ReplaceFile(disk, base + u"usr/lib/zelora/qov.exe", "installer", 0755));
  ASSERT_TRUE(host::ReplaceFile(disk, base + u"usr/lib/zelora/Qov.dll", "unpacker", 0755));
  ASSERT_TRUE(host::ReplaceFile(disk, base + u"usr/share/zelora/zelora-help.html", "h", 0644));
  ASSERT_TRUE(host::ReplaceFile(disk, base + u"usr/share/zelora/zelora-about.html", "a", 0644));
  ASSERT_TRUE(engine::WriteQuoted(disk, base + u"usr/share/zelora/数据版本", u"v1"));
  const InstalledFolders installed{base + u"usr/lib/zelora/", base + u"usr/share/zelora/"};
  const std::u16string user = base + u"home/.local/share/zelora/";

  FakeInstaller installer{disk, u"v1"};
  installer.programs = installed.programs;
  std::mutex runs;
  // The sleep comes before the mutex is taken. The first start holds the setup lock while it
  // sleeps, so the other start's Take waits, up to 10s. The mutex keeps the two threads from
  // touching runs at once.
  const RunProgram slow_installer = [&](const std::u16string& program,
                                        const std::vector<std::u16string>& arguments) {
    std::this_thread::sleep_for(200ms);  // long enough for the other start to come
    const std::lock_guard<std::mutex> hold(runs);
    return installer(program, arguments);
  };
  UserFolderOutcome outcomes[2];
  // Whichever start takes the lock second finds matching stamps and the unpacker present, so it
  // neither copies nor runs the installer and reports set_up false.
  std::thread first([&] {
    outcomes[0] = PrepareUserFolder(disk, installed, user, slow_installer, 10s);
  });
  std::thread second([&] {
    outcomes[1] = PrepareUserFolder(disk, installed, user, slow_installer, 10s);
  });
  first.join();
  second.join();
  for (const UserFolderOutcome& outcome : outcomes) {
    EXPECT_EQ(outcome.problem, UserFolderOutcome::Problem::kNone);
  }
  EXPECT_NE(outcomes[0].set_up, outcomes[1].set_up);  // one set it up, the other found it
  EXPECT_EQ(installer.runs.size(), 1u);
  EXPECT_EQ(engine::ReadArticle(disk, user + u"数据文件/", u"数据版本"), u"v1");
  fs::remove_all(root);
}

}  // namespace
}  // namespace app
