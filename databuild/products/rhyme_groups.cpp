// The description of a group, fitting its members into one entry, and the groups of the
// modern book.
#include "databuild/products/rhyme_groups.h"

#include <algorithm>

#include "engine/entry_stores.h"
#include "engine/text_rules.h"

namespace databuild {
namespace {

constexpr std::u16string_view kDescriptionEnd = u"：";
static_assert(kModernBook.size() + 2 + kDescriptionEnd.size() == kRhymeDescriptionLength);

bool ByFrequency(const RhymeMember& a, const RhymeMember& b) {
  if (a.frequency != b.frequency) return a.frequency > b.frequency;
  return a.character < b.character;
}

}  // namespace

std::u16string GroupNumber(int number, char16_t name) {
  constexpr std::u16string_view kDigits = u"〇一二三四五六七八九十";
  if (number >= 1 && number <= 10) return {kDigits[static_cast<size_t>(number)], name};
  const int tens = number / 10;
  const int ones = number % 10;
  const char16_t first = tens == 1 ? u'十' : tens == 2 && ones > 0 ? u'廿' : kDigits[tens];
  const char16_t second = ones > 0 ? kDigits[static_cast<size_t>(ones)] : u'十';
  return {first, second};
}

bool IsFirstLevelCharacter(char16_t c) {
  const int code = engine::SignedCode(c) + 65536;  // the two bytes b1 * 256 + b2
  return code >= 0xB0A1 && code <= 0xD7F9 && (code & 0xFF) >= 0xA1 && (code & 0xFF) <= 0xFE;
}

size_t FitMembers(std::vector<RhymeMember>& first, std::vector<RhymeMember>& second) {
  // An entry is "【", two characters, "】", the description, the members and a CR LF after
  // each line, all double-byte but the line breaks; with the end marker after it, it must
  // fit the lookup's read.
  const size_t fixed = 2 * (4 + kRhymeDescriptionLength) + 4 +
                       engine::EncodeGbk(engine::kEndMarker).size();
  const size_t most = (engine::kEntryReadBytes - fixed) / 2;
  size_t left_out = 0;
  while (first.size() + second.size() > most) {
    const bool drop_second =
        !second.empty() && (first.empty() || ByFrequency(first.back(), second.back()));
    (drop_second ? second : first).pop_back();
    ++left_out;
  }
  return left_out;
}

std::array<RhymeGroupText, kRhymeGroupCount> BuildModernRhymeGroups(
    const CharacterReadings& readings, const CharacterFrequency& frequency,
    const std::function<bool(char16_t)>& include) {
  std::array<std::vector<RhymeMember>, kRhymeGroupCount> level;
  std::array<std::vector<RhymeMember>, kRhymeGroupCount> oblique;
  for (const auto& [character, syllables] : readings) {
    if (!include(character)) continue;
    // Per group, whether some reading is level and whether some is oblique: a character of
    // both (看 kān and kàn) stands in both rows, once in each however many readings lead there.
    std::array<bool, kRhymeGroupCount> read_level{};
    std::array<bool, kRhymeGroupCount> read_oblique{};
    for (const Syllable& syllable : syllables) {
      if (syllable.tone < 1 || syllable.tone > 4) continue;
      const std::optional<int> group = RhymeGroupOf(syllable.letters);
      if (!group) continue;
      (syllable.tone <= 2 ? read_level : read_oblique)[*group] = true;
    }
    for (int group = 0; group < kRhymeGroupCount; ++group) {
      if (read_level[group]) level[group].push_back({character, frequency(character)});
      if (read_oblique[group]) oblique[group].push_back({character, frequency(character)});
    }
  }

  std::array<RhymeGroupText, kRhymeGroupCount> groups;
  for (int group = 0; group < kRhymeGroupCount; ++group) {
    std::sort(level[group].begin(), level[group].end(), ByFrequency);
    std::sort(oblique[group].begin(), oblique[group].end(), ByFrequency);
    RhymeGroupText& out = groups[group];
    out.left_out = FitMembers(level[group], oblique[group]);
    out.headword = {kRhymeGroupNames[group], kRhymeSuffix};
    out.folder = {std::u16string(kModernBook), out.headword};
    out.first_line = std::u16string(kModernBook) + GroupNumber(group + 1, kRhymeGroupNames[group]) +
                     std::u16string(kDescriptionEnd);
    for (const RhymeMember& member : level[group]) out.first_line.push_back(member.character);
    for (const RhymeMember& member : oblique[group]) out.second_line.push_back(member.character);
  }
  return groups;
}

}  // namespace databuild
