// The 平水韵's entries: each section's own text, which its topic folder reaches, and one entry
// per group with its members in the order the corpus's rhymes give them.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "databuild/products/pingshui_members.h"
#include "databuild/products/pingshui_rhymes.h"
#include "databuild/products/rhyme_groups.h"

namespace databuild {

// A section's own entry text after its explanation (if any): the book, the section and the
// number of its groups, then the groups in the book's order, each with its number
// («平水韵上平声十五韵：一东 二冬 三江 …»), since the topic folders stand in code-point order.
std::u16string PingshuiSectionText(size_t section);

// The book's own entry text after its explanation: the line of level groups whose members a
// first line may borrow for each other (首句借邻韵), which the meter check reads
// (verse::kNeighbourLabel): «邻韵：东冬 江阳 支微齐 …».
std::u16string PingshuiBookText(const std::vector<std::u16string>& neighbour_groups);

// What orders a group's members besides the poems: a character's modern frequency, its
// modern tones, whether it is a common character, and whether its one common modern sense is
// a modern coinage under an old form (钠 sodium, 硅 silicon: no poem's word). Any but the
// frequency may be empty.
struct MemberOrder {
  CharacterFrequency frequency;
  std::function<std::vector<int>(char16_t)> tones = nullptr;
  std::function<bool(char16_t)> common = nullptr;
  std::function<bool(char16_t)> coinage = nullptr;
};

// A group with fewer rhymed members than this shows its common members on its first line too.
inline constexpr size_t kFewRhymedMembers = 30;

// The 106 groups in the book's order: description "平声上平一东：" (tone class, section,
// number), then on its first line the members the corpus rhymes in the group, by how often
// (those whose modern reading belongs to another of their groups after the rest: 梦 in 东),
// then by frequency, then in code-point order; in a group of fewer than kFewRhymedMembers
// rhymed members, the common characters whose modern reading fits the group, and the one
// that names it, follow them by frequency (讲 港 项 in 讲). On the second line the members no
// poem rhymes there (as CountShiRhymes counts): those whose modern reading fits the group
// first, then the others, then the modern coinages, each by frequency.
std::vector<RhymeGroupText> BuildPingshuiGroups(const PingshuiMembers& members,
                                                const RhymeCounts& rhymes,
                                                const MemberOrder& order);

}  // namespace databuild
