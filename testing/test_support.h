// Test fixtures that speak the dictionary's terms: a fresh program folder per test, and
// files written and read in code page 936.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/app_state.h"
#include "testing/fake_host.h"

namespace engine::testing {

// u"…" text as UTF-8 for readable failure messages.
std::string Utf8(std::u16string_view text);

// A fresh program folder under the test temp folder, with the data and notes folders made.
class ProgramFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::u16string DataPath(std::u16string_view name) const;   // data folder & name
  std::u16string NotesPath(std::u16string_view name) const;  // notes folder & name
  // Writes text as code page 936 bytes, exactly as given (no quotes added).
  void WriteGbk(const std::u16string& path, std::u16string_view text) const;
  void WriteBytes(const std::u16string& path, std::string_view bytes) const;
  // Writes an article (one quoted field) of the data folder.
  void WriteArticle(std::u16string_view name, std::u16string_view text) const;
  // Writes the store stem & ".ddl" holding the entries (headword, body), each after an end
  // marker and CR LF, and the catalog stem & ".mul" that the rebuild makes for it.
  void WriteStoreAndCatalog(
      const std::u16string& stem,
      const std::vector<std::pair<std::u16string, std::u16string>>& entries) const;
  std::string ReadBytesOf(const std::u16string& path) const;  // "" when missing
  bool Exists(const std::u16string& path) const;

  std::filesystem::path root_;
  AppState state_;
  host::FakeHost host_;
};

}  // namespace engine::testing
