// Counting the rhymes of the shi in the 平水韵's groups.
#include "databuild/products/pingshui_rhymes.h"

#include <algorithm>

#include "databuild/products/pingshui_table.h"

namespace databuild {

std::u16string ShiRhymeCharacters(const std::vector<std::u16string>& lines) {
  if (lines.size() < 4 || lines.size() % 2 != 0) return u"";
  const size_t length = lines[0].size();
  if ((length != 5 && length != 7) ||
      !std::all_of(lines.begin(), lines.end(),
                   [length](const std::u16string& line) { return line.size() == length; })) {
    return u"";
  }
  std::u16string rhyme_characters;
  for (size_t line = 1; line < lines.size(); line += 2) {
    rhyme_characters.push_back(lines[line].back());
  }
  return rhyme_characters;
}

RhymeCounts CountShiRhymes(const std::vector<std::u16string>& poems,
                                 const PingshuiMembers& members, size_t* poems_counted) {
  RhymeCounts counts;
  size_t counted = 0;
  for (const std::u16string& rhyme_characters : poems) {
    if (rhyme_characters.empty()) continue;
    // The groups every rhyme character stands in.
    std::vector<size_t> shared;
    bool first = true;
    for (char16_t c : rhyme_characters) {
      const auto groups = members.groups.find(c);
      if (groups == members.groups.end()) {
        shared.clear();
        break;
      }
      if (first) {
        shared = groups->second;
        first = false;
        continue;
      }
      std::erase_if(shared, [&](size_t group) {
        return std::find(groups->second.begin(), groups->second.end(), group) ==
               groups->second.end();
      });
    }
    std::vector<size_t> level, oblique;
    for (size_t group : shared) {
      (kPingshuiSections[static_cast<size_t>(kPingshuiGroups[group].section)].tone_class ==
               u"平声"
           ? level
           : oblique)
          .push_back(group);
    }
    const bool regulated = rhyme_characters.size() == 2 || rhyme_characters.size() == 4;
    if (!regulated && !level.empty()) continue;  // a level group is ordered by 律诗 and 绝句 alone
    const std::vector<size_t>& chosen = !level.empty() ? level : oblique;
    if (chosen.size() != 1) continue;
    ++counted;
    for (char16_t c : rhyme_characters) ++counts[{chosen[0], c}];
  }
  if (poems_counted) *poems_counted = counted;
  return counts;
}

}  // namespace databuild
