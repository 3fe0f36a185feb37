// Building the word-list texts: one sort per list.
#include "databuild/products/word_list_texts.h"

#include <algorithm>

namespace databuild {

std::array<std::u16string, engine::kWordLists.size()> BuildWordListTexts(
    const std::vector<std::u16string>& words, const FrequencyOf& frequency,
    const ComesFirst& comes_first, const FrequencyOf& rhyme_ends) {
  struct Ranked {
    const std::u16string* word;
    uint64_t frequency;
    bool first;
    uint64_t rhyme_ends;  // read by the rhyme lists only
  };
  // Words by length, each with its frequency looked up once.
  std::array<std::vector<Ranked>, 5> by_length;
  for (const std::u16string& word : words) {
    if (word.size() >= 2 && word.size() <= 4)
      by_length[word.size()].push_back({&word, frequency(word),
                                        comes_first ? comes_first(word) : false,
                                        rhyme_ends ? rhyme_ends(word) : 0});
  }

  std::array<std::u16string, engine::kWordLists.size()> texts;
  for (size_t list = 0; list < engine::kWordLists.size(); ++list) {
    const engine::WordList& word_list = engine::kWordLists[list];
    const size_t length = static_cast<size_t>(word_list.record_width - 1);
    const size_t key = static_cast<size_t>(word_list.key_offset);
    std::vector<Ranked> ranked = by_length[length];
    const bool rhymes = list >= engine::kCompositionLists;
    std::sort(ranked.begin(), ranked.end(), [key, rhymes](const Ranked& a, const Ranked& b) {
      if ((*a.word)[key] != (*b.word)[key]) return (*a.word)[key] < (*b.word)[key];
      if (rhymes && a.rhyme_ends != b.rhyme_ends) return a.rhyme_ends > b.rhyme_ends;
      if (a.first != b.first) return a.first;
      if (a.frequency != b.frequency) return a.frequency > b.frequency;
      return *a.word < *b.word;
    });
    std::u16string& text = texts[list];
    text.reserve(ranked.size() * static_cast<size_t>(word_list.record_width));
    for (const Ranked& entry : ranked) {
      text += *entry.word;
      text.push_back(u' ');
    }
  }
  return texts;
}

}  // namespace databuild
