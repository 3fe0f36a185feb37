// Entries and entry stores as the lookup reads them. An entry is "【" headword "】", its
// first line (the reading), CR LF, the explanation (senses on separate lines) and CR LF (an
// entry without explanation, a rhyme group of one line, ends with its first line's CR LF);
// a store is the end marker and CR LF, then every entry followed by the end marker and CR LF:
//   【结尾】␍␊【春风】chūn fēng␍␊spring breeze␍␊【结尾】␍␊【春雨】…␍␊【结尾】␍␊
// The lookup reads 5000 bytes from an entry's opening bracket and must meet the next end
// marker whole inside them, so an entry (its closing CR LF included) is at most 4992 bytes.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace databuild {

inline constexpr size_t kLongestHeadword = 8;  // characters; a longer one has no catalog line
inline constexpr std::u16string_view kCutMark = u"……";  // ends an explanation that was cut

// Why a headword cannot have an entry, or a word cannot be listed.
enum class HeadwordFault {
  kOneCharacter,   // one character: its compositions and rhymes must show instead
  kNotInCodePage,  // a character code page 936 cannot represent
  kDebrisMark,     // "■", "?" or "？": a character the source could not show
  kNotDoubleByte,  // a character that fails the double-byte test
  kTooLong,        // more than kLongestHeadword characters
  kStoreBracket,   // "【" or "】", which would break the store and its catalog
  kEndMarkerWord,  // 结尾: "【结尾】" is the end marker itself, and the lookup refuses the word
};

// The fault as the report names it.
const char* FaultName(HeadwordFault fault);

// Reasons the report gives for a headword without an entry, beside its fault.
inline constexpr char kEmptyExplanation[] = "empty explanation";
inline constexpr char kRhymeHeadword[] = "a rhyme group's headword";

// The fault of a headword, tested in the order of HeadwordFault; nullopt when it may have
// an entry. Characters are counted as code points.
std::optional<HeadwordFault> CheckHeadword(std::u16string_view headword);

struct StoreEntry {
  std::u16string headword;
  std::u16string first_line;  // after the headword: the reading (may be empty)
  std::u16string text;        // the explanation, lines joined by CR LF
};

// Sorts entries into store order: by headword, in code-point order.
void SortByHeadword(std::vector<StoreEntry>& entries);

// The entry's bytes in code page 936, from its opening bracket to the CR LF that ends it.
// An explanation that would take the entry past 4992 bytes is cut at a character boundary
// (never inside CR LF) and ends in "……"; *was_cut says whether that happened.
std::string EntryBytes(const StoreEntry& entry, bool* was_cut);

// A whole store: the end marker and CR LF, then each entry and the end marker and CR LF.
// Adds the number of cut explanations to *cut_count and, when `headword_positions` is given,
// appends the 1-based byte position of each entry's headword, which its catalog line names.
std::string StoreBytes(const std::vector<StoreEntry>& entries, size_t* cut_count,
                       std::vector<size_t>* headword_positions = nullptr);

}  // namespace databuild
