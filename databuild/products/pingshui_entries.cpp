// Composing the texts of the 平水韵's entries.
#include "databuild/products/pingshui_entries.h"

#include <algorithm>

#include "databuild/products/pingshui_table.h"
#include "verse/tone_book.h"

namespace databuild {

std::u16string PingshuiSectionText(size_t section) {
  std::u16string groups;
  int count = 0;
  for (const PingshuiGroup& group : kPingshuiGroups) {
    if (static_cast<size_t>(group.section) != section) continue;
    if (count++ > 0) groups.push_back(u' ');
    groups += ChineseNumber(group.number) + group.name;
  }
  return std::u16string(kClassicalBook) + std::u16string(kPingshuiSections[section].folder) +
         ChineseNumber(count) + u"韵：" + groups;
}

std::u16string PingshuiBookText(const std::vector<std::u16string>& neighbour_groups) {
  std::u16string text(verse::kNeighbourLabel);
  for (const std::u16string& groups : neighbour_groups) {
    if (&groups != &neighbour_groups.front()) text += u' ';
    text += groups;
  }
  return text;
}

std::vector<RhymeGroupText> BuildPingshuiGroups(const PingshuiMembers& members,
                                                const RhymeCounts& rhymes,
                                                const CharacterFrequency& frequency) {
  std::vector<RhymeGroupText> groups;
  for (size_t group = 0; group < kPingshuiGroups.size(); ++group) {
    const PingshuiGroup& table = kPingshuiGroups[group];
    const PingshuiSection& section = kPingshuiSections[static_cast<size_t>(table.section)];
    struct Ranked {
      char16_t character;
      uint64_t rhymed;
      uint64_t frequency;
    };
    std::vector<Ranked> ranked;
    for (char16_t c : members.members[group]) {
      const auto count = rhymes.find({group, c});
      ranked.push_back({c, count == rhymes.end() ? 0 : count->second, frequency(c)});
    }
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
      if (a.rhymed != b.rhymed) return a.rhymed > b.rhymed;
      if (a.frequency != b.frequency) return a.frequency > b.frequency;
      return a.character < b.character;
    });
    // FitMembers drops the members of least weight: a rhymed member weighs more than any
    // unrhymed one and keeps its rank.
    std::vector<RhymeMember> rhymed, unrhymed;
    for (const Ranked& member : ranked) {
      if (member.rhymed > 0) {
        rhymed.push_back({member.character, UINT64_MAX - rhymed.size()});
      } else {
        unrhymed.push_back({member.character, member.frequency});
      }
    }
    RhymeGroupText text;
    text.left_out = FitMembers(rhymed, unrhymed);
    text.headword = {table.key, kRhymeSuffix};
    text.folder = {std::u16string(kClassicalBook), std::u16string(section.folder), text.headword};
    // «平声上平一东：»; from eleven on the section by its first character: «平声上十三元：».
    const std::u16string opening =
        std::u16string(section.tone_class) + std::u16string(section.short_name);
    text.first_line =
        GroupDescription(opening, opening.substr(0, opening.size() - 1), table.number, table.name);
    for (const RhymeMember& member : rhymed) text.first_line.push_back(member.character);
    for (const RhymeMember& member : unrhymed) text.second_line.push_back(member.character);
    groups.push_back(std::move(text));
  }
  return groups;
}

}  // namespace databuild
