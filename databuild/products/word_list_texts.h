// The texts of the nine word lists of the notes folder. Each list holds every word of its
// length, grouped by the key character at its list's offset: the groups in ascending
// code-point order of the key, the words of a group by descending corpus count, then (the
// words the corpus does not count) in code-point order, each word followed by one space. "二字词汇" over 春风 春雨 东风 (春雨 the
// most frequent) is «东风 春雨 春风 » when 东 sorts before 春.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/word_lists.h"

namespace databuild {

// How often the corpus holds a word; 0 for a word it does not count.
using FrequencyOf = std::function<uint64_t(const std::u16string&)>;

// Whether a word comes first in its group (it has a Chinese explanation): those words
// precede the others, each part by frequency as above.
using ComesFirst = std::function<bool(const std::u16string&)>;

// The nine list texts, in the order of engine::kWordLists. `words` holds distinct words whose
// characters are all word characters (IsWordCharacter); words of other lengths are ignored.
// When `comes_first` is given, the words it names (those with a Chinese explanation or
// example lines) precede the others in each group. When `rhyme_ends` is given, the three
// rhyme lists order each group by it first (how often the poems end a line with the word,
// where they rhyme); the six composition lists ignore it. Then by `frequency`.
std::array<std::u16string, engine::kWordLists.size()> BuildWordListTexts(
    const std::vector<std::u16string>& words, const FrequencyOf& frequency,
    const ComesFirst& comes_first = nullptr, const FrequencyOf& rhyme_ends = nullptr);

}  // namespace databuild
