// What every file system promises (host/files.h), held against the disk and against the
// file system in memory that the other tests use, so that the two cannot drift apart; then
// what only the disk does (syncs, permissions).
#include "host/disk_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "host/file_set.h"
#include "host/file_writes.h"
#include "host/path_text.h"
#include "testing/memory_files.h"
#include "testing/write_faults.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// A folder to try a file system in, with the means to plant what a test needs there.
class Playground {
 public:
  virtual ~Playground() = default;
  // files() is the file system under test, while Put, Link, Special and Folder plant things
  // directly, so a test can set up links and FIFOs, which none of the file system steps shown here
  // ever make.
  virtual FileSystem& files() = 0;
  // The root ends with its separator, so At can append a bare name such as "f" or "custom/新项" to
  // it without adding one.
  virtual std::u16string root() const = 0;  // the folder, with its separator
  virtual void Put(const std::u16string& path, const std::string& bytes) = 0;
  virtual void Link(const std::u16string& link, const std::u16string& target) = 0;
  virtual void Special(const std::u16string& path) = 0;  // a FIFO
  virtual void Folder(const std::u16string& path) = 0;
};

class DiskPlayground : public Playground {
 public:
  // Each disk playground gets its own folder under the test temporary folder, named with a random
  // number, so tests never see one another's files.
  DiskPlayground()
      : folder_(fs::path(::testing::TempDir()) /
                ("zelora_files_" + std::to_string(std::random_device{}()))) {
    fs::create_directories(folder_);
  }
  // remove_all takes the whole tree after each test, including planted links, FIFOs and
  // subfolders.
  ~DiskPlayground() override { fs::remove_all(folder_); }
  // DiskFiles() hands out one static DiskFileSystem, so every disk playground tries the same
  // object; only the folder differs.
  FileSystem& files() override { return DiskFiles(); }
  std::u16string root() const override { return FromPath(folder_) + u"/"; }
  void Put(const std::u16string& path, const std::string& bytes) override {
    // The temporary stream writes and closes at the end of the statement, truncating any file
    // already there.
    std::ofstream(ToPath(path), std::ios::binary) << bytes;
  }
  void Link(const std::u16string& link, const std::u16string& target) override {
    // create_symlink takes the target first; a target that does not exist yet gives a dangling
    // link, which several tests rely on.
    fs::create_symlink(ToPath(target), ToPath(link));
  }
  void Special(const std::u16string& path) override {
    // A failed ASSERT here returns only from Special, not from the calling test.
    ASSERT_EQ(::mkfifo(ToPath(path).c_str(), 0644), 0);
  }
  void Folder(const std::u16string& path) override { fs::create_directories(ToPath(path)); }

 private:
  fs::path folder_;
};

class MemoryPlayground : public Playground {
 public:
  // The memory root must exist as a folder before anything is put under it, just as the disk
  // playground makes its folder first.
  MemoryPlayground() { files_.AddFolder(u"/t"); }
  FileSystem& files() override { return files_; }
  std::u16string root() const override { return u"/t/"; }
  void Put(const std::u16string& path, const std::string& bytes) override {
    files_.Put(path, bytes);
  }
  void Link(const std::u16string& link, const std::u16string& target) override {
    files_.AddLink(link, target);
  }
  void Special(const std::u16string& path) override { files_.AddSpecial(path); }
  void Folder(const std::u16string& path) override { files_.AddFolder(path); }

 private:
  testing::MemoryFiles files_;
};

// The file system tried: "Disk" or "Memory".
class FileSystemTest : public ::testing::TestWithParam<std::string> {
 protected:
  // Any parameter other than "Disk" gets the memory playground; SetUp runs before each test, so
  // each test starts with an empty root.
  void SetUp() override {
    if (GetParam() == "Disk") {
      playground_ = std::make_unique<DiskPlayground>();
    } else {
      playground_ = std::make_unique<MemoryPlayground>();
    }
  }
  FileSystem& files() { return playground_->files(); }
  std::u16string At(std::u16string_view name) const {
    return playground_->root() + std::u16string(name);
  }
  // The limit is 1 << 20 = 1048576 bytes, far above anything these tests write, so nullopt here
  // means unreadable, not too large.
  std::optional<std::string> Read(std::u16string_view name) {
    return files().Read(At(name), 1 << 20);
  }

