// Reading the vocabulary with counts.
#include "databuild/readers/vocabulary.h"

#include <limits>
#include <optional>

#include "databuild/readers/sources.h"
#include "databuild/text/source_text.h"

namespace databuild {
namespace {

// Only ASCII digits; an empty text gives nullopt. The check holds count * 10 + digit at or below
// the maximum, so "18446744073709551616" gives nullopt.
std::optional<uint64_t> Count(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  uint64_t count = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    if (count > (std::numeric_limits<uint64_t>::max() - digit) / 10) return std::nullopt;
    count = count * 10 + digit;
  }
  return count;
}

}  // namespace

Vocabulary ReadVocabulary(std::string_view text, const ClassicalText& to_simplified) {
  Vocabulary vocabulary;
  while (!text.empty()) {
    size_t end = text.find('\n');
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty()) continue;
    const size_t tab = line.find('\t');
    // The count is everything after the first tab, so "春风\t12 n" is damaged.
    const std::optional<uint64_t> count =
        tab == std::string_view::npos ? std::nullopt : Count(line.substr(tab + 1));
    const std::u16string word =
        tab == std::string_view::npos ? u"" : FromSourceText(line.substr(0, tab));
    // An empty word, a word holding U+FFFD or a bad count is counted in `damaged` and skipped.
    if (!count || word.empty() || word.find(u'\uFFFD') != std::u16string::npos) {
      ++vocabulary.damaged;
      continue;
    }
    // Counts are summed under the simplified spelling, so traditional and simplified forms of a
    // word merge; the sum stops at the uint64_t maximum instead of wrapping.
    uint64_t& total = vocabulary.counts[to_simplified.Simplify(word)];
    total = *count > std::numeric_limits<uint64_t>::max() - total
                ? std::numeric_limits<uint64_t>::max()
                : total + *count;
  }
  return vocabulary;
}

Vocabulary ReadVocabularyFile(const std::filesystem::path& root,
                              const ClassicalText& to_simplified) {
  const std::filesystem::path file = root / kVocabularyFile;
  Vocabulary vocabulary = ReadVocabulary(ReadSourceFile(root, file), to_simplified);
  // Damaged lines alone do not stop the build; only a file with no usable word does.
  if (vocabulary.counts.empty()) {
    throw SourceError(ShownSourcePath(root, file) + ": holds no words");
  }
  return vocabulary;
}

}  // namespace databuild
