// 著 where cnchar-data writes 着: the reviewed words whose standard form has 著 (显着 → 显著,
// 劣迹昭着 → 劣迹昭著), in headwords, explanations and readings.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace databuild {

inline constexpr char16_t kZhe = u'着';  // the form the source writes for 著 in these words

// Rule names in the report.
inline constexpr char kZhuHeadword[] = "着 corrected to 著 in a headword";
inline constexpr char kZhuText[] = "着 corrected to 著 in an explanation";
inline constexpr char kZhuReading[] = "reading of 著 corrected to zhù";

// One reviewed word whose standard form is written with 著 but which the source writes with 着
// («显着», «着名», «劣迹昭着»; data/reviewed/zhu_words.tsv).
struct ZhuRow {
  std::u16string written;  // as the source writes it, with 着
  bool also_in_text;       // corrected inside explanations too, not only as a whole headword
};

// The reviewed words, which put 著 where the standard has it. 着急, 着落, 着想 … keep 着.
class ZhuWords {
 public:
  explicit ZhuWords(std::vector<ZhuRow> rows);

  // The text with 著 where the table says: a text that is a word of the table is that word in
  // its standard form; inside a longer text the words marked also_in_text are, the longer
  // words first, then in the table's order. Adds the words changed to *changed.
  std::u16string Standard(std::u16string_view text, size_t* changed) const;

  // A reading of `headword` (after Standard) with the syllable of each 著 that stands in a word
  // of the table made zhù («zhāo zhe» of 昭著 becomes «zhāo zhù»). Syllables are the
  // space-separated tokens, one per character; a reading of another shape is returned as it
  // is. Adds 1 to *changed when a syllable changed.
  std::u16string Reading(std::u16string_view headword, std::u16string_view reading,
                         size_t* changed) const;

 private:
  std::vector<ZhuRow> rows_;
  std::vector<std::u16string> standards_;  // each row with 著
  std::vector<size_t> in_text_by_length_;  // the rows also corrected in texts, longest first
};

}  // namespace databuild