  std::unique_ptr<Playground> playground_;
};

TEST_P(FileSystemTest, WriteNewFileMakesOnlyANewFile) {
  // The explicit length 3 keeps the NUL byte; constructing from the literal alone would stop at
  // the NUL and give an empty string.
  ASSERT_TRUE(files().WriteNewFile(At(u"f"), std::string("\0\r\n", 3), false));
  EXPECT_EQ(Read(u"f"), std::string("\0\r\n", 3));
  EXPECT_FALSE(files().WriteNewFile(At(u"f"), "other", false)) << "the name is taken";
  EXPECT_EQ(Read(u"f"), std::string("\0\r\n", 3));
  playground_->Link(At(u"link"), At(u"target"));
  // The dangling link already takes the name, so the exclusive create fails and its target is
  // never made.
  EXPECT_FALSE(files().WriteNewFile(At(u"link"), "x", false)) << "a link is not followed";
  EXPECT_FALSE(files().Exists(At(u"target")));
  EXPECT_FALSE(files().WriteNewFile(At(u"missing/f"), "x", false)) << "no folder";
}

TEST_P(FileSystemTest, ReplaceFileReplacesTheNameNeverWhatALinkPointsTo) {
  // The first content (22 bytes) is longer than the second (3), so a replacement that overwrote in
  // place without truncating would leave "new" followed by leftover bytes.
  ASSERT_TRUE(ReplaceFile(files(), At(u"f"), "a longer first content"));
  ASSERT_TRUE(ReplaceFile(files(), At(u"f"), "new"));
  EXPECT_EQ(Read(u"f"), "new");

  playground_->Put(At(u"outside"), "not ours");
  playground_->Link(At(u"link"), At(u"outside"));
  // Replacing through the link's name renames a new file onto that name, so the link itself goes
  // and "outside" keeps its bytes.
  ASSERT_TRUE(ReplaceFile(files(), At(u"link"), "ours"));
  EXPECT_EQ(Read(u"outside"), "not ours");
  EXPECT_FALSE(files().IsLink(At(u"link"))) << "the link itself was replaced";
  EXPECT_EQ(Read(u"link"), "ours");

  // A folder in the way fails the rename: the temporary file goes again.
  playground_->Folder(At(u"in the way/x"));
  // "in the way" is a folder holding x, so renaming a file onto it fails; the listing then shows
  // no temporary save file left behind.
  EXPECT_FALSE(ReplaceFile(files(), At(u"in the way"), "x"));
  // ListAll, unlike List, keeps folders, links and dot names, so a leftover temporary file would
  // show; its order is not sorted, hence the sort.
  std::vector<std::u16string> names = files().ListAll(playground_->root());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::u16string>{u"f", u"in the way", u"link", u"outside"}));
}

