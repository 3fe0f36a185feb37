// The repairs of cnchar-data's explanations beyond the cleaning of cleaning.h, one a file
// (self_pointing_senses.h, garbled_text.h, opening_quotes.h, zhu_words.h): each counts what it
// changed or dropped under its name in a RepairCounts, which the report shows per source file.
#pragma once
#include <cstddef>
#include <map>
#include <string>

namespace databuild {

// Rule name → how many times it changed or dropped something.
using RepairCounts = std::map<std::string, size_t>;

}  // namespace databuild
