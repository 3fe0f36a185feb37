// Closing quotes in cnchar-data's explanations whose opening mark the source lost.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "databuild/text/repairs.h"

namespace databuild {

// Rule names in the report.
inline constexpr char kQuoteRestored[] = "lost opening quote restored";
inline constexpr char kQuoteDropped[] = "stray closing quote dropped";

// A closing quote ” whose opening mark the source lost («别称沪”、申”»): the opening “ is put
// back where one rule says unambiguously where the quote begins: right after a word that
// introduces a name or a form (称 见 作 叫 名为 …), or right after "”、" that ends the quote
// before it, with at most kLongestQuote characters and no punctuation between. Any other
// stray ” is dropped. A line that already holds “ is left as it is.
inline constexpr size_t kLongestQuote = 8;
std::u16string RestoreOpeningQuotes(std::u16string_view line, RepairCounts& counts);

}  // namespace databuild
