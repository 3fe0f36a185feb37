// Taking a line of shi apart into the words of its rhythm units.
#include "databuild/products/rhythm_units.h"

#include <utility>

#include "databuild/text/source_text.h"

namespace databuild {
namespace {

// Each of the five or seven code units must be a whole character, so the line may hold no
// surrogate; the offsets below then count characters.
bool Sized(std::u16string_view line) {
  return (line.size() == 5 || line.size() == 7) && !HasSurrogate(line);
}

// `pair` must hold at least two units. A numeral followed by a place, as in 三万 or 三千, reads as one
// number, so the unit 三万里 splits as 三万|里.
bool IsNumber(std::u16string_view pair) {
  static constexpr std::u16string_view kNumerals = u"一二三四五六七八九十两几数半百千万";
  static constexpr std::u16string_view kPlaces = u"十百千万";
  return kNumerals.find(pair[0]) != std::u16string_view::npos &&
         kPlaces.find(pair[1]) != std::u16string_view::npos;
}

// A place or a time after a noun: 烟雨|中, 江楼|上, 重阳|日, 少年|时.
bool IsPlaceOrTime(char16_t c) {
  static constexpr std::u16string_view kPlacesAndTimes = u"中里外上下前后边间内畔底日夜时";
  return kPlacesAndTimes.find(c) != std::u16string_view::npos;
}

}  // namespace

std::vector<std::u16string_view> UnitWords(std::u16string_view line) {
  std::vector<std::u16string_view> words;
  if (!Sized(line)) return words;
  // The rhythm units: 2|3 or 2|2|3.
  std::vector<std::pair<size_t, size_t>> units = {{0, 2}};
  // A seven gets the units {0,2}, {2,2} and {4,3}, and a five gets {0,2} and {2,3}.
  if (line.size() == 7) units.push_back({2, 2});
  units.push_back({line.size() - 3, 3});
  for (const auto& [start, length] : units) {
    for (size_t from = start; from < start + length; ++from) {
      // Every span of two characters up to the unit's end is taken. The unit {4,3} of a seven
      // gives 4–6, 4–7 and 5–7, and a two-character unit gives only itself.
      for (size_t to = from + 2; to <= start + length; ++to) {
        words.push_back(line.substr(from, to - from));
      }
    }
  }
  // The halves give the only four-character word.
  if (line.size() == 7) words.push_back(line.substr(0, 4));  // the 4|3 halves
  return words;
}

std::vector<std::u16string_view> UnitWordsAsRead(
    std::u16string_view line, const std::function<bool(std::u16string_view)>& is_word) {
  std::vector<std::u16string_view> words;
  if (!Sized(line)) return words;
  words.push_back(line.substr(0, 2));
  if (line.size() == 7) {
    words.push_back(line.substr(2, 2));
    words.push_back(line.substr(0, 4));
  }
  const std::u16string_view foot = line.substr(line.size() - 3);
  words.push_back(foot);
  const std::u16string_view head = foot.substr(0, 2), tail = foot.substr(1);
  // A number ends the reading here, so the pair BC is never tried, even when it is a word.
  if (IsNumber(head)) {
    if (is_word(head)) words.push_back(head);
    return words;
  }
  const bool head_word = is_word(head), tail_word = is_word(tail);
  // When both pairs are words, AB is kept only if C is a place or a time word. Otherwise neither
  // pair is kept.
  if (head_word && (!tail_word || IsPlaceOrTime(foot[2]))) {
    words.push_back(head);
  } else if (tail_word && !head_word) {
    words.push_back(tail);
  }
  return words;
}

}  // namespace databuild
