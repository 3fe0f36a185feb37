// The description of a group, fitting its members into one entry, and the groups of the
// modern book.
#include "databuild/products/rhyme_groups.h"

#include <algorithm>

#include "databuild/text/source_text.h"
#include "engine/entry_stores.h"
#include "engine/text_rules.h"

namespace databuild {
namespace {

constexpr std::u16string_view kDescriptionEnd = u"：";
static_assert(kModernBook.size() + 2 + kDescriptionEnd.size() == kRhymeDescriptionLength);
// The modern book's opening where a group's number takes two characters.
constexpr std::u16string_view kModernShortOpening = u"通韵·";
static_assert(kModernShortOpening.size() + 3 + kDescriptionEnd.size() == kRhymeDescriptionLength);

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
  return {first, second, name};
}

std::u16string GroupDescription(std::u16string_view opening, std::u16string_view short_opening,
                                int number, char16_t name) {
  const std::u16string numbered = GroupNumber(number, name);
  return std::u16string(numbered.size() <= 2 ? opening : short_opening) + numbered +
         std::u16string(kDescriptionEnd);
}

std::u16string ChineseNumber(int number) {
  constexpr std::u16string_view kDigits = u"〇一二三四五六七八九十";
  if (number < 1 || number > 99) return u"";
  if (number <= 10) return {kDigits[static_cast<size_t>(number)]};
  const int tens = number / 10;
  const int ones = number % 10;
  std::u16string shown;
  if (tens > 1) shown.push_back(kDigits[static_cast<size_t>(tens)]);
  shown.push_back(u'十');
  if (ones > 0) shown.push_back(kDigits[static_cast<size_t>(ones)]);
  return shown;
}

std::u16string ModernBookText() {
  // The finals of each group as the book lists them; -i is the i after z c s and zh ch sh r.
  static constexpr std::array<std::u16string_view, kRhymeGroupCount> kFinals = {
      u"a ia ua",       u"o uo",         u"e ie üe ê", u"i -i",      u"u",        u"ü",
      u"ai uai",        u"ei uei",       u"ao iao",     u"ou iou",   u"an ian uan üan",
      u"en in uen ün",  u"ang iang uang", u"eng ing ueng", u"ong iong", u"er"};
  std::u16string text =
      u"国家语言文字规范《中华通韵》（GF 0023—2020），依普通话的读音分韵的诗词用韵规范。"
      u"韵母相同或相近的字同韵，共十六韵；阴平、阳平为平声，上声、去声为仄声。"
      u"本词典按字的常用读音归韵，每韵的条目先列平声字，另起一行列仄声字。"
      u"\r\n十六韵及其韵母：";
  for (int group = 0; group < kRhymeGroupCount; ++group) {
    text += u"\r\n" + ChineseNumber(group + 1) + kRhymeGroupNames[static_cast<size_t>(group)] +
            u"　" + std::u16string(kFinals[static_cast<size_t>(group)]);
  }
  return text;
}

StoreEntry BookFolderEntry(const std::u16string& headword, const std::u16string& groups,
                           const WordReadings& readings,
                           std::initializer_list<std::vector<StoreEntry>*> stores) {
  for (std::vector<StoreEntry>* store : stores) {
    const auto found = std::find_if(store->begin(), store->end(), [&](const StoreEntry& entry) {
      return entry.headword == headword;
    });
    if (found == store->end()) continue;
    StoreEntry entry = std::move(*found);
    store->erase(found);
    AppendLine(entry.text, groups);
    return entry;
  }
  return {headword, readings.ReadingOf(headword).first, groups};
}

bool IsFirstLevelCharacter(char16_t c) {
  const int code = engine::SignedCode(c) + 65536;  // the two bytes b1 * 256 + b2
  return code >= 0xB0A1 && code <= 0xD7F9 && (code & 0xFF) >= 0xA1 && (code & 0xFF) <= 0xFE;
}

size_t FitMembers(std::vector<RhymeMember>& first, std::vector<RhymeMember>& second,
                  size_t headword_length) {
  // An entry is "【", the headword, "】", the description, the members and a CR LF after
  // each line, all double-byte but the line breaks; with the end marker after it, it must
  // fit the lookup's read.
  const size_t fixed = 2 * (2 + headword_length + kRhymeDescriptionLength) + 4 +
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
    out.first_line = GroupDescription(kModernBook, kModernShortOpening, group + 1,
                                      kRhymeGroupNames[group]);
    for (const RhymeMember& member : level[group]) out.first_line.push_back(member.character);
    for (const RhymeMember& member : oblique[group]) out.second_line.push_back(member.character);
  }
  return groups;
}

}  // namespace databuild
