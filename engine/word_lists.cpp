// The group search over the word lists, and the composition search that runs all nine.
#include "engine/word_lists.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "engine/articles.h"
#include "engine/text_rules.h"

namespace engine {

std::u16string GroupSearch(std::u16string_view text, int hi, int hk, std::u16string_view comt) {
  // A key is one character; any other comt never equals one. A key offset outside the
  // record, or a width below one, describes no list: nothing is found.
  if (comt.size() != 1 || hk <= 0 || hi < 0 || hi >= hk) return u"";
  const char16_t key = comt[0];
  // 64-bit positions: a record start plus a width and an offset near INT_MAX stays exact.
  const uint64_t width = static_cast<uint64_t>(hk);
  const uint64_t offset = static_cast<uint64_t>(hi);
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

void htd3(int& hi, int& hk, const std::u16string& Htag, const std::u16string& comt,
          std::u16string& xtag, std::u16string& X1tag, std::u16string& Citag) {
  (void)X1tag;
  (void)Citag;
  xtag = GroupSearch(Htag, hi, hk, comt);
  hi = 0;
  hk = 0;
}

std::u16string FindGroup(AppState& state, int& hi, int& hk, const std::u16string& list_name,
                         const std::u16string& comt) {
  const std::optional<std::u16string> list = ReadField(state.NotesFolder, list_name);
  std::u16string run = list ? GroupSearch(*list, hi, hk, comt) : u"";
  hi = 0;
  hk = 0;
  return run;
}

void ComposeWords(AppState& state, host::Host& host, const std::u16string& comt) {
  state.CompositionHits = 0;
  state.RhymeHits = 0;
  state.RhymeText.clear();
  state.EntryText.clear();
  if (!IsDoubleByte(comt) || comt == std::u16string_view(&kNotALetter, 1)) {
    host.SetViewText(kNeedChinese);
    return;
  }
  const std::u16string line_break(kLineBreak);
  // Each list with a hit adds its run and a line break to its block and counts once.
  auto search = [&](const WordList& list, int& hits, std::u16string& block) {
    int hi = list.hi, hk = list.hk;
    const std::u16string run = FindGroup(state, hi, hk, std::u16string(list.name), comt);
    if (run.empty()) return;
    ++hits;
    block += run + line_break;
  };
  std::u16string view = comt + u"：" + line_break;
  for (size_t i = 0; i < kCompositionLists; ++i) {
    search(kWordLists[i], state.CompositionHits, state.EntryText);
  }
  if (state.CompositionHits > 0) {
    state.EntryText = std::u16string(kCompositionHeading) + line_break + state.EntryText;
    view += state.EntryText;
  }
  for (size_t i = kCompositionLists; i < kWordLists.size(); ++i) {
    search(kWordLists[i], state.RhymeHits, state.RhymeText);
  }
  if (state.RhymeHits > 0) {
    state.RhymeText = std::u16string(kRhymeHeading) + line_break + state.RhymeText;
    view += state.RhymeText;
  }
  host.SetViewText(view);
}

}  // namespace engine
