// Code page 936 through ICU's "windows-936-2000" converter, the double-byte test and the
// lookup key.
#include "engine/text_rules.h"

#include <unicode/ucnv.h>
#include <unicode/uset.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <iterator>
#include <memory>
#include <vector>

#include "host/files.h"

namespace engine {
namespace {

constexpr size_t kKeyLength = 14;  // a key or a name is at most this many characters

struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// One converter per thread, opened on first use; "?" is what an unrepresentable character
// becomes. The data are built into ICU, so opening cannot fail on a working installation.
UConverter* Cp936() {
  thread_local Converter converter = [] {
    UErrorCode error = U_ZERO_ERROR;
    Converter opened(ucnv_open("windows-936-2000", &error));
    if (U_SUCCESS(error)) ucnv_setSubstChars(opened.get(), "?", 1, &error);
    return opened;
  }();
  return converter.get();
}

}  // namespace

// ICU's decoding of the whole byte string in one call, as the reference for the table below.
std::u16string DecodeWithIcu(std::string_view bytes) {
  UConverter* converter = Cp936();
  if (converter == nullptr || bytes.empty()) return {};
  std::u16string text(bytes.size() + 1, u'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length = ucnv_toUChars(converter, reinterpret_cast<UChar*>(text.data()),
                                         static_cast<int32_t>(text.size()), bytes.data(),
                                         static_cast<int32_t>(bytes.size()), &error);
    if (error == U_BUFFER_OVERFLOW_ERROR) {
      text.assign(static_cast<size_t>(length) + 1, u'\0');
      continue;
    }
    if (U_FAILURE(error)) return {};
    text.resize(static_cast<size_t>(length));
    return text;
  }
  return {};
}

namespace {

constexpr size_t kSmallText = 16 * 1024;  // decoded through the converter until a larger one
constexpr size_t kSmallEncoding = 1024;   // encoded through the converter in one call

bool IsLead(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
bool IsTrail(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFE); }

// ICU's own mapping, read out once: every one-byte value and every lead/trail pair (each
// pair is one UTF-16 unit; 0 for two bytes that are no pair). Decoding through the table is
// several times faster than through the converter, and equal to it byte for byte (a test
// compares the two).
struct DecodeTable {
  std::array<char16_t, 256> single{};
  std::array<char16_t, 65536> pair{};
  bool complete = false;
};

const DecodeTable& Table() {
  static const DecodeTable table = [] {
    DecodeTable built;
    // Byte by byte, so that no two bytes form a pair. Lead bytes alone decode as U+FFFD;
    // they are never looked up singly.
    std::u16string single_text;
    for (int b = 0; b < 256; ++b) {
      single_text += DecodeWithIcu(std::string(1, static_cast<char>(b)));
    }
    std::string pairs;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
      for (int trail = 0; trail < 256; ++trail) {
        if (!IsTrail(static_cast<unsigned char>(trail))) continue;
        pairs.push_back(static_cast<char>(lead));
        pairs.push_back(static_cast<char>(trail));
      }
    }
    const std::u16string pair_text = DecodeWithIcu(pairs);
    if (single_text.size() != 256 || pair_text.size() * 2 != pairs.size()) return built;
    std::copy(single_text.begin(), single_text.end(), built.single.begin());
    for (size_t i = 0; i < pair_text.size(); ++i) {
      const unsigned lead = static_cast<unsigned char>(pairs[2 * i]);
      const unsigned trail = static_cast<unsigned char>(pairs[2 * i + 1]);
      // 0 in the table marks two bytes that are no pair: a pair never decodes to it.
      if (pair_text[i] == 0) return built;
      built.pair[lead << 8 | trail] = pair_text[i];
    }
    built.complete = true;
    return built;
  }();
  return table;
}

// Reading the table out costs about as much as decoding 50 KB through the converter, so a
// process that only ever decodes small texts (one article) never builds it.
std::atomic<bool> table_wanted{false};

const DecodeTable& WantedTable() {
  table_wanted.store(true, std::memory_order_relaxed);
  return Table();
}

// Decodes through a complete table from byte `at` into [out, out_end), one character at a
// time while both last; returns the end of what was written and moves `at` past what was read.
char16_t* DecodeThroughTable(const DecodeTable& table, std::string_view bytes, size_t& at,
                             char16_t* out, char16_t* out_end) {
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t size = bytes.size();
  size_t i = at;
  for (; i < size && out < out_end; ++out) {
    const unsigned b = in[i];
    if (b < 0x80) {
      *out = static_cast<char16_t>(b);
      ++i;
      continue;
    }
    const char16_t pair = i + 1 < size ? table.pair[b << 8 | in[i + 1]] : 0;
    if (pair != 0) {
      *out = pair;
      i += 2;
    } else {
      // A lead byte without its trail byte; the next byte is decoded on its own.
      *out = IsLead(static_cast<unsigned char>(b)) ? u'\uFFFD' : table.single[b];
      ++i;
    }
  }
  at = i;
  return out;
}

}  // namespace

