// Repairs of cnchar-data's explanations beyond the notation cleaning of cleaning.h: senses that
// only point at their own headword, garbled code-page text, closing quotes that lost their
// opening mark, and 著 written as 着. Each rule counts what it changed or dropped under its
// name in a RepairCounts, which the builder's report shows per source file.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace databuild {

// Rule name → how many times it changed or dropped something.
using RepairCounts = std::map<std::string, size_t>;

// Rule names in the report.
inline constexpr char kSelfPointingSense[] = "sense pointing only at its own headword, dropped";
inline constexpr char kSelfPointingEntry[] = "entry left with nothing after its self-pointing senses";
inline constexpr char kGarbledRepaired[] = "garbled run re-read";
inline constexpr char kGarbledCut[] = "garbled run cut";
inline constexpr char kGarbledHeadword[] = "garbled headword";
inline constexpr char kQuoteRestored[] = "lost opening quote restored";
inline constexpr char kQuoteDropped[] = "stray closing quote dropped";
inline constexpr char kZhuHeadword[] = "着 corrected to 著 in a headword";
inline constexpr char kZhuText[] = "着 corrected to 著 in an explanation";
inline constexpr char kZhuReading[] = "reading of 著 corrected to zhù";

// True when a sense line («1.见"一目了然"。», «同“X”。», «亦作"X"。») does nothing but point
// at `headword` itself; the source pointed at a traditional form that simplification made
// the same word.
bool PointsOnlyAtItself(std::u16string_view headword, std::u16string_view line);

// The lines with the senses numbered "1." "2." … at their starts numbered again from 1, in
// order, after some were dropped.
void NumberSensesAgain(std::vector<std::u16string>& lines);

// True when a headword is garbled code-page text («一。妫洌幔豹Ｍ»): it holds a full stop
// or a full-width Latin letter or digit.
bool IsGarbledHeadword(std::u16string_view headword);

// How common a character is in running text (any non-negative scale); the garbled-text repair
// prefers the reading whose characters are more common.
using CharacterWeight = std::function<double(char16_t)>;

// Garbled code-page text: the source lost a character and wrote its private code as four hex
// digits («fdb1»), then read the bytes after it one byte late, so that «颛顼、帝喾» became
// «fdb1ｇ铩⒌坂贰». The code never names the lost character (the same character has several
// codes), so it goes; the misread run after it is read again one byte on, up to where the
// misreading ended (chosen by `weight` among the places the bytes allow); the character whose
// byte was swallowed there is put back when the bytes leave one punctuation mark far more
// common than any other character (a comma), else lost as well. A run that cannot be read again is cut.
std::u16string RepairGarbledText(std::u16string_view text, const CharacterWeight& weight,
                                 RepairCounts& counts);

// A closing quote ” whose opening mark the source lost («别称沪”、申”»): the opening “ is put
// back where one rule says unambiguously where the quote begins: right after a word that
// introduces a name or a form (称 见 作 叫 名为 …), or right after "”、" that ends the quote
// before it, with at most kLongestQuote characters and no punctuation between. Any other
// stray ” is dropped. A line that already holds “ is left as it is.
inline constexpr size_t kLongestQuote = 8;
std::u16string RestoreOpeningQuotes(std::u16string_view line, RepairCounts& counts);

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
