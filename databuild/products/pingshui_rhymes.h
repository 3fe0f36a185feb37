// How the shi of the corpus rhyme in the 平水韵's groups: the rhyme characters of each poem,
// counted for the one group they share, which orders each group's members.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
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

// The group a shi with these rhyme characters counts for, as CountShiRhymes chooses it, or
// nullopt when it counts for none.
std::optional<size_t> ShiRhymeGroup(std::u16string_view rhyme_characters,
                                    const PingshuiMembers& members);

// How often each word of two to four characters ends a rhyming line (an even line) of a shi
// counted for a group: word → group → lines. AddWordRhymes counts one poem, given line by
// line as ShiRhymeCharacters takes it.
using WordRhymeCounts = std::unordered_map<std::u16string, std::map<size_t, uint64_t>>;
void AddWordRhymes(const std::vector<std::u16string>& lines, const PingshuiMembers& members,
                   WordRhymeCounts& counts);

// The group a rhyme word is read in when its last character stands in more than one group:
// the group whose poems rhyme it most often (the first in the book's order on a tie); for a
// word no poem rhymes there, the one group of the character whose tone its modern reading's
// last syllable has (1 or 2: a level group, 3: a rising one, 4: a departing one; a neutral
// syllable goes by the character's common readings, and a character of an entering group
// by the poems alone, since no modern tone tells the entering tone apart). Where the
// character's own modern readings tell its groups apart (长 cháng and zhǎng, not 思 sī), the
// word's modern reading decides unless the poems rhyme it elsewhere in kRhymedAgainstReading
// lines or more: a few rhymes against it are mostly the characters read apart (成长 in
// «归梦不成长», "does not grow long"), many are a classical reading (所长 "one's strength").
// nullopt when the character stands in one group or none, or when nothing decides.
// `modern_tone` gives the tone (0 to 4) of a word's last syllable, 0 when unknown;
// `character_tones` the tones of a character's common modern readings.
inline constexpr uint64_t kRhymedAgainstReading = 10;
std::optional<size_t> RhymeWordGroup(
    const std::u16string& word, const PingshuiMembers& members, const WordRhymeCounts& counts,
    const std::function<int(const std::u16string&)>& modern_tone,
    const std::function<std::vector<int>(char16_t)>& character_tones);

// How a character's modern readings (`tones`, 1 to 4) place it in `group`, one of its groups:
//  - kOnly: this is its one group, or the only one of its groups its modern tones fit (项
//    stands in 讲 alone, whatever its modern tone); a group of the entering tone fits when
//    the modern tones fit none of the character's groups of other tones (不 bù in 物, since
//    no departing group holds 不), as no modern tone tells the entering tone apart;
//  - kAlso: its modern tones fit this group and another one (长 in 阳 and 养);
//  - kElsewhere: they fit only other groups (抓 zhuā, level, in the rising 巧).
// A character without modern readings fits as kAlso.
enum class ModernFit { kOnly, kAlso, kElsewhere };
ModernFit ModernReadingFit(char16_t c, size_t group, const PingshuiMembers& members,
                           const std::vector<int>& tones);

}  // namespace databuild
