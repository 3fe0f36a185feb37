// The report's text.
#include "databuild/report.h"

#include <algorithm>
#include <cstdio>

#include "databuild/builder.h"
#include "databuild/products/pingshui.h"
#include "databuild/products/tune_patterns.h"
#include "databuild/text/source_text.h"
#include "engine/folders.h"
#include "engine/rhyme.h"
#include "engine/simplified_forms.h"
#include "engine/word_lists.h"

namespace databuild {

// Each call to line adds one LF-ended line. The order of the calls below is the order of the
// report.
std::string FormatReport(const BuildReport& report) {
  std::string text;
  const auto line = [&text](const std::string& content) { text += content + "\n"; };
  // Joins a reason map in key order as "reason count", comma-separated. For example {"a":2,"b":5}
  // gives "a 2, b 5". An empty map gives "none".
  const auto reasons = [](const std::map<std::string, size_t>& counts) {
    std::string joined;
    for (const auto& [reason, count] : counts) {
      joined += (joined.empty() ? "" : ", ") + reason + " " + std::to_string(count);
    }
    return joined.empty() ? std::string("none") : joined;
  };

  line("Entry stores (" + Utf8(engine::kDataFolderName) + "):");
  // Entries are listed per store, but the explanations cut are summed over all stores into one
  // figure.
  size_t cut = 0;
  for (const BuildReport::Store& store : report.stores) {
    line(std::string("  ") + Utf8(store.name) + ": " + std::to_string(store.entries) + " entries");
    cut += store.cut;
  }
  // The byte limit in this text is written out here, not taken from the build.
  line("Explanations cut to fit the 5000-byte read: " + std::to_string(cut));
  // Stores appear in report order. With no stores the line shows "none".
  std::string largest;
  for (const BuildReport::Store& store : report.stores) {
    largest += (largest.empty() ? "" : ", ") + Utf8(store.name) + " " + std::to_string(store.largest);
  }
  line("Largest entry in bytes: " + (largest.empty() ? std::string("none") : largest));
  for (const BuildReport::Source& source : report.sources) {
    line("Headwords of " + source.name + ": " + std::to_string(source.headwords) + ", entries " +
         std::to_string(source.entries) + "; left out: " + reasons(source.left_out));
  }
  line("Readings of the Chinese entries: " + reasons(report.readings));
  line("Word lists (" + Utf8(kListFolderName) + "):");
  for (const auto& [name, words] : report.lists) {
    line(std::string("  ") + Utf8(name) + ": " + std::to_string(words) + " words");
  }
  line("Table of simplified forms (" + Utf8(engine::kSimplifiedFormsArticle) + "): " +
       std::to_string(report.simplified_rows) + " rows; left out, a character not in code "
       "page 936: " + std::to_string(report.simplified_rows_left_out));
  line("Groups of rhyme words read in one of their character's groups (" +
       Utf8(engine::kRhymeWordGroupsArticle) + "): " + std::to_string(report.rhyme_word_groups) +
       " rows");
  line("Listed words: " + std::to_string(report.listed_with_entry) + " with an entry, " +
       std::to_string(report.listed_from_corpus) + " attested by the corpus alone");
  line("Words of 2 to 4 characters left out of the lists: " + reasons(report.unlisted));
  // The line is left out when no everyday words were counted, which also keeps the division below
  // from dividing by zero. Example: 1500 leading of 2000 prints "75.0 %".
  if (report.everyday_words > 0) {
    // Sixteen bytes hold the longest share, "100.0", with room to spare.
    char share[16];
    std::snprintf(share, sizeof share, "%.1f",
                  100.0 * static_cast<double>(report.everyday_words_leading) /
                      static_cast<double>(report.everyday_words));
    line("Everyday words: " + std::to_string(report.everyday_words_leading) + " of the " +
         std::to_string(report.everyday_words) +
         " commonest two-character words that are no names stand among the first " +
         std::to_string(kEverydayPlaces) + " of their group in " +
         Utf8(engine::kWordLists[0].name) + " (" + share + " %)");
  }
  // Sources appear in the order of report.poems, joined as "source count".
  std::string poems;
  for (const auto& [source, count] : report.poems) {
    poems += (poems.empty() ? "" : ", ") + Utf8(source) + " " + std::to_string(count);
  }
  line("Poems read: " + (poems.empty() ? std::string("none") : poems) + "; verse lines " +
       std::to_string(report.poem_lines) + ", of them left out for a lost character " +
       std::to_string(report.poem_lines_lost) + "; poems with a popularity figure " +
       std::to_string(report.poems_ranked));
  std::string unused;
  for (const std::u16string& row : report.ci_repairs_unused) {
    unused += (unused.empty() ? "" : ", ") + Utf8(row);
  }
  line("Ci restored by ci_text_repairs.tsv: " + std::to_string(report.ci_repairs_applied) +
       " rows applied; rows that met no ci: " + (unused.empty() ? std::string("none") : unused));
  const TuneCounts& tunes = report.tunes;
  line("Tune patterns: " + std::to_string(tunes.learned) + " tunes learned from their " +
       std::to_string(tunes.learned_ci) + " Song ci (" + std::to_string(tunes.keeping_ci) +
       " keep a form); of " + std::to_string(tunes.ci) + " ci read, " +
       std::to_string(tunes.lost_name) + " 失调名 and " + std::to_string(tunes.damaged) +
       " with a lost character; " + std::to_string(tunes.names) + " tune names, " +
       std::to_string(tunes.tunes) + " tunes with the aliases joined");
  // Unlike the other lists, an empty unrhymed map leaves nothing after the colon, not "none".
  std::string unrhymed;
  for (const auto& [percent, places] : tunes.unrhymed_percent) {
    unrhymed += (unrhymed.empty() ? "" : ", ") + std::to_string(percent) + "%: " +
                std::to_string(places);
  }
  line("Rhyme places by the share of their ci that leave the rhyme out: " + unrhymed +
       "; from " + std::to_string(static_cast<int>(kOptionalRhymeShare * 100)) +
       "% marked （可韵）");
  // Every pair of 部 met among the rhymes, the 通押 taken marked: what the rule chose from.
  std::string pairs;
  // Pairs met fewer than five times are skipped. Each pair is ordered lower first only for the
  // lookup, because rhymed_together holds lower-first pairs. The text keeps the rhyme's own 部
  // first: (12,4) with 7 ci, taken as 通押, prints "12(n)>4 7*", where n is 部 12's ci. section_ci.at
  // throws when the first 部 has no count.
  for (const auto& [pair, count] : tunes.section_pairs) {
    if (count < 5) continue;
    const std::pair<int, int> ordered{std::min(pair.first, pair.second),
                                      std::max(pair.first, pair.second)};
    const bool taken = std::find(tunes.rhymed_together.begin(), tunes.rhymed_together.end(),
                                 ordered) != tunes.rhymed_together.end();
    pairs += (pairs.empty() ? "" : ", ") + std::to_string(pair.first) + "(" +
             std::to_string(tunes.section_ci.at(pair.first)) + ")>" +
             std::to_string(pair.second) + " " + std::to_string(count) + (taken ? "*" : "");
  }
  line("Rhymes of the ci outside their 部 (部 (ci rhyming in it) > other 部: ci; * 通押): " +
       (pairs.empty() ? std::string("none") : pairs));
  line("Classical words of the poems: " + std::to_string(report.classical_added) +
       " added to the lists, " + std::to_string(report.classical_listed_already) +
       " listed already; candidates left out: below the floor " +
       std::to_string(report.classical_below_floor) + ", no evidence of a word " +
       std::to_string(report.classical_without_evidence));
  line("Classical words added on the evidence of the lexicon's verbs or the vocabulary with "
       "counts: " + std::to_string(report.classical_by_new_evidence.size()) + " (a verb alone " +
       std::to_string(report.classical_by_verb) + ", the vocabulary alone " +
       std::to_string(report.classical_by_vocabulary) + ", both " +
       std::to_string(report.classical_by_verb_and_vocabulary) + ")");
  line("Example lines: " + std::to_string(report.entries_with_examples) + " entries, " +
       std::to_string(report.entries_of_examples_alone) + " of them of the lines alone; lines " +
       "left out to fit the read " + std::to_string(report.example_lines_left_out));
  line("Damaged source records left out: " + reasons(report.damaged));
  for (const auto& [file, counts] : report.repairs) {
    line("Repairs in " + file + ": " + reasons(counts));
  }
  // Each group prints as " headword first". Books of two lines add "+second", and a group with
  // members left out adds their count in parentheses.
  const auto groups = [](const std::vector<BuildReport::RhymeGroup>& noted, bool two_lines) {
    std::string text;
    for (const BuildReport::RhymeGroup& group : noted) {
      text += " " + Utf8(group.headword) + " " + std::to_string(group.first);
      if (two_lines) text += "+" + std::to_string(group.second);
      if (group.left_out > 0) text += " (" + std::to_string(group.left_out) + " left out)";
    }
    return text;
  };
  line("Rhyme groups of " + Utf8(kModernBook) +
       " (level+oblique characters):" + groups(report.modern_groups, true));
  line("Rhyme groups of " + Utf8(kClassicalBook) +
       " (characters):" + groups(report.classical_groups, false));
  line("Characters of the 广韵: " + std::to_string(report.guangyun_characters) +
       ", variants folded " + std::to_string(report.guangyun_folded) +
       "; left out: " + reasons(report.guangyun_left_out));
  line("Shi of five or seven characters to the line: " + std::to_string(report.rhyming_poems) +
       ", of which " + std::to_string(report.rhyming_poems_counted) +
       " rhyme in one 平水韵 group and order its members");
  line("Rhyme groups of " + Utf8(verse::kCiBook) +
       " (level+oblique characters):" + groups(report.ci_groups, true));
  std::string split;
  for (const auto& [headword, level, oblique] : report.ci_split_characters) {
    // Split characters with neither level nor oblique members are left off the line.
    if (level + oblique > 0) {
      split += " " + Utf8(headword) + " " + std::to_string(level) + "+" + std::to_string(oblique);
    }
  }
  line("Characters the split groups of " + Utf8(kClassicalBook) +
       " put in each 部 (level+oblique):" + split);
  // This line appears only when some rows went unused.
  if (!report.ci_rows_unused.empty()) {
    std::string rows;
    for (const std::u16string& row : report.ci_rows_unused) rows += " " + Utf8(row);
    line("Rows of cilin_sections.tsv whose character is no member of its group:" + rows);
  }
  line("Song ci: " + std::to_string(report.rhyming_ci) + ", of which " +
       std::to_string(report.rhyming_ci_counted) + " rhyme in one 部 and order its members");
  const BuildReport::ToneUsage& usage = report.tone_usage;
  line("Regulated shi rhyming in one level group: " + std::to_string(usage.regulated) +
       ", of which " + std::to_string(usage.used) + " fit their pattern and count slots, " +
       std::to_string(usage.skipped) + " break form; two-tone characters decided: " +
       std::to_string(usage.both) + " in both tones, " + std::to_string(usage.level) +
       " level only, " + std::to_string(usage.oblique) + " oblique only; " +
       std::to_string(usage.too_rare) + " too rare to decide, " +
       std::to_string(usage.left_out) + " left out to fit 【平仄用例】");
  // Steps keep their build order, each shown to two decimals. With no steps the line ends after
  // "Timing: ".
  std::string timing;
  for (const auto& [step, seconds] : report.seconds) {
    char figure[32];
    std::snprintf(figure, sizeof figure, "%.2f s", seconds);
    timing += (timing.empty() ? "" : ", ") + step + " " + figure;
  }
  line("Timing: " + timing);
  return text;
}

}  // namespace databuild