TEST_P(FileSystemTest, RenameReplacesInOneStepOrLeavesBothNames) {
  std::string error;
  ASSERT_TRUE(files().WriteNewFile(At(u"new"), "new", false));
  ASSERT_TRUE(files().WriteNewFile(At(u"old"), "old", false));
  ASSERT_TRUE(files().Rename(At(u"new"), At(u"old"), error)) << error;
  EXPECT_EQ(Read(u"old"), "new");
  EXPECT_FALSE(files().Exists(At(u"new")));

  playground_->Folder(At(u"in the way/x"));
  // The failed rename reports a message and leaves both names as they were.
  EXPECT_FALSE(files().Rename(At(u"old"), At(u"in the way"), error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Read(u"old"), "new");
  EXPECT_FALSE(files().Rename(At(u"missing"), At(u"old"), error));
  EXPECT_EQ(Read(u"old"), "new");
}

TEST_P(FileSystemTest, LinkGivesASecondNameAndNeverReplaces) {
  std::string error;
  ASSERT_TRUE(files().WriteNewFile(At(u"a"), "bytes", false));
  ASSERT_TRUE(files().Link(At(u"a"), At(u"b"), error)) << error;
  EXPECT_EQ(Read(u"b"), "bytes");
  ASSERT_TRUE(files().WriteNewFile(At(u"c"), "other", false));
  // An existing target is refused both by the hard link and by the copy that follows it, whose
  // exclusive create fails, so "c" keeps "other".
  EXPECT_FALSE(files().Link(At(u"a"), At(u"c"), error));
  EXPECT_EQ(Read(u"c"), "other");
  EXPECT_FALSE(files().Link(At(u"missing"), At(u"d"), error));
  EXPECT_FALSE(files().Exists(At(u"d")));
  playground_->Folder(At(u"sub"));
  // A folder can be neither hard-linked nor read as a file, so no copy is made under "e" either.
  EXPECT_FALSE(files().Link(At(u"sub"), At(u"e"), error)) << "a folder is not a file";
  EXPECT_FALSE(files().Exists(At(u"e")));
}

// Only regular files are read (a link to one included), whole or from an offset; the listing
// holds the ordinary files in code-point order.
TEST_P(FileSystemTest, ReadsAndListsOnlyRegularFiles) {
  playground_->Put(At(u"b"), "0123456789");
  playground_->Put(At(u".hidden"), "x");
  playground_->Put(At(u"\uFF21"), "x");      // Ａ: above the surrogates in UTF-16 order
  playground_->Put(At(u"\U00020000"), "x");  // 𠀀: a surrogate pair, above it in code points
  playground_->Link(At(u"a link"), At(u"b"));
  playground_->Link(At(u"dangling"), At(u"nowhere"));
  playground_->Special(At(u"fifo"));
  playground_->Link(At(u"to the fifo"), At(u"fifo"));
  playground_->Folder(At(u"folder"));

  // " " (0x20) sorts "a link" before "b"; U+20000 is D840 DC00 in UTF-16, below U+FF21, but List
  // sorts UTF-8 bytes, which follow code points and put it last. The dot name, the FIFO, the link
  // to it, the dangling link and the folder are all left out.
  EXPECT_EQ(files().List(playground_->root()),
            (std::vector<std::u16string>{u"a link", u"b", u"\uFF21", u"\U00020000"}));
  EXPECT_TRUE(files().List(At(u"no such folder")).empty());
  for (const std::u16string_view name :
       {u"fifo", u"to the fifo", u"folder", u"dangling", u"missing"}) {
    // Open checks the type through links with stat before opening, so a FIFO, a folder, a dangling
    // link and a missing name all give null.
    EXPECT_EQ(files().Open(At(name)), nullptr) << host::Utf8Text(name);
  }
  if (GetParam() == "Disk") {  // a device is never opened, even through a link
    // stat through the link sees a character device, not a regular file, so the device is never
    // opened.
    playground_->Link(At(u"zero"), u"/dev/zero");
    EXPECT_EQ(files().Open(At(u"zero")), nullptr);
    EXPECT_EQ(files().Read(At(u"zero"), 1 << 20), std::nullopt);
  }
  // Exists reads the link itself (symlink_status), so a dangling link counts as present although
  // it cannot be opened.
  EXPECT_TRUE(files().Exists(At(u"dangling")));
  EXPECT_FALSE(files().Exists(At(u"missing")));
  EXPECT_TRUE(files().IsFolder(At(u"folder")));
  EXPECT_FALSE(files().IsFolder(At(u"b")));

  const std::unique_ptr<FileReader> reader = files().Open(At(u"a link"));
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->Size(), 10u);
  char bytes[8];
  // From offset 7 in a 10-byte file only bytes 7, 8 and 9 remain, so 3 of the 8 asked for come
  // back.
  EXPECT_EQ(reader->ReadAt(7, bytes, sizeof bytes), 3u);
  EXPECT_EQ(std::string(bytes, 3), "789");
  // ReadAt uses pread, which leaves the file position at 0, so Read still starts at "0".
  EXPECT_EQ(reader->Read(bytes, 4), 4u);
  EXPECT_EQ(std::string(bytes, 4), "0123") << "ReadAt leaves the position alone";
  // An offset past the end gives 0 bytes, not a failure.
  EXPECT_EQ(reader->ReadAt(100, bytes, sizeof bytes), 0u);
  // The file's 10 bytes exceed the limit of 9, so nothing is read at all rather than a shortened
  // result.
  EXPECT_EQ(files().Read(At(u"b"), 9), std::nullopt) << "larger than allowed";
}

