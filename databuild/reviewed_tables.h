// The reviewed tables: judgements a person made over the sources (a word that is no word, a
// reading the source lacks, a variant), kept as data in data/reviewed/, read and checked.
//
// One table a file, beside data/sources.lock:
//   # not_words.tsv: lexicon words the poems use as two words      '#' opens a comment line
//   word<TAB>reason                                                 the header names the columns
//   山高<TAB>a subject and its predicate                            a row: every column, a tab
//                                                                   between, the reason last
// UTF-8, LF or CR LF line ends; blank lines are skipped. Each row is one item with its value(s)
// and why; no field is empty and no item stands twice. A damaged table (a missing file, a
// wrong header, a row of another column count, a value that fails its check) stops the build
// with the file, the line and why.
#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "databuild/products/cilin_book.h"
#include "databuild/products/pingshui_members.h"
#include "databuild/text/ci_repairs.h"
#include "databuild/text/classical_text.h"
#include "databuild/text/zhu_words.h"

namespace databuild {

// A damaged table: "data/reviewed/not_words.tsv:12: 3 fields, the header names 2".
class ReviewedTableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The tables, each with the check its values pass.
struct ReviewedTables {
  // classical_words.tsv (word, reason): classical words of the poems no lexicon holds.
  // not_words.tsv (word, reason): lexicon words the poems use as two words; never a classical
  // word as well. obscenities.tsv (word, reason): obscenities and slurs not to list.
  // Each word is 2 to 4 Chinese characters.
  std::unordered_set<std::u16string> classical_words;
  std::unordered_set<std::u16string> not_words;
  std::unordered_set<std::u16string> obscenities;
  // pingshui_readings.tsv and pingshui_false_readings.tsv (character, rhyme, reason): one
  // Chinese character and a rhyme of the 广韵 that kPingshuiGroups names; no reading in both.
  ReviewedReadings pingshui_readings;
  // classical_variants.tsv (variant, standard, reason): two different Chinese characters.
  std::vector<ClassicalVariant> classical_variants;
  // zhu_words.tsv (written, also_in_text, reason): Chinese characters holding 着; "yes" or "no".
  std::vector<ZhuRow> zhu_words;
  // two_tone_characters.tsv (character, reason): one Chinese character each, in the table's
  // order.
  std::u16string two_tone_characters;
  // neighbour_groups.tsv (groups, reason): two or more names of level groups of the 平水韵
  // (kPingshuiGroups), each set in the table's order.
  std::vector<std::u16string> neighbour_groups;
  // cilin_sections.tsv (character, group, sections, reason): one Chinese character, the name
  // of a 平水韵 group (kPingshuiGroups) and the numbers of the 部 it stands in, ascending and
  // a space apart, of the level, rising and departing 部 (1–14) for a group of those tones and
  // of the entering 部 (15–19) for an entering group.
  std::vector<CilinException> cilin_sections;
  // ci_text_repairs.tsv (author, tune, clause, restored, reason): a ci's clause as the corpus
  // gives it and restored, Chinese characters (and "□" in the clause); the restored clause
  // only puts characters in (OnlyPutsIn). One row per author, tune and clause.
  std::vector<CiRepair> ci_repairs;
};

// Reads the tables in `folder` (data/reviewed). Throws ReviewedTableError.
ReviewedTables ReadReviewedTables(const std::filesystem::path& folder);

// The folder "reviewed" beside the sources folder, found by its name alone (a link is not
// followed): data/sources → data/reviewed.
std::filesystem::path ReviewedFolderBeside(const std::filesystem::path& sources);

}  // namespace databuild
