// Counting the poetry corpus: unit uses, classical words and line ends.
#include "databuild/products/poetry_tally.h"

#include <algorithm>

#include "databuild/products/rhythm_units.h"
#include "databuild/text/source_text.h"

namespace databuild {

bool IsClassicalLexiconWord(std::u16string_view word, std::u16string_view tag, size_t unit_lines,
                            const std::unordered_set<std::u16string>& not_words) {
  static const std::unordered_set<std::u16string_view> kWordTags = {
      u"n", u"nr", u"ns", u"nz", u"nrt", u"nrfg", u"z", u"i", u"l"};
  static constexpr std::u16string_view kFunctionCharacters =
      u"之其此何不未亦已而以为所有无一二三四五六七八九十百千万两几数余上下中里前后外边头"
      u"来去过得着了是也乎哉矣焉者自与及或如若即则且又还更最莫每各某诸吾我尔汝君他这那谁"
      u"能可须应当欲将被把在于对向从由到出入起开作成";
  if (word.size() < 2 || word.size() > 4 || unit_lines < kLexiconFloor[word.size()]) return false;
  if (!kWordTags.contains(tag) || not_words.contains(std::u16string(word))) return false;
  return word.find_first_of(kFunctionCharacters) == std::u16string_view::npos;
}

void PoetryTally::Add(const Poem& poem) {
  for (const std::u16string& line : poem.lines) {
    if (line.size() < 2 || HasSurrogate(line)) continue;
    for (size_t length = 2; length <= 4 && length <= line.size(); ++length) {
      const size_t start = line.size() - length;
      if (is_word_ && start > 0 && is_word_(line.substr(start - 1, 2))) continue;
      ++line_ends_[line.substr(start)];
    }
    if (IsCi(poem.source)) continue;
    if (line.size() != 5 && line.size() != 7) continue;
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
      ++*below_floor;
      continue;
    }
    if (is_word(word) || reviewed_words.contains(word)) {
      words.push_back(word);
    } else {
      ++*no_evidence;
    }
  }
  std::sort(words.begin(), words.end());
  return words;
}

uint64_t PoetryTally::LineEnds(const std::u16string& word) const {
  const auto found = line_ends_.find(word);
  return found == line_ends_.end() ? 0 : found->second;
}

size_t PoetryTally::UnitLines(const std::u16string& word) const {
  const auto found = unit_lines_.find(word);
  return found == unit_lines_.end() ? 0 : found->second;
}

}  // namespace databuild
