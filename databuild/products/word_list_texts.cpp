// Building the word-list texts: one sort per list.
#include "databuild/products/word_list_texts.h"

#include <algorithm>
#include <unordered_map>

namespace databuild {

// Buckets the words by length once, then for each list copies the bucket its record width picks,
// sorts it by the key character and the list's tie-breaks, and joins the words, each followed by a
// space.
std::array<std::u16string, engine::kWordLists.size()> BuildWordListTexts(
    const std::vector<std::u16string>& words, const FrequencyOf& frequency,
    const ComesFirst& comes_first, const FrequencyOf& rhyme_ends, const GoesLast& goes_last) {
  struct Ranked {
    const std::u16string* word;
    uint64_t frequency;
    bool first;
    uint64_t rhyme_ends;  // read by the rhyme lists only
    bool last;            // read by the composition lists only
  };
  // Words by length, each with its frequency looked up once.
  std::array<std::vector<Ranked>, 5> by_length;
  for (const std::u16string& word : words) {
    // The bucket index is the length itself, so slots 0 and 1 stay empty and the bound keeps
    // longer words out of the five slots.
    if (word.size() >= 2 && word.size() <= 4)
      by_length[word.size()].push_back({&word, frequency(word),
                                        comes_first ? comes_first(word) : false,
                                        rhyme_ends ? rhyme_ends(word) : 0,
                                        goes_last ? goes_last(word) : false});
  }

  std::array<std::u16string, engine::kWordLists.size()> texts;
  for (size_t list = 0; list < engine::kWordLists.size(); ++list) {
    const engine::WordList& word_list = engine::kWordLists[list];
    // The record width counts the trailing space, so a width of 3 means two-character words.
    const size_t length = static_cast<size_t>(word_list.record_width - 1);
    const size_t key = static_cast<size_t>(word_list.key_offset);
    // A copy, since each list re-sorts the same bucket by its own key.
    std::vector<Ranked> ranked = by_length[length];
    const bool rhymes = list >= engine::kCompositionLists;
    std::sort(ranked.begin(), ranked.end(), [key, rhymes](const Ranked& a, const Ranked& b) {
      if ((*a.word)[key] != (*b.word)[key]) return (*a.word)[key] < (*b.word)[key];
      if (rhymes) {
        if (a.rhyme_ends != b.rhyme_ends) return a.rhyme_ends > b.rhyme_ends;
        if (a.first != b.first) return a.first;
        if (a.frequency != b.frequency) return a.frequency > b.frequency;
      } else {
        // Puts a word that goes last after one that does not.
        if (a.last != b.last) return b.last;
        if (a.frequency != b.frequency) return a.frequency > b.frequency;
        if (a.first != b.first) return a.first;
      }
      // The words are distinct, so this last tie-break fixes a single order.
      return *a.word < *b.word;
    });
    std::u16string& text = texts[list];
    // Each record is exactly record_width characters, so this reserves the whole text.
    text.reserve(ranked.size() * static_cast<size_t>(word_list.record_width));
    for (const Ranked& entry : ranked) {
      text += *entry.word;
      text.push_back(u' ');
    }
  }
  return texts;
}

size_t WordsAmongFirst(std::u16string_view list_text, size_t record_width,
                       const std::vector<std::u16string>& words, size_t places) {
  // Each word's place within its group, from one pass over the records.
  std::unordered_map<std::u16string_view, size_t> place;
  size_t in_group = 0;
  for (size_t at = 0; at + record_width <= list_text.size(); at += record_width) {
    const std::u16string_view word = list_text.substr(at, record_width - 1);
    // The place restarts at 0 whenever the first character differs from the previous record's:
    // over 春风 春雨 东风 the places are 0, 1, 0.
    in_group = at > 0 && list_text[at - record_width] == word.front() ? in_group + 1 : 0;
    place.emplace(word, in_group);
  }
  return static_cast<size_t>(std::count_if(words.begin(), words.end(), [&](const std::u16string& w) {
    const auto found = place.find(w);
    // With places set to 1, only the first word of each group counts.
    return found != place.end() && found->second < places;
  }));
}

}  // namespace databuild