TEST_P(FileSystemTest, RemoveTakesFilesAndLinksNeverFolders) {
  playground_->Put(At(u"f"), "x");
  playground_->Link(At(u"link"), At(u"f"));
  playground_->Folder(At(u"folder"));
  // Removing a link takes the link itself; the file it points to is untouched.
  EXPECT_TRUE(files().Remove(At(u"link")));
  EXPECT_EQ(Read(u"f"), "x") << "the link's target stays";
  EXPECT_TRUE(files().Remove(At(u"f")));
  EXPECT_FALSE(files().Exists(At(u"f")));
  // An absent name already meets what Remove is asked for, so it answers true.
  EXPECT_TRUE(files().Remove(At(u"f"))) << "nothing there is gone too";
  EXPECT_FALSE(files().Remove(At(u"folder")));
  EXPECT_TRUE(files().IsFolder(At(u"folder")));
}

TEST_P(FileSystemTest, FolderStepsReportFailure) {
  // MakeFolder makes one level only: an existing folder or a missing parent fails.
  EXPECT_TRUE(files().MakeFolder(At(u"custom")));
  EXPECT_FALSE(files().MakeFolder(At(u"custom"))) << "exists already";
  EXPECT_FALSE(files().MakeFolder(At(u"missing/sub"))) << "no parent";
  EXPECT_TRUE(files().MakeFolder(At(u"custom/新项")));
  playground_->Put(At(u"custom/新项/f"), "x");
  EXPECT_FALSE(files().RemoveFolder(At(u"custom"))) << "not empty";
  EXPECT_TRUE(files().RenameFolder(At(u"custom/新项"), At(u"custom/改名")));
  EXPECT_EQ(Read(u"custom/改名/f"), "x") << "the folder's files move with it";
  EXPECT_FALSE(files().RenameFolder(At(u"custom/新项"), At(u"custom/别名"))) << "gone";
  EXPECT_TRUE(files().MakeFolder(At(u"custom/别名")));
  // The target is refused even when empty; the check comes before the rename, which on its own
  // could replace an empty folder.
  EXPECT_FALSE(files().RenameFolder(At(u"custom/改名"), At(u"custom/别名"))) << "target exists";
  // The trailing separator is stripped before removal, so this removes "别名" itself; the second
  // attempt finds nothing.
  EXPECT_TRUE(files().RemoveFolder(At(u"custom/别名/")));
  EXPECT_FALSE(files().RemoveFolder(At(u"custom/别名")));
  EXPECT_FALSE(files().RemoveFolder(At(u"custom/改名/f"))) << "a file is no folder";
}

// A folder that is itself a link is read through, but nothing is written or deleted there.
TEST_P(FileSystemTest, NothingIsWrittenOrDeletedInAFolderThatIsALink) {
  playground_->Folder(At(u"real"));
  playground_->Put(At(u"real/f"), "old");
  playground_->Link(At(u"linked"), At(u"real"));
  // IsLink strips a trailing separator first, so "linked/" is judged as the link, not as the
  // folder it reaches.
  EXPECT_TRUE(files().IsLink(At(u"linked")));
  EXPECT_TRUE(files().IsLink(At(u"linked/")));
  EXPECT_FALSE(files().IsLink(At(u"real")));
  std::string error;
  EXPECT_EQ(Read(u"linked/f"), "old");
  EXPECT_EQ(files().List(At(u"linked/")), std::vector<std::u16string>{u"f"});
  // Every writing step checks whether the file's folder is a link before touching anything, so
  // each of these fails and "real/f" keeps "old".
  EXPECT_FALSE(files().WriteNewFile(At(u"linked/g"), "x", false));
  EXPECT_FALSE(ReplaceFile(files(), At(u"linked/f"), "new"));
  EXPECT_FALSE(files().Rename(At(u"real/f"), At(u"linked/h"), error));
  EXPECT_FALSE(files().Link(At(u"real/f"), At(u"linked/h"), error));
  EXPECT_FALSE(files().Remove(At(u"linked/f")));
  EXPECT_EQ(files().OpenLock(At(u"linked/.lock"), true), nullptr);
  EXPECT_EQ(files().List(At(u"real")), std::vector<std::u16string>{u"f"});
  EXPECT_EQ(Read(u"real/f"), "old");
}

