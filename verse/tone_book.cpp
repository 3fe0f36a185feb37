// A rhyme book's groups read from its entries, and the tone of a character in it.
#include "verse/tone_book.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include <unicode/uchar.h>

#include "engine/rhyme.h"

namespace verse {
namespace {

// The engine's rhyme expansion skips a group's bracketed headword and its description.
static_assert(engine::kRhymeHeadingLength == 4 + kRhymeDescriptionLength);
static_assert(engine::kSectionDescriptionLength == kRhymeDescriptionLength);
static_assert(kRhymeDescriptionEnd.size() == 1 &&
              kRhymeDescriptionEnd[0] == engine::kSectionDescriptionEnd);
static_assert(kEnteringSection.starts_with(kObliqueClass) &&
              !kThreeToneSection.starts_with(kLevelClass) &&
              !kThreeToneSection.starts_with(kObliqueClass));

// Whether the body (the entry after its bracketed headword) opens with a group's description.
bool HasGroupDescription(std::u16string_view body) {
  return body.size() >= kRhymeDescriptionLength &&
         body.substr(kRhymeDescriptionLength - 1, kRhymeDescriptionEnd.size()) ==
             kRhymeDescriptionEnd;
}

bool IsHan(char16_t c) { return u_hasBinaryProperty(c, UCHAR_IDEOGRAPHIC); }

// The lines of an entry's body: its text after the bracketed headword, split at CR LF.
std::vector<std::u16string_view> Lines(std::u16string_view body) {
  std::vector<std::u16string_view> lines;
  while (!body.empty()) {
    const size_t end = body.find(u"\r\n");
    lines.push_back(body.substr(0, end));
    body.remove_prefix(end == body.npos ? body.size() : end + 2);
  }
  return lines;
}

// The labels of the usage entry's lines and the tone each gives.
constexpr std::pair<std::u16string_view, Tone> kUsageLines[] = {
    {kBothTonesLabel, Tone::kEither},
    {kLevelOnlyLabel, Tone::kLevel},
    {kObliqueOnlyLabel, Tone::kOblique},
};

// The tones the usage entry gives: empty when a labelled line is missing or repeated. A
// character named on two lines is noted as kUnknown (the groups decide it).
std::unordered_map<char16_t, Tone> ReadUsage(std::u16string_view body) {
  std::unordered_map<char16_t, Tone> usage;
  bool seen[std::size(kUsageLines)] = {};
  for (const std::u16string_view line : Lines(body)) {
    for (size_t i = 0; i < std::size(kUsageLines); ++i) {
      const auto [label, tone] = kUsageLines[i];
      if (!line.starts_with(label)) continue;
      if (seen[i]) return {};
      seen[i] = true;
      for (char16_t c : line.substr(label.size())) {
        if (!IsHan(c)) continue;
        const auto [at, inserted] = usage.emplace(c, tone);
        if (!inserted && at->second != tone) at->second = Tone::kUnknown;
      }
    }
  }
  if (!std::all_of(std::begin(seen), std::end(seen), [](bool s) { return s; })) return {};
  return usage;
}

// The sets of neighbouring groups on the lines of the book's own entry that open with the
// label: each run of Chinese characters is a set.
std::vector<std::u16string> ReadNeighbourSets(std::u16string_view body,
                                              std::u16string_view label) {
  std::vector<std::u16string> sets;
  for (std::u16string_view line : Lines(body)) {
    if (!line.starts_with(label)) continue;
    line.remove_prefix(label.size());
    std::u16string set;
    for (char16_t c : line) {
      if (IsHan(c)) {
        set += c;
      } else if (!set.empty()) {
        sets.push_back(std::move(set));
        set.clear();
      }
    }
    if (!set.empty()) sets.push_back(std::move(set));
  }
  return sets;
}

}  // namespace

std::optional<ToneBook> ToneBook::FromEntries(std::u16string_view name,
                                              std::span<const engine::CatalogedEntry> entries) {
  ToneBook book;
  for (const engine::CatalogedEntry& entry : entries) {
    // «【东韵】平声上平一东：…»: the bracketed headword, then the body.
    const std::u16string heading = u"【" + entry.headword + u"】";
    if (!entry.text.starts_with(heading)) continue;
    const std::u16string_view body = std::u16string_view(entry.text).substr(heading.size());
    if (entry.headword == kToneUsageHeadword) {
      book.usage_ = ReadUsage(body);
    } else if (entry.headword == name) {
      book.neighbour_sets_ = ReadNeighbourSets(body, kNeighbourLabel);
      book.shared_sets_ = ReadNeighbourSets(body, kSharedRhymeLabel);
    } else if (((entry.headword.size() == 2 && entry.headword[1] == kRhymeSuffix) ||
                engine::SectionNumber(entry.headword) > 0) &&
               HasGroupDescription(body)) {
      // «东韵»; «第七部»: a description opening with 仄声 gives an oblique group, any other
      // a group of level members then oblique ones.
      book.AddGroup(entry.headword, body);
    }
  }
  if (book.groups_.empty()) return std::nullopt;
  return book;
}

void ToneBook::AddGroup(const std::u16string& headword, std::u16string_view body) {
  ToneGroup group{headword, std::u16string(body.substr(0, kRhymeDescriptionLength - 1)),
                  ToneGroup::Rows::kLevelThenOblique};
  if (group.description.starts_with(kLevelClass)) {
    group.rows = ToneGroup::Rows::kLevel;
  } else if (group.description.starts_with(kObliqueClass)) {
    group.rows = ToneGroup::Rows::kOblique;
  }
  const auto index = static_cast<uint32_t>(groups_.size());
  bool first_line = true;
  for (char16_t c : body.substr(kRhymeDescriptionLength)) {
    if (c == u'\r' || c == u'\n') {
      first_line = false;
      continue;
    }
    if (!IsHan(c)) continue;
    const bool oblique = group.rows == ToneGroup::Rows::kOblique ||
                         (group.rows == ToneGroup::Rows::kLevelThenOblique && !first_line);
    // A modern group's two lines are two tones, both in use.
    const bool common = first_line || group.rows == ToneGroup::Rows::kLevelThenOblique;
    std::vector<Standing>& standings = standings_[c];
    const auto same = std::find_if(standings.begin(), standings.end(), [&](const Standing& s) {
      return s.group == index && s.oblique == oblique;
    });
    if (same == standings.end()) {
      standings.push_back({index, oblique, common});
    } else {
      same->common = same->common || common;
    }
  }
  groups_.push_back(std::move(group));
}

Tone ToneBook::ToneOf(char32_t c) const {
  if (c > 0xFFFF) return Tone::kUnknown;  // no code page 936 store holds it
  const auto unit = static_cast<char16_t>(c);
  if (const auto used = usage_.find(unit); used != usage_.end() && used->second != Tone::kUnknown) {
    return used->second;
  }
  const auto found = standings_.find(unit);
  if (found == standings_.end()) return Tone::kUnknown;
  bool level = false, oblique = false, common_level = false, common_oblique = false;
  for (const Standing& s : found->second) {
    (s.oblique ? oblique : level) = true;
    if (s.common) (s.oblique ? common_oblique : common_level) = true;
  }
  if (common_level || common_oblique) {
    level = common_level;
    oblique = common_oblique;
  }
  if (level && oblique) return Tone::kEither;
  return level ? Tone::kLevel : Tone::kOblique;
}

std::vector<size_t> ToneBook::GroupsOf(char32_t c, Tone tone) const {
  std::vector<size_t> groups;
  if (c > 0xFFFF) return groups;
  const auto found = standings_.find(static_cast<char16_t>(c));
  if (found == standings_.end()) return groups;
  for (const Standing& s : found->second) {
    if (s.oblique == (tone == Tone::kOblique)) groups.push_back(s.group);
  }
  std::sort(groups.begin(), groups.end());
  return groups;
}

bool ToneBook::InCommonUse(char32_t c, size_t group) const {
  if (c > 0xFFFF) return false;
  const auto found = standings_.find(static_cast<char16_t>(c));
  if (found == standings_.end()) return false;
  return std::any_of(found->second.begin(), found->second.end(),
                     [&](const Standing& s) { return s.group == group && s.common; });
}

bool ToneBook::AreNeighbours(size_t a, size_t b) const {
  if (a == b || a >= groups_.size() || b >= groups_.size() ||
      groups_[a].rows != ToneGroup::Rows::kLevel || groups_[b].rows != ToneGroup::Rows::kLevel) {
    return false;
  }
  const char16_t first = groups_[a].headword[0], second = groups_[b].headword[0];
  return std::any_of(neighbour_sets_.begin(), neighbour_sets_.end(),
                     [&](const std::u16string& set) {
                       return set.find(first) != set.npos && set.find(second) != set.npos;
                     });
}

bool ToneBook::RhymeTogether(size_t a, size_t b) const {
  if (a == b || a >= groups_.size() || b >= groups_.size()) return false;
  const std::u16string& first = groups_[a].headword;
  const std::u16string& second = groups_[b].headword;
  // A 部's headword opens with 第 and ends with 部, so one never stands inside another.
  return std::any_of(shared_sets_.begin(), shared_sets_.end(), [&](const std::u16string& set) {
    return set.find(first) != set.npos && set.find(second) != set.npos;
  });
}

}  // namespace verse
