// Drawing a sample of words.
#include "databuild/word_sample.h"

#include <algorithm>
#include <random>
#include <utility>

namespace databuild {

std::vector<std::u16string> DrawWords(std::vector<std::u16string> words, uint32_t seed,
                                      size_t count) {
  // Sorting and removing duplicates make the input's order irrelevant and count a repeated word
  // once.
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  count = std::min(count, words.size());
  std::mt19937 generator(seed);
  // Partial Fisher–Yates: each step swaps a uniformly chosen word from [i, size) into place i, so
  // the first `count` words are the sample.
  for (size_t i = 0; i < count; ++i) {
    // A place in [i, size), without the bias of a plain remainder.
    const uint64_t range = words.size() - i;
    // limit is the largest multiple of range not above 2³²; for range 3, 2³² mod 3 is 1, so only
    // the draw 2³²−1 is rejected.
    const uint64_t limit = (uint64_t{1} << 32) - (uint64_t{1} << 32) % range;
    uint64_t draw;
    do {
      draw = generator();
    } while (draw >= limit);
    std::swap(words[i], words[i + static_cast<size_t>(draw % range)]);
  }
  words.resize(count);
  return words;
}

std::optional<uint32_t> SeedOf(std::string_view file_text) {
  while (!file_text.empty()) {
    size_t end = file_text.find('\n');
    if (end == std::string_view::npos) end = file_text.size();
    std::string_view line = file_text.substr(0, end);
    // min handles a last line with no newline.
    file_text.remove_prefix(std::min(end + 1, file_text.size()));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    if (line.empty() || line.front() == '#') continue;
    // More than ten digits can't fit below 2³², and the check keeps the uint64 from overflowing;
    // «4294967296» still passes here and is refused by the UINT32_MAX test below.
    if (line.size() > 10) return std::nullopt;
    uint64_t seed = 0;
    for (char c : line) {
      if (c < '0' || c > '9') return std::nullopt;
      seed = seed * 10 + static_cast<uint64_t>(c - '0');
    }
    if (seed > UINT32_MAX) return std::nullopt;
    return static_cast<uint32_t>(seed);
  }
  return std::nullopt;
}

}  // namespace databuild
