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
#include "databuild/readers/sources.h"

namespace databuild {

// The least number of distinct lines that must use a word as a unit before the corpus
// lists it, by length in characters.
inline constexpr size_t kClassicalFloor[5] = {0, 0, 20, 10, 6};

// Whether a word the lexicon holds under `tag`, `count` times, used as a unit in `unit_lines`
// distinct lines, is evidence enough of a classical word. Read in samples: the lexicon's
// numeral, adverb, pronoun and conjunction tags hold mostly two words in a row in the poems
// (七十九, 不常, 其家, 何地), and so does anything holding a function, number or place
// character (此 何 不 一 千 上 里 来 …); the noun, name, place, idiom, fixed-phrase and
// descriptive tags hold mostly words (荒径, 芳辰, 河朔, 沧浪, 鹑衣) from kLexiconFloor on.
// A verb (v, vn) counts like them when the corpus really counted it (more than
// kLexiconDefaultCount: 登高, 躬耕, 披衣, 踏破); at the default weight the lexicon's verbs are
// mostly two words (喜看, 偶逢, 风吹). A verb may end in 来 or 去 after a character that is no
// function character (归去, 飞来): the rest of 来 and 去 (人来, 春去, 肯来) are two words.
// Every word this admitted was then read in its lines; those the poems use as two words
// (山高, 照人, 白云飞: `not_words`, data/reviewed/not_words.tsv) are left out.
bool IsClassicalLexiconWord(std::u16string_view word, std::u16string_view tag, uint64_t count,
                            size_t unit_lines,
                            const std::unordered_set<std::u16string>& not_words);
inline constexpr size_t kLexiconFloor[5] = {0, 0, 30, 12, 8};
// The weight the lexicon gives the vocabulary it imported without counting it (2 or 3).
inline constexpr uint64_t kLexiconDefaultCount = 3;

// Whether a word the vocabulary with counts (databuild/readers/vocabulary.h) holds `count`
// times is evidence enough of a classical word, for a word the poems use as a unit in
// kClassicalFloor lines. Read in samples of the poems' candidates the vocabulary holds (6,067
// of them, 2,855 without a function character): its dictionary words have no count (0, 1,375
// candidates, nearly all words: 虹蜺 椒兰 弹铗 荷衣 箪瓢) or a small one (2 to 499, 655
// candidates, four in five words: 端居 缅想 芳筵 廉纤 疗饥); the phrases it counted in a
// corpus have 1 (118, half of them two words: 事多 看雪 敢爱) or a large count (500 and more,
// 707, more than half two words: 只愿 同色 好个 看海 人多). So the count must not be
// kVocabularyCorpusPhrase and must stay below kVocabularyCeiling, and the word holds no
// function character (as for the lexicon) and is not one of `not_words`.
bool IsClassicalVocabularyWord(std::u16string_view word, uint64_t count,
                               const std::unordered_set<std::u16string>& not_words);
inline constexpr uint64_t kVocabularyCorpusPhrase = 1;
inline constexpr uint64_t kVocabularyCeiling = 500;

// What, besides an entry and the reviewed table, vouches for a word the poems use as a unit
// in `unit_lines` lines: the lexicon under a word tag, a verb of the lexicon, the vocabulary
// with counts (simplified word → count), or a verb the vocabulary holds too.
enum class WordEvidence { kNone, kLexicon, kVerb, kVocabulary, kVerbAndVocabulary };
WordEvidence ClassicalEvidence(const std::u16string& word, size_t unit_lines,
                               const std::unordered_map<std::u16string, CorpusWord>& lexicon,
                               const std::unordered_map<std::u16string, uint64_t>& vocabulary,
                               const std::unordered_set<std::u16string>& not_words);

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
