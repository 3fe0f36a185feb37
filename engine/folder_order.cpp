// The order file of a folder's subfolders.
#include "engine/folder_order.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <unordered_map>

#include "engine/text_rules.h"
#include "host/path_text.h"

namespace engine {
namespace {

// Valid UTF-8 with at least one byte beyond ASCII: GBK text of more than a character or two
// practically never is.
bool IsUtf8BeyondAscii(std::string_view bytes) {
  bool beyond_ascii = false;
  const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
  const int32_t length = static_cast<int32_t>(bytes.size());
  // U8_NEXT sets c below zero on an ill-formed sequence, so one bad byte sends the whole text to
  // DecodeGbk. Pure ASCII returns false and goes the same way; both decodings read it alike.
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    U8_NEXT(s, i, length, c);
    if (c < 0) return false;
    if (c > 0x7F) beyond_ascii = true;
  }
  return beyond_ascii;
}

// U+FEFF counts as blank, so a byte-order mark at the start of a UTF-8 file is trimmed like a
// space.
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\u3000' || c == u'\uFEFF'; }

}  // namespace

std::vector<std::u16string> ParseFolderOrder(std::string_view bytes) {
  const std::u16string text =
      IsUtf8BeyondAscii(bytes)
          ? host::FromUtf8(std::u8string_view(reinterpret_cast<const char8_t*>(bytes.data()),
                                              bytes.size()))
          : DecodeGbk(bytes);
  std::vector<std::u16string> names;
  size_t start = 0;
  // The `<=` lets a last line with no break still be read. For "a\r\nb": the CR ends "a"; the LF
  // alone gives an empty line, which is skipped; "b" ends at the text's end. start then passes the
  // size and the loop stops.
  while (start <= text.size()) {
    size_t end = text.find_first_of(u"\r\n", start);
    if (end == std::u16string::npos) end = text.size();
    size_t first = start, last = end;
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
    if (first < last) names.push_back(text.substr(first, last - first));
    start = end + 1;
  }
  return names;
}

std::string FolderOrderText(const std::vector<std::u16string>& names) {
  std::u16string text;
  for (const std::u16string& name : names) {
    text += name;
    text += kLineBreak;
  }
  return EncodeGbk(text);
}

std::vector<std::u16string> OrderFolders(std::vector<std::u16string> names,
                                         const std::vector<std::u16string>& order) {
  // With no order, the names are returned unchanged, without building the map.
  if (order.empty()) return names;
  std::unordered_map<std::u16string, size_t> rank;
  // emplace leaves an existing key alone, so a repeated name keeps its first rank and the ranks
  // stay dense. For {c, a, c, b}: c→0, a→1, b→2.
  for (const std::u16string& name : order) rank.emplace(name, rank.size());
  const auto rank_of = [&rank](const std::u16string& name) {
    const auto found = rank.find(name);
    // Every name the order lacks gets the same rank, one past the last, so the stable sort keeps
    // those names in their listed order. An order name that no subfolder has only holds a rank
    // nothing uses.
    return found == rank.end() ? rank.size() : found->second;
  };
  // Stable: the names the file does not hold keep their order, after those it does.
  std::stable_sort(names.begin(), names.end(),
                   [&](const std::u16string& a, const std::u16string& b) {
                     return rank_of(a) < rank_of(b);
                   });
  return names;
}

std::vector<std::u16string> ReadFolderOrder(const host::FileSystem& files,
                                            const std::u16string& folder) {
  // `folder` must end in the separator, since the file name is appended directly.
  const std::optional<std::string> bytes =
      files.Read(folder + std::u16string(kFolderOrderName), kMostFolderOrderBytes);
  if (!bytes) return {};
  return ParseFolderOrder(*bytes);
}

}  // namespace engine
