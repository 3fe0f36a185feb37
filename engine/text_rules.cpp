// Code page 936 through ICU's "windows-936-2000" converter, the double-byte test and fff.
#include "engine/text_rules.h"

#include <unicode/ucnv.h>

#include <array>
#include <memory>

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

std::u16string DecodeGbk(std::string_view bytes) {
  std::u16string text(bytes.size() + 1, u'\0');
  UConverter* converter = Cp936();
  if (converter == nullptr || bytes.empty()) return {};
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

std::string EncodeGbk(std::u16string_view text) {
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

int SignedCode(char16_t c) {
  // Built once: the code of every UTF-16 unit. A lone surrogate cannot be encoded alone.
  static const std::array<int16_t, 65536> kCodes = [] {
    std::array<int16_t, 65536> codes{};
    for (uint32_t unit = 0; unit < 65536; ++unit) {
      if (unit >= 0xD800 && unit <= 0xDFFF) {
        codes[unit] = '?';
        continue;
      }
      const char16_t one = static_cast<char16_t>(unit);
      const std::string bytes = EncodeGbk(std::u16string_view(&one, 1));
      if (bytes.size() == 2) {
        codes[unit] = static_cast<int16_t>(static_cast<unsigned char>(bytes[0]) * 256 +
                                           static_cast<unsigned char>(bytes[1]) - 65536);
      } else if (bytes.size() == 1) {
        codes[unit] = static_cast<unsigned char>(bytes[0]);
      } else {
        codes[unit] = 0;  // dropped when encoded (default-ignorable)
      }
    }
    return codes;
  }();
  return kCodes[c];
}

bool IsDoubleByte(char16_t c) {
  const int code = SignedCode(c);
  return code >= 2048 || code <= -2048;
}

bool IsDoubleByte(std::u16string_view text) { return !text.empty() && IsDoubleByte(text[0]); }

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

std::u16string NormalizeKey(std::u16string_view text) {
  std::u16string key;
  for (char16_t c : TrimmedHead(text)) {
    if (c == u'\r' || c == u'\n' || c == u'"' || c == u'\\' || c == u':') continue;
    key.push_back(c);
  }
  return key;
}

void fff(const host::Host& host, std::u16string& Ty2, std::u16string& Ty1) {
  const std::u16string view = host.ViewText();
  Ty1 = TrimmedHead(view);
  Ty2 = NormalizeKey(view);
}

bool IsSafeName(std::u16string_view name) {
  if (name.empty() || name == u"." || name == u"..") return false;
  for (char16_t c : name) {
    if (c == u'/' || c == host::kSeparator || c == u'\0') return false;
  }
  return true;
}

}  // namespace engine
