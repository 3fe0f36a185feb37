// Repairs of cnchar-data's explanations beyond the notation cleaning of cleaning.h, one a
// file: senses that only point at their own headword (self_pointing_senses.h), garbled
// code-page text (garbled_text.h), closing quotes that lost their opening mark
// (opening_quotes.h), and 著 written as 着 (zhu_words.h). Each rule counts what it changed or
// dropped under its name in a RepairCounts, which the builder's report shows per source file.
#pragma once
#include <cstddef>
#include <map>
#include <string>

namespace databuild {

// Rule name → how many times it changed or dropped something.
using RepairCounts = std::map<std::string, size_t>;

}  // namespace databuild
