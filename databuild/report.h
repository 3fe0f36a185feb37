// What a build made and what it left out, and the report zelora-mkdata prints.
#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace databuild {

// What the tune learner (databuild/products/tune_patterns.h) met.
struct TuneCounts {
  size_t ci = 0;             // ci read (宋词三百首 counts in its copy in the Song ci)
  size_t lost_name = 0;      // of them, 失调名
  size_t damaged = 0;        // of them, with a lost character: left out
  size_t names = 0;          // tune names met
  size_t tunes = 0;          // tunes after joining the aliases
  size_t learned = 0;        // tunes with at least `least_ci` ci: learned
  size_t learned_ci = 0;     // the ci of the learned tunes
  size_t keeping_ci = 0;     // of them, keeping one of their tune's forms
  // Rhymes of the keeping ci: per 部, the ci rhyming in it; per pair of 部 (the rhyme's, the
  // other), the ci with a rhyme character in the other 部 alone.
  std::map<int, size_t> section_ci;
  std::map<std::pair<int, int>, size_t> section_pairs;
  std::vector<std::pair<int, int>> rhymed_together;  // the pairs taken as 通押, lower first
  // Rhyme places of the forms (not a rhyme's first, nor the last) by the share of their ci
  // that leave the rhyme out, in steps of 5 %: 0 for under 5 %, 5 for 5 to 10 % …
  std::map<size_t, size_t> unrhymed_percent;
};

inline constexpr size_t kEverydayWords = 2000;
inline constexpr size_t kEverydayPlaces = 30;

struct BuildReport {
  struct Store {
    std::u16string name;
    size_t entries = 0;
    size_t cut = 0;  // explanations cut to fit the lookup's read
    size_t largest = 0;  // bytes of the largest entry, its CR LF included
  };
  // Headwords of one source: how many there were and why some have no entry.
  struct Source {
    std::string name;
    size_t headwords = 0;
    size_t entries = 0;
    std::map<std::string, size_t> left_out;  // reason → count
  };
  struct RhymeGroup {
    std::u16string headword;
    size_t first = 0;     // members on the first line (a modern group's level tones)
    size_t second = 0;    // members on the second line (a modern group's oblique tones)
    size_t left_out = 0;  // the rarest members, left out to fit the lookup's read
  };
  std::vector<Store> stores;
  std::vector<Source> sources;
  std::map<std::string, size_t> readings;  // where the Chinese entries' readings came from
  std::map<std::string, size_t> damaged;   // source file → damaged records left out
  // Source file → repair rule → what it changed or dropped (databuild/text/repairs.h).
  std::map<std::string, std::map<std::string, size_t>> repairs;
  std::vector<std::pair<std::u16string, size_t>> lists;  // list name → words
  // The table of simplified forms (繁简字表): rows shipped, and rows left out because code
  // page 936 lacks a character of them.
  size_t simplified_rows = 0;
  size_t simplified_rows_left_out = 0;
  // Rows of the table of the group each rhyme word is read in (韵词归韵).
  size_t rhyme_word_groups = 0;
  // The commonest two-character words that are no names (kEverydayWords of them, fewer when
  // the lists hold fewer), and how many stand among the first kEverydayPlaces of their group
  // in the composition list.
  size_t everyday_words = 0;
  size_t everyday_words_leading = 0;
  size_t listed_with_entry = 0;                          // distinct listed words that have an entry
  size_t listed_from_corpus = 0;             // distinct listed words only the corpus attests
  std::map<std::string, size_t> unlisted;    // words of 2 to 4 characters left out, by reason
  std::vector<RhymeGroup> modern_groups;     // 中华通韵
  std::vector<RhymeGroup> classical_groups;  // 平水韵
  size_t guangyun_characters = 0;            // 广韵 characters read, once per rhyme they stand in
  size_t guangyun_folded = 0;                // of them, variants folded into another character
  std::map<std::string, size_t> guangyun_left_out;      // reason → count
  size_t rhyming_poems = 0;          // shi of even lines, all of 5 or all of 7 characters
  size_t rhyming_poems_counted = 0;  // of them, counted for one group: the 平水韵's order
  std::vector<RhymeGroup> ci_groups;  // 词林正韵: level and oblique members of each 部
  // The characters the nine split groups of the 平水韵 put in each 部: 部, level, oblique.
  std::vector<std::tuple<std::u16string, size_t, size_t>> ci_split_characters;
  // The rows of cilin_sections.tsv whose character is no member of their group: character
  // and group.
  std::vector<std::u16string> ci_rows_unused;
  size_t rhyming_ci = 0;          // Song ci read
  size_t rhyming_ci_counted = 0;  // of them, rhyming in one 部: the 词林正韵's order
  // The 平水韵's 【平仄用例】: regulated shi rhyming in one level group, those that fit their
  // pattern and were counted, and the two-tone characters it decides (in both tones, level
  // only, oblique only), those too rarely used to decide and those left out to fit the entry.
  struct ToneUsage {
    size_t regulated = 0, used = 0, skipped = 0;
    size_t both = 0, level = 0, oblique = 0, too_rare = 0, left_out = 0;
  } tone_usage;
  // The poetry corpus: poems read by source ("全唐诗" …), their verse lines, the lines left
  // out for a lost character, and the poems whose popularity the rank files give.
  std::vector<std::pair<std::u16string, size_t>> poems;
  size_t poem_lines = 0;
  size_t poem_lines_lost = 0;
  size_t poems_ranked = 0;
  // The rows of ci_text_repairs.tsv: how many restored a ci, and those that met none (author,
  // tune and clause as the row gives them).
  size_t ci_repairs_applied = 0;
  std::vector<std::u16string> ci_repairs_unused;
  // Classical words of the poems: added to the lists, already listed, and candidates left
  // out below the floor or without evidence of a word.
  size_t classical_added = 0;
  size_t classical_listed_already = 0;
  size_t classical_below_floor = 0;
  size_t classical_without_evidence = 0;
  // Of classical_added, those the lists keep in their standard forms that only a verb of the
  // lexicon, only the vocabulary with counts, or both vouch for; the words in code-point order.
  size_t classical_by_verb = 0;
  size_t classical_by_vocabulary = 0;
  size_t classical_by_verb_and_vocabulary = 0;
  std::vector<std::u16string> classical_by_new_evidence;
  size_t entries_with_examples = 0;      // entries that show example lines
  size_t entries_of_examples_alone = 0;  // of them, entries of a word no store explains
  size_t example_lines_left_out = 0;     // lines that would take an entry past the read
  TuneCounts tunes;
  std::vector<std::pair<std::string, double>> seconds;  // build step → seconds taken
};

// The report as text for standard output (UTF-8, LF line ends).
std::string FormatReport(const BuildReport& report);

}  // namespace databuild
