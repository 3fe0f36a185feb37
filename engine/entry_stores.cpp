// Looking a headword up through the catalogs of the entry stores.
//
// A catalog is searched in its code page 936 bytes, read in blocks; only the catalog that is
// shown or kept is read whole and decoded. Decoding maps byte sequences one-to-one onto
// characters (every character but U+FFFD has exactly one, and each is one UTF-16 unit), so
// "【word】" stands in the decoded text exactly where its bytes stand at a character start.
// A word whose bytes do not decode back to it (U+FFFD, characters the code page lacks,
// dropped characters) is searched in the decoded text instead.
#include "engine/entry_stores.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "engine/file_forms.h"
#include "engine/text_rules.h"

namespace engine {
namespace {

// A catalog number beyond this lies beyond any store: the read finds nothing.
constexpr int64_t kLargestNumber = int64_t{1} << 53;
constexpr size_t kSearchBlockBytes = size_t{64} << 10;  // catalogs are searched this much at a time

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

// The character start at or before `at` that is nearest to it. A byte below 0x40 is never a
// trail byte, so a character starts right after one: parsing goes forward from the nearest
// such byte before `at`, or from `known_start`, a character start at or before `at`.
size_t CharacterStartAtOrBefore(std::string_view bytes, size_t at, size_t known_start) {
  size_t start = at;
  while (start > known_start && static_cast<unsigned char>(bytes[start - 1]) >= 0x40) --start;
  while (start < at && start + CharacterBytes(bytes, start) <= at) {
    start += CharacterBytes(bytes, start);
  }
  return start;
}

// Finds a byte string by one of its bytes that is likely to be rare in a catalog, located
// with memchr, and then compares the whole string. Brackets, digits and line breaks are
// everywhere in a catalog and lead bytes of hanzi are common; a byte that can only be a
// trail byte is rare.
class ByteSearch {
 public:
  explicit ByteSearch(std::string_view needle) : needle_(needle) {
    auto commonness = [](unsigned char b) {
      if (b < 0x40 || b == 0xA1 || b == 0xBE || b == 0xBF) return 3;
      if (b >= 0xB0 && b <= 0xF7) return 2;
      if (b >= 0xA2) return 1;
      return 0;
    };
    for (size_t i = 0; i < needle_.size(); ++i) {
      if (commonness(static_cast<unsigned char>(needle_[i])) <
          commonness(static_cast<unsigned char>(needle_[anchor_]))) {
        anchor_ = i;
      }
    }
  }

  size_t size() const { return needle_.size(); }

  // The first offset at or after `from` where the needle stands in `bytes`, or npos.
  size_t Find(std::string_view bytes, size_t from) const {
    if (needle_.empty() || bytes.size() < needle_.size() || from > bytes.size() - needle_.size()) {
      return std::string_view::npos;
    }
    const char* const first = bytes.data();
    const char* at = first + from + anchor_;
    const char* const end = first + bytes.size() - (needle_.size() - 1 - anchor_);
    while (at < end) {
      at = static_cast<const char*>(
          std::memchr(at, needle_[anchor_], static_cast<size_t>(end - at)));
      if (at == nullptr) break;
      if (std::memcmp(at - anchor_, needle_.data(), needle_.size()) == 0) {
        return static_cast<size_t>(at - anchor_ - first);
      }
      ++at;
    }
    return std::string_view::npos;
  }

