// Counting the level and oblique slots of regulated verse, and the entry they make.
#include "databuild/products/tone_usage.h"

#include <algorithm>
#include <iterator>

#include "verse/forms.h"
#include "verse/tone_book.h"

namespace databuild {
namespace {

enum class BookTone : uint8_t { kNone, kLevel, kOblique, kBoth };

bool IsLevelGroup(size_t group) {
  return kPingshuiSections[static_cast<size_t>(kPingshuiGroups[group].section)].tone_class ==
         verse::kLevelClass;
}

BookTone ToneInBook(char16_t c, const PingshuiMembers& members) {
  const auto found = members.groups.find(c);
  if (found == members.groups.end()) return BookTone::kNone;
  bool level = false, oblique = false;
  for (size_t group : found->second) (IsLevelGroup(group) ? level : oblique) = true;
  return level && oblique ? BookTone::kBoth : level ? BookTone::kLevel : BookTone::kOblique;
}

// Whether the rhyme characters (the even lines' last) share a level group.
bool RhymesLevel(const std::vector<std::u16string>& lines, const PingshuiMembers& members) {
  std::vector<size_t> shared;
  for (size_t line = 1; line < lines.size(); line += 2) {
    const auto found = members.groups.find(lines[line].back());
    if (found == members.groups.end()) return false;
    std::vector<size_t> level;
    std::copy_if(found->second.begin(), found->second.end(), std::back_inserter(level),
                 IsLevelGroup);
    if (line == 1) {
      shared = std::move(level);
    } else {
      std::erase_if(shared, [&](size_t group) {
        return std::find(level.begin(), level.end(), group) == level.end();
      });
    }
    if (shared.empty()) return false;
  }
  return true;
}

// A fixed position of a poem (0-based) and the tone it needs, which may follow the poem's
// unknown (the tone of the first line's 2nd character).
struct Slot {
  size_t line;
  size_t position;
  bool depends;  // on the poem's unknown
  bool level;    // the tone, for a slot that does not depend; else whether it is the unknown's
  // Whether the slot counts as a use. Two kinds of fixed position judge the poem's fit only:
  // a rhyme, which the book's groups count already, and the last fixed position inside a line
  // that does not rhyme (the 4th of five characters, the 6th of seven), where the licences
  // put a character of the other tone (特拗 平平仄平仄, 拗 rescued by the next line).
  bool counts;
};

// The positions the patterns of a poem fix, whether it starts level (平起) or oblique; the
// first line's end is left out, since it may rhyme or not.
std::vector<Slot> FixedSlots(size_t lines, size_t length) {
  const int count = static_cast<int>(lines), line_length = static_cast<int>(length);
  const std::vector<verse::FixedPosition> level_start =
      verse::FixedPositions({line_length, count, true, false});
  const std::vector<verse::FixedPosition> oblique_start =
      verse::FixedPositions({line_length, count, false, false});
  std::vector<Slot> slots;
  for (size_t i = 0; i < level_start.size(); ++i) {
    const verse::FixedPosition& fixed = level_start[i];
    const bool end = fixed.position == line_length;
    if (fixed.line == 1 && end) continue;
    const bool rhymes = fixed.line % 2 == 0;
    const bool licensed = !rhymes && fixed.position == line_length - 1;
    slots.push_back({static_cast<size_t>(fixed.line - 1), static_cast<size_t>(fixed.position - 1),
                     fixed.level != oblique_start[i].level, fixed.level,
                     !(rhymes && end) && !licensed});
  }
  return slots;
}

}  // namespace

bool HasRegulatedShape(const std::vector<std::u16string>& lines) {
  if (lines.empty()) return false;
  const size_t length = lines[0].size();
  return verse::IsRegulatedShape(lines.size(), length) &&
         std::all_of(lines.begin(), lines.end(),
                     [length](const std::u16string& line) { return line.size() == length; });
}

std::unordered_map<char16_t, ToneSlots> CountToneSlots(
    const std::vector<std::vector<std::u16string>>& poems, const PingshuiMembers& members,
    ToneSlotReport& report) {
  std::unordered_map<char16_t, ToneSlots> counts;
  for (const std::vector<std::u16string>& lines : poems) {
    if (!HasRegulatedShape(lines) || !RhymesLevel(lines, members)) continue;
    ++report.regulated;
    const std::vector<Slot> slots = FixedSlots(lines.size(), lines[0].size());
    // Single-toned characters for and against each choice of the unknown.
    size_t for_level = 0, for_oblique = 0, fixed_against = 0, judged = 0;
    for (const Slot& slot : slots) {
      const BookTone tone = ToneInBook(lines[slot.line][slot.position], members);
      if (tone != BookTone::kLevel && tone != BookTone::kOblique) continue;
      ++judged;
      const bool level = tone == BookTone::kLevel;
      if (!slot.depends) {
        if (level != slot.level) ++fixed_against;
      } else if (level == slot.level) {
        // Level where the slot takes the unknown's tone, or oblique where it takes the other.
        ++for_level;
      } else {
        ++for_oblique;
      }
    }
    const size_t against = std::min(for_level, for_oblique) + fixed_against;
    if (for_level == for_oblique || judged * 2 < slots.size() || against * 8 > judged) {
      ++report.skipped;
      continue;
    }
    ++report.used;
    const bool unknown_level = for_level > for_oblique;
    for (const Slot& slot : slots) {
      if (!slot.counts) continue;
      const bool level = slot.depends ? slot.level == unknown_level : slot.level;
      ToneSlots& count = counts[lines[slot.line][slot.position]];
      ++(level ? count.level : count.oblique);
    }
  }
  return counts;
}

ToneUsage DecideToneUsage(const std::unordered_map<char16_t, ToneSlots>& slots,
                          const PingshuiMembers& members, std::u16string_view two_tone_characters) {
  struct Decided {
    char16_t character;
    uint32_t uses;
    std::u16string ToneUsage::* line;
  };
  std::vector<Decided> decided;
  ToneUsage usage;
  for (const auto& [character, groups] : members.groups) {
    const auto found = slots.find(character);
    const ToneSlots count = found == slots.end() ? ToneSlots{} : found->second;
    const uint32_t uses = count.level + count.oblique;
    if (two_tone_characters.find(character) != std::u16string_view::npos) {
      decided.push_back({character, uses, &ToneUsage::both});
      continue;
    }
    if (ToneInBook(character, members) != BookTone::kBoth) continue;
    if (uses < kMinToneSlots) {
      ++usage.too_rare;
      continue;
    }
    const uint32_t minority = std::min(count.level, count.oblique);
    std::u16string ToneUsage::* line = count.level >= count.oblique ? &ToneUsage::level
                                                                    : &ToneUsage::oblique;
    if (minority >= kMinMinoritySlots &&
        uint64_t{minority} * 1000 >= uint64_t{kMinMinorityPerMille} * uses) {
      line = &ToneUsage::both;
    }
    decided.push_back({character, uses, line});
  }
  std::sort(decided.begin(), decided.end(), [](const Decided& a, const Decided& b) {
    return a.uses != b.uses ? a.uses > b.uses : a.character < b.character;
  });
  for (const Decided& d : decided) (usage.*d.line).push_back(d.character);
  return usage;
}

StoreEntry ToneUsageEntry(ToneUsage& usage) {
  const auto make = [&usage] {
    return StoreEntry{std::u16string(verse::kToneUsageHeadword),
                      std::u16string(kToneUsageDescription),
                      std::u16string(verse::kBothTonesLabel) + usage.both + u"\r\n" +
                          std::u16string(verse::kLevelOnlyLabel) + usage.level + u"\r\n" +
                          std::u16string(verse::kObliqueOnlyLabel) + usage.oblique};
  };
  // Too long for the lookup's read: the longest line gives up its last (rarest) character.
  for (;;) {
    StoreEntry entry = make();
    bool cut = false;
    EntryBytes(entry, &cut);
    if (!cut) return entry;
    std::u16string* longest = &usage.both;
    for (std::u16string* line : {&usage.level, &usage.oblique}) {
      if (line->size() > longest->size()) longest = line;
    }
    if (longest->empty()) return entry;
    longest->pop_back();
    ++usage.left_out;
  }
}

StoreEntry MakeToneUsageEntry(const std::vector<std::vector<std::u16string>>& poems,
                              std::u16string_view two_tone_characters,
                              const PingshuiMembers& members, BuildReport& report,
                              ToneUsage* decided) {
  ToneSlotReport slots_report;
  const auto slots = CountToneSlots(poems, members, slots_report);
  ToneUsage usage = DecideToneUsage(slots, members, two_tone_characters);
  if (decided) *decided = usage;
  StoreEntry entry = ToneUsageEntry(usage);
  report.tone_usage = {slots_report.regulated, slots_report.used, slots_report.skipped,
                       usage.both.size(), usage.level.size(), usage.oblique.size(),
                       usage.too_rare, usage.left_out};
  return entry;
}

}  // namespace databuild
