// Headword checks, entry bytes and store bytes.
#include "databuild/products/entries.h"

#include <algorithm>

#include "databuild/text/code_page.h"
#include "engine/entry_stores.h"
#include "engine/text_rules.h"

namespace databuild {
namespace {

using engine::kLineBreak;

// These are the UTF-16 surrogate ranges used to keep a pair together when a text is cut.
bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The largest entry: what the lookup reads, less the end marker that must fit in the read.
size_t LargestEntryBytes() {
  // Computed once: the lookup's read size less the GBK bytes of the end marker, so the marker
  // after the largest entry still fits in one read.
  static const size_t largest =
      engine::kEntryReadBytes - engine::EncodeGbk(engine::kEndMarker).size();
  return largest;
}

}  // namespace

// The checks run in order, and the first failure is returned. An astral character counts as one
// code point, so it alone gives kOneCharacter.
std::optional<HeadwordFault> CheckHeadword(std::u16string_view headword) {
  if (CodePointCount(headword) <= 1) return HeadwordFault::kOneCharacter;
  if (!RoundTrips(headword)) return HeadwordFault::kNotInCodePage;
  if (headword.find_first_of(u"■?？") != std::u16string_view::npos) {
    return HeadwordFault::kDebrisMark;
  }
  for (char16_t c : headword) {
    if (!engine::IsDoubleByte(c)) return HeadwordFault::kNotDoubleByte;
  }
  if (headword.size() > kLongestHeadword) return HeadwordFault::kTooLong;
  if (headword.find_first_of(u"【】") != std::u16string_view::npos) {
    return HeadwordFault::kStoreBracket;
  }
  if (u"【" + std::u16string(headword) + u"】" == engine::kEndMarker) {
    return HeadwordFault::kEndMarkerWord;
  }
  return std::nullopt;
}

// These names become the left_out keys in the build report.
const char* FaultName(HeadwordFault fault) {
  switch (fault) {
    case HeadwordFault::kOneCharacter:
      return "one character";
    case HeadwordFault::kNotInCodePage:
      return "not in code page 936";
    case HeadwordFault::kDebrisMark:
      return "holds a debris mark";
    case HeadwordFault::kNotDoubleByte:
      return "fails the double-byte test";
    case HeadwordFault::kTooLong:
      return "longer than 8 characters";
    case HeadwordFault::kStoreBracket:
      return "holds a store bracket";
    case HeadwordFault::kEndMarkerWord:
      return "the end marker's word";
  }
  // This is reached only for a value outside the enum's cases.
  return "?";
}

// std::sort is not stable, so entries with equal headwords end in an unspecified order; headwords
// compare by UTF-16 code units.
void SortByHeadword(std::vector<StoreEntry>& entries) {
  std::sort(entries.begin(), entries.end(),
            [](const StoreEntry& a, const StoreEntry& b) { return a.headword < b.headword; });
}

// Layout is 【headword】first_line CRLF, then text CRLF when there is text, encoded in GBK.
// `was_cut` must not be null.
std::string EntryBytes(const StoreEntry& entry, bool* was_cut) {
  const std::u16string head =
      u"【" + entry.headword + u"】" + entry.first_line + std::u16string(kLineBreak);
  // An entry without text (a rhyme group of one line) ends with its first line.
  std::string bytes = engine::EncodeGbk(
      entry.text.empty() ? head : head + entry.text + std::u16string(kLineBreak));
  *was_cut = bytes.size() > LargestEntryBytes();
  if (!*was_cut) return bytes;

  // Take whole characters (a surrogate pair is one) while they fit with "……" CR LF after them.
  const std::string head_bytes = engine::EncodeGbk(head);
  const std::string tail_bytes =
      engine::EncodeGbk(std::u16string(kCutMark) + std::u16string(kLineBreak));
  // If the head and the cut mark alone reach the limit, the budget is zero and no text is kept.
  const size_t budget = LargestEntryBytes() > head_bytes.size() + tail_bytes.size()
                            ? LargestEntryBytes() - head_bytes.size() - tail_bytes.size()
                            : 0;
  size_t used = 0;
  size_t kept = 0;
  // Example: with a limit of 100, a head of 20 and a tail of 6 bytes, the budget is 74, and
  // characters are taken until the next one's GBK bytes would pass 74.
  while (kept < entry.text.size()) {
    size_t length = 1;
    if (IsHighSurrogate(entry.text[kept]) && kept + 1 < entry.text.size() &&
        IsLowSurrogate(entry.text[kept + 1])) {
      length = 2;
    }
    const size_t size =
        engine::EncodeGbk(std::u16string_view(entry.text).substr(kept, length)).size();
    if (used + size > budget) break;
    used += size;
    kept += length;
  }
  std::u16string_view text = std::u16string_view(entry.text).substr(0, kept);
  // A trailing line break or space is trimmed, so "……" does not follow a blank or half-broken
  // line.
  while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n' || text.back() == u' ')) {
    text.remove_suffix(1);
  }
  return head_bytes + engine::EncodeGbk(text) + tail_bytes;
}

// The store opens with the end-marker line, and each entry is followed by one. `cut_count` is
// dereferenced whenever an entry is cut, and `headword_positions` may be null.
std::string StoreBytes(const std::vector<StoreEntry>& entries, size_t* cut_count,
                       std::vector<size_t>* headword_positions) {
  const std::string marker =
      engine::EncodeGbk(std::u16string(engine::kEndMarker) + std::u16string(kLineBreak));
  const size_t bracket_bytes = engine::EncodeGbk(u"【").size();
  std::string store = marker;
  for (const StoreEntry& entry : entries) {
    // The position is taken before the entry is appended, so store.size() is where the entry
    // begins.
    if (headword_positions) headword_positions->push_back(store.size() + bracket_bytes + 1);
    bool was_cut = false;
    store += EntryBytes(entry, &was_cut);
    store += marker;
    if (was_cut) ++*cut_count;
  }
  return store;
}

}  // namespace databuild
