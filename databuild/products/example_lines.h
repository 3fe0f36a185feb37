// Lines of the poems that show how poets use a word, after its explanation
// («【诗例】春风不度玉门关。——王之涣《凉州词》»): a use is the word as a unit of a line of shi,
// or of a clause of ci of five or seven characters (databuild/products/rhythm_units.h); a ci
// is named by its tune («——苏轼《水调歌头》»).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "databuild/products/entries.h"
#include "databuild/readers/poetry.h"

namespace databuild {

// Example lines for a set of words, chosen over a second read of the corpus.
//   Rank: a line of 唐诗三百首, 千家诗 or 宋词三百首 first (the anthology's own text), then lines of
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