size_t DecodeGbkInto(std::string_view bytes, char16_t* characters) {
  const DecodeTable& table = WantedTable();
  if (table.complete) {
    size_t at = 0;
    return static_cast<size_t>(
        DecodeThroughTable(table, bytes, at, characters, characters + bytes.size()) - characters);
  }
  const std::u16string text = DecodeWithIcu(bytes);
  std::copy(text.begin(), text.end(), characters);
  return text.size();
}

std::u16string DecodeGbk(std::string_view bytes) {
  if (bytes.size() < kSmallText && !table_wanted.load(std::memory_order_relaxed)) {
    return DecodeWithIcu(bytes);
  }
  const DecodeTable& table = WantedTable();
  if (!table.complete) return DecodeWithIcu(bytes);
  // Decoded a piece at a time into a small buffer and appended: the text touches only the
  // memory its characters take (a hanzi takes two bytes either way; room for one character
  // per byte is reserved, not touched), and one more character fits without a copy.
  std::u16string text;
  text.reserve(bytes.size() + 1);
  char16_t piece[4096];
  for (size_t at = 0; at < bytes.size();) {
    text.append(piece, DecodeThroughTable(table, bytes, at, piece, std::end(piece)));
  }
  return text;
}

std::string EncodeWithIcu(std::u16string_view text) {
  UConverter* converter = Cp936();
  if (converter == nullptr || text.empty()) return {};
  std::string bytes(text.size() * 2 + 1, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length =
        ucnv_fromUChars(converter, bytes.data(), static_cast<int32_t>(bytes.size()),
                        reinterpret_cast<const UChar*>(text.data()),
                        static_cast<int32_t>(text.size()), &error);
    if (error == U_BUFFER_OVERFLOW_ERROR) {
      bytes.assign(static_cast<size_t>(length) + 1, '\0');
      continue;
    }
    if (U_FAILURE(error)) return {};
    bytes.resize(static_cast<size_t>(length));
    return bytes;
  }
  return {};
}

namespace {

bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Whether the converter maps character by character: no sequence of characters has a mapping
// of its own (the set of mapped text then holds no strings). Then the encoding of a text of
// characters is the encodings of its characters, one after the other.
bool MapsCharacterByCharacter() {
  static const bool by_character = [] {
    UConverter* converter = Cp936();
    if (converter == nullptr) return false;
    UErrorCode error = U_ZERO_ERROR;
    USet* mapped = uset_openEmpty();
    ucnv_getUnicodeSet(converter, mapped, UCNV_ROUNDTRIP_AND_FALLBACK_SET, &error);
    const int32_t items = uset_getItemCount(mapped);
    UChar32 start = 0, end = 0;
    UErrorCode item_error = U_ZERO_ERROR;  // a string item reports its length and overflows
    // Strings come after the ranges: the last item tells.
    const bool holds_strings =
        U_FAILURE(error) || items == 0 ||
        uset_getItem(mapped, items - 1, &start, &end, nullptr, 0, &item_error) != 0;
    uset_close(mapped);
    return !holds_strings;
  }();
  return by_character;
}

// What each UTF-16 unit other than a surrogate encodes to, read out of the converter the
// first time the unit is met (a process meets a few thousand of them): 0 while unknown, then
// kKnown, the number of bytes (0 to 2) in bits 16 and 17, the first byte in bits 0 to 7 and
// the second in bits 8 to 15.
constexpr uint32_t kKnown = 1u << 31;
constexpr uint32_t kUnfit = 1u << 30;  // more than two bytes: the converter encodes the text
std::atomic<uint32_t> unit_encodings[65536];

uint32_t ReadUnitEncoding(char16_t unit) {
  const std::string bytes = EncodeWithIcu(std::u16string_view(&unit, 1));
  uint32_t encoding = kKnown | static_cast<uint32_t>(std::min<size_t>(bytes.size(), 2)) << 16;
  if (bytes.size() > 2) encoding |= kUnfit;
  for (size_t i = 0; i < bytes.size() && i < 2; ++i) {
    encoding |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
  }
  unit_encodings[unit].store(encoding, std::memory_order_relaxed);
  return encoding;
}

uint32_t UnitEncoding(char16_t unit) {
  const uint32_t encoding = unit_encodings[unit].load(std::memory_order_relaxed);
  return encoding != 0 ? encoding : ReadUnitEncoding(unit);
}

size_t ByteCount(uint32_t encoding) { return (encoding >> 16) & 3; }
unsigned char FirstByte(uint32_t encoding) { return encoding & 0xFF; }
unsigned char SecondByte(uint32_t encoding) { return (encoding >> 8) & 0xFF; }

}  // namespace

