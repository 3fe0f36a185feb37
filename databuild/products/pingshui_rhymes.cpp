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

std::optional<size_t> ShiRhymeGroup(std::u16string_view rhyme_characters,
                                    const PingshuiMembers& members) {
  if (rhyme_characters.empty()) return std::nullopt;
  // The groups every rhyme character stands in.
  std::vector<size_t> shared;
  bool first = true;
  for (char16_t c : rhyme_characters) {
    const auto groups = members.groups.find(c);
    if (groups == members.groups.end()) return std::nullopt;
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
  // A level group is ordered by 律诗 and 绝句 alone.
  if (!regulated && !level.empty()) return std::nullopt;
  const std::vector<size_t>& chosen = !level.empty() ? level : oblique;
  if (chosen.size() != 1) return std::nullopt;
  return chosen[0];
}

RhymeCounts CountShiRhymes(const std::vector<std::u16string>& poems,
                           const PingshuiMembers& members, size_t* poems_counted) {
  RhymeCounts counts;
  size_t counted = 0;
  for (const std::u16string& rhyme_characters : poems) {
    const std::optional<size_t> group = ShiRhymeGroup(rhyme_characters, members);
    if (!group) continue;
    ++counted;
    for (char16_t c : rhyme_characters) ++counts[{*group, c}];
  }
  if (poems_counted) *poems_counted = counted;
  return counts;
}

void AddWordRhymes(const std::vector<std::u16string>& lines, const PingshuiMembers& members,
                   WordRhymeCounts& counts) {
  const std::optional<size_t> group = ShiRhymeGroup(ShiRhymeCharacters(lines), members);
  if (!group) return;
  for (size_t line = 1; line < lines.size(); line += 2) {
    for (size_t length = 2; length <= 4 && length <= lines[line].size(); ++length) {
      ++counts[lines[line].substr(lines[line].size() - length)][*group];
    }
  }
}

namespace {

// Whether a modern tone (1 to 4) fits a section of the book: 上平声 and 下平声 are level, then
// come 上声, 去声 and 入声 (which no modern tone fits).
bool ToneFits(int tone, int section) {
  return tone == 1 || tone == 2 ? section <= 1 : tone == 3 ? section == 2 : tone == 4 && section == 3;
}

constexpr int kEnteringSection = 4;

}  // namespace

ModernFit ModernReadingFit(char16_t c, size_t group, const PingshuiMembers& members,
                           const std::vector<int>& tones) {
  const auto groups = members.groups.find(c);
  if (groups == members.groups.end() || groups->second.size() < 2) return ModernFit::kOnly;
  if (tones.empty()) return ModernFit::kAlso;
  const auto fits = [&tones](size_t g) {
    return std::any_of(tones.begin(), tones.end(),
                       [g](int t) { return ToneFits(t, kPingshuiGroups[g].section); });
  };
  const bool entering = kPingshuiGroups[group].section == kEnteringSection;
  bool here = entering || fits(group), elsewhere = false;
  for (size_t other : groups->second) {
    if (other == group || !fits(other)) continue;
    elsewhere = true;
    if (entering && kPingshuiGroups[other].section != kEnteringSection) here = false;
  }
  if (!here) return ModernFit::kElsewhere;
  return elsewhere ? ModernFit::kAlso : ModernFit::kOnly;
}

std::optional<size_t> RhymeWordGroup(
    const std::u16string& word, const PingshuiMembers& members, const WordRhymeCounts& counts,
    const std::function<int(const std::u16string&)>& modern_tone,
    const std::function<std::vector<int>(char16_t)>& character_tones) {
  if (word.empty()) return std::nullopt;
  const auto groups = members.groups.find(word.back());
  if (groups == members.groups.end() || groups->second.size() < 2) return std::nullopt;

  // The one group the word's modern reading fits, and whether the character's readings fit
  // more than one of its groups.
  // A modern tone cannot tell an entering reading (乐 lè, 恶 è) from a departing one (乐 yào,
  // 恶 wù): a character of an entering group goes by the poems alone.
  const bool entering = std::any_of(groups->second.begin(), groups->second.end(), [](size_t g) {
    return kPingshuiGroups[g].section == kEnteringSection;
  });
  const std::vector<int> tones = character_tones(word.back());
  // The one group that fits any of `fitting`'s tones, or nullopt for none or several.
  const auto one_group = [&](const std::vector<int>& fitting) -> std::optional<size_t> {
    std::optional<size_t> found;
    for (size_t group : groups->second) {
      if (std::none_of(fitting.begin(), fitting.end(),
                       [&](int t) { return ToneFits(t, kPingshuiGroups[group].section); })) {
        continue;
      }
      if (found) return std::nullopt;
      found = group;
    }
    return found;
  };
  // A neutral last syllable (意思 yìsi) goes by the character's own readings.
  const int tone = modern_tone(word);
  std::optional<size_t> by_reading;
  if (!entering) by_reading = one_group(tone > 0 ? std::vector<int>{tone} : tones);
  size_t groups_read = 0;
  for (size_t group : groups->second) {
    if (std::any_of(tones.begin(), tones.end(),
                    [&](int t) { return ToneFits(t, kPingshuiGroups[group].section); })) {
      ++groups_read;
    }
  }

  std::optional<size_t> most;
  uint64_t most_lines = 0;
  if (const auto rhymed = counts.find(word); rhymed != counts.end()) {
    for (size_t group : groups->second) {
      const auto lines = rhymed->second.find(group);
      if (lines != rhymed->second.end() && lines->second > most_lines) {
        most = group;
        most_lines = lines->second;
      }
    }
  }
  if (most && (most == by_reading || !by_reading || groups_read < 2 ||
               most_lines >= kRhymedAgainstReading)) {
    return most;
  }
  return by_reading;
}

}  // namespace databuild
