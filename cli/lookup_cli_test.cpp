// Runs the built zelora-lookup on a small program folder and checks its exact output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/notes_lock.h"
#include "cli/console_host.h"
#include "app/flows.h"
#include "engine/file_forms.h"
#include "engine/text_rules.h"
#include "host/path_text.h"
#include "installer/self_extract.h"
#include "testing/test_process.h"
#include "testing/test_support.h"
#include "testing/write_faults.h"

extern char** environ;

namespace cli {
namespace {

using Outcome = host::testing::ProcessResult;

std::string Utf8(std::u16string_view text) { return engine::testing::Utf8(text); }

class LookupCliTest : public engine::testing::DiskFolderTest {
 protected:
  void SetUp() override {
    WriteStoreAndCatalog(u"词典", {{u"春风", u"吹面不寒。"}});
    WriteGbk(NotesPath(u"二字词汇"), u"\"春风 春雨 秋月 \"\r\n");
    WriteGbk(NotesPath(u"二字韵词"), u"\"立春 \"\r\n");
  }

  // Runs the lookup printing the window's view (--view), which the tests compare exactly.
  Outcome Lookup(const std::vector<std::string>& args, const std::string& input = "") {
    std::vector<std::string> all{"--view"};
    all.insert(all.end(), args.begin(), args.end());
    return host::testing::RunProcess(ZELORA_LOOKUP_BINARY, all, input);
  }
  std::string Folder() const { return root_.string(); }
};

TEST_F(LookupCliTest, EachCommandPrintsTheFinalView) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::u16string out;
    std::string err;
  } const cases[] = {
      {"find an entry", {"find", "春风"}, std::u16string(app::kGuideText) + u"【春风】吹面不寒。\r", ""},
      {"find falls through to the composition", {"find", "春天"},
       u"春：\r\n【组词部分】\r\n春风 春雨 \r\n【韵词部分】\r\n立春 \r\n", ""},
      {"find nothing", {"find", " "}, u" ",
       "message: 你查找的内容为空。\nmessage: 找不到这一页：" + Folder() + "/zelora-help.html\n"},
      {"select a relative folder", {"select", "春天"},
       u"词库查询结果：欲查下级项目可双击或回车！\r\n春：\r\n【组词部分】\r\n春风 春雨 \r\n"
       u"【韵词部分】\r\n立春 \r\n", ""},
      {"select the program folder itself", {"select", Folder()}, u"上述项目无效！", ""},
      {"compose one character", {"compose", "秋"}, u"秋：\r\n【组词部分】\r\n秋月 \r\n", ""},
      {"compose a letter", {"compose", "a"}, u"请输入中文。", ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"-C", Folder()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome run = Lookup(args);
    EXPECT_EQ(run.status, 0) << c.what;
    EXPECT_EQ(run.out, Utf8(c.out)) << c.what;
    EXPECT_EQ(run.err, c.err) << c.what;
  }
}

TEST_F(LookupCliTest, SaveReadsTheViewFromStandardInput) {
  Outcome run = Lookup({"-C", Folder(), "save"}, "新词\r\n解释,第二行\r\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "新词\r\n解释,第二行\r\n");
  EXPECT_EQ(run.err, "");
  run = Lookup({"-C", Folder(), "find", "新词"});
  EXPECT_EQ(run.out, "新词\r\n解释,第二行\r\n\r\n");

  run = Lookup({"-C", Folder(), "save"}, "【新词】\r\n");
  EXPECT_EQ(run.err, "message: 数据已经存在不需修改！\n");
  EXPECT_EQ(run.status, 1);
  run = Lookup({"-C", Folder(), "save"}, "\U0001F600笔记\r\n");
  EXPECT_EQ(run.err, "message: 保存失败！无法保存的字符：\U0001F600\n");
  EXPECT_EQ(run.status, 1);
}

// Two programs saving different articles at the same moment never touch each other's files:
// each article ends with its own whole text, and no temporary file is left.
TEST_F(LookupCliTest, ConcurrentSavesOfDifferentArticlesKeepEachOnesText) {
  const auto stored = [](const std::string& utf8) {  // an article's bytes for a view's text
    return engine::EncodeGbk(u"\"" + host::FromUtf8(std::u8string(utf8.begin(), utf8.end())) +
                             u"\"\r\n");
  };
  for (int round = 0; round < 100; ++round) {
    // About 200 KB each, different in every round.
    std::string first = "甲\r\n", second = "乙\r\n";
    for (int line = 0; first.size() < 200000; ++line) {
      first += "春风" + std::to_string(round * 100000 + line) + "\r\n";
      second += "秋月" + std::to_string(round * 100000 + line) + "\r\n";
    }
    Outcome first_run, second_run;
    std::thread other([&] { second_run = Lookup({"-C", Folder(), "save"}, second); });
    first_run = Lookup({"-C", Folder(), "save"}, first);
    other.join();
    ASSERT_EQ(first_run.status, 0) << "round " << round << ": " << first_run.err;
    ASSERT_EQ(second_run.status, 0) << "round " << round << ": " << second_run.err;
    ASSERT_EQ(ReadBytesOf(DataPath(u"甲")), stored(first)) << "round " << round;
    ASSERT_EQ(ReadBytesOf(DataPath(u"乙")), stored(second)) << "round " << round;
  }
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(root_ / "数据文件")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"乙", "甲", "词典.ddl", "词典.mul"}));
}

