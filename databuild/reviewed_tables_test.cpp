// The reviewed tables: the repository's own read whole, and a damaged table stops with its
// file, line and why.
#include "databuild/reviewed_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "testing/test_support.h"

namespace databuild {
namespace {

namespace fs = std::filesystem;
using engine::testing::Utf8;

// Every test starts from this folder; the damaging tests work on a ReviewedCopy of it, so the
// repository's own tables are only read here.
fs::path Reviewed() { return fs::path(DATABUILD_REVIEWED); }  // the repository's data/reviewed

// Each check looks for one known row rather than counting rows, so adding rows to data/reviewed
// keeps this test passing, while losing one of these rows or a table fails it.
TEST(ReviewedTablesTest, TheRepositorysTablesAreRead) {
  const ReviewedTables tables = ReadReviewedTables(Reviewed());
  EXPECT_TRUE(tables.classical_words.contains(u"玉堂"));
  EXPECT_TRUE(tables.not_words.contains(u"山高"));
  EXPECT_TRUE(tables.obscenities.contains(u"支那"));
  const ReviewedReading jian{u'间', u"山"};
  // An added reading must be found in `added` and a false one in `false_readings`; the search uses
  // ReviewedReading's == on character and rhyme.
  EXPECT_NE(
      std::find(tables.pingshui_readings.added.begin(), tables.pingshui_readings.added.end(), jian),
      tables.pingshui_readings.added.end());
  const ReviewedReading zhuang{u'庄', u"耕"};
  EXPECT_NE(std::find(tables.pingshui_readings.false_readings.begin(),
                      tables.pingshui_readings.false_readings.end(), zhuang),
            tables.pingshui_readings.false_readings.end());
  // The variant is found by its first field alone; the ASSERT stops the test before `variant` is
  // dereferenced when it is end().
  const auto variant =
      std::find_if(tables.classical_variants.begin(), tables.classical_variants.end(),
                   [](const ClassicalVariant& row) { return row.variant == u"疎"; });
  ASSERT_NE(variant, tables.classical_variants.end());
  EXPECT_EQ(Utf8(variant->standard), "疏");
  // The 著 table keeps its order, which decides between words of one length.
  ASSERT_FALSE(tables.zhu_words.empty());
  // The first row says yes and the last says no, so a read that sorted or reversed the rows would
  // fail these three checks.
  EXPECT_EQ(Utf8(tables.zhu_words.front().written), "以微知着");
  EXPECT_TRUE(tables.zhu_words.front().also_in_text);
  EXPECT_FALSE(tables.zhu_words.back().also_in_text);
  // two_tone_characters is one string in the table's row order, so its first two characters are
  // the first two rows.
  EXPECT_EQ(Utf8(tables.two_tone_characters.substr(0, 2)), "看听");
  ASSERT_FALSE(tables.neighbour_groups.empty());
  EXPECT_EQ(Utf8(tables.neighbour_groups.front()), "东冬");
  // The restored clause puts one character into the corpus clause and changes none, as OnlyPutsIn
  // requires; == compares all four fields.
  const CiRepair qingzhao{u"李清照", u"声声慢", u"如今有谁摘", u"如今有谁忺摘"};
  EXPECT_NE(std::find(tables.ci_repairs.begin(), tables.ci_repairs.end(), qingzhao),
            tables.ci_repairs.end());
  // 蛙 of 佳 stands in 第十部 alone; 母 of 有 in 第四部 as well.
  for (const CilinException& row :
       {CilinException{u'蛙', 8, {10}}, CilinException{u'母', 54, {4, 12}}}) {
    // The loop hides which row was missing, so the message names its character.
    EXPECT_NE(std::find(tables.cilin_sections.begin(), tables.cilin_sections.end(), row),
              tables.cilin_sections.end())
        << Utf8(std::u16string(1, row.character));
  }
}

// A copy of the repository's tables that a test may damage.
class ReviewedCopy {
 public:
  // The random number keeps copies of parallel test runs apart; remove_all clears a leftover
  // folder of the same name, which would make fs::copy fail. Without the recursive option fs::copy
  // copies the files directly inside the folder, where the tables lie.
  ReviewedCopy() {
    folder_ = fs::path(::testing::TempDir()) /
              ("zelora_reviewed_" + std::to_string(std::random_device{}()));
    fs::remove_all(folder_);
    fs::copy(Reviewed(), folder_);
  }
  // The error_code form keeps a failed cleanup from throwing out of the destructor.
  ~ReviewedCopy() {
    std::error_code error;
    fs::remove_all(folder_, error);
  }
  // Replaces a table with `text`, or removes it when that is empty.
  void Write(const std::string& name, const std::string& text) {
    // An empty `text` removes the table, so Write cannot make an empty file; that case reads as
    // "missing or unreadable".
    if (text.empty()) {
      fs::remove(folder_ / name);
    } else {
      // Binary mode writes "\r\n" as given, so the CR LF test reaches the reader unchanged; trunc
      // replaces the whole table.
      std::ofstream(folder_ / name, std::ios::binary | std::ios::trunc) << text;
    }
  }
  // The message the read stops with, or "" when it reads.
  std::string Failure() const {
    // Only ReviewedTableError is caught; any other exception leaves Failure and fails the test.
    try {
      ReadReviewedTables(folder_);
    } catch (const ReviewedTableError& error) {
      return error.what();
    }
    return "";
  }
  const fs::path& folder() const { return folder_; }