 private:
  std::string_view needle_;
  size_t anchor_ = 0;  // the position of the byte that memchr looks for
};

// The first place where the needle stands in `bytes` at a character start, as a byte offset.
// Each candidate is checked by parsing from the last character start known, which keeps the
// search linear.
std::optional<size_t> FindAtCharacterStart(std::string_view bytes, const ByteSearch& needle) {
  size_t known_start = 0;  // a character start at or before every candidate still to come
  size_t from = 0;
  while (true) {
    const size_t candidate = needle.Find(bytes, from);
    if (candidate == std::string_view::npos) return std::nullopt;
    known_start = CharacterStartAtOrBefore(bytes, candidate, known_start);
    if (known_start == candidate) return candidate;
    from = candidate + 1;  // the candidate was the trail byte of a character
  }
}

// Whether the one field of a catalog file, read as ReadArticle reads it, holds the needle at
// a character start; nullopt when ReadArticle would fail on the file. The file is read in
// blocks through `buffer`, which is reused from catalog to catalog, so that a search touches
// little memory; only the catalog that is shown or kept is read whole.
std::optional<bool> FieldHoldsAtCharacterStart(const host::FileSystem& files,
                                               const std::u16string& path, const ByteSearch& needle,
                                               std::string& buffer) {
  const std::unique_ptr<host::FileReader> file = files.Open(path);
  if (!file || file->Size() > kMaxFieldBytes) return std::nullopt;
  if (buffer.size() < kSearchBlockBytes + needle.size()) {
    buffer.resize(kSearchBlockBytes + needle.size());
  }
  enum class Part { kLeadingBlanks, kQuoted, kUnquoted } part = Part::kLeadingBlanks;
  size_t kept = 0;  // field bytes carried over from the last block, at the buffer's front
  while (true) {
    const std::optional<size_t> got = file->Read(buffer.data() + kept, kSearchBlockBytes);
    if (!got) return std::nullopt;
    const size_t read = *got;
    bool field_ends = read < kSearchBlockBytes;  // the file ends within this block
    size_t field_start = 0;                      // where the field's bytes begin in the buffer
    size_t end = kept + read;
    if (part == Part::kLeadingBlanks) {
      while (field_start < end && (buffer[field_start] == ' ' || buffer[field_start] == '\r' ||
                                   buffer[field_start] == '\n')) {
        ++field_start;
      }
      if (field_start == end) {
        if (field_ends) return std::nullopt;  // no field at all
        continue;
      }
      part = buffer[field_start] == '"' ? Part::kQuoted : Part::kUnquoted;
      if (part == Part::kQuoted) ++field_start;
    }
    // Quotes, commas, CR and LF are below 0x40, never a trail byte: the field ends at the
    // first of them in its bytes.
    const std::string_view in_buffer = std::string_view(buffer).substr(0, end);
    const size_t terminator = part == Part::kQuoted
                                  ? in_buffer.find('"', std::max(kept, field_start))
                                  : in_buffer.find_first_of(",\r\n", std::max(kept, field_start));
    if (terminator != std::string_view::npos) {
      end = terminator;
      field_ends = true;
    }
    const std::string_view field = std::string_view(buffer).substr(field_start, end - field_start);
    if (FindAtCharacterStart(field, needle)) return true;
    if (field_ends) return false;
    // Carry the bytes that may begin a match in the next block, from a character start on.
    const size_t carry_from = CharacterStartAtOrBefore(
        field, field.size() - std::min(field.size(), needle.size() - 1), 0);
    kept = field.size() - carry_from;
    std::memmove(buffer.data(), field.data() + carry_from, kept);
  }
}

// The catalog number that follows a headword at `start` of the catalog, as text or as its
// bytes (spaces and digits are the same either way): leading spaces, then decimal digits up to
// the first other character. The number scan of the catalog (each character up to one followed
// by a double-byte character) always covers those spaces and digits, since neither is
// double-byte. nullopt for a damaged catalog: nothing after the headword (the scan would run
// past the sentinel) or no digits.
template <typename Text>
std::optional<int64_t> CatalogNumber(Text catalog, size_t start) {
  if (start >= catalog.size()) return std::nullopt;
  size_t at = start;
  while (at < catalog.size() && catalog[at] == ' ') ++at;
  if (at == catalog.size() || catalog[at] < '0' || catalog[at] > '9') return std::nullopt;
  int64_t number = 0;
  for (; at < catalog.size() && catalog[at] >= '0' && catalog[at] <= '9'; ++at) {
    number = std::min<int64_t>(number * 10 + (catalog[at] - '0'), kLargestNumber);
  }
  return number;
}

// Cuts the entry whose headword starts at byte `number` of the store: one bounded read from
// its opening bracket (two bytes earlier) up to the next end marker, without the character
// before the marker (the LF), so the entry keeps its CR. Empty when the number is below 3
// (the read would start before the store), when no end marker follows within the read, or
// when the marker stands at the first or second character read.
std::u16string CutEntry(const host::FileSystem& files, const std::u16string& store_path,
                        int64_t number) {
  if (number < 3) return u"";
  const std::optional<std::u16string> read =
      ReadBytes(files, store_path, number - 2, kEntryReadBytes);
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
  std::string_view Field() const { return std::string_view(file).substr(field_start, field_size); }
};

// Reads a catalog file whole as ReadArticle would (the same field rule), undecoded.
std::optional<CatalogBytes> ReadCatalogBytes(const host::FileSystem& files,
                                             const std::u16string& path) {
  std::optional<std::string> file = files.Read(path, kMaxFieldBytes);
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

EntryLookup FindEntry(const host::FileSystem& files, const std::u16string& data_folder,
                      std::u16string_view headword) {
  EntryLookup lookup;
  const std::u16string bracketed = u"【" + std::u16string(headword) + u"】";
  const std::string bracketed_bytes = EncodeGbk(bracketed);
  const bool search_bytes = DecodeGbk(bracketed_bytes) == bracketed;
  const ByteSearch search(bracketed_bytes);
  std::string search_buffer;

  for (const std::u16string& name : files.List(data_folder)) {
    if (!EndsWith(name, kStoreSuffix)) continue;
    const std::u16string catalog_name =
        name.substr(0, name.size() - kStoreSuffix.size()) + std::u16string(kCatalogSuffix);
    if (!IsSafeName(catalog_name)) continue;
    const std::u16string catalog_path = data_folder + catalog_name;
    if (search_bytes) {
      const std::optional<bool> holds =
          FieldHoldsAtCharacterStart(files, catalog_path, search, search_buffer);
      if (!holds || !*holds) continue;
    }
    // The catalog that holds the word (or, for a word searched as text, every catalog) is
    // read whole.
    const std::optional<CatalogBytes> catalog = ReadCatalogBytes(files, catalog_path);
    if (!catalog) continue;
    const std::string_view field = catalog->Field();
    std::u16string text;  // the catalog decoded, where the search needs it
    std::optional<int64_t> number;
    if (search_bytes) {
      const std::optional<size_t> at = FindAtCharacterStart(field, search);
      if (!at) continue;  // changed since it was searched
      number = CatalogNumber(field, *at + bracketed_bytes.size());
    } else {
      text = DecodeGbk(field);
      const size_t hit = text.find(bracketed);
      if (hit == std::u16string::npos) continue;
      number = CatalogNumber(std::u16string_view(text), hit + bracketed.size());
    }
    // The first catalog that names the word ends the walk, whatever its entry gives.
    lookup.cataloged = true;
    if (number) lookup.entry = CutEntry(files, data_folder + name, *number);
    if (lookup.entry.empty()) lookup.catalog = text.empty() ? DecodeGbk(field) : std::move(text);
    return lookup;
  }
  return lookup;
}

std::optional<std::vector<CatalogedEntry>> ReadCatalogedEntries(const host::FileSystem& files,
                                                                const std::u16string& data_folder,
                                                                std::u16string_view stem) {
  const std::u16string catalog_name = std::u16string(stem) + std::u16string(kCatalogSuffix);
  if (!IsSafeName(catalog_name)) return std::nullopt;
  const std::optional<std::u16string> catalog = ReadOneField(files, data_folder + catalog_name);
  if (!catalog) return std::nullopt;
  const std::u16string store_path =
      data_folder + std::u16string(stem) + std::u16string(kStoreSuffix);
  std::vector<CatalogedEntry> entries;
  for (size_t open = catalog->find(u'【'); open != std::u16string::npos;
       open = catalog->find(u'【', open + 1)) {
    const size_t close = catalog->find(u'】', open + 1);
    if (close == std::u16string::npos) break;
    CatalogedEntry entry{catalog->substr(open + 1, close - open - 1), u""};
    if (const std::optional<int64_t> number =
            CatalogNumber(std::u16string_view(*catalog), close + 1)) {
      entry.text = CutEntry(files, store_path, *number);
    }
    entries.push_back(std::move(entry));
    open = close;
  }
  return entries;
}

}  // namespace engine
