// Characters the poetry corpus lost from ci, put back from the reviewed table
// ci_text_repairs.tsv before the ci are read: 宋词三百首 drops the characters its source could
// not write (李清照's «如今有谁摘», where the corpus's own 全宋词 copy reads «如今有谁忺摘»), so
// that the ci's length fits no form of its tune. A row names the ci by its author and tune as
// the corpus writes them, the clause as the corpus gives it and the clause restored; it may
// only put characters in (or fill a "□"), never change or drop one: a poet's own wording is
// never "repaired".
#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace databuild {

inline constexpr char16_t kLostCharacter = u'□';  // the corpus's mark of a lost character

struct CiRepair {
  std::u16string author;    // as the corpus writes it: «李清照»
  std::u16string tune;      // the record's tune title as written: «声声慢», «金缕歌・贺新郎»
  std::u16string clause;    // the clause as the corpus gives it: «如今有谁摘»
  std::u16string restored;  // the clause with its lost characters: «如今有谁忺摘»
  bool operator==(const CiRepair&) const = default;
};

// Whether `restored` is `clause` with characters put in: every character of the clause
// stands in it in order, a "□" of the clause standing for one character; it is longer than
// the clause or fills a "□", and holds no "□" itself.
bool OnlyPutsIn(std::u16string_view clause, std::u16string_view restored);

// Restores the ci's text (its lines run together, with their marks) by the rows naming its
// author and tune: a row's clause, standing whole between marks (or the text's ends), becomes
// its restored form where it stands exactly once; a clause met twice is left alone, since the
// row cannot say which of them lost a character. Returns the rows applied, as indexes into
// `repairs`.
std::vector<size_t> RepairCi(std::span<const CiRepair> repairs, std::u16string_view author,
                             std::u16string_view tune, std::u16string& text);

}  // namespace databuild
