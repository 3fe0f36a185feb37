// Reading data/reviewed: the rows of each table, then the check of each value.
#include "databuild/reviewed_tables.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <optional>
#include <string_view>

#include "databuild/products/pingshui_table.h"
#include "databuild/text/source_text.h"

namespace databuild {
namespace {

namespace fs = std::filesystem;

// File names under the reviewed folder. Some of them also appear in messages that reject a row
// found in another table as well.
constexpr char kClassicalWordsFile[] = "classical_words.tsv";
constexpr char kNotWordsFile[] = "not_words.tsv";
constexpr char kObscenitiesFile[] = "obscenities.tsv";
constexpr char kPingshuiReadingsFile[] = "pingshui_readings.tsv";
constexpr char kPingshuiFalseReadingsFile[] = "pingshui_false_readings.tsv";
constexpr char kClassicalVariantsFile[] = "classical_variants.tsv";
constexpr char kZhuWordsFile[] = "zhu_words.tsv";
constexpr char kTwoToneCharactersFile[] = "two_tone_characters.tsv";
constexpr char kNeighbourGroupsFile[] = "neighbour_groups.tsv";
constexpr char kCilinSectionsFile[] = "cilin_sections.tsv";
constexpr char kCiTextRepairsFile[] = "ci_text_repairs.tsv";

// The column names joined by `separator`.
std::string Joined(std::initializer_list<const char*> columns, const char* separator) {
  // Puts `separator` only between names: {"word","reason"} with "\t" gives "word<TAB>reason".
  std::string joined;
  for (const char* column : columns)
    joined += (joined.empty() ? "" : separator) + std::string(column);
  return joined;
}

// One table file: its rows, with the line each stands on.
class TableFile {
 public:
  struct Row {
    // The line counts every line of the file, blank and comment lines included, so a message
    // points where an editor shows the row.
    size_t line = 0;                     // 1-based
    std::vector<std::u16string> fields;  // one per column
  };

  // Reads folder/name, whose header must name `columns`. The first `key_columns` fields name
  // a row's item, which no other row may name.
  TableFile(const fs::path& folder, const char* name, std::initializer_list<const char*> columns,
            size_t key_columns)
      : file_(folder / name) {
    // Binary mode keeps any CR, which is stripped by hand below. The whole file is read before any
    // line is parsed.
    std::ifstream in(file_, std::ios::binary);
    if (!in) throw ReviewedTableError(Shown() + ": missing or unreadable");
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw ReviewedTableError(Shown() + ": read error");
    const std::string header = Joined(columns, "\t");
    std::string_view rest(bytes);
    if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);  // an editor's byte-order mark
    bool header_read = false;
    std::map<std::vector<std::u16string>, size_t> items;  // key → its line
    // A line ends at each LF. The last line may lack one: end is then the remaining size, and the
    // prefix removal stops at the end of the text.
    for (size_t line = 1; !rest.empty(); ++line) {
      const size_t end = std::min(rest.find('\n'), rest.size());
      std::string_view text = rest.substr(0, end);
      rest.remove_prefix(std::min(end + 1, rest.size()));
      if (text.ends_with('\r')) text.remove_suffix(1);
      // Blank and '#' lines are skipped everywhere, also before the header.
      if (text.empty() || text.starts_with('#')) continue;
      // The first other line must equal the tab-joined column names exactly. Every later line is a
      // row.
      if (!header_read) {
        if (text != header) {
          Reject(line,
                 "the header must name the columns " + Joined(columns, ", ") + ", tab-separated");
        }
        header_read = true;
        continue;
      }
      Row row{line, {}};
      // n tabs give n+1 fields, so a trailing tab makes an empty last field. "a\tb\t" gives three
      // fields, and the checks below reject it.
      for (size_t start = 0;;) {
        const size_t tab = std::min(text.find('\t', start), text.size());
        row.fields.push_back(FromSourceText(text.substr(start, tab - start)));
        if (tab == text.size()) break;
        start = tab + 1;
      }
      if (row.fields.size() != columns.size()) {
        Reject(line, std::to_string(row.fields.size()) +
                         (row.fields.size() == 1 ? " field" : " fields") + ", the header names " +
                         std::to_string(columns.size()));
      }
      // Every column must be filled, the reason column included.
      for (size_t i = 0; i < columns.size(); ++i) {
        if (row.fields[i].empty()) {
          Reject(line, "the " + std::string(columns.begin()[i]) + " is empty");
        }
      }
      // The key is the first key_columns fields. The readings tables use character and rhyme, so
      // one character may stand in two rhymes but not twice in one. A duplicate is rejected with
      // the line where the key first stood.
      const std::vector<std::u16string> key(row.fields.begin(), row.fields.begin() + key_columns);
      if (const auto [first, added] = items.emplace(key, line); !added) {
        std::string item;
        for (const std::u16string& field : key) item += (item.empty() ? "" : " ") + Utf8(field);
        Reject(line, item + " stands on line " + std::to_string(first->second) + " already");
      }
      rows_.push_back(std::move(row));
    }
    // A file holding only blank and comment lines has no header and is rejected.
    if (!header_read) {
      throw ReviewedTableError(Shown() + ": no header line (" + Joined(columns, ", ") + ")");
    }
  }

