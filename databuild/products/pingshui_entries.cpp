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
    // A space goes before every group except the first.
    if (count++ > 0) groups.push_back(u' ');
    groups += ChineseNumber(group.number) + group.name;
  }
  return std::u16string(kClassicalBook) + std::u16string(kPingshuiSections[section].folder) +
         ChineseNumber(count) + u"韵：" + groups;
}

// The label followed by the given sets, separated by single spaces. Comparing addresses finds the
// first set, which gets no space before it. An empty vector gives the label alone.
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
                                                const MemberOrder& order) {
  std::vector<RhymeGroupText> groups;
  for (size_t group = 0; group < kPingshuiGroups.size(); ++group) {
    const PingshuiGroup& table = kPingshuiGroups[group];
    const PingshuiSection& section = kPingshuiSections[static_cast<size_t>(table.section)];
    struct Ranked {
      char16_t character;
      uint64_t rhymed;
      int standing;  // 0 its modern reading fits here, 1 another group, 2 a modern coinage
      uint64_t frequency;
    };
    std::vector<Ranked> ranked;
    size_t rhymed_members = 0;
    for (char16_t c : members.members[group]) {
      const auto count = rhymes.find({group, c});
      const uint64_t rhymed = count == rhymes.end() ? 0 : count->second;
      if (rhymed > 0) ++rhymed_members;
      // With no tones callback, the tone list passed to ModernReadingFit is empty.
      const std::vector<int> tones = order.tones ? order.tones(c) : std::vector<int>{};
      // A coinage takes standing 2 before any fit test. Otherwise, only a fit of kElsewhere gives
      // 1, and every other fit gives 0.
      const int standing = order.coinage && order.coinage(c) ? 2
                           : ModernReadingFit(c, group, members, tones) == ModernFit::kElsewhere
                               ? 1
                               : 0;
      ranked.push_back({c, rhymed, standing, order.frequency(c)});
    }
    // The first line: rhymed members, and in a thin group the common ones read here, with the
    // character that names the group (绛 of 绛韵).
    const auto first_line = [&](const Ranked& member) {
      // A rhymed member is always on the first line. Only when fewer than kFewRhymedMembers
      // members rhymed does an unrhymed member join them, and then only if its standing is 0 and
      // it is the group's key character or a common one.
      return member.rhymed > 0 ||
             (rhymed_members < kFewRhymedMembers && member.standing == 0 &&
              (member.character == table.key || (order.common && order.common(member.character))));
    };
    // First-line members come first, and within the first line rhymed members come before any
    // unrhymed key or common member. After that the order is standing, rhyme count, frequency, and
    // finally character code, which makes the order total.
    std::sort(ranked.begin(), ranked.end(), [&](const Ranked& a, const Ranked& b) {
      if (first_line(a) != first_line(b)) return first_line(a);
      if ((a.rhymed > 0) != (b.rhymed > 0)) return a.rhymed > 0;
      if (a.standing != b.standing) return a.standing < b.standing;
      if (a.rhymed != b.rhymed) return a.rhymed > b.rhymed;
      if (a.frequency != b.frequency) return a.frequency > b.frequency;
      return a.character < b.character;
    });
    // FitMembers drops the members of least weight: each keeps its rank, and a first-line
    // member weighs more than any second-line one.
    std::vector<RhymeMember> first, second;
    for (const Ranked& member : ranked) {
      if (first_line(member)) {
        // First-line weights count down from UINT64_MAX and second-line weights count down from
        // UINT64_MAX / 2. This keeps each list in its sorted order and puts every first-line
        // member above every second-line one.
        first.push_back({member.character, UINT64_MAX - first.size()});
      } else {
        second.push_back({member.character, UINT64_MAX / 2 - second.size()});
      }
    }
    RhymeGroupText text;
    text.left_out = FitMembers(first, second);
    text.headword = {table.key, kRhymeSuffix};
    text.folder = {std::u16string(kClassicalBook), std::u16string(section.folder), text.headword};
    // «平声上平一东：»; from eleven on the section by its first character: «平声上十三元：».
    const std::u16string opening =
        std::u16string(section.tone_class) + std::u16string(section.short_name);
    // The second argument is the opening with its last UTF-16 unit removed; GroupDescription is
    // given both forms of the opening.
    text.first_line =
        GroupDescription(opening, opening.substr(0, opening.size() - 1), table.number, table.name);
    for (const RhymeMember& member : first) text.first_line.push_back(member.character);
    for (const RhymeMember& member : second) text.second_line.push_back(member.character);
    groups.push_back(std::move(text));
  }
  return groups;
}

}  // namespace databuild
