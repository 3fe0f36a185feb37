// Looking a headword up through the catalogs of the entry stores.
//
// A catalog is searched in its code page 936 bytes and decoded only when it has to be shown
// or kept. Decoding is a one-to-one map between characters and their byte sequences (every
// character but U+FFFD has exactly one, and each is one UTF-16 unit), so "【word】" stands in
// the decoded text exactly where its bytes stand at a character start. A word whose bytes
// do not decode back to it (U+FFFD, characters the code page lacks, dropped characters) is
// searched in the decoded text instead.
#include "engine/entry_stores.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/articles.h"
#include "engine/file_forms.h"
#include "engine/text_rules.h"

namespace engine {
namespace {

constexpr char16_t kSentinel = u'完';  // appended to a catalog so the number scan stops
// A catalog number beyond this lies beyond any store: the read finds nothing.
constexpr int64_t kLargestNumber = int64_t{1} << 53;

bool IsLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
bool IsTrailByte(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFE); }

// Bytes taken by the character that starts at `at`: a lead byte followed by a trail byte is
// one character; anything else, a lead byte without its trail included, is one byte.
size_t CharacterBytes(std::string_view bytes, size_t at) {
  if (IsLeadByte(static_cast<unsigned char>(bytes[at])) && at + 1 < bytes.size() &&
      IsTrailByte(static_cast<unsigned char>(bytes[at + 1]))) {
    return 2;
  }
  return 1;
}

// The first place where `needle` stands in `bytes` at a character start, as a byte offset.
// A byte below 0x40 is never a trail byte, so the character after it starts a character:
// each candidate is checked by parsing forward from the nearest such byte (or from the last
// character start already known), which keeps the whole search linear.
std::optional<size_t> FindAtCharacterStart(std::string_view bytes, std::string_view needle) {
  const std::boyer_moore_horspool_searcher searcher(needle.begin(), needle.end());
  size_t known_start = 0;  // a character start at or before every candidate still to come
  auto from = bytes.begin();
  while (true) {
    const auto found = std::search(from, bytes.end(), searcher);
    if (found == bytes.end()) return std::nullopt;
    const size_t candidate = static_cast<size_t>(found - bytes.begin());
    size_t at = candidate;
    while (at > known_start && static_cast<unsigned char>(bytes[at - 1]) >= 0x40) --at;
    while (at < candidate) at += CharacterBytes(bytes, at);
    if (at == candidate) return candidate;
    known_start = at;  // the candidate was the trail byte of the character before `at`
    from = found + 1;
  }
}

// Characters (UTF-16 units) decoded from bytes that end at a character start.
size_t CharacterCount(std::string_view bytes) {
  size_t count = 0;
  for (size_t at = 0; at < bytes.size(); at += CharacterBytes(bytes, at)) ++count;
  return count;
}

// The catalog number that follows a headword at `start` of the catalog text: leading spaces,
// then decimal digits up to the first other character. The number scan of the catalog (each
// character up to one followed by a double-byte character) always covers those spaces and
// digits, since neither is double-byte. nullopt for a damaged catalog: nothing after the
// headword (the scan would run past the sentinel) or no digits.
std::optional<int64_t> CatalogNumber(std::u16string_view catalog, size_t start) {
  if (start >= catalog.size()) return std::nullopt;
  size_t at = start;
  while (at < catalog.size() && catalog[at] == u' ') ++at;
  if (at == catalog.size() || catalog[at] < u'0' || catalog[at] > u'9') return std::nullopt;
  int64_t number = 0;
  for (; at < catalog.size() && catalog[at] >= u'0' && catalog[at] <= u'9'; ++at) {
    number = std::min(number * 10 + (catalog[at] - u'0'), kLargestNumber);
  }
  return number;
}

// Cuts the entry whose headword starts at byte `number` of the store: one bounded read from
// its opening bracket (two bytes earlier) up to the next end marker, without the character
// before the marker (the LF), so the entry keeps its CR. Empty when the number is below 3
// (the read would start before the store), when no end marker follows within the read, or
// when the marker stands at the first or second character read.
std::u16string CutEntry(const std::u16string& store_path, int64_t number) {
  if (number < 3) return u"";
  const std::optional<std::u16string> read = ReadBytes(store_path, number - 2, kEntryReadBytes);
  if (!read) return u"";
  const size_t marker = read->find(kEndMarker);
  if (marker == std::u16string::npos || marker < 2) return u"";
  return read->substr(0, marker - 1);
}

bool EndsWith(std::u16string_view text, std::u16string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// A catalog file as read: the whole file and where its one field lies in it.
struct CatalogBytes {
  std::string file;
  size_t field_start = 0;
  size_t field_size = 0;
  std::string_view Field() const {
    return std::string_view(file).substr(field_start, field_size);
  }
};

// Reads the catalog as ReadArticle would (same name check, same field rule), undecoded.
std::optional<CatalogBytes> ReadCatalogBytes(const std::u16string& folder,
                                             const std::u16string& name) {
  if (!IsSafeName(name)) return std::nullopt;
  std::optional<std::string> file = ReadWholeFile(folder + name);
  if (!file) return std::nullopt;
  const std::optional<std::string_view> field = FieldBytes(*file);
  if (!field) return std::nullopt;
  CatalogBytes catalog;
  catalog.field_start = static_cast<size_t>(field->data() - file->data());
  catalog.field_size = field->size();
  catalog.file = std::move(*file);
  return catalog;
}

}  // namespace

void Duan1(AppState& state, host::Host& host, std::u16string& Musj, const std::u16string& comt,
           std::u16string& xtag) {
  const std::u16string headword = comt;  // comt may be one of the fields reset below
  state.EntryText.clear();
  xtag.clear();
  state.CompositionHits = 0;
  state.RhymeHits = 0;
  state.GuideText = kGuideText;

  const std::u16string bracketed = u"【" + headword + u"】";
  const std::string bracketed_bytes = EncodeGbk(bracketed);
  const bool search_bytes = DecodeGbk(bracketed_bytes) == bracketed;
  const std::u16string folder = DataFolder(state);

  std::optional<CatalogBytes> last_catalog;  // the last catalog read, decoded only if kept

  for (const std::u16string& name : host.FileList(folder)) {
    if (!EndsWith(name, kStoreSuffix)) continue;
    const std::u16string stem = name.substr(0, name.size() - kStoreSuffix.size());
    std::optional<CatalogBytes> catalog =
        ReadCatalogBytes(folder, stem + std::u16string(kCatalogSuffix));
    if (!catalog) continue;

    std::u16string text;
    size_t hit = std::u16string::npos;  // where "【headword】" starts in the text
    if (!search_bytes) {
      text = DecodeGbk(catalog->Field());
      hit = text.find(bracketed);
    } else if (const std::optional<size_t> at =
                   FindAtCharacterStart(catalog->Field(), bracketed_bytes)) {
      text = DecodeGbk(catalog->Field());
      hit = CharacterCount(catalog->Field().substr(0, *at));
      if (hit > text.size() || text.compare(hit, bracketed.size(), bracketed) != 0) {
        hit = text.find(bracketed);  // never expected: the byte and text searches agree
      }
    }
    if (hit == std::u16string::npos) {
      last_catalog = std::move(catalog);
      continue;
    }

    // The first catalog that names the word ends the walk, whatever its entry gives.
    const std::optional<int64_t> number = CatalogNumber(text, hit + bracketed.size());
    if (number) state.EntryText = CutEntry(folder + name, *number);
    xtag = state.EntryText;
    // The view shows the catalog as ReadArticle left it; Musj keeps it with the sentinel.
    Musj = std::move(text);
    Musj += kLineBreak;
    host.SetViewText(Musj);
    Musj.resize(Musj.size() - kLineBreak.size());
    Musj.push_back(kSentinel);
    return;
  }

  if (last_catalog) {
    Musj = DecodeGbk(last_catalog->Field());
    Musj.push_back(kSentinel);
  }
  host.SetViewText(u"");
}

}  // namespace engine