// A program that keeps the notes folder's lock alone is waited for a few seconds only: the
// lookup says so and goes on without unpacking.
TEST_F(LookupCliTest, ALookupDoesNotWaitForEverForTheNotesFolder) {
  std::string error;
  ASSERT_TRUE(installer::WriteSelfExtracting(
      UNPACKER_BINARY, {{"二字词汇", engine::EncodeGbk(u"\"秋月 \"")}}, root_ / "Qov.dll", error))
      << error;
  ASSERT_TRUE(files_.Remove(NotesPath(u"二字词汇")));
  app::NotesFolderLock stuck(files_);
  ASSERT_TRUE(stuck.Open(folders_.notes) && stuck.TryExclusive());
  const auto start = std::chrono::steady_clock::now();
  const Outcome run = Lookup({"-C", Folder(), "compose", "秋"});
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
  EXPECT_EQ(run.status, 1) << "it could not get its lists";
  EXPECT_EQ(run.out, "秋：\r\n") << "no list was unpacked";
  EXPECT_EQ(run.err, "zelora-lookup: the notes folder stays locked by another program: going on "
                     "without unpacking\n");
}

// Alone on the program folder, a lookup first removes what a crashed save left; beside a
// program that holds the notes folder, whose save may be under way, it leaves it.
TEST_F(LookupCliTest, ALookupAloneRemovesWhatACrashedSaveLeft) {
  for (const bool another_program : {true, false}) {
    WriteBytes(DataPath(u".zelora-save-41-7-0"), "\"half a sa");
    WriteBytes(NotesPath(u"data.exe"), "the copy a window that died left");
    app::NotesFolderLock other(files_);
    if (another_program) {
      ASSERT_TRUE(other.Open(folders_.notes) && other.Share());
    }
    EXPECT_EQ(Lookup({"-C", Folder(), "find", "春风"}).status, 0);
    EXPECT_EQ(Exists(DataPath(u".zelora-save-41-7-0")), another_program);
    EXPECT_EQ(Exists(NotesPath(u"data.exe")), another_program);
  }
}

// An article saved under a name like a leftover of an older program's replacements is the
// user's: the clearing up of the next lookups never removes it.
TEST_F(LookupCliTest, AnArticleNamedLikeALeftoverIsNeverClearedUp) {
  for (const std::string name : {".草稿.old-2", ".x.part-7"}) {
    const std::string view = name + "\r\n我的重要笔记\r\n";
    EXPECT_EQ(Lookup({"-C", Folder(), "save"}, view).status, 0) << name;
    EXPECT_EQ(Lookup({"-C", Folder(), "find", "春风"}).status, 0) << name;
    EXPECT_EQ(Lookup({"-C", Folder(), "find", name}).out, view + "\r\n") << name;
  }
}