  const std::vector<Row>& rows() const { return rows_; }

  // Reject always throws with "file:line: why", so the readers below go on after a call to it as
  // if the check had passed.
  [[noreturn]] void Reject(size_t line, const std::string& why) const {
    throw ReviewedTableError(Shown() + ":" + std::to_string(line) + ": " + why);
  }

 private:
  // The generic form uses forward slashes whatever the platform.
  std::string Shown() const { return Utf8(file_.generic_u16string()); }

  fs::path file_;
  std::vector<Row> rows_;
};

// A Chinese character of the first plane.
bool IsHanCharacter(char16_t c) { return IsHanUnit(c) && !(c >= 0xD800 && c <= 0xDFFF); }

// `text` is `least` to `most` Chinese characters of the first plane.
bool IsHanText(std::u16string_view text, size_t least, size_t most) {
  // Each code unit must be a Han character of the first plane, so the size counts characters. A
  // surrogate pair fails.
  return text.size() >= least && text.size() <= most &&
         std::all_of(text.begin(), text.end(), IsHanCharacter);
}

// One Chinese character, a surrogate pair for one beyond the first plane.
bool IsOneHanCharacter(std::u16string_view text) {
  // Counts characters with Characters, so a surrogate pair is one character. Only the first unit
  // is then checked with IsHanUnit.
  return Characters(text).size() == 1 && IsHanUnit(text[0]);
}

// A table of words, each 2 to 4 Chinese characters and none of them one of `excluded`, the
// words of the table `excluded_file`.
std::unordered_set<std::u16string> ReadWords(
    const fs::path& folder, const char* name,
    const std::unordered_set<std::u16string>& excluded = {}, const char* excluded_file = "") {
  // The key is the word alone, so a word may stand once per table.
  const TableFile table(folder, name, {"word", "reason"}, 1);
  std::unordered_set<std::u16string> words;
  for (const TableFile::Row& row : table.rows()) {
    const std::u16string& word = row.fields[0];
    if (!IsHanText(word, 2, 4)) {
      table.Reject(row.line, Utf8(word) + " is not a word of 2 to 4 Chinese characters");
    }
    // not_words is read against classical_words, so one word can never stand in both. The check
    // needs classical_words to be read first.
    if (excluded.contains(word)) {
      table.Reject(row.line, Utf8(word) + " stands in " + excluded_file + " as well");
    }
    words.insert(word);
  }
  return words;
}

// A table of readings, none of them one of `excluded`, the readings of the table
// `excluded_file`.
std::vector<ReviewedReading> ReadReadings(const fs::path& folder, const char* name,
                                          const std::vector<ReviewedReading>& excluded = {},
                                          const char* excluded_file = "") {
  const TableFile table(folder, name, {"character", "rhyme", "reason"}, 2);
  // The set of rhyme characters is rebuilt from the group table on each call.
  std::unordered_set<char16_t> rhymes;  // the 广韵 rhymes the table of groups names
  for (const PingshuiGroup& group : kPingshuiGroups) {
    rhymes.insert(group.guangyun_rhymes.begin(), group.guangyun_rhymes.end());
  }
  std::vector<ReviewedReading> readings;
  for (const TableFile::Row& row : table.rows()) {
    const std::u16string& character = row.fields[0];
    const std::u16string& rhyme = row.fields[1];
    if (!IsHanText(character, 1, 1)) {
      table.Reject(row.line, Utf8(character) + " is not one Chinese character");
    }
    // A rhyme must be a single code unit that some 平水韵 group names among its 广韵 rhymes.
    if (rhyme.size() != 1 || !rhymes.contains(rhyme[0])) {
      table.Reject(row.line, Utf8(rhyme) + " is no 广韵 rhyme of the 平水韵's groups");
    }
    const ReviewedReading reading{character[0], rhyme};
    // The comparison uses the whole reading, character and rhyme. The same character in another
    // rhyme may stand in both tables.
    if (std::find(excluded.begin(), excluded.end(), reading) != excluded.end()) {
      table.Reject(row.line, Utf8(character) + " in " + Utf8(rhyme) + " stands in " +
                                 excluded_file + " as well");
    }
    readings.push_back(reading);
  }
  return readings;
}

std::vector<ClassicalVariant> ReadVariants(const fs::path& folder) {
  // Keyed on the variant alone: a variant maps to one standard, while several variants may share a
  // standard.
  const TableFile table(folder, kClassicalVariantsFile, {"variant", "standard", "reason"}, 1);
  std::vector<ClassicalVariant> variants;
  for (const TableFile::Row& row : table.rows()) {
    const std::u16string& variant = row.fields[0];
    const std::u16string& standard = row.fields[1];
    for (const std::u16string& character : {variant, standard}) {
      if (!IsOneHanCharacter(character)) {
        table.Reject(row.line, Utf8(character) + " is not one Chinese character");
      }
    }
    if (variant == standard) table.Reject(row.line, Utf8(variant) + " stands for itself");
    variants.push_back({variant, standard});
  }
  return variants;
}

std::vector<ZhuRow> ReadZhuWords(const fs::path& folder) {
  const TableFile table(folder, kZhuWordsFile, {"written", "also_in_text", "reason"}, 1);
  std::vector<ZhuRow> rows;
  for (const TableFile::Row& row : table.rows()) {
    const std::u16string& written = row.fields[0];
    const std::u16string& also_in_text = row.fields[1];
    // Two or more Han characters with no upper limit beyond the word's own length, one of which is
    // 着.
    if (!IsHanText(written, 2, written.size()) || written.find(kZhe) == std::u16string::npos) {
      table.Reject(row.line, Utf8(written) + " is not a word written with 着");
    }
    // Only the exact lower-case words yes and no are accepted.
    if (also_in_text != u"yes" && also_in_text != u"no") {
      table.Reject(row.line, "also_in_text is " + Utf8(also_in_text) + ", not yes or no");
    }
    rows.push_back({written, also_in_text == u"yes"});
  }
  return rows;
}

// The characters are joined into one string, one per row. The key check keeps each character once.
std::u16string ReadTwoToneCharacters(const fs::path& folder) {
  const TableFile table(folder, kTwoToneCharactersFile, {"character", "reason"}, 1);
  std::u16string characters;
  for (const TableFile::Row& row : table.rows()) {
    if (!IsHanText(row.fields[0], 1, 1)) {
      table.Reject(row.line, Utf8(row.fields[0]) + " is not one Chinese character");
    }
    characters += row.fields[0];
  }
  return characters;
}

std::vector<std::u16string> ReadNeighbourGroups(const fs::path& folder) {
  const TableFile table(folder, kNeighbourGroupsFile, {"groups", "reason"}, 1);
  // Each group name is one code unit. Only groups whose section has the level tone class take
  // part.
  std::u16string level_groups;  // the names of the level groups
  for (const PingshuiGroup& group : kPingshuiGroups) {
    if (kPingshuiSections[static_cast<size_t>(group.section)].tone_class == verse::kLevelClass) {
      level_groups += group.name;
    }
  }
  std::vector<std::u16string> sets;
  for (const TableFile::Row& row : table.rows()) {
    const std::u16string& groups = row.fields[0];
    // A row is a string of at least two group names, each of which must name a level group.
    if (groups.size() < 2 || !std::all_of(groups.begin(), groups.end(), [&](char16_t name) {
          return level_groups.find(name) != std::u16string::npos;
        })) {
      table.Reject(row.line, Utf8(groups) + " is not two or more names of level groups");
    }
    sets.push_back(groups);
  }
  return sets;
}

// "4 12": the numbers of 部, ascending, one space apart; nullopt for anything else.
std::optional<std::vector<int>> SectionNumbers(std::u16string_view text) {
  // Example: "4 12" gives {4, 12}. "12 4" (not ascending), "04" (leading zero), "123" (three
  // digits), "4  12" and "4 " (an empty number) all give nullopt.
  std::vector<int> sections;
  while (true) {
    const size_t space = std::min(text.find(u' '), text.size());
    const std::u16string_view digits = text.substr(0, space);
    if (digits.empty() || digits.size() > 2 || digits[0] == u'0') return std::nullopt;
    int number = 0;
    for (char16_t c : digits) {
      if (c < u'0' || c > u'9') return std::nullopt;
      number = number * 10 + (c - u'0');
    }
    if (!sections.empty() && number <= sections.back()) return std::nullopt;
    sections.push_back(number);
    if (space == text.size()) return sections;
    text.remove_prefix(space + 1);
  }
}

std::vector<CilinException> ReadCilinSections(const fs::path& folder) {
  const TableFile table(folder, kCilinSectionsFile, {"character", "group", "sections", "reason"},
                        2);
  std::vector<CilinException> rows;
  for (const TableFile::Row& row : table.rows()) {
    const std::u16string& character = row.fields[0];
    const std::u16string& name = row.fields[1];
    if (!IsHanText(character, 1, 1)) {
      table.Reject(row.line, Utf8(character) + " is not one Chinese character");
    }
    // A name of other than one unit gets the same "no group" value that PingshuiGroupNamed returns
    // for an unknown name.
    const size_t group = name.size() == 1 ? PingshuiGroupNamed(name[0]) : kPingshuiGroups.size();
    if (group == kPingshuiGroups.size()) {
      table.Reject(row.line, Utf8(name) + " is no group of the 平水韵");
    }
    // Groups in the 入声 folder take 部 after the level ones, kCilinLevelSections+1 up to
    // kCilinSectionCount. All other groups take 1 to kCilinLevelSections.
    const bool entering =
        kPingshuiSections[static_cast<size_t>(kPingshuiGroups[group].section)].folder == u"入声";
    const std::optional<std::vector<int>> sections = SectionNumbers(row.fields[2]);
    const int least = entering ? kCilinLevelSections + 1 : 1;
    const int most = entering ? kCilinSectionCount : kCilinLevelSections;
    // The numbers ascend, so checking the first and the last bounds them all.
    if (!sections || sections->front() < least || sections->back() > most) {
      table.Reject(row.line, Utf8(row.fields[2]) + " is not the numbers of 部 " +
                                 std::to_string(least) + " to " + std::to_string(most) +
                                 ", ascending and a space apart");
    }
    // The dereference comes after the check, and Reject never returns.
    rows.push_back({character[0], group, *sections});
  }
  return rows;
}

std::vector<CiRepair> ReadCiTextRepairs(const fs::path& folder) {
  const TableFile table(folder, kCiTextRepairsFile,
                        {"author", "tune", "clause", "restored", "reason"}, 3);
  std::vector<CiRepair> rows;
  for (const TableFile::Row& row : table.rows()) {
    const std::u16string& clause = row.fields[2];
    const std::u16string& restored = row.fields[3];
    // Accepts the lost-character mark, Han units, and low surrogates, the trailing halves of
    // characters beyond the first plane.
    const auto han_or_lost = [](std::u16string_view text) {
      return std::all_of(text.begin(), text.end(), [](char16_t c) {
        return c == kLostCharacter || IsHanUnit(c) || (c >= 0xDC00 && c <= 0xDFFF);
      });
    };
    if (!han_or_lost(clause) || !han_or_lost(restored)) {
      table.Reject(row.line, "a clause holds other than Chinese characters and " +
                                 Utf8(std::u16string(1, kLostCharacter)));
    }
    if (!OnlyPutsIn(clause, restored)) {
      table.Reject(row.line, Utf8(restored) + " does not only put characters into " +
                                 Utf8(clause));
    }
    rows.push_back({row.fields[0], row.fields[1], clause, restored});
  }
  return rows;
}

}  // namespace

