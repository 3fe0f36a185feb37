// The 词林正韵's entries: the book's own text, which its topic folder reaches, and one entry
// per 部 with its members in the order the Song ci's rhymes give them:
//   【第七部】平上去声第七：元园言…␍␊远愿…   a 部 of the level, rising and departing tones:
//                                         the level members, then the rising and departing
//   【第十五部】仄声入声十五：屋竹…          an entering 部: one line of members
// The headword names the 部 as the book numbers it (第一部 … 第十部, 第十一部 … 第十九部); the
// description is seven characters ending in "：" (verse/tone_book.h, engine/rhyme.h). The
// topic folders are 词林正韵/第一部 … 词林正韵/第十九部.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "databuild/products/cilin_book.h"
#include "databuild/products/pingshui_rhymes.h"
#include "databuild/products/rhyme_groups.h"
#include "databuild/products/tone_usage.h"

namespace databuild {

using verse::kCiBook;  // store stem, topic folder

// How often the Song ci rhyme a character in a 部's row: (部, oblique, character) → count.
using CiRhymeCounts = std::map<std::tuple<int, bool, char16_t>, uint64_t>;

// Counts the rhymes of the ci, each given as its clauses (Han characters only; a damaged
// clause ""). A ci's rhyme is the 部 that most of its clause ends stand in, at least two and
// more than any other 部 (a ci with none such counts nothing); each clause end standing in it
// counts once, in the row of its tone there: the one row it stands in, or where it stands in
// both, the row most of the ci's other rhymes take (none on a tie). `ci_counted` (when given)
// receives how many ci counted.
CiRhymeCounts CountCiRhymes(const std::vector<std::vector<std::u16string>>& ci,
                            const CilinBook& book, size_t* ci_counted = nullptr);

// Keeps in the book the standings worth listing, so that the book's rows give each
// character the tones the 平水韵's 【平仄用例】 gives it. A character `usage` decides keeps the
// rows of its tones (风, level only, leaves 第一部's oblique row; 看 keeps both). Of the
// others, a reading stays that the shi rhyme in one of the 平水韵 groups that put it there
// (`shi_rhymes`), or that the ci rhyme in the 部 and row where the character stands in that
// row alone, and every reading of a character no shi rhymes in any group (a rare character
// keeps all it has): the rare readings of common characters go.
void KeepListedReadings(CilinBook& book, const CiRhymeCounts& ci_rhymes,
                        const RhymeCounts& shi_rhymes, const ToneUsage& usage);

// «第七部», «第十五部».
std::u16string CilinHeadword(int section);
// «平上去声第七：», «平上去声十一：», «仄声入声十五：».
std::u16string CilinDescription(int section);

// The book's own entry text after its explanation: what the book is, then its 部 in order,
// each with the 平水韵 groups it unites by tone, a split group marked 半.
std::u16string CilinBookText();

// The nineteen 部 in order: on each line (the level row, the oblique row; an entering 部 has
// one) the members the ci rhyme there first, by how often, then the others by `frequency`,
// then in code-point order.
std::vector<RhymeGroupText> BuildCilinGroups(const CilinBook& book, const CiRhymeCounts& ci_rhymes,
                                             const CharacterFrequency& frequency);

}  // namespace databuild