// Locks belong to their opening: two openings conflict as two programs would.
TEST_P(FileSystemTest, LocksHoldAsTheOperatingSystemsDo) {
  // With a zero wait, each Take makes one attempt, then finds its deadline passed.
  const std::chrono::milliseconds now(0);
  // Without make there is no O_CREAT, so a missing lock file gives null.
  EXPECT_EQ(files().OpenLock(At(u"lock"), false), nullptr) << "not made";
  std::unique_ptr<FileLock> first = files().OpenLock(At(u"lock"), true);
  // Two openings give two descriptors; flock locks belong to each opening, so they conflict within
  // one process as two programs would.
  std::unique_ptr<FileLock> second = files().OpenLock(At(u"lock"), false);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(first->Take(LockKind::kShared, now));
  EXPECT_TRUE(second->Take(LockKind::kShared, now)) << "shared holds go together";
  // Take gives up first's shared hold after the failed change to exclusive, which is why second
  // can then take exclusive.
  EXPECT_FALSE(first->Take(LockKind::kExclusive, now)) << "the other holds it shared";
  EXPECT_TRUE(second->Take(LockKind::kExclusive, now)) << "the failed attempt gave up the hold";
  EXPECT_FALSE(first->Take(LockKind::kShared, now)) << "the other holds it alone";
  second.reset();
  // Destroying second closes its descriptor, which ends its hold.
  EXPECT_TRUE(first->Take(LockKind::kExclusive, now)) << "a lock ends with its opening";

  // The link fails the O_NOFOLLOW open; the FIFO opens without waiting, then fails the
  // regular-file check.
  for (const std::u16string_view planted : {u"link", u"fifo"}) {
    if (planted == u"link") playground_->Link(At(u"link"), At(u"target"));
    if (planted == u"fifo") playground_->Special(At(u"fifo"));
    EXPECT_EQ(files().OpenLock(At(planted), true), nullptr) << host::Utf8Text(planted);
    EXPECT_FALSE(files().Exists(At(u"target"))) << "nothing made at a link's target";
  }

  // The root is locked exclusively through its own descriptor; a second opening in the same
  // process cannot take it within a zero wait.
  std::unique_ptr<FolderHold> hold = files().HoldFolder(playground_->root(), now);
  ASSERT_NE(hold, nullptr);
  EXPECT_EQ(files().HoldFolder(playground_->root(), now), nullptr) << "held alone";
  hold.reset();
  EXPECT_NE(files().HoldFolder(playground_->root(), now), nullptr);
  EXPECT_EQ(files().HoldFolder(At(u"missing"), now), nullptr);
}

