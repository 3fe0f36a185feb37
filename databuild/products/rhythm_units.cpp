// Taking a line of shi apart into the words of its rhythm units.
#include "databuild/products/rhythm_units.h"

#include <utility>

#include "databuild/text/source_text.h"

namespace databuild {

std::vector<std::u16string_view> UnitWords(std::u16string_view line) {
  std::vector<std::u16string_view> words;
  if ((line.size() != 5 && line.size() != 7) || HasSurrogate(line)) return words;
  // The rhythm units: 2|3 or 2|2|3.
  std::vector<std::pair<size_t, size_t>> units = {{0, 2}};
  if (line.size() == 7) units.push_back({2, 2});
  units.push_back({line.size() - 3, 3});
  for (const auto& [start, length] : units) {
    for (size_t from = start; from < start + length; ++from) {
      for (size_t to = from + 2; to <= start + length; ++to) {
        words.push_back(line.substr(from, to - from));
      }
    }
  }
  if (line.size() == 7) words.push_back(line.substr(0, 4));  // the 4|3 halves
  return words;
}

}  // namespace databuild
