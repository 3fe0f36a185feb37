/*
 * Checks FindProgramFolder on an in-memory file system with one folder holding data, one holding
 * only the installer, and one holding neither; each case gives the current and executable folders
 * and the expected result.
 */
#include "app/program_folder.h"

#include <gtest/gtest.h>

#include "testing/memory_files.h"

namespace app {
namespace {

TEST(ProgramFolderTest, TheCurrentFolderWinsThenTheExecutablesFolder) {
  host::testing::MemoryFiles files;
  files.AddFolder(u"/installed/数据文件");
  files.Put(u"/fresh/qov.exe", "installer");  // installed data yet to come: still a program folder
  files.AddFolder(u"/home");
  // Here "数据文件" is an ordinary file, not a folder, so /home must not count as a program folder.
  files.Put(u"/home/数据文件", "a file, not the data folder");
  struct Case {
    const char* what;
    std::u16string current, executable;
    std::optional<std::u16string> found;
  } const cases[] = {
      {"the current folder is one", u"/installed", u"/fresh", u"/installed"},
      {"only the executable's", u"/home", u"/installed", u"/installed"},
      {"an installer alone makes one", u"/home", u"/fresh", u"/fresh"},
      {"neither", u"/home", u"/nowhere", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindProgramFolder(files, c.current, c.executable), c.found) << c.what;
  }
}

}  // namespace
}  // namespace app
