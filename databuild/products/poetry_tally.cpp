// Counting the poetry corpus: unit uses, classical words and line ends.
#include "databuild/products/poetry_tally.h"

#include <algorithm>

#include "databuild/products/rhythm_units.h"
#include "databuild/text/source_text.h"

namespace databuild {

namespace {

// The function, number and place characters: a candidate holding any of them is read as two words
// in a row (其家, 七十九), not as one word.
constexpr std::u16string_view kFunctionCharacters =
    u"之其此何不未亦已而以为所有无一二三四五六七八九十百千万两几数余上下中里前后外边头"
    u"来去过得着了是也乎哉矣焉者自与及或如若即则且又还更最莫每各某诸吾我尔汝君他这那谁"
    u"能可须应当欲将被把在于对向从由到出入起开作成";

// find_first_of matches single UTF-16 code units, so a word is rejected as soon as any one of its
// characters appears in kFunctionCharacters.
bool HasFunctionCharacter(std::u16string_view word) {
  return word.find_first_of(kFunctionCharacters) != std::u16string_view::npos;
}

}  // namespace

// The checks run in order: length and the per-length floor, then `not_words`, then a word tag
// (admitted unless it holds a function character), then a verb tag, which must also beat the
// default weight. For example, 荒径 under n with 30 lines passes; with 29 it fails the floor of 30.
bool IsClassicalLexiconWord(std::u16string_view word, std::u16string_view tag, uint64_t count,
                            size_t unit_lines,
                            const std::unordered_set<std::u16string>& not_words) {
  static const std::unordered_set<std::u16string_view> kWordTags = {
      u"n", u"nr", u"ns", u"nz", u"nrt", u"nrfg", u"z", u"i", u"l"};
  static const std::unordered_set<std::u16string_view> kVerbTags = {u"v", u"vn"};
  // The size test must come first: it keeps the index into kLexiconFloor within 2 to 4.
  if (word.size() < 2 || word.size() > 4 || unit_lines < kLexiconFloor[word.size()]) return false;
  if (not_words.contains(std::u16string(word))) return false;
  if (kWordTags.contains(tag)) return !HasFunctionCharacter(word);
  // A verb at the default weight or below is refused: 偶逢 (v, 3) fails, while 登高 (v, 114) goes on
  // to the character test.
  if (!kVerbTags.contains(tag) || count <= kLexiconDefaultCount) return false;
  // Only a trailing 来 or 去 is dropped before the character test: 归去 tests 归 alone and passes,
  // while 能来 still fails on 能 and 去国 fails on its leading 去.
  const bool moves = word.ends_with(u'来') || word.ends_with(u'去');
  return !HasFunctionCharacter(moves ? word.substr(0, word.size() - 1) : word);
}

bool IsClassicalVocabularyWord(std::u16string_view word, uint64_t count,
                               const std::unordered_set<std::u16string>& not_words) {
  if (word.size() < 2 || word.size() > 4) return false;
  // Counts 0 and 2 to 499 pass: 芳筵 at 499 is admitted, 事多 at 1 and 同色 at 500 are not.
  if (count == kVocabularyCorpusPhrase || count >= kVocabularyCeiling) return false;
  return !HasFunctionCharacter(word) && !not_words.contains(std::u16string(word));
}

WordEvidence ClassicalEvidence(const std::u16string& word, size_t unit_lines,
                               const std::unordered_map<std::u16string, CorpusWord>& lexicon,
                               const std::unordered_map<std::u16string, uint64_t>& vocabulary,
                               const std::unordered_set<std::u16string>& not_words) {
  const auto in_lexicon = lexicon.find(word);
  const bool lexicon_word =
      in_lexicon != lexicon.end() &&
      IsClassicalLexiconWord(word, in_lexicon->second.tag, in_lexicon->second.count, unit_lines,
                             not_words);
  // A lexicon verb at the default weight is not `lexicon_word`, so it falls through to the
  // vocabulary test alone: 风吹 (v, 3; vocabulary 1389) ends as kNone.
  const bool verb = lexicon_word && (in_lexicon->second.tag == u"v" || in_lexicon->second.tag == u"vn");
  // A lexicon word that is not a verb returns before the vocabulary is consulted.
  if (lexicon_word && !verb) return WordEvidence::kLexicon;
  const auto in_vocabulary = vocabulary.find(word);
  const bool vocabulary_word = in_vocabulary != vocabulary.end() &&
                               IsClassicalVocabularyWord(word, in_vocabulary->second, not_words);
  // 踏破 (v, 15; vocabulary 300) gives kVerbAndVocabulary, and 登高 (vocabulary 829, at or above the
  // ceiling) gives kVerb.
  if (verb) return vocabulary_word ? WordEvidence::kVerbAndVocabulary : WordEvidence::kVerb;
  return vocabulary_word ? WordEvidence::kVocabulary : WordEvidence::kNone;
}

void PoetryTally::Add(const Poem& poem) {
  for (const std::u16string& line : poem.lines) {
    // Line ends count for every line of two or more characters, ci included; only the unit counts
    // below skip ci and other lengths.
    if (line.size() < 2 || HasSurrogate(line)) continue;
    for (size_t length = 2; length <= 4 && length <= line.size(); ++length) {
      const size_t start = line.size() - length;
      // For 万里天上月 at length 2, start is 3 and the pair 天上 is a word, so 上月 is skipped; at length 3
      // the pair 里天 is not, so 天上月 counts. With start 0 no character precedes the ending.
      if (is_word_ && start > 0 && is_word_(line.substr(start - 1, 2))) continue;
      ++line_ends_[line.substr(start)];
    }
    if (IsCi(poem.source)) continue;
    if (line.size() != 5 && line.size() != 7) continue;
    // seen_lines_ is shared across poems, so a line repeated anywhere in the corpus adds its unit
    // words only once.
    if (!seen_lines_.insert(line).second) continue;
    for (std::u16string_view word : UnitWords(line)) ++unit_lines_[std::u16string(word)];
  }
}

std::vector<std::u16string> PoetryTally::ClassicalWords(
    const std::function<bool(const std::u16string&)>& is_word,
    const std::unordered_set<std::u16string>& reviewed_words, size_t* below_floor,
    size_t* no_evidence) const {
  std::vector<std::u16string> words;
  for (const auto& [word, lines] : unit_lines_) {
    if (lines < kClassicalFloor[word.size()]) {
      // Both counters are only incremented, never reset, so callers start them at zero and must
      // pass non-null pointers.
      ++*below_floor;
      continue;
    }
    if (is_word(word) || reviewed_words.contains(word)) {
      words.push_back(word);
    } else {
      ++*no_evidence;
    }
  }
  // Comparing char16_t units gives code-point order here because lines with surrogates were never
  // counted.
  std::sort(words.begin(), words.end());
  return words;
}

uint64_t PoetryTally::LineEnds(const std::u16string& word) const {
  const auto found = line_ends_.find(word);
  // find rather than operator[], so an unseen word reads 0 without adding a key.
  return found == line_ends_.end() ? 0 : found->second;
}

size_t PoetryTally::UnitLines(const std::u16string& word) const {
  const auto found = unit_lines_.find(word);
  return found == unit_lines_.end() ? 0 : found->second;
}

}  // namespace databuild
