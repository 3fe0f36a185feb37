// Reading a rhyme book's groups through its catalog, and the tone of a character in it.
#include "engine/tone_book.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include <unicode/uchar.h>

#include "engine/entry_stores.h"

namespace engine {
namespace {

constexpr char16_t kGroupSuffix = u'韵';     // second character of a group's headword
constexpr char16_t kDescriptionEnd = u'：';  // ends the seven characters of description
constexpr size_t kDescriptionLength = 7;
constexpr std::u16string_view kLevelClass = u"平声";    // opens a level group's description
constexpr std::u16string_view kObliqueClass = u"仄声";  // opens an oblique group's description

// Characters poets use in both tones with one meaning, or in two meanings both common in
// verse: either stands wherever the book lists them, even where the corpus rhymes one
// reading only or the book lacks one: 看 听 望 忘 叹 漫 醒 探 (one meaning, both tones),
// 思 过 论 教 凭 令 禁 任 (a level verb beside an oblique noun or use), 为 重 应 更 胜 乘 骑 占
// (two common words).
constexpr std::u16string_view kTwoToneCharacters =
    u"看听望忘叹漫醒探思过论教凭令禁任为重应更胜乘骑占";

// Level groups whose members a first line may borrow for each other, by the first character
// of their headwords.
constexpr std::u16string_view kNeighbourSets[] = {
    u"东冬", u"江阳", u"支微齐", u"鱼虞", u"佳灰", u"真文元", u"元寒删先", u"萧肴豪", u"庚青蒸", u"覃盐咸",
};

bool IsHan(char16_t c) { return u_hasBinaryProperty(c, UCHAR_IDEOGRAPHIC); }

constexpr std::u16string_view kUsageHeadword = u"平仄用例";
// The labels of the usage entry's lines and the tone each gives.
constexpr std::pair<std::u16string_view, Tone> kUsageLines[] = {
    {u"平仄两用：", Tone::kEither},
    {u"只用平声：", Tone::kLevel},
    {u"只用仄声：", Tone::kOblique},
};

// The tones the usage entry gives: empty when a labelled line is missing or repeated. A
// character named on two lines is noted as kUnknown (the groups decide it).
std::unordered_map<char16_t, Tone> ReadUsage(std::u16string_view text) {
  std::unordered_map<char16_t, Tone> usage;
  bool seen[std::size(kUsageLines)] = {};
  while (!text.empty()) {
    const size_t end = text.find(u"\r\n");
    const std::u16string_view line = text.substr(0, end);
    text.remove_prefix(end == text.npos ? text.size() : end + 2);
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

}  // namespace

std::optional<ToneBook> ToneBook::Read(const host::FileSystem& files,
                                       const std::u16string& data_folder,
                                       std::u16string_view stem) {
  const std::optional<std::vector<CatalogedEntry>> entries =
      ReadCatalogedEntries(files, data_folder, stem);
  if (!entries) return std::nullopt;
  ToneBook book;
  for (const CatalogedEntry& entry : *entries) {
    // «【东韵】平声上平一东：…»: the bracketed headword of two characters, then the description.
    const std::u16string_view text = entry.text;
    const size_t heading = entry.headword.size() + 2;
    if (entry.headword == kUsageHeadword &&
        text.starts_with(u"【" + entry.headword + u"】")) {
      book.usage_ = ReadUsage(text.substr(heading));
      continue;
    }
    if (entry.headword.size() != 2 || entry.headword[1] != kGroupSuffix ||
        text.size() < heading + kDescriptionLength ||
        text.substr(0, heading) != u"【" + entry.headword + u"】" ||
        text[heading + kDescriptionLength - 1] != kDescriptionEnd) {
      continue;
    }
    ToneGroup group{entry.headword,
                    std::u16string(text.substr(heading, kDescriptionLength - 1)),
                    ToneGroup::Rows::kLevelThenOblique};
    if (group.description.starts_with(kLevelClass)) {
      group.rows = ToneGroup::Rows::kLevel;
    } else if (group.description.starts_with(kObliqueClass)) {
      group.rows = ToneGroup::Rows::kOblique;
    }
    const auto index = static_cast<uint32_t>(book.groups_.size());
    bool first_line = true;
    for (char16_t c : text.substr(heading + kDescriptionLength)) {
      if (c == u'\r' || c == u'\n') {
        first_line = false;
        continue;
      }
      if (!IsHan(c)) continue;
      const bool oblique = group.rows == ToneGroup::Rows::kOblique ||
                           (group.rows == ToneGroup::Rows::kLevelThenOblique && !first_line);
      // A modern group's two lines are two tones, both in use.
      const bool common = first_line || group.rows == ToneGroup::Rows::kLevelThenOblique;
      std::vector<Standing>& standings = book.standings_[c];
      const auto same = std::find_if(standings.begin(), standings.end(), [&](const Standing& s) {
        return s.group == index && s.oblique == oblique;
      });
      if (same == standings.end()) {
        standings.push_back({index, oblique, common});
      } else {
        same->common = same->common || common;
      }
    }
    if (group.rows != ToneGroup::Rows::kLevelThenOblique) book.tone_classed_ = true;
    book.groups_.push_back(std::move(group));
  }
  if (book.groups_.empty()) return std::nullopt;
  return book;
}

Tone ToneBook::ToneOf(char32_t c) const {
  if (c > 0xFFFF) return Tone::kUnknown;  // no code page 936 store holds it
  const auto found = standings_.find(static_cast<char16_t>(c));
  if (found == standings_.end()) return Tone::kUnknown;
  bool level = false, oblique = false, common_level = false, common_oblique = false;
  for (const Standing& s : found->second) {
    (s.oblique ? oblique : level) = true;
    if (s.common) (s.oblique ? common_oblique : common_level) = true;
  }
  if (tone_classed_ &&
      kTwoToneCharacters.find(static_cast<char16_t>(c)) != std::u16string_view::npos) {
    return Tone::kEither;
  }
  if (level && oblique) {
    if (const auto used = usage_.find(static_cast<char16_t>(c));
        used != usage_.end() && used->second != Tone::kUnknown) {
      return used->second;
    }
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
  return std::any_of(std::begin(kNeighbourSets), std::end(kNeighbourSets),
                     [&](std::u16string_view set) {
                       return set.find(first) != set.npos && set.find(second) != set.npos;
                     });
}

}  // namespace engine
