// The tone patterns' store and folders as the builder makes them, and their example poems
// checked by the meter check against a slice of the rhyme books.
#include "databuild/products/meter_patterns.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "databuild/builder.h"
#include "engine/folders.h"
#include "engine/entry_stores.h"
#include "host/path_text.h"
#include "testing/fake_host.h"
#include "testing/test_support.h"
#include "verse/meter_report.h"
#include "verse/poem_check.h"
#include "verse/tone_book_reader.h"

namespace databuild {
namespace {

namespace fs = std::filesystem;
using engine::testing::Utf8;

TEST(MeterPatternsTest, EachExampleKeepsItsPatternWithoutLicences) {
  // METER_SLICE is a path supplied at build time. It is the data of a slice of the rhyme books,
  // from which the classical tone book is read.
  const engine::ProgramFolders folders = engine::FoldersOf(host::FromPath(fs::path(METER_SLICE)));
  const std::optional<verse::ToneBook> book =
      verse::ReadToneBook(host::DiskFiles(), folders.data, verse::kClassicalBook);
  ASSERT_TRUE(book);
  // Equal counts mean every standard pattern has exactly one example to check.
  ASSERT_EQ(PatternExamples().size(), verse::StandardPatterns().size());
  for (const PatternExample& example : PatternExamples()) {
    // Labels each failure with the short name, poet and title, so a failing poem can be identified
    // in the output.
    const std::string what = Utf8(verse::PatternShortName(example.pattern)) + " " +
                             Utf8(example.poet) + " " + Utf8(example.title);
    const verse::PoemLines poem = verse::SplitPoem(example.text);
    // The poem must split cleanly before its meter can be checked.
    ASSERT_FALSE(poem.problem) << what;
    const verse::MeterResult result = verse::CheckMeter(*book, poem.lines);
    const std::string report = Utf8(verse::FormatMeter(*book, result));
    // Three checks, each strict: the example must keep its meter, be matched to the very pattern
    // it is filed under (compared by short name), and need no licences.
    EXPECT_EQ(result.verdict, verse::MeterResult::Verdict::kKeeps) << what << "\n" << report;
    ASSERT_TRUE(result.pattern) << what;
    EXPECT_EQ(Utf8(verse::PatternShortName(*result.pattern)),
              Utf8(verse::PatternShortName(example.pattern)))
        << what << "\n" << report;
    EXPECT_TRUE(result.licences.empty()) << what << "\n" << report;
  }
}

TEST(MeterPatternsTest, EveryPatternFolderReachesItsEntry) {
  // A random suffix keeps separate runs from sharing one output folder.
  const fs::path output = fs::path(::testing::TempDir()) /
                          ("zelora_meter_patterns_" + std::to_string(std::random_device{}()));
  BuildReport report;
  const std::optional<std::string> failure =
      BuildDictionary(fs::path(DATABUILD_SLICE), fs::path(DATABUILD_REVIEWED), output, report);
  // BuildDictionary returns no value on success, and a message otherwise; the message is printed
  // when the assertion fails.
  ASSERT_FALSE(failure) << *failure;
  const engine::ProgramFolders folders = engine::FoldersOf(host::FromPath(output));
  // For each pattern, its topic folder must exist on disk, and a lookup by its short name must
  // find an entry headed 【short name】.
  for (const verse::MeterPattern& pattern : verse::StandardPatterns()) {
    const std::u16string leaf = verse::PatternShortName(pattern);
    EXPECT_TRUE(fs::is_directory(
        output / host::ToPath(kMeterBook) /
        host::ToPath(verse::FormName(pattern.line_length, pattern.line_count)) /
        host::ToPath(leaf)))
        << Utf8(leaf);
    const std::u16string entry = engine::FindEntry(host::DiskFiles(), folders.data, leaf).entry;
    EXPECT_TRUE(entry.starts_with(u"【" + leaf + u"】")) << Utf8(leaf) << ": " << Utf8(entry);
  }
  const std::u16string entry =
      engine::FindEntry(host::DiskFiles(), folders.data, u"七律平起入韵").entry;
  // Pins one whole entry character for character, including the \r\n breaks, the legend row and
  // the example's layout.
  EXPECT_EQ(Utf8(entry), Utf8(u"【七律平起入韵】七言律诗，平起首句入韵\r\n"
                              u"⊙平⊙仄仄平平，⊙仄平平仄仄平。\r\n"
                              u"⊙仄⊙平平仄仄，⊙平⊙仄仄平平。\r\n"
                              u"⊙平⊙仄平平仄，⊙仄平平仄仄平。\r\n"
                              u"⊙仄⊙平平仄仄，⊙平⊙仄仄平平。\r\n"
                              u"平：平声　仄：仄声　⊙：可平可仄\r\n"
                              u"例：刘长卿《长沙过贾谊宅》\r\n"
                              u"三年谪宦此栖迟，万古惟留楚客悲。\r\n"
                              u"秋草独寻人去后，寒林空见日斜时。\r\n"
                              u"汉文有道恩犹薄，湘水无情吊岂知。\r\n"
                              u"寂寂江山摇落处，怜君何事到天涯。\r"));
  std::error_code error;
  // The error_code overload lets a failed cleanup pass silently instead of throwing.
  fs::remove_all(output, error);
}

}  // namespace
}  // namespace databuild