 private:
  fs::path folder_;
};

// A comment and a blank line before the header, a comment between rows, and CR LF ends on every
// line must all pass.
TEST(ReviewedTablesTest, CommentsBlankLinesAndCrLfAreAllowed) {
  ReviewedCopy copy;
  copy.Write("classical_words.tsv",
             "# a comment\r\n\r\nword\treason\r\n# another\r\n玉堂\ta hall\r\n");
  EXPECT_EQ(copy.Failure(), "");
  // The set holding exactly 玉堂 shows that neither comment line nor the blank line became a word.
  EXPECT_EQ(ReadReviewedTables(copy.folder()).classical_words,
            (std::unordered_set<std::u16string>{u"玉堂"}));
}

// Each case damages one table in a fresh copy, so every other table is still valid and the message
// can only come from the damaged one.
TEST(ReviewedTablesTest, ADamagedTableStopsWithItsFileLineAndWhy) {
  struct Case {
    const char* what;
    std::string file;
    std::string text;     // "" removes the file
    std::string message;  // after the folder
  } const cases[] = {
      {"a missing table", "obscenities.tsv", "", "/obscenities.tsv: missing or unreadable"},
      {"no header", "obscenities.tsv", "# only a comment\n",
       "/obscenities.tsv: no header line (word, reason)"},
      {"another header", "obscenities.tsv", "# a comment\nwords\treason\n",
       "/obscenities.tsv:2: the header must name the columns word, reason, tab-separated"},
      {"a row of one field", "classical_words.tsv", "word\treason\n玉堂\ta hall\n江枫\n",
       "/classical_words.tsv:3: 1 field, the header names 2"},
      {"a row of three fields", "classical_words.tsv", "word\treason\n玉堂\ta hall\tmore\n",
       "/classical_words.tsv:2: 3 fields, the header names 2"},
      {"an empty reason", "classical_words.tsv", "word\treason\n玉堂\t\n",
       "/classical_words.tsv:2: the reason is empty"},
      {"an item twice", "obscenities.tsv", "word\treason\n支那\ta slur\n\n支那\tagain\n",
       "/obscenities.tsv:4: 支那 stands on line 2 already"},
      {"a word of one character", "obscenities.tsv", "word\treason\n操\tan obscenity\n",
       "/obscenities.tsv:2: 操 is not a word of 2 to 4 Chinese characters"},
      {"a word with a space", "classical_words.tsv", "word\treason\n玉堂 \ta hall\n",
       "/classical_words.tsv:2: 玉堂  is not a word of 2 to 4 Chinese characters"},
      {"a word reviewed both ways", "not_words.tsv", "word\treason\n玉堂\ttwo words\n",
       "/not_words.tsv:2: 玉堂 stands in classical_words.tsv as well"},
      {"a rhyme no group names", "pingshui_readings.tsv",
       "character\trhyme\treason\n间\t間\tthe source writes it so\n",
       "/pingshui_readings.tsv:2: 間 is no 广韵 rhyme of the 平水韵's groups"},
      {"a reading of two characters", "pingshui_readings.tsv",
       "character\trhyme\treason\n间隔\t山\tthe source writes it so\n",
       "/pingshui_readings.tsv:2: 间隔 is not one Chinese character"},
      {"a reading both added and false", "pingshui_false_readings.tsv",
       "character\trhyme\treason\n间\t山\ta stand-in\n",
       "/pingshui_false_readings.tsv:2: 间 in 山 stands in pingshui_readings.tsv as well"},
      {"a variant of two characters", "classical_variants.tsv",
       "variant\tstandard\treason\n疎疎\t疏\ta variant\n",
       "/classical_variants.tsv:2: 疎疎 is not one Chinese character"},
      {"a variant of itself", "classical_variants.tsv", "variant\tstandard\treason\n疏\t疏\tsame\n",
       "/classical_variants.tsv:2: 疏 stands for itself"},
      {"a 著 word without 着", "zhu_words.tsv", "written\talso_in_text\treason\n显著\tyes\tx\n",
       "/zhu_words.tsv:2: 显著 is not a word written with 着"},
      {"also_in_text neither yes nor no", "zhu_words.tsv",
       "written\talso_in_text\treason\n显着\ttrue\tx\n",
       "/zhu_words.tsv:2: also_in_text is true, not yes or no"},
      {"a two-tone character of two characters", "two_tone_characters.tsv",
       "character\treason\n看听\tboth\n",
       "/two_tone_characters.tsv:2: 看听 is not one Chinese character"},
      {"neighbour groups naming an oblique group", "neighbour_groups.tsv",
       "groups\treason\n东董\tneighbours\n",
       "/neighbour_groups.tsv:2: 东董 is not two or more names of level groups"},
      {"neighbour groups of one group", "neighbour_groups.tsv", "groups\treason\n东\talone\n",
       "/neighbour_groups.tsv:2: 东 is not two or more names of level groups"},
      {"a 部 of no group", "cilin_sections.tsv",
       "character\tgroup\tsections\treason\n蛙\t蛙\t10\tx\n",
       "/cilin_sections.tsv:2: 蛙 is no group of the 平水韵"},
      {"an entering 部 for a level group", "cilin_sections.tsv",
       "character\tgroup\tsections\treason\n蛙\t佳\t15\tx\n",
       "/cilin_sections.tsv:2: 15 is not the numbers of 部 1 to 14, ascending and a space apart"},
      {"a level 部 for an entering group", "cilin_sections.tsv",
       "character\tgroup\tsections\treason\n屋\t屋\t1 15\tx\n",
       "/cilin_sections.tsv:2: 1 15 is not the numbers of 部 15 to 19, ascending and a space apart"},
      {"a repair that changes a character", "ci_text_repairs.tsv",
       "author\ttune\tclause\trestored\treason\n李清照\t声声慢\t如今有谁摘\t如今无谁堪摘\tx\n",
       "/ci_text_repairs.tsv:2: 如今无谁堪摘 does not only put characters into 如今有谁摘"},
      {"a repair with punctuation", "ci_text_repairs.tsv",
       "author\ttune\tclause\trestored\treason\n李清照\t声声慢\t有谁摘\t有谁，堪摘\tx\n",
       "/ci_text_repairs.tsv:2: a clause holds other than Chinese characters and □"},
      {"a clause repaired twice", "ci_text_repairs.tsv",
       "author\ttune\tclause\trestored\treason\n李清照\t声声慢\t有谁摘\t有谁堪摘\tx\n"
       "李清照\t声声慢\t有谁摘\t有谁忺摘\ty\n",
       "/ci_text_repairs.tsv:3: 李清照 声声慢 有谁摘 stands on line 2 already"},
      {"部 out of order", "cilin_sections.tsv",
       "character\tgroup\tsections\treason\n母\t有\t12 4\tx\n",
       "/cilin_sections.tsv:2: 12 4 is not the numbers of 部 1 to 14, ascending and a space apart"},
      {"a 部 twice", "cilin_sections.tsv",
       "character\tgroup\tsections\treason\n母\t有\t4 4\tx\n",
       "/cilin_sections.tsv:2: 4 4 is not the numbers of 部 1 to 14, ascending and a space apart"},
      {"部 written otherwise", "cilin_sections.tsv",
       "character\tgroup\tsections\treason\n母\t有\t四\tx\n",
       "/cilin_sections.tsv:2: 四 is not the numbers of 部 1 to 14, ascending and a space apart"},
      {"部 0 and two spaces", "cilin_sections.tsv",
       "character\tgroup\tsections\treason\n母\t有\t0\tx\n母\t宥\t4  12\tx\n",
       "/cilin_sections.tsv:2: 0 is not the numbers of 部 1 to 14, ascending and a space apart"},
      {"a character and group twice", "cilin_sections.tsv",
       "character\tgroup\tsections\treason\n母\t有\t4 12\tx\n母\t有\t4\ty\n",
       "/cilin_sections.tsv:3: 母 有 stands on line 2 already"},
  };
  for (const Case& c : cases) {
    ReviewedCopy copy;
    copy.Write(c.file, c.text);
    // The message starts with the folder in generic form, so the expected text uses '/' on every
    // platform.
    EXPECT_EQ(copy.Failure(), copy.folder().generic_string() + c.message) << c.what;
  }
}

// Only the last name is replaced: a trailing slash is ignored, and "." gives "../reviewed" rather
// than a resolved absolute path.
TEST(ReviewedFolderTest, TheFolderBesideTheSourcesByItsName) {
  const std::pair<const char*, const char*> cases[] = {
      {"data/sources", "data/reviewed"},
      {"data/sources/", "data/reviewed"},
      {"sources", "reviewed"},
      {".", "../reviewed"},
      {"/srv/zelora/data/sources", "/srv/zelora/data/reviewed"},
  };
  for (const auto& [sources, reviewed] : cases) {
    EXPECT_EQ(ReviewedFolderBeside(sources).generic_string(), reviewed) << sources;
  }
}

}  // namespace
}  // namespace databuild
