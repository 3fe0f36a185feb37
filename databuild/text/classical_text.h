// The classical poems' text in the dictionary's characters: traditional to simplified as
// OpenCC converts it (the longest phrase of its phrase table at each place, else the first
// simplified form of the character), then a reviewed table of the variant forms OpenCC leaves
// alone (疎 → 疏, 簷 → 檐, 鴈 → 雁, 劒 → 剑, 遶 → 绕 …, data/reviewed/classical_variants.tsv).
// Text already simplified passes the same way: the tables hold traditional forms only.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/simplified_forms.h"

namespace databuild {

// One row of the reviewed variant table: a form the poems write and the form the dictionary
// uses for it, one character each.
struct ClassicalVariant {
  std::u16string variant;
  std::u16string standard;
};

class ClassicalText {
 public:
  // phrases: OpenCC's phrase table ("乾坤" → "乾坤", "龍鍾" → "龙钟 龙锺", the first form
  // the usual one); characters: each
  // traditional character with its simplified forms, the first being the usual one
  // ("乾" → {"干", "乾"}); variants: the reviewed variant table, added after both.
  ClassicalText(const std::vector<std::pair<std::u16string, std::u16string>>& phrases,
                const std::vector<std::pair<std::u16string, std::u16string>>& characters,
                const std::vector<ClassicalVariant>& variants);

  // The simplified text of `text`. Characters no table holds are kept as they are.
  std::u16string Simplify(std::u16string_view text) const { return forms_.Simplify(text); }

  // The rows it converts by: the table the data folder ships for the same conversion at run
  // time.
  const engine::SimplifiedForms& Forms() const { return forms_; }

 private:
  engine::SimplifiedForms forms_;  // phrases and characters, longest first at each place
};

// A poem's text taken apart into verse lines: each line is the text before one of
// ，。？！；、：, without quotes, brackets and what brackets hold (an editor's note such as
// «（一作明月）»). `ends` holds the mark that closed each line ("" after the last line when
// no mark closes it). A line is its Han characters only; a line that holds "□" (a lost
// character) or anything else that is not a Han character is returned empty, so that the
// other lines keep their places.
struct VerseLines {
  std::vector<std::u16string> lines;
  std::vector<char16_t> ends;  // u'，', u'。' … or 0
  size_t lost = 0;             // lines returned empty
};
VerseLines SplitVerse(std::u16string_view text);

// Whether `c` (one UTF-16 unit or the lead of a surrogate pair) is a Han character.
bool IsHanUnit(char16_t c);

}  // namespace databuild
