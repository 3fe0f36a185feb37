// The round trip through code page 936, worked out once for every UTF-16 unit.
#include "databuild/text/code_page.h"

#include <bitset>

#include "engine/text_rules.h"

namespace databuild {

bool RoundTrips(char16_t c) {
  // Code page 936 is stateless, so a text survives the trip exactly when each unit does.
  static const std::bitset<65536> kSurvives = [] {
    std::bitset<65536> survives;
    for (uint32_t unit = 0; unit < 65536; ++unit) {
      if (unit >= 0xD800 && unit <= 0xDFFF) continue;
      const char16_t one = static_cast<char16_t>(unit);
      const std::u16string_view text(&one, 1);
      survives[unit] = engine::DecodeGbk(engine::EncodeGbk(text)) == text;
    }
    return survives;
  }();
  return kSurvives[c];
}

bool RoundTrips(std::u16string_view text) {
  for (char16_t c : text) {
    if (!RoundTrips(c)) return false;
  }
  return true;
}

size_t CodePointCount(std::u16string_view text) {
  size_t count = 0;
  for (char16_t c : text) {
    if (c < 0xDC00 || c > 0xDFFF) ++count;  // a low surrogate ends a character counted already
  }
  return count;
}

bool IsWordCharacter(char16_t c) { return engine::IsDoubleByte(c) && RoundTrips(c); }

}  // namespace databuild
