// How the shi of the corpus rhyme in the 平水韵's groups: the rhyme characters of each poem,
// counted for the one group they share, which orders each group's members.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "databuild/products/pingshui_members.h"

namespace databuild {

// How often the corpus's regulated verse rhymes a character in a group: (group, character)
// → the number of rhyme positions.
using RhymeCounts = std::map<std::pair<size_t, char16_t>, uint64_t>;

// The rhyme characters of a shi: the last characters of the even lines of a poem of four or
// more lines, an even number, all of five or all of seven characters (each line given
// without punctuation, a damaged line as ""). "" for a poem of another shape.
std::u16string ShiRhymeCharacters(const std::vector<std::u16string>& lines);

// Counts the rhymes of the shi, given as each poem's rhyme characters. Regulated verse (four
// or eight lines) counts for the one level group its rhyme characters all share, or when they
// share none, for the one oblique group they share. Regulated verse rhymes almost only in
// level tones, so the oblique groups also count the longer shi (古体) whose rhyme characters
// share one oblique group and no level group. Poems whose rhyme characters share no group or
// several count nothing. `poems_counted` (when given) receives how many poems counted.
RhymeCounts CountShiRhymes(const std::vector<std::u16string>& rhyme_characters,
                           const PingshuiMembers& members, size_t* poems_counted = nullptr);

}  // namespace databuild
