// What the classical poetry corpus gives the dictionary: the classical words it uses, how
// often each word ends a line (where a poem rhymes), and lines that show how poets use a
// word («【诗例】春风不度玉门关。——王之涣《凉州词》»).
//
// A word is used "as a unit" when it stands inside one rhythm unit of a five- or
// seven-character line of shi: 2|3 in five characters, 2|2|3 in seven; a four-character
// word may also fill the first four characters of a seven (its 4|3 halves). 含情|欲说 is
// no use of 情欲; 秋风|吹不尽 is a use of 秋风. Ci lines have no fixed rhythm and count only
// for the line ends.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "databuild/products/entries.h"
#include "databuild/readers/poetry.h"

namespace databuild {

// The words (2 to 4 characters) that stand inside one rhythm unit of `line`, each place
// once; nothing for a line that is not five or seven characters of the first plane.
std::vector<std::u16string_view> UnitWords(std::u16string_view line);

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

// Example lines for a set of words, chosen over a second read of the corpus.
//   Rank: a line of 唐诗三百首 or 千家诗 first (the anthology's own text), then lines of
//   poems by popularity (the rank files' median web count; none for a fragment titled
//   "句"), then the corpus order; never
//   two lines of one poem (author and title) and never the same line twice. A use counts
//   when the word stands as a unit in a five- or seven-character line that round-trips
//   through the stores' code page.
class ExampleLines {
 public:
  explicit ExampleLines(std::unordered_set<std::u16string> words) : words_(std::move(words)) {}
  void Add(const Poem& poem);

  // The example lines of `word` («【诗例】…» each), or empty when it has fewer than
  // kLeastUses uses.
  std::vector<std::u16string> Lines(const std::u16string& word) const;

  static constexpr size_t kLeastUses = 5;
  static constexpr size_t kMostLines = 3;

 private:
  struct Candidate {
    uint8_t tier = 0;        // 0 anthology, 1 the large corpus
    double popularity = 0;
    uint32_t order = 0;      // the poem's place in the read
    uint32_t poem = 0;       // index into poems_
    std::u16string line;     // with its closing mark
  };
  struct Found {
    uint32_t uses = 0;
    std::vector<Candidate> best;  // at most kMostLines, best first
  };
  std::unordered_set<std::u16string> words_;
  std::unordered_map<std::u16string, Found> found_;
  std::vector<std::u16string> poems_;  // "——author《title》" of poems with a kept line
  std::unordered_map<std::u16string, uint32_t> poem_index_;
  uint32_t order_ = 0;
};

// What AddExampleLines did.
struct ExampleCounts {
  size_t entries = 0;         // entries that show example lines
  size_t alone = 0;           // of them, new entries of a word no store explains
  size_t lines_left_out = 0;  // lines that would have taken an entry past the lookup's read
};

// Gives each word with example lines its lines, after the explanation of the entry Find
// reaches first: `stores` in the order the lookup walks them. A word of `listed` that no
// store holds gets an entry of its lines alone, appended to `alone_store` (the caller sorts
// it). Lines that would take an entry past the lookup's read (EntryBytes would cut it) are
// left out, the last first; an entry already too long gets none.
void AddExampleLines(const ExampleLines& examples, const std::vector<std::u16string>& listed,
                     const std::vector<std::vector<StoreEntry>*>& stores,
                     std::vector<StoreEntry>& alone_store, ExampleCounts& counts);

}  // namespace databuild
