// Sorting characters into the fourteen rhyme groups.
#include "databuild/rhyme_groups.h"

#include <algorithm>

#include "engine/text_rules.h"

namespace databuild {
namespace {

// The seven characters that follow the headword: "中华新韵", the group's number in two
// characters, and "：". With "【麻韵】" they make the 11 characters the expansion skips.
constexpr std::array<std::u16string_view, kRhymeGroupCount> kGroupNumbers = {
    u"第一", u"第二", u"第三", u"第四", u"第五", u"第六", u"第七",
    u"第八", u"第九", u"第十", u"十一", u"十二", u"十三", u"十四"};
// Each entry of kGroupNumbers is two characters, from "第一" to "十四", so the description has the
// same length for every group.
constexpr std::u16string_view kDescriptionHead = u"中华新韵";
constexpr std::u16string_view kDescriptionEnd = u"：";
// 4 + 2 + 1 = 7; a change to the head, the end or the number width breaks the build rather than
// shifting where the expansion starts skipping.
static_assert(kDescriptionHead.size() + 2 + kDescriptionEnd.size() == kRhymeDescriptionLength);

}  // namespace

bool IsFirstLevelCharacter(char16_t c) {
  const int code = engine::SignedCode(c) + 65536;  // the two bytes b1 * 256 + b2
  // Both the range and the low byte are checked: 0xB0A0 lies between the bounds but its low byte
  // A0 is below A1, so it is rejected.
  return code >= 0xB0A1 && code <= 0xD7F9 && (code & 0xFF) >= 0xA1 && (code & 0xFF) <= 0xFE;
}

std::array<RhymeGroupText, kRhymeGroupCount> BuildRhymeGroups(
    const CharacterReadings& readings, const CharacterFrequency& frequency,
    const std::function<bool(char16_t)>& include) {
  struct Member {
    char16_t character;
    double frequency;
  };
  std::array<std::vector<Member>, kRhymeGroupCount> level;
  std::array<std::vector<Member>, kRhymeGroupCount> oblique;
  for (const auto& [character, syllables] : readings) {
    if (!include(character)) continue;
    // Per group: 0 not read in it, 1 read only obliquely, 2 read in a level tone.
    std::array<int, kRhymeGroupCount> tone_class{};
    for (const Syllable& syllable : syllables) {
      // A neutral-tone reading, or any tone outside 1 to 4, places the character in no group.
      if (syllable.tone < 1 || syllable.tone > 4) continue;
      const std::optional<int> group = RhymeGroupOf(syllable.letters);
      if (!group) continue;
      // max lets a level reading win over an oblique one: a character read in tone 2 and tone 4 of
      // the same group gets 2 and stands in the level line only.
      tone_class[*group] = std::max(tone_class[*group], syllable.tone <= 2 ? 2 : 1);
    }
    for (int group = 0; group < kRhymeGroupCount; ++group) {
      if (tone_class[group] == 0) continue;
      // A character goes into one part of each group it is read in, but may stand in several
      // groups.
      auto& part = tone_class[group] == 2 ? level[group] : oblique[group];
      part.push_back({character, frequency(character)});
    }
  }

  // Ties in frequency fall back to code-point order, so the lists come out the same whatever order
  // the unordered_map yields.
  const auto by_frequency = [](const Member& a, const Member& b) {
    if (a.frequency != b.frequency) return a.frequency > b.frequency;
    return a.character < b.character;
  };
  std::array<RhymeGroupText, kRhymeGroupCount> groups;
  for (int group = 0; group < kRhymeGroupCount; ++group) {
    std::sort(level[group].begin(), level[group].end(), by_frequency);
    std::sort(oblique[group].begin(), oblique[group].end(), by_frequency);
    RhymeGroupText& out = groups[group];
    // The level line begins with the seven-character description; the oblique line holds
    // characters only.
    out.headword = {kRhymeGroupNames[group], kRhymeSuffix};
    out.level_line = std::u16string(kDescriptionHead) + std::u16string(kGroupNumbers[group]) +
                     std::u16string(kDescriptionEnd);
    for (const Member& member : level[group]) out.level_line.push_back(member.character);
    for (const Member& member : oblique[group]) out.oblique_line.push_back(member.character);
  }
  return groups;
}

}  // namespace databuild
