// What the poetry corpus's lines give the word lists: the classical words the poems use as a
// unit (rhythm_units.h) often enough, with evidence that each is a word, and how often each
// word ends a line (where a poem rhymes); ci lines count only for the line ends.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "databuild/readers/poetry.h"

namespace databuild {

// The least number of distinct lines that must use a word as a unit before the corpus
// lists it, by length in characters.
inline constexpr size_t kClassicalFloor[5] = {0, 0, 20, 10, 6};

// Whether a word the lexicon holds under `tag`, used as a unit in `unit_lines` distinct
// lines, is evidence enough of a classical word. Read in samples: the lexicon's numeral,
// verb, adverb, pronoun and conjunction tags hold mostly two words in a row in the poems
// (七十九, 未下, 不常, 其家, 何地), and so does anything holding a function, number or place
// character (此 何 不 一 千 上 里 来 …); the noun, name, place, idiom, fixed-phrase and
// descriptive tags hold mostly words (荒径, 芳辰, 河朔, 沧浪, 鹑衣) from kLexiconFloor on.
// Every word this admitted was then read in its lines; those the poems use as two words
// (山高, 照人, 白云飞: `not_words`, data/reviewed/not_words.tsv) are left out.
bool IsClassicalLexiconWord(std::u16string_view word, std::u16string_view tag, size_t unit_lines,
                            const std::unordered_set<std::u16string>& not_words);
inline constexpr size_t kLexiconFloor[5] = {0, 0, 30, 12, 8};

// Counts the corpus: distinct lines that use each word as a unit, and lines that end with
// each word of two to four characters.
class PoetryTally {
 public:
  // `is_word` (may be empty) tells which pairs of characters are words: a line's end counts
  // for a word only when the character before it does not make a word with the word's first
  // character (天上月 is no use of 上月, 山中人 none of 中人).
  explicit PoetryTally(std::function<bool(const std::u16string&)> is_word = nullptr)
      : is_word_(std::move(is_word)) {}
  void Add(const Poem& poem);

  // Words used as a unit in at least kClassicalFloor distinct lines, that `is_word` (an
  // entry or the lexicon) or `reviewed_words` (data/reviewed/classical_words.tsv) vouches
  // for; in code-point order. `below_floor` and `no_evidence` count the candidates left out.
  std::vector<std::u16string> ClassicalWords(
      const std::function<bool(const std::u16string&)>& is_word,
      const std::unordered_set<std::u16string>& reviewed_words, size_t* below_floor,
      size_t* no_evidence) const;

  // How many lines end with `word` as a word (see the constructor).
  uint64_t LineEnds(const std::u16string& word) const;

  size_t UnitLines(const std::u16string& word) const;  // distinct lines using it as a unit

 private:
  std::function<bool(const std::u16string&)> is_word_;
  std::unordered_set<std::u16string> seen_lines_;  // distinct five- and seven-character lines
  std::unordered_map<std::u16string, uint32_t> unit_lines_;
  std::unordered_map<std::u16string, uint32_t> line_ends_;
};

}  // namespace databuild