// The name generator returns the parameter, so each test runs twice, once named with Disk and once
// with Memory.
INSTANTIATE_TEST_SUITE_P(DiskAndMemory, FileSystemTest, ::testing::Values("Disk", "Memory"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

// Records the steps that change files, by the name they act on.
class RecordingFiles : public testing::ForwardingFiles {
 public:
  using ForwardingFiles::ForwardingFiles;
  // Steps are appended in call order, so a test can compare the whole sequence.
  std::vector<std::string> steps;

  bool WriteNewFile(const std::u16string& file, std::string_view bytes,
                    uint32_t permissions) override {
    Note("write", file);
    return inner_.WriteNewFile(file, bytes, permissions);
  }
  bool SyncFile(const std::u16string& file) override {
    Note("sync", file);
    return inner_.SyncFile(file);
  }
  bool Rename(const std::u16string& from, const std::u16string& to, std::string& error) override {
    Note("rename to", to);
    return inner_.Rename(from, to, error);
  }
  void SyncFolder(const std::u16string& folder) override {
    Note("sync folder", folder);
    inner_.SyncFolder(folder);
  }

 private:
  // A name is cut to its last part: trailing slashes go (a lone "/" stays) and everything up to
  // the last '/' goes, so "/t/" becomes "t". A part name ".zelora-part-<tag>-a" loses the tag up
  // to its next dash and becomes ".zelora-part-a".
  void Note(const char* step, const std::u16string& path) {
    std::u16string name = path;
    while (name.size() > 1 && name.back() == u'/') name.pop_back();
    name = name.substr(name.rfind(u'/') + 1);
    // Temporary names differ from run to run: their tags go.
    if (name.starts_with(u".zelora-save-")) name = u".zelora-save-…";
    for (std::u16string_view kind : {u".zelora-part-", u".zelora-old-"}) {
      if (name.starts_with(kind)) {
        name = std::u16string(kind) + name.substr(name.find(u'-', kind.size()) + 1);
      }
    }
    steps.push_back(std::string(step) + " " + Utf8Text(name));
  }
};

// After a power cut a name must hold the old file or the whole new one: a new file reaches the
// disk before the rename, and the rename itself after it.
TEST(DurableWritesTest, ReplaceFileSyncsTheNewFileBeforeTheRenameAndTheFolderAfter) {
  testing::MemoryFiles memory;
  memory.AddFolder(u"/t");
  RecordingFiles files(memory);
  ASSERT_TRUE(ReplaceFile(files, u"/t/f", "new"));
  // The folder "/t" is recorded as "t", its last part.
  EXPECT_EQ(files.steps, (std::vector<std::string>{"write .zelora-save-…", "sync .zelora-save-…",
                                                  "rename to f", "sync folder t"}));
}

// A set of files costs one sync per file and two of the folder: every new file is written,
// then all are synced; the journal lasts before the first rename, the renames before the
// journal goes.
TEST(DurableWritesTest, ASetOfFilesIsSyncedTogether) {
  testing::MemoryFiles memory;
  // Only "a" exists beforehand, so the set replaces one file and makes the other.
  memory.Put(u"/t/a", "old");
  RecordingFiles files(memory);
  std::string error;
  ASSERT_TRUE(ReplaceFileSet(files, {{"a", "new a"}, {"b", "new b"}}, u"/t", true, error)) << error;
  EXPECT_EQ(files.steps,
            (std::vector<std::string>{
                "write .zelora-part-a", "write .zelora-part-b", "sync .zelora-part-a",
                "sync .zelora-part-b", "write .zelora-part-.zelora-file-set",
                "sync .zelora-part-.zelora-file-set", "rename to .zelora-file-set",
                "sync folder t", "rename to a", "rename to b", "sync folder t"}));
}

// A file is made with the permissions asked for, whatever the umask, and a replacement keeps
// those of the file it replaces unless others are asked for.
TEST(DiskFilesTest, PermissionsAreAsAskedAndKeptByAReplacement) {
  DiskPlayground playground;
  const std::u16string program = playground.root() + u"program";
  const std::u16string article = playground.root() + u"article";
  // The permissions are set on the open file after creation, so the umask cannot narrow them.
  ASSERT_TRUE(DiskFiles().WriteNewFile(program, "#!", kProgramPermissions));
  EXPECT_EQ(DiskFiles().Permissions(program), kProgramPermissions);
  ASSERT_TRUE(ReplaceFile(DiskFiles(), article, "first"));
  EXPECT_EQ(DiskFiles().Permissions(article), kFilePermissions);
  // Owner read and write alone is 0600, which the next ReplaceFile must read from the old file and
  // keep.
  fs::permissions(ToPath(article), fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(ReplaceFile(DiskFiles(), article, "saved again"));
  EXPECT_EQ(DiskFiles().Permissions(article), 0600u) << "a re-save keeps the article's permissions";
  // Permissions passed explicitly win over those the old file had.
  ASSERT_TRUE(ReplaceFile(DiskFiles(), article, "a program now", kProgramPermissions));
  EXPECT_EQ(DiskFiles().Permissions(article), kProgramPermissions);
}

}  // namespace
}  // namespace host
