// Converting, splitting and joining text.
#include "databuild/text/source_text.h"

#include <algorithm>

#include "engine/text_rules.h"
#include "host/path_text.h"

namespace databuild {

std::u16string FromSourceText(std::string_view utf8) {
  // The bytes are viewed as char8_t to match host::FromUtf8's parameter.
  return host::FromUtf8(
      std::u8string_view(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string Utf8(std::u16string_view text) {
  const std::u8string bytes = host::ToUtf8(text);
  return std::string(bytes.begin(), bytes.end());
}

// Only the ASCII space splits; «a  b » gives «a» and «b». The views point into `text`, so it must
// outlive them.
std::vector<std::u16string_view> SplitSpaces(std::u16string_view text) {
  std::vector<std::u16string_view> tokens;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find(u' ', start);
    if (end == std::u16string_view::npos) end = text.size();
    if (end > start) tokens.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return tokens;
}

std::vector<std::u16string> Characters(std::u16string_view text) {
  std::vector<std::u16string> characters;
  for (size_t i = 0; i < text.size(); ++i) {
    // A high surrogate followed by a low one makes one element; an unpaired surrogate becomes an
    // element of its own.
    const bool pair = text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() &&
                      text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    characters.emplace_back(text.substr(i, pair ? 2 : 1));
    if (pair) ++i;
  }
  return characters;
}

bool HasSurrogate(std::u16string_view text) {
  // Paired or not, any unit in D800–DFFF counts.
  return std::any_of(text.begin(), text.end(),
                     [](char16_t c) { return c >= 0xD800 && c <= 0xDFFF; });
}

int HexDigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

void AppendLine(std::u16string& text, std::u16string_view line) {
  // The break is added only when text is non-empty, so an empty first line adds nothing: {"", "a"}
  // joins to «a».
  if (!text.empty()) text += engine::kLineBreak;
  text += line;
}

std::u16string JoinLines(const std::vector<std::u16string>& lines) {
  std::u16string text;
  for (const std::u16string& line : lines) AppendLine(text, line);
  return text;
}

}  // namespace databuild
