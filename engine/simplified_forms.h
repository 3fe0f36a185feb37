// Traditional and variant characters in the simplified forms the dictionary is written in.
// The data folder ships the table as the article "繁简字表": one row a line, the traditional
// (or variant) form, a tab, the simplified form, phrases among the characters:
//   乾坤	乾坤
//   乾	干
//   頭髮	头发
//   疎	疏
// A text is converted by the longest row that starts at each place, so a phrase wins over its
// characters (乾坤 stays 乾坤 while 乾 alone is 干); what no row holds stays as it is. The
// table holds only rows whose two sides are equally long in characters, so a converted text
// keeps every character's place. Like every file of the data folder it is in code page 936:
// a character the code page lacks has no row and is never converted.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/files.h"

namespace engine {

inline constexpr std::u16string_view kSimplifiedFormsArticle = u"繁简字表";

class SimplifiedForms {
 public:
  // Adds a row, replacing an earlier one of the same form. A row whose sides are empty or
  // differ in length (in characters) is not taken: false.
  bool Add(std::u16string_view traditional, std::u16string_view simplified);

  // The rows as the article holds them: "traditional<TAB>simplified" CR LF each, in the order
  // of the forms' code units.
  std::u16string TableText() const;

  // Reads rows from a table's text; lines that are no row (no tab, empty sides, sides of
  // different lengths) are skipped.
  static SimplifiedForms FromTableText(std::u16string_view table);

  // `text` with the longest row that starts at each place replaced by its simplified side.
  // As long as `text` in characters, and the same text when no row applies.
  std::u16string Simplify(std::u16string_view text) const;

  size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }

 private:
  std::unordered_map<std::u16string, std::u16string> rows_;
  size_t longest_ = 0;  // the longest form, in UTF-16 units
  // Whether a unit starts a form longer than one character: elsewhere only the character's
  // own row is looked for.
  std::vector<bool> starts_longer_ = std::vector<bool>(0x10000);
};

// The table of the data folder; empty when it is missing or holds no row.
SimplifiedForms ReadSimplifiedForms(const host::FileSystem& files,
                                    const std::u16string& data_folder);

}  // namespace engine
