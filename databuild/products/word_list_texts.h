// The texts of the nine word lists of the notes folder. Each list holds every word of its
// length, grouped by the key character at its list's offset: the groups in ascending
// code-point order of the key, the words of a group by descending corpus count, then (the
// words the corpus does not count) in code-point order, each word followed by one space.
// "二字词汇" over 春风 春雨 东风 (春雨 the most frequent) is «东风 春雨 春风 » when 东 sorts
// before 春.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/word_lists.h"

namespace databuild {

// How often the corpus holds a word; 0 for a word it does not count.
using FrequencyOf = std::function<uint64_t(const std::u16string&)>;

// Whether a word comes first in its group (it has a Chinese explanation or example lines).
using ComesFirst = std::function<bool(const std::u16string&)>;

// Whether a word is a name without a Chinese explanation (a place, a firm, a person, a
// brand: 天河机场, 上海申花), which the composition lists put after the words of its group.
using GoesLast = std::function<bool(const std::u16string&)>;

// The nine list texts, in the order of engine::kWordLists. `words` holds distinct words whose
// characters are all word characters (IsWordCharacter); words of other lengths are ignored.
// The six composition lists order a group by use: the words by `frequency`, then the names
// `goes_last` names by `frequency`; among words of one count those `comes_first` names come
// first. The three rhyme lists order a group by `rhyme_ends` first (how often the poems end
// a line with the word, where they rhyme), then the words `comes_first` names, then by
// `frequency`; they ignore `goes_last`. Each predicate may be empty (it holds for no word).
std::array<std::u16string, engine::kWordLists.size()> BuildWordListTexts(
    const std::vector<std::u16string>& words, const FrequencyOf& frequency,
    const ComesFirst& comes_first = nullptr, const FrequencyOf& rhyme_ends = nullptr,
    const GoesLast& goes_last = nullptr);

// How many of `words` stand among the first `places` words of their group in a list text
// keyed by the first character (the groups as BuildWordListTexts writes them, records of
// `record_width` characters). A word the list lacks does not count.
size_t WordsAmongFirst(std::u16string_view list_text, size_t record_width,
                       const std::vector<std::u16string>& words, size_t places);

}  // namespace databuild