// The order matters: classical_words is read before not_words, and the added readings before the
// false readings, because each later table is checked against the earlier one. The first bad table
// throws ReviewedTableError, and the rest are not read.
ReviewedTables ReadReviewedTables(const fs::path& folder) {
  ReviewedTables tables;
  tables.classical_words = ReadWords(folder, kClassicalWordsFile);
  tables.not_words = ReadWords(folder, kNotWordsFile, tables.classical_words, kClassicalWordsFile);
  tables.obscenities = ReadWords(folder, kObscenitiesFile);
  tables.pingshui_readings.added = ReadReadings(folder, kPingshuiReadingsFile);
  tables.pingshui_readings.false_readings = ReadReadings(
      folder, kPingshuiFalseReadingsFile, tables.pingshui_readings.added, kPingshuiReadingsFile);
  tables.classical_variants = ReadVariants(folder);
  tables.zhu_words = ReadZhuWords(folder);
  tables.two_tone_characters = ReadTwoToneCharacters(folder);
  tables.neighbour_groups = ReadNeighbourGroups(folder);
  tables.cilin_sections = ReadCilinSections(folder);
  tables.ci_repairs = ReadCiTextRepairs(folder);
  return tables;
}

fs::path ReviewedFolderBeside(const fs::path& sources) {
  // Resolved lexically, without the filesystem: "data/sources" gives "data/reviewed".
  return (sources / ".." / "reviewed").lexically_normal();
}

}  // namespace databuild
