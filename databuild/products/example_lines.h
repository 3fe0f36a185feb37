// Lines of the poems that show how poets use a word, after its explanation
// («【诗例】春风不度玉门关。——王之涣《凉州词》»): a use is the word as a unit of a line of shi,
// or of a clause of ci of five or seven characters (databuild/products/rhythm_units.h); a ci
// is named by its tune («——苏轼《水调歌头》»), a poem by its title without editors' notes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "databuild/products/entries.h"
#include "databuild/readers/poetry.h"

namespace databuild {

// How widely the anthologies and the popularity figures carry a poet.
struct PoetStanding {
  uint32_t anthology_poems = 0;  // his poems in 唐诗三百首, 千家诗 and 宋词三百首
  double figures = 0;            // his poems' popularity figures summed, fragments ("句") aside
};

// The standing of every poet of `poems`, by name.
std::unordered_map<std::u16string, PoetStanding> PoetStandings(std::span<const Poem> poems);

// A poem's title as a line names it: editors' notes in （…） or (…) and footnote marks 〖…〗
// taken out (重阳日（一无「日」字） → 重阳日) but for a series' part (独坐敬亭山（其二） →
// 独坐敬亭山·其二), a character an editor supplied in […] kept
// without the brackets, and the spaces between a title and its part made "·" (杂兴  其三 →
// 杂兴·其三). A title that would be left empty, or whose brackets do not close, stays as it is,
// its spaces aside.
std::u16string ShownTitle(std::u16string_view title);

// Example lines for a set of words, chosen over a second read of the corpus.
//   A use counts when the word stands as a unit in a five- or seven-character line that
//   round-trips through the stores' code page, the closing unit read by the set's own words
//   (UnitWordsAsRead).
//   Rank: a line of 唐诗三百首, 千家诗 or 宋词三百首 first; then the poet's standing, by his
//   anthology poems; then the poem's popularity figure (none for a fragment titled "句"); then
//   the poet's summed figures; then the corpus order. The figures order a poet's own poems and
//   the poets the anthologies leave out: across poets they mostly count a title's words (王柏
//   《有感》 has more than 李白《静夜思》). Never two lines of one poem (author and title), never
//   the same line twice.
//   Choice, one line at a time: of the lines left, a poet with anthology poems before one
//   without, then a poet not yet shown before a second line of one, then by rank. 秋风 shows
//   three poets when three with anthology poems use it, not 李白's three anthology lines.
class ExampleLines {
 public:
  explicit ExampleLines(std::unordered_set<std::u16string> words,
                        std::unordered_map<std::u16string, PoetStanding> standings = {})
      : words_(std::move(words)), standings_(std::move(standings)) {}
  void Add(const Poem& poem);

  // The example lines of `word` («【诗例】…» each), or empty when it has fewer than
  // kLeastUses uses.
  std::vector<std::u16string> Lines(const std::u16string& word) const;

  static constexpr size_t kLeastUses = 5;
  static constexpr size_t kMostLines = 3;

 private:
  struct Candidate {
    uint8_t tier = 0;              // 0 anthology, 1 the large corpus
    uint32_t anthology_poems = 0;  // the poet's
    double popularity = 0;         // the poem's
    double poet_figures = 0;
    uint32_t order = 0;            // the poem's place in the read
    uint32_t poem = 0;             // index into poems_
    uint32_t poet = 0;             // index into poets_
    std::u16string line;           // with its closing mark
  };
  struct Found {
    uint32_t uses = 0;
    // Best first: at most kMostLines lines of a poet, and the kMostLines best poets of those
    // with anthology poems and of those without; enough for any choice Lines makes.
    std::vector<Candidate> best;
  };
  static bool Better(const Candidate& a, const Candidate& b);
  static void Keep(Found& found);
  // Whether Keep would leave out `candidate`, of a poem none of `found` is from.
  static bool Misses(const Found& found, const Candidate& candidate);
  uint32_t Intern(std::vector<std::u16string>& names,
                  std::unordered_map<std::u16string, uint32_t>& index, const std::u16string& name);

  std::unordered_set<std::u16string> words_;
  std::unordered_map<std::u16string, PoetStanding> standings_;
  std::unordered_map<std::u16string, Found> found_;
  std::vector<std::u16string> poems_;  // "——author《title》" of poems with a kept line
  std::unordered_map<std::u16string, uint32_t> poem_index_;
  std::vector<std::u16string> poets_;
  std::unordered_map<std::u16string, uint32_t> poet_index_;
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