void AppendGbk(std::u16string_view text, std::string& bytes) {
  if (text.size() < kSmallEncoding || !MapsCharacterByCharacter()) {
    bytes += EncodeWithIcu(text);
    return;
  }
  // Encoded a piece at a time into a small buffer, so that `bytes` grows only by what the
  // text takes.
  constexpr size_t kPiece = 4096;
  char piece[2 * kPiece];
  for (size_t start = 0; start < text.size(); start += kPiece) {
    const size_t end = std::min(text.size(), start + kPiece);
    char* out = piece;
    for (size_t i = start; i < end; ++i) {
      // From a surrogate on, the converter encodes the rest: all before it is whole characters.
      const uint32_t encoding = IsSurrogate(text[i]) ? kUnfit : UnitEncoding(text[i]);
      if (encoding & kUnfit) {
        bytes.append(piece, out);
        bytes += EncodeWithIcu(text.substr(i));
        return;
      }
      *out = static_cast<char>(FirstByte(encoding));
      out[1] = static_cast<char>(SecondByte(encoding));
      out += ByteCount(encoding);
    }
    bytes.append(piece, out);
  }
}

std::string EncodeGbk(std::u16string_view text) {
  std::string bytes;
  AppendGbk(text, bytes);
  return bytes;
}

std::vector<std::u16string> UnencodableCharacters(std::u16string_view text, size_t most) {
  std::vector<std::u16string> found;
  for (size_t i = 0; i < text.size() && found.size() < most;) {
    const bool pair = IsSurrogate(text[i]) && text[i] <= 0xDBFF && i + 1 < text.size() &&
                      text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    const std::u16string_view character = text.substr(i, pair ? 2 : 1);
    i += character.size();
    bool lacking;
    if (pair) {
      lacking = EncodeWithIcu(character) == "?";
    } else if (IsSurrogate(character[0])) {
      lacking = true;
    } else {
      const uint32_t encoding = UnitEncoding(character[0]);
      lacking = character[0] != u'?' && ByteCount(encoding) == 1 && FirstByte(encoding) == '?';
    }
    if (lacking && std::find(found.begin(), found.end(), character) == found.end()) {
      found.emplace_back(character);
    }
  }
  return found;
}

int SignedCode(char16_t c) {
  // A lone surrogate cannot be encoded alone; default-ignorable characters give no bytes.
  if (IsSurrogate(c)) return '?';
  const uint32_t encoding = UnitEncoding(c);
  switch (ByteCount(encoding)) {
    case 2: return FirstByte(encoding) * 256 + SecondByte(encoding) - 65536;
    case 1: return FirstByte(encoding);
    default: return 0;
  }
}

bool IsDoubleByte(char16_t c) {
  const int code = SignedCode(c);
  return code >= 2048 || code <= -2048;
}

bool IsDoubleByte(std::u16string_view text) { return !text.empty() && IsDoubleByte(text[0]); }

namespace {

// The first 14 characters with the spaces around them removed.
std::u16string TrimmedHead(std::u16string_view text) {
  size_t length = std::min(text.size(), kKeyLength);
  // Never keep the first half of a surrogate pair whose second half was cut off.
  if (length == kKeyLength && text.size() > kKeyLength && text[length - 1] >= 0xD800 &&
      text[length - 1] <= 0xDBFF) {
    --length;
  }
  std::u16string_view head = text.substr(0, length);
  while (!head.empty() && head.front() == u' ') head.remove_prefix(1);
  while (!head.empty() && head.back() == u' ') head.remove_suffix(1);
  return std::u16string(head);
}

}  // namespace

std::u16string LookupKey(std::u16string_view text) {
  std::u16string key;
  for (char16_t c : TrimmedHead(text)) {
    if (c == u'\r' || c == u'\n' || c == u'"' || c == u'\\' || c == u':') continue;
    key.push_back(c);
  }
  return key;
}

bool IsSafeName(std::u16string_view name) {
  if (name.empty() || name == u"." || name == u"..") return false;
  for (char16_t c : name) {
    if (c == u'/' || c == host::kSeparator || c == u'\0') return false;
  }
  return true;
}

}  // namespace engine