// A data folder that is a link to another folder: lookups read through it, a save or a rebuild
// writes nothing there and fails, and the lookup says why.
TEST_F(LookupCliTest, ADataFolderThatIsALinkIsReadButNotWritten) {
  namespace fs = std::filesystem;
  const fs::path data = root_ / "数据文件", elsewhere = root_ / "elsewhere";
  fs::rename(data, elsewhere);
  fs::create_directory_symlink(elsewhere, data);
  const auto before = host::testing::FolderSnapshot(elsewhere);
  const std::string said = "zelora-lookup: " + (data / "").string() +
                           " is a link: its files are read, nothing is written or deleted there\n";

  Outcome run = Lookup({"-C", Folder(), "find", "春风"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, Utf8(std::u16string(app::kGuideText) + u"【春风】吹面不寒。\r"));
  EXPECT_EQ(run.err, said);
  run = Lookup({"-C", Folder(), "save"}, "新词\r\n解释\r\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, said + "message: 保存失败！\n");
  EXPECT_EQ(Lookup({"-C", Folder(), "rebuild"}).status, 1);
  EXPECT_EQ(host::testing::FolderSnapshot(elsewhere), before);
}

TEST_F(LookupCliTest, RebuildRewritesTheCatalogs) {
  WriteArticle(u"词典.mul", u"词典.mul\r\n【乱码】99");
  Outcome run = Lookup({"-C", Folder(), "rebuild"});
  EXPECT_EQ(run.out, "词库文件修复完成。");
  run = Lookup({"-C", Folder(), "find", "春风"});
  EXPECT_EQ(run.out, Utf8(std::u16string(app::kGuideText) + u"【春风】吹面不寒。\r"));
}

// What was asked could not be done: the status is 1 and standard error says why.
TEST_F(LookupCliTest, FailedRequestsExitWithOneAndSayWhy) {
  namespace fs = std::filesystem;
  const fs::path data = root_ / "数据文件";
  struct Case {
    const char* what;
    std::function<void()> prepare;
    std::vector<std::string> args;
    std::string err;  // a part of standard error
  } const cases[] = {
      // No permission stops root, so the data folder is a kernel folder, where no program,
      // root included, can make a file.
      {"a save into a data folder that cannot be written",
       [&] {
         fs::remove_all(data);
         fs::create_directory_symlink("/proc/self", data);
       },
       {"save"}, "message: 保存失败！\n"},
      {"a rebuild that cannot store a catalog",
       [&] {
         fs::remove(data / "词典.mul");
         fs::create_directories(data / "词典.mul" / "in the way");
       },
       {"rebuild"}, "message: 保存失败！\nzelora-lookup: rebuild: the catalogs cannot be written"},
      {"a program folder without its data folder", [&] { fs::remove_all(data); },
       {"find", "春风"}, "数据文件/: cannot be read"},
  };
  for (const Case& c : cases) {
    fs::remove_all(data);
    fs::create_directories(data);
    WriteStoreAndCatalog(u"词典", {{u"春风", u"吹面不寒。"}});
    c.prepare();
    std::vector<std::string> args{"-C", Folder()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome run = Lookup(args, "新词\r\n解释\r\n");
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << c.what << ": " << run.err;
  }
}

TEST_F(LookupCliTest, LinksAndLineBreaksAreEscapedOnStandardError) {
  WriteArticle(u"链接", u"见 http://example.org/a\\b\r\n");
  const Outcome run = Lookup({"-C", Folder(), "find", "链接"});
  EXPECT_EQ(run.err, "open: http://example.org/a\\\\b\n");
  EXPECT_EQ(EscapeLine(u"a\r\nb\\"), "a\\r\\nb\\\\");
}

// Wrong arguments say what is wrong before the usage and exit with 2; --help and --version
// answer on standard output.
TEST_F(LookupCliTest, WrongArgumentsSayWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string said;  // what standard error (status 2) or output (status 0) holds
  } const cases[] = {
      {{}, 2, "usage: zelora-lookup"},
      {{"bogus"}, 2, "zelora-lookup: unknown command 'bogus'\nusage: zelora-lookup"},
      {{"help"}, 2, "zelora-lookup: unknown command 'help'\nusage: zelora-lookup"},
      {{"find"}, 2, "zelora-lookup: find takes one argument, TEXT\nusage: zelora-lookup"},
      {{"find", "a", "b"}, 2, "zelora-lookup: find takes one argument, TEXT\nusage:"},
      {{"rebuild", "x"}, 2, "zelora-lookup: rebuild takes no argument\nusage:"},
      {{"compose", "春风"}, 2, "zelora-lookup: compose takes one character, not '春风'\nusage:"},
      {{"-C"}, 2, "zelora-lookup: -C needs a folder\nusage:"},
      {{"--help"}, 0, "Exit status (meter's own above):"},
      {{"--version"}, 0, "zelora-lookup " ZELORA_VERSION "\ndata: "},
  };
  for (const Case& c : cases) {
    const Outcome run = host::testing::RunProcess(ZELORA_LOOKUP_BINARY, c.args);
    EXPECT_EQ(run.status, c.status) << ::testing::PrintToString(c.args);
    const std::string& said = c.status == 0 ? run.out : run.err;
    EXPECT_NE(said.find(c.said), std::string::npos) << ::testing::PrintToString(c.args) << said;
  }
  const Outcome run = Lookup({"-C", "/no/such/folder", "find", "春"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "zelora-lookup: /no/such/folder: no such folder\n");
}

// Without --view an answer is what a terminal shows: no guide lines above an entry or a
// folder's words, one LF a line, a LF at the end.
TEST_F(LookupCliTest, ATerminalGetsTheAnswerWithoutTheWindowsGuideLines) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  } const cases[] = {
      {{"find", "春风"}, "【春风】吹面不寒。\n"},
      {{"find", "春天"}, "春：\n【组词部分】\n春风 春雨 \n【韵词部分】\n立春 \n"},
      {{"select", "春天"}, "春：\n【组词部分】\n春风 春雨 \n【韵词部分】\n立春 \n"},
      {{"compose", "a"}, "请输入中文。\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"-C", Folder()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome run = host::testing::RunProcess(ZELORA_LOOKUP_BINARY, args);
    EXPECT_EQ(run.status, 0) << c.args[0];
    EXPECT_EQ(run.out, c.out) << c.args[0];
  }
}

// Without -C the program folder is the current folder when it is one, else the folder of the
// program itself; with neither, the lookup says where it looked.
TEST_F(LookupCliTest, ALookupStartedElsewhereUsesTheFolderItStandsIn) {
  namespace fs = std::filesystem;
  const fs::path copy = root_ / "zelora-lookup";
  fs::copy_file(ZELORA_LOOKUP_BINARY, copy);
  const fs::path elsewhere = root_ / "elsewhere";
  fs::create_directories(elsewhere);
  const fs::path before = fs::current_path();
  fs::current_path(elsewhere);
  const Outcome beside = host::testing::RunProcess(copy.string(), {"find", "春风"});
  const Outcome alone = host::testing::RunProcess(ZELORA_LOOKUP_BINARY, {"find", "春风"});
  fs::current_path(root_);
  const Outcome here = host::testing::RunProcess(ZELORA_LOOKUP_BINARY, {"find", "春风"});
  fs::current_path(before);
  EXPECT_EQ(beside.status, 0) << beside.err;
  EXPECT_EQ(beside.out, "【春风】吹面不寒。\n");
  EXPECT_EQ(here.out, "【春风】吹面不寒。\n") << "the current folder is a program folder";
  EXPECT_EQ(alone.status, 1);
  EXPECT_NE(alone.err.find("zelora-lookup: no program folder: neither " + elsewhere.string()),
            std::string::npos)
      << alone.err;
}

// Runs the lookup with standard output going to `output` (its write end), standard error to a
// pipe read here; the exit status and standard error.
std::pair<int, std::string> LookupInto(int output, const std::vector<std::string>& arguments) {
  int errors[2];
  if (::pipe(errors) != 0) return {-1, ""};
  std::vector<std::string> words{ZELORA_LOOKUP_BINARY};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
  pid_t child = 0;
  const bool started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  ::close(errors[1]);
  std::string err;
  char block[4096];
  for (ssize_t n; (n = ::read(errors[0], block, sizeof block)) > 0;) err.append(block, n);
  ::close(errors[0]);
  int status = 0;
  if (!started || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return {-1, err};
  return {WEXITSTATUS(status), err};
}

// Output that cannot be written (a full disk, a pipe nobody reads) is said on standard error
// and exits with 74, for the lookups and for meter alike.
TEST_F(LookupCliTest, AnOutputThatCannotBeWrittenExitsWith74) {
  WriteStoreAndCatalog(u"平水韵", {{u"东韵", u"平声上平一东：东风中"}, {u"董韵", u"仄声上声一董：董"}});
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  int pipe_ends[2];
  ASSERT_EQ(::pipe2(pipe_ends, O_CLOEXEC), 0);
  ::close(pipe_ends[0]);  // nobody reads
  for (const int output : {full, pipe_ends[1]}) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-C", Folder(), "find", "春风"},
          std::vector<std::string>{"-C", Folder(), "meter", "东风董东中"},
          std::vector<std::string>{"--help"}}) {
      const auto [status, err] = LookupInto(output, args);
      EXPECT_EQ(status, 74) << args.back();
      EXPECT_NE(err.find("zelora-lookup: cannot write the output: "), std::string::npos) << err;
    }
  }
  ::close(full);
  ::close(pipe_ends[1]);
}

