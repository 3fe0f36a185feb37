// The group search over the word lists, and the composition search that runs all nine.
#include "engine/word_lists.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "engine/articles.h"
#include "engine/text_rules.h"

namespace engine {

std::u16string FindGroup(std::u16string_view text, int key_offset, int record_width,
                         std::u16string_view key_text) {
  // A key is one character; any other text never equals one. A key offset outside the
  // record, or a width below one, describes no list: nothing is found.
  if (key_text.size() != 1 || record_width <= 0 || key_offset < 0 || key_offset >= record_width) {
    return u"";
  }
  const char16_t key = key_text[0];
  // 64-bit positions: a record start plus a width and an offset near INT_MAX stays exact.
  const uint64_t width = static_cast<uint64_t>(record_width);
  const uint64_t offset = static_cast<uint64_t>(key_offset);
  const uint64_t length = text.size();
  // The record starts lie every `width` characters; the first whose key is `key` opens the run.
  uint64_t start = 0;
  for (;; start += width) {
    if (start + offset >= length) return u"";  // no key left inside the text
    if (text[start + offset] == key) break;
  }
  // The run goes on while the next record's key is `key`; a short last record ends it.
  uint64_t next = start + width;
  while (next + offset < length && text[next + offset] == key) next += width;
  return std::u16string(
      text.substr(static_cast<size_t>(start), static_cast<size_t>(std::min(next, length) - start)));
}

bool IsListedCharacter(std::u16string_view character) {
  return IsDoubleByte(character) && character != std::u16string_view(&kNotALetter, 1);
}

std::u16string ComposeWords(const host::FileSystem& files, const std::u16string& notes_folder,
                            std::u16string_view character) {
  if (!IsListedCharacter(character)) return std::u16string(kNeedChinese);
  // The words of each section: each list with a hit adds its run and a line break.
  const auto section = [&](size_t first, size_t end, std::u16string_view heading) {
    std::u16string lines;
    for (size_t i = first; i < end; ++i) {
      const WordList& list = kWordLists[i];
      const std::optional<std::u16string> text =
          ReadField(files, notes_folder, std::u16string(list.name));
      if (!text) continue;
      const std::u16string run = FindGroup(*text, list.key_offset, list.record_width, character);
      if (!run.empty()) lines.append(run).append(kLineBreak);
    }
    return lines.empty() ? lines : std::u16string(heading).append(kLineBreak).append(lines);
  };
  return std::u16string(character) + u"：" + std::u16string(kLineBreak) +
         section(0, kCompositionLists, kCompositionHeading) +
         section(kCompositionLists, kWordLists.size(), kRhymeHeading);
}

}  // namespace engine
