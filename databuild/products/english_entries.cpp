// Making the English entries: one per headword, its records grouped by reading.
#include "databuild/products/english_entries.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "databuild/products/pingshui_table.h"
#include "databuild/text/cleaning.h"
#include "databuild/text/pinyin.h"
#include "databuild/text/source_text.h"

namespace databuild {
namespace {

// Opens the closing line of a reading group that has measure words, which are then joined by 、.
constexpr std::u16string_view kClassifierLabel = u"量词：";  // CC-CEDICT's measure words
constexpr std::u16string_view kReadingOpen = u"〔";          // opens a reading above its senses
constexpr std::u16string_view kReadingClose = u"〕";
// Joins every kept reading on the entry's first line, each as MarkNumberedReading shows it, in the
// order the readings first appear in the records.
constexpr std::u16string_view kReadingSeparator = u"，";  // between readings of a headword

// Reasons in the report.
constexpr char kExplainedInChinese[] = "explained in Chinese";

// One CC-CEDICT headword's records as one entry. Records are grouped by reading; with one
// reading the senses follow it directly, with several each group of senses opens with its
// reading in 〔〕. Measure words close their group as "量词：台[tái]、部[bù]".
std::optional<StoreEntry> MakeEnglishEntry(const std::u16string& headword,
                                           const std::vector<const CedictEntry*>& records,
                                           const std::vector<Classifier>& classifiers) {
  // One per distinct numbered reading among the headword's records; records that share a reading
  // merge into one group.
  struct ReadingGroup {
    std::u16string reading;  // numbered, as in the source
    std::vector<std::u16string> senses;
    std::vector<std::u16string> measure_words;
  };
  std::vector<ReadingGroup> groups;
  for (const CedictEntry* record : records) {
    // The linear search keeps the groups in the order their readings first appear, so the first
    // line and the 〔〕 blocks follow the source's record order.
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&](const ReadingGroup& g) { return g.reading == record->reading; });
    if (group == groups.end()) {
      group = groups.insert(groups.end(), ReadingGroup{record->reading, {}, {}});
    }
    // Senses are cleaned before they are compared. A sense that cleans to nothing is dropped, and
    // duplicates are removed only within one reading, so the same gloss under two readings shows
    // twice.
    for (const std::u16string& raw : record->senses) {
      std::u16string sense = CleanEnglishSense(raw);
      if (!sense.empty() &&
          std::find(group->senses.begin(), group->senses.end(), sense) == group->senses.end()) {
        group->senses.push_back(std::move(sense));
      }
    }
    // Each id indexes `classifiers` unchecked, so it must be below classifiers.size().
    for (size_t id : record->classifier_ids) {
      const Classifier& classifier = classifiers[id];
      std::u16string word =
          classifier.simplified + u"[" + MarkNumberedReading(classifier.reading) + u"]";
      if (std::find(group->measure_words.begin(), group->measure_words.end(), word) ==
          group->measure_words.end()) {
        group->measure_words.push_back(std::move(word));
      }
    }
  }
  // A reading left with no senses and no measure words is dropped whole, so it shows neither on
  // the first line nor as a 〔〕 block.
  std::erase_if(groups,
                [](const ReadingGroup& g) { return g.senses.empty() && g.measure_words.empty(); });
  // The caller counts a headword whose every reading was dropped as an empty explanation.
  if (groups.empty()) return std::nullopt;

  StoreEntry entry{headword, {}, {}};
  std::vector<std::u16string> lines;
  for (const ReadingGroup& group : groups) {
    const std::u16string shown = MarkNumberedReading(group.reading);
    if (!entry.first_line.empty()) entry.first_line += kReadingSeparator;
    entry.first_line += shown;
    // With one reading, the first line already names it, so the senses follow directly. With two
    // or more, each group's senses open with its reading in 〔〕.
    if (groups.size() > 1) {
      lines.push_back(std::u16string(kReadingOpen) + shown + std::u16string(kReadingClose));
    }
    lines.insert(lines.end(), group.senses.begin(), group.senses.end());
    // The measure-word line comes after its group's senses, e.g. 量词：台[tái]、部[bù].
    if (!group.measure_words.empty()) {
      std::u16string line(kClassifierLabel);
      for (size_t i = 0; i < group.measure_words.size(); ++i) {
        if (i > 0) line += u"、";
        line += group.measure_words[i];
      }
      lines.push_back(std::move(line));
    }
  }
  entry.text = JoinLines(lines);
  return entry;
}

}  // namespace

std::vector<StoreEntry> MakeEnglishEntries(const Sources& sources,
                                           const std::unordered_set<std::u16string>& explained,
                                           BuildReport& report) {
  static const std::unordered_set<std::u16string> rhyme_headwords = RhymeHeadwords();
  std::vector<std::u16string> order;  // headwords in the order of their first record
  // Records are held as pointers into sources.cedict, so that vector must not change while this
  // function runs.
  std::unordered_map<std::u16string, std::vector<const CedictEntry*>> records;
  for (const CedictEntry& entry : sources.cedict) {
    auto [at, inserted] = records.try_emplace(entry.simplified);
    if (inserted) order.push_back(entry.simplified);
    at->second.push_back(&entry);
  }

  // The source's total is the number of distinct headwords, not the number of records.
  BuildReport::Source source{"cc-cedict", order.size(), 0, {}};
  std::vector<StoreEntry> entries;
  for (const std::u16string& headword : order) {
    // The checks run in this order, and a headword is counted under the first reason that applies
    // only.
    if (const std::optional<HeadwordFault> fault = CheckHeadword(headword)) {
      ++source.left_out[FaultName(*fault)];
      continue;
    }
    if (explained.contains(headword)) {
      ++source.left_out[kExplainedInChinese];
      continue;
    }
    // Headwords reserved for the rhyme books stay out of this store.
    if (rhyme_headwords.contains(headword)) {
      ++source.left_out[kRhymeHeadword];
      continue;
    }
    std::optional<StoreEntry> entry =
        MakeEnglishEntry(headword, records[headword], sources.classifiers);
    if (!entry) {
      ++source.left_out[kEmptyExplanation];
      continue;
    }
    entries.push_back(std::move(*entry));
    ++source.entries;
  }
  // Entries are sorted by headword only after all are made; before that, they follow the source's
  // first-record order.
  SortByHeadword(entries);
  report.sources.push_back(std::move(source));
  return entries;
}

}  // namespace databuild