TEST_F(LookupCliTest, MissingWordListsAreUnpackedFromTheArchiveFirst) {
  std::filesystem::remove_all(root_ / "编写说明");
  std::string error;
  ASSERT_TRUE(installer::WriteSelfExtracting(
      UNPACKER_BINARY, {{"二字词汇", engine::EncodeGbk(u"\"秋月 \"")}}, root_ / "Qov.dll", error))
      << error;
  Outcome run = Lookup({"-C", Folder(), "compose", "秋"});
  EXPECT_EQ(run.out, "秋：\r\n【组词部分】\r\n秋月 \r\n");
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(Exists(NotesPath(u"二字词汇")));
  EXPECT_FALSE(Exists(NotesPath(u"data.exe"))) << "the unpacker's copy is removed";

  // The lookup's copy has a name of its own: a dangling link standing at "data.exe" is never
  // written through (a lookup alone removes it as a dead window's leftover), and nothing lands
  // outside.
  const std::filesystem::path notes = root_ / "编写说明";
  std::filesystem::remove_all(notes);
  std::filesystem::create_directories(notes);
  std::filesystem::create_directories(root_ / "outside");
  std::filesystem::create_symlink(root_ / "outside" / "evil.exe", notes / "data.exe");
  run = Lookup({"-C", Folder(), "compose", "秋"});
  EXPECT_EQ(run.out, "秋：\r\n【组词部分】\r\n秋月 \r\n");
  EXPECT_TRUE(std::filesystem::is_empty(root_ / "outside"));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(notes / "data.exe")));

  // A damaged archive is reported: the lookup answers without the lists and fails.
  std::filesystem::remove_all(root_ / "编写说明");
  WriteBytes(folders_.program + u"Qov.dll", "not a program");
  run = Lookup({"-C", Folder(), "compose", "秋"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "秋：\r\n");
  EXPECT_NE(run.err.find("zelora-lookup: "), std::string::npos);
}

