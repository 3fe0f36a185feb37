// Reading the Unihan fields the builder uses.
#include "databuild/readers/unihan.h"

#include <fstream>
#include <string_view>

#include "databuild/readers/sources.h"
#include "databuild/text/source_text.h"

namespace databuild {
namespace {

namespace fs = std::filesystem;

// Each path is joined to the sources folder by ReadLines, and its messages name the file by this
// relative name.
constexpr std::string_view kMappingsFile = "unihan/Unihan_OtherMappings.txt";
constexpr std::string_view kVariantsFile = "unihan/Unihan_Variants.txt";
constexpr std::string_view kReadingsFile = "unihan/Unihan_Readings.txt";

// "U+596C" → the code point; 0 for anything else.
char32_t CodePoint(std::string_view text) {
  // "U+" and four to six hex digits, so eight characters at most and a value of at most 0xFFFFFF
  // before the range check, which keeps the sum below from overflowing char32_t.
  if (!text.starts_with("U+") || text.size() < 6 || text.size() > 8) return 0;
  char32_t value = 0;
  for (char c : text.substr(2)) {
    // A negative digit value rejects the whole text, so "U+59G6" gives 0.
    const int digit = HexDigitValue(static_cast<unsigned char>(c));
    if (digit < 0) return 0;
    value = value * 16 + static_cast<char32_t>(digit);
  }
  return value <= 0x10FFFF ? value : 0;
}

// Calls `take(code point, field, value)` for each data line of the file; counts a damaged
// line in `damaged` under the file's name.
template <typename Take>
void ReadLines(const fs::path& root, std::string_view name, std::map<std::string, size_t>& damaged,
               Take take) {
  // The message uses the name as written here rather than ShownSourcePath.
  std::ifstream in(root / name, std::ios::binary);
  if (!in) throw SourceError(std::string(name) + ": missing or unreadable");
  std::string line;
  while (std::getline(in, line)) {
    // Strips the CR of a CR LF line so the value never ends in "\r".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const size_t tab1 = line.find('\t');
    // The second tab is looked for only after a first one; without a first tab npos carries
    // through and the line counts as damaged.
    const size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
    const char32_t code = CodePoint(std::string_view(line).substr(0, tab1));
    // A line with fewer than two tabs or a first field that is not a usable code point is counted
    // under the file's name and skipped.
    if (tab2 == std::string::npos || code == 0) {
      ++damaged[std::string(name)];
      continue;
    }
    // The field lies between the two tabs; the value is the rest of the line, further tabs
    // included.
    take(code, std::string_view(line).substr(tab1 + 1, tab2 - tab1 - 1),
         std::string_view(line).substr(tab2 + 1));
  }
}

}  // namespace

Unihan ReadUnihan(const fs::path& root) {
  Unihan unihan;
  ReadLines(root, kMappingsFile, unihan.damaged,
            [&](char32_t code, std::string_view field, std::string_view) {
              // Only the code point matters here; the kTGH value is ignored.
              if (field == "kTGH") unihan.standard.insert(code);
            });
  if (unihan.standard.empty()) throw SourceError(std::string(kMappingsFile) + ": no kTGH");

  // Simplified forms first, whatever order the file gives the fields in.
  std::unordered_map<char32_t, std::vector<char32_t>> later;
  // Simplified targets go straight into the result, z- and semantic variants into `later`, so a
  // code with kSemanticVariant U+X listed before kSimplifiedVariant U+Y ends up as [Y, X]; the
  // other two fields keep their file order among themselves.
  ReadLines(root, kVariantsFile, unihan.damaged,
            [&](char32_t code, std::string_view field, std::string_view value) {
              const bool simplified = field == "kSimplifiedVariant";
              if (!simplified && field != "kZVariant" && field != "kSemanticVariant") return;
              const std::u16string targets = FromSourceText(value);
              for (std::u16string_view token : SplitSpaces(targets)) {
                // "U+5968" or "U+5968<kMatthews": the code point before any source tag.
                const std::string text = Utf8(token.substr(0, token.find(u'<')));
                const char32_t target = CodePoint(text);
                if (target == 0) {
                  ++unihan.damaged[std::string(kVariantsFile)];
                  continue;
                }
                // A link of a character to itself is dropped.
                if (target == code) continue;
                (simplified ? unihan.variants : later)[code].push_back(target);
              }
            });
  // Each code's list is appended on its own, so the map's iteration order does not change the
  // result.
  for (auto& [code, targets] : later) {
    std::vector<char32_t>& all = unihan.variants[code];
    all.insert(all.end(), targets.begin(), targets.end());
  }

  ReadLines(root, kReadingsFile, unihan.damaged,
            [&](char32_t code, std::string_view field, std::string_view value) {
              if (field != "kMandarin") return;
              const std::u16string readings = FromSourceText(value);
              const std::vector<std::u16string_view> first = SplitSpaces(readings);
              // emplace keeps the first line's reading if a code appears twice.
              if (!first.empty()) unihan.mandarin.emplace(code, first.front());
            });
  if (unihan.mandarin.empty()) throw SourceError(std::string(kReadingsFile) + ": no kMandarin");
  return unihan;
}

}  // namespace databuild
