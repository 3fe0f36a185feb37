// Rhyme expansion over the three rhyme lists.
#include "engine/rhyme.h"

#include <array>

#include "engine/articles.h"
#include "engine/text_rules.h"
#include "engine/word_lists.h"

namespace engine {

bool IsRhymeGroupEntry(std::u16string_view entry) {
  return entry.size() >= 3 && entry[2] == kRhymeGroupMark;
}

std::optional<std::u16string> ExpandRhymeGroup(const host::FileSystem& files,
                                               const std::u16string& notes_folder,
                                               std::u16string_view entry,
                                               std::u16string_view headword) {
  // The rhyme lists are the last three word lists; each is read once for all characters.
  constexpr size_t kRhymeLists = kWordLists.size() - kCompositionLists;
  std::array<std::u16string, kRhymeLists> lists;
  for (size_t i = 0; i < kRhymeLists; ++i) {
    std::optional<std::u16string> text =
        ReadField(files, notes_folder, std::u16string(kWordLists[kCompositionLists + i].name));
    if (!text) return std::nullopt;
    lists[i] = std::move(*text);
  }
  if (!IsListedCharacter(headword)) return std::u16string(kNeedChinese);

  std::u16string expansion = std::u16string(entry) + std::u16string(kLineBreak);
  const std::u16string_view expanded =
      entry.size() > kRhymeHeadingLength ? entry.substr(kRhymeHeadingLength) : u"";
  for (const char16_t character : expanded) {
    if (!IsDoubleByte(character)) continue;  // ASCII and line breaks are passed over
    const std::u16string key(1, character);
    expansion.append(key).append(u"：").append(kLineBreak);
    for (size_t i = 0; i < kRhymeLists; ++i) {
      const WordList& list = kWordLists[kCompositionLists + i];
      const std::u16string run = FindGroup(lists[i], list.key_offset, list.record_width, key);
      if (!run.empty()) expansion.append(run).append(kLineBreak);
    }
  }
  return expansion;
}

}  // namespace engine