// Lookups started together while a list is missing each unpack with a copy of their own: none
// pulls the unpacker from under another, and every one answers with the whole list.
TEST_F(LookupCliTest, ConcurrentLookupsEachGetTheirLists) {
  std::string error;
  ASSERT_TRUE(installer::WriteSelfExtracting(
      UNPACKER_BINARY, {{"二字词汇", engine::EncodeGbk(u"\"秋月 \"")}}, root_ / "Qov.dll", error))
      << error;
  constexpr int kLookups = 6;
  for (int round = 0; round < 10; ++round) {
    ASSERT_TRUE(files_.Remove(NotesPath(u"二字词汇")));
    std::vector<Outcome> runs(kLookups);
    std::vector<std::thread> lookups;
    for (Outcome& run : runs) {
      lookups.emplace_back([&] { run = Lookup({"-C", Folder(), "compose", "秋"}); });
    }
    for (std::thread& lookup : lookups) lookup.join();
    for (const Outcome& run : runs) {
      ASSERT_EQ(run.status, 0) << "round " << round << ": " << run.err;
      ASSERT_EQ(run.out, "秋：\r\n【组词部分】\r\n秋月 \r\n") << "round " << round;
    }
  }
  for (const std::u16string& name : files_.ListAll(folders_.notes)) {
    EXPECT_FALSE(name.starts_with(u".zelora-save-")) << "a copy was left: " << Utf8(name);
  }
}

}  // namespace
}  // namespace cli
