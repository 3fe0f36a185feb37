// Rhyme expansion over the three rhyme lists.
#include "engine/rhyme.h"

#include <array>
#include <optional>

#include "engine/articles.h"
#include "engine/text_rules.h"
#include "engine/word_lists.h"

namespace engine {

bool siren(AppState& state, host::Host& host, int& hi, int& hk, std::u16string& Htag,
           const std::u16string& comt, std::u16string& xtag, std::u16string& X1tag,
           const std::u16string& Citag) {
  (void)Htag;
  (void)X1tag;
  const std::u16string line_break(kLineBreak);
  state.CompositionHits = 0;
  state.RhymeHits = 0;
  state.GuideText = state.EntryText + line_break;

  // The rhyme lists are the last three word lists; each is read once for all characters.
  constexpr size_t kRhymeLists = kWordLists.size() - kCompositionLists;
  std::array<std::u16string, kRhymeLists> lists;
  for (size_t i = 0; i < kRhymeLists; ++i) {
    std::optional<std::u16string> text =
        ReadField(Citag, std::u16string(kWordLists[kCompositionLists + i].name));
    if (!text) return false;
    lists[i] = std::move(*text);
  }

  state.RhymeText.clear();
  if (!IsDoubleByte(comt) || comt == std::u16string_view(&kNotALetter, 1)) {
    host.SetViewText(kNeedChinese);
    return true;
  }
  const std::u16string_view entry = state.EntryText;
  const std::u16string_view expanded =
      entry.size() > kRhymeHeadingLength ? entry.substr(kRhymeHeadingLength) : u"";
  for (const char16_t character : expanded) {
    if (!IsDoubleByte(character)) continue;  // ASCII and line breaks are passed over
    const std::u16string key(1, character);
    state.RhymeText = key + u"：" + line_break;
    for (size_t i = 0; i < kRhymeLists; ++i) {
      const WordList& list = kWordLists[kCompositionLists + i];
      hi = list.hi;
      hk = list.hk;
      xtag = GroupSearch(lists[i], hi, hk, key);
      hi = 0;
      hk = 0;
      if (xtag.empty()) continue;
      ++state.RhymeHits;
      state.RhymeText += xtag + line_break;
    }
    state.GuideText += state.RhymeText;
  }
  host.SetViewText(state.GuideText);
  return true;
}

}  // namespace engine
