// UTF-16 <-> UTF-8 for file names, written out so that the host needs no library.
#include "host/path_text.h"

namespace host {

// Each UTF-16 unit, or surrogate pair, becomes one code point and then 1 to 4 bytes. Three bytes
// per unit is the worst case, since a pair of two units needs only four.
std::u8string ToUtf8(std::u16string_view text) {
  std::u8string out;
  out.reserve(text.size() * 3);
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // Only a high surrogate followed by a low one is joined. A high one at the end or before
    // anything else falls to the lone case below.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // Example: U+20000 arrives as D840 DC00, giving 0x10000 + (0x40 << 10) + 0 = 0x20000.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out.push_back(static_cast<char8_t>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char8_t>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char8_t>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char8_t>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char8_t>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char8_t>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char8_t>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char8_t>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char8_t>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char8_t>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::u16string FromUtf8(std::u8string_view text) {
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char b = text[i];
    // The lead byte gives the count of continuation bytes: 0xxxxxxx none, 110xxxxx one, 1110xxxx
    // two, 11110xxx three. A stray continuation byte, or 0xF8 and above, gives -1.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    bool valid = extra >= 0 && i + extra < text.size();
    for (int k = 1; valid && k <= extra; ++k) {
      const unsigned char t = text[i + k];
      if ((t & 0xC0) != 0x80) valid = false;
      c = (c << 6) | (t & 0x3F);
    }
    // The smallest code point each length may carry. This refuses overlong forms such as C0 80 for
    // U+0000, as well as surrogates and values past U+10FFFF.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (valid && extra >= 0 && (c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) valid = false;
    // Only the lead byte is replaced and skipped, so the bytes after it are read again as leads;
    // C0 80 thus gives two U+FFFD.
    if (!valid) {
      out.push_back(u'\uFFFD');
      ++i;
      continue;
    }
    if (c >= 0x10000) {
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
    i += extra + 1;
  }
  return out;
}

std::filesystem::path ToPath(std::u16string_view text) { return std::filesystem::path(ToUtf8(text)); }

std::u16string FromPath(const std::filesystem::path& path) { return FromUtf8(path.u8string()); }

std::string Utf8Text(std::u16string_view text) {
  const std::u8string utf8 = ToUtf8(text);
  return std::string(utf8.begin(), utf8.end());
}

}  // namespace host
