#include "app/word_list_unpacker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/word_lists.h"
#include "testing/test_support.h"

namespace app {
namespace {

using engine::testing::Utf8;

class UnpackMissingWordListsTest : public engine::testing::MemoryFolderTest {
 protected:
  // Runs the unpacking with a stand-in for the unpacker that answers `succeeds`, records its
  // calls, and finds its copy in place while it runs.
  bool Unpack(bool succeeds, std::string& error) {
    calls_.clear();
    return UnpackMissingWordLists(
        files_, folders_,
        [&](const std::u16string& program, const std::vector<std::u16string>& arguments) {
          std::vector<std::u16string> call{program};
          call.insert(call.end(), arguments.begin(), arguments.end());
          calls_.push_back(call);
          copy_was_there_ = Exists(program);
          return succeeds;
        },
        notes_lock_, error);
  }
  std::u16string Archive() const { return folders_.program + u"Qov.dll"; }

  NotesFolderLock notes_lock_{files_};
  std::vector<std::vector<std::u16string>> calls_;
  bool copy_was_there_ = false;
};

TEST_F(UnpackMissingWordListsTest, RunsOnlyWhenAListIsMissingAndTheArchiveIsThere) {
  struct Case {
    const char* what;
    bool all_lists;     // the nine lists stand in the notes folder
    bool archive;       // "Qov.dll" beside the program
    bool notes_folder;  // the notes folder exists
    bool succeeds;      // what the unpacker answers
    bool runs;
    bool result;
    std::string error;
  } const cases[] = {
      {"every list there", true, true, true, true, false, true, ""},
      {"no archive", false, false, true, true, false, true, ""},
      {"a list missing", false, true, true, true, true, true, ""},
      {"the notes folder is made first", false, true, false, true, true, true, ""},
      {"the unpacker fails", false, true, true, false, true, false,
       "the word-list unpacker failed"},
  };
  for (const Case& c : cases) {
    notes_lock_.Release();
    memory_.RemoveAll(folders_.notes);
    if (c.notes_folder) memory_.AddFolder(folders_.notes);
    for (const engine::WordList& list : engine::kWordLists) {
      if (c.all_lists) WriteGbk(NotesPath(list.name), u"\"\"");
    }
    files_.Remove(Archive());
    if (c.archive) WriteBytes(Archive(), "unpacker");

    std::string error;
    EXPECT_EQ(Unpack(c.succeeds, error), c.result) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
    if (!c.runs) {
      EXPECT_TRUE(calls_.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(calls_.size(), 1u) << c.what;
    // A copy of its own in the notes folder, which no other program starts or removes.
    EXPECT_TRUE(calls_[0][0].starts_with(NotesPath(u".zelora-save-"))) << Utf8(calls_[0][0]);
    EXPECT_EQ(std::vector<std::u16string>(calls_[0].begin() + 1, calls_[0].end()),
              (std::vector<std::u16string>{u"-A", u"-Y"}))
        << c.what;
    EXPECT_TRUE(copy_was_there_) << c.what;
    EXPECT_FALSE(Exists(calls_[0][0])) << c.what << ": the copy is removed";
    EXPECT_FALSE(Exists(NotesPath(u"data.exe"))) << c.what;
  }
}

TEST_F(UnpackMissingWordListsTest, ACopyThatCannotBeMadeIsReported) {
  WriteBytes(Archive(), "unpacker");
  memory_.RemoveAll(folders_.notes);
  WriteBytes(u"/p/编写说明", "a file where the folder goes");
  std::string error;
  EXPECT_FALSE(Unpack(true, error));
  EXPECT_EQ(error, "cannot copy Qov.dll into the notes folder");
  EXPECT_TRUE(calls_.empty());
}

}  // namespace
}  // namespace app
