// Test fixtures that speak the dictionary's terms: a program folder per test, in memory (for
// the engine, verse and app tests) or on the disk (for the tests of the programs themselves
// and of the disk), and files written and read in code page 936.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/folders.h"
#include "host/files.h"
#include "testing/fake_host.h"
#include "testing/memory_files.h"

namespace engine::testing {

// u"…" text as UTF-8 for readable failure messages.
std::string Utf8(std::u16string_view text);

// The files of a program folder, written through whatever holds it.
class ProgramFolderTest : public ::testing::Test {
 protected:
  ProgramFolderTest(host::FileSystem& files, const std::u16string& program);

  std::u16string DataPath(std::u16string_view name) const;   // data folder & name
  std::u16string NotesPath(std::u16string_view name) const;  // notes folder & name
  // Writes bytes to a file, making the folders on the way; replaces what stands there.
  void WriteBytes(const std::u16string& path, std::string_view bytes) const;
  // Writes text as code page 936 bytes, exactly as given (no quotes added).
  void WriteGbk(const std::u16string& path, std::u16string_view text) const;
  // Writes an article (one quoted field) of the data folder.
  void WriteArticle(std::u16string_view name, std::u16string_view text) const;
  // Writes the store stem & ".ddl" holding the entries (headword, body), each after an end
  // marker and CR LF, and the catalog stem & ".mul" that the rebuild makes for it.
  void WriteStoreAndCatalog(
      const std::u16string& stem,
      const std::vector<std::pair<std::u16string, std::u16string>>& entries) const;
  std::string ReadBytesOf(const std::u16string& path) const;  // "" when missing
  bool Exists(const std::u16string& path) const;

  host::FileSystem& files_;
  ProgramFolders folders_;
  host::FakeHost host_;

 private:
  virtual void Put(const std::u16string& path, std::string_view bytes) const = 0;
};

// Holds the file system in memory before the fixture that uses it is made.
struct MemoryFilesHolder {
  mutable host::testing::MemoryFiles memory_;
};

// A program folder in memory, "/p/".
class MemoryFolderTest : protected MemoryFilesHolder, public ProgramFolderTest {
 protected:
  MemoryFolderTest() : ProgramFolderTest(memory_, u"/p") {}

 private:
  void Put(const std::u16string& path, std::string_view bytes) const override {
    memory_.Put(path, bytes);
  }
};

// A fresh program folder on the disk, under the test temp folder; removed afterwards.
class DiskFolderTest : public ProgramFolderTest {
 protected:
  DiskFolderTest() : DiskFolderTest(FreshFolder()) {}
  ~DiskFolderTest() override;

  std::filesystem::path root_;  // the program folder

 private:
  explicit DiskFolderTest(const std::filesystem::path& root);
  static std::filesystem::path FreshFolder();
  void Put(const std::u16string& path, std::string_view bytes) const override;
};

}  // namespace engine::testing
