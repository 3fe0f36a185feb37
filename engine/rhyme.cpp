// Rhyme expansion over the three rhyme lists.
#include "engine/rhyme.h"

#include <algorithm>
#include <array>

#include "engine/articles.h"
#include "engine/text_rules.h"
#include "engine/word_lists.h"

namespace engine {

// Returns the 1-based position of the text between the headword's start and end marks in kNumbers,
// or 0 when the marks are missing or that text is not listed. For example, a headword whose inner
// text is 十九 gives 19. The size check makes sure there is at least one character between the
// marks.
int SectionNumber(std::u16string_view headword) {
  static constexpr std::u16string_view kNumbers[kSectionCount] = {
      u"一",   u"二",   u"三",   u"四",   u"五",   u"六",   u"七",   u"八",   u"九",   u"十",
      u"十一", u"十二", u"十三", u"十四", u"十五", u"十六", u"十七", u"十八", u"十九"};
  if (headword.size() < 3 || headword.front() != kSectionHeadwordStart ||
      headword.back() != kSectionHeadwordEnd) {
    return 0;
  }
  const std::u16string_view number = headword.substr(1, headword.size() - 2);
  for (int i = 0; i < kSectionCount; ++i) {
    if (kNumbers[i] == number) return i + 1;
  }
  return 0;
}

namespace {

// The heading of a 部's entry, «【第七部】平上去声第七：», or 0 when the entry is none.
size_t SectionHeadingLength(std::u16string_view entry) {
  // Returns 0 unless the entry's first bracketed text is a known section headword. When it is, the
  // heading runs past the closing bracket for kSectionDescriptionLength more characters, and the
  // last of those must be kSectionDescriptionEnd.
  if (!entry.starts_with(u"【")) return 0;
  const size_t close = entry.find(u'】');
  if (close == entry.npos || SectionNumber(entry.substr(1, close - 1)) == 0) return 0;
  const size_t heading = close + 1 + kSectionDescriptionLength;
  return entry.size() >= heading && entry[heading - 1] == kSectionDescriptionEnd ? heading : 0;
}

// The records of a run whose word `word_groups` does not read in a group other than `group`.
std::u16string WithoutWordsReadElsewhere(std::u16string_view run, const WordList& list,
                                         const RhymeWordGroups& word_groups,
                                         std::u16string_view group) {
  // Runs are cut into records of record_width characters. The word is each record minus its last
  // character. The min call keeps a short trailing record from being over-read.
  const size_t width = static_cast<size_t>(list.record_width);
  std::u16string kept;
  for (size_t start = 0; start < run.size(); start += width) {
    const std::u16string_view record = run.substr(start, width);
    const std::u16string_view word = record.substr(0, std::min(record.size(), width - 1));
    if (!word_groups.ReadElsewhere(word, group)) kept.append(record);
  }
  return kept;
}

}  // namespace

// Rejects empty values and values containing tabs. Adding a pair that is already present still
// returns true but leaves the row count unchanged, so rows_ counts distinct word–group pairs.
bool RhymeWordGroups::Add(std::u16string_view word, std::u16string_view group) {
  if (word.empty() || group.empty() || word.find(u'\t') != word.npos ||
      group.find(u'\t') != group.npos) {
    return false;
  }
  std::vector<std::u16string>& groups = groups_[std::u16string(word)];
  if (std::find(groups.begin(), groups.end(), group) != groups.end()) return true;
  groups.emplace_back(group);
  named_.emplace(group);
  ++rows_;
  return true;
}

// Rows that Add rejects are dropped silently.
RhymeWordGroups RhymeWordGroups::FromTableText(std::u16string_view table) {
  RhymeWordGroups groups;
  ForEachTableRow(table, [&groups](std::u16string_view word, std::u16string_view group) {
    groups.Add(word, group);
  });
  return groups;
}

bool RhymeWordGroups::NamesGroup(std::u16string_view group) const {
  return named_.contains(std::u16string(group));
}

// Section groups, whose names pass SectionNumber, are compared only with section groups, and all
// other groups only with each other. Suppose a word is listed under X and Y. Asked about X, it
// gives false. Asked about Z, it gives true. Asked about a section headword, it gives false,
// because the word has no section group.
bool RhymeWordGroups::ReadElsewhere(std::u16string_view word, std::u16string_view group) const {
  const auto found = groups_.find(std::u16string(word));
  if (found == groups_.end()) return false;
  const bool section = SectionNumber(group) != 0;
  bool same_book = false;
  for (const std::u16string& named : found->second) {
    if ((SectionNumber(named) != 0) != section) continue;
    if (named == group) return false;
    same_book = true;
  }
  return same_book;
}

RhymeWordGroups ReadRhymeWordGroups(const host::FileSystem& files,
                                    const std::u16string& data_folder) {
  const std::optional<std::u16string> table =
      ReadArticle(files, data_folder, std::u16string(kRhymeWordGroupsArticle));
  // A missing article yields an empty table, so NamesGroup is false for every headword and no run
  // is filtered.
  return table ? RhymeWordGroups::FromTableText(*table) : RhymeWordGroups();
}

size_t RhymeHeadingLength(std::u16string_view entry) {
  const size_t section = SectionHeadingLength(entry);
  // Entries without a section heading are assumed to have a fixed-length heading.
  return section > 0 ? section : kRhymeHeadingLength;
}

bool IsRhymeGroupEntry(std::u16string_view entry) {
  // Either the third character carries the rhyme-group mark or the entry opens with a section
  // heading.
  return (entry.size() >= 3 && entry[2] == kRhymeGroupMark) || SectionHeadingLength(entry) > 0;
}

std::optional<std::u16string> ExpandRhymeGroup(const host::FileSystem& files,
                                               const std::u16string& notes_folder,
                                               std::u16string_view entry,
                                               std::u16string_view headword,
                                               const RhymeWordGroups& word_groups) {
  // The rhyme lists are the last three word lists; each is read once for all characters.
  constexpr size_t kRhymeLists = kWordLists.size() - kCompositionLists;
  // Every list is read before the headword is checked. An unreadable list therefore returns
  // nullopt, even when the headword would have produced kNeedChinese.
  std::array<std::u16string, kRhymeLists> lists;
  for (size_t i = 0; i < kRhymeLists; ++i) {
    std::optional<std::u16string> text =
        ReadField(files, notes_folder, std::u16string(kWordLists[kCompositionLists + i].name));
    if (!text) return std::nullopt;
    lists[i] = std::move(*text);
  }
  if (!IsListedCharacter(headword)) return std::u16string(kNeedChinese);

  std::u16string expansion = std::u16string(entry) + std::u16string(kLineBreak);
  const size_t heading = RhymeHeadingLength(entry);
  const bool sorted_by_reading = word_groups.NamesGroup(headword);
  // If the entry is no longer than its heading, the expansion is just the entry and a line break.
  const std::u16string_view expanded = entry.size() > heading ? entry.substr(heading) : u"";
  for (const char16_t character : expanded) {
    if (!IsDoubleByte(character)) continue;  // ASCII and line breaks are passed over
    const std::u16string key(1, character);
    expansion.append(key).append(u"：").append(kLineBreak);
    for (size_t i = 0; i < kRhymeLists; ++i) {
      const WordList& list = kWordLists[kCompositionLists + i];
      std::u16string run = FindGroup(lists[i], list.key_offset, list.record_width, key);
      // Filtering applies only when the headword itself names a group in the table.
      if (sorted_by_reading) run = WithoutWordsReadElsewhere(run, list, word_groups, headword);
      // Lists with no run for this character add nothing, not even a line break.
      if (!run.empty()) expansion.append(run).append(kLineBreak);
    }
  }
  return expansion;
}

}  // namespace engine
