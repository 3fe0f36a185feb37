// Choosing the example lines of the listed words and giving them to the entries.
#include "databuild/products/example_lines.h"

#include <algorithm>

#include "databuild/products/rhythm_units.h"
#include "databuild/text/code_page.h"
#include "databuild/text/source_text.h"

namespace databuild {

void ExampleLines::Add(const Poem& poem) {
  ++order_;
  const uint8_t tier = IsAnthology(poem.source) ? 0 : 1;
  const auto better = [](const Candidate& a, const Candidate& b) {
    if (a.tier != b.tier) return a.tier < b.tier;
    if (a.popularity != b.popularity) return a.popularity > b.popularity;
    return a.order < b.order;
  };
  uint32_t poem_number = UINT32_MAX;  // interned when a line of the poem is first kept
  const std::u16string signature = u"——" + poem.author + u"《" + poem.title + u"》";
  for (size_t i = 0; i < poem.lines.size(); ++i) {
    const std::u16string& line = poem.lines[i];
    const std::vector<std::u16string_view> words = UnitWords(line);
    if (words.empty() || !RoundTrips(line) || !RoundTrips(signature)) continue;
    std::unordered_set<std::u16string_view> counted;  // a word twice in a line is one use
    for (std::u16string_view view : words) {
      if (!counted.insert(view).second) continue;
      const std::u16string word(view);
      if (!words_.contains(word)) continue;
      Found& found = found_[word];
      ++found.uses;
      Candidate candidate;
      candidate.tier = tier;
      // "句" (a couplet kept alone) is the title of thousands of fragments: its web count
      // is the count of the word, not of the poem.
      candidate.popularity = poem.title.starts_with(u"句") ? 0 : poem.popularity;
      candidate.order = order_;
      const char16_t mark = poem.ends[i] == u'？' || poem.ends[i] == u'！' ? poem.ends[i] : u'。';
      candidate.line = line + mark;
      // One line of a poem, and one copy of a line (an anthology poem stands in the
      // corpus too): the better one stays.
      bool placed = false;
      for (Candidate& kept : found.best) {
        const bool same_poem = kept.poem < poems_.size() && poems_[kept.poem] == signature;
        if (!same_poem && kept.line != candidate.line) continue;
        placed = true;
        if (better(candidate, kept)) {
          if (poem_number == UINT32_MAX) {
            poem_number = static_cast<uint32_t>(poems_.size());
            poems_.push_back(signature);
          }
          candidate.poem = poem_number;
          kept = std::move(candidate);
        }
        break;
      }
      if (!placed) {
        if (found.best.size() == kMostLines && !better(candidate, found.best.back())) continue;
        if (poem_number == UINT32_MAX) {
          poem_number = static_cast<uint32_t>(poems_.size());
          poems_.push_back(signature);
        }
        candidate.poem = poem_number;
        found.best.push_back(std::move(candidate));
      }
      std::sort(found.best.begin(), found.best.end(), better);
      if (found.best.size() > kMostLines) found.best.pop_back();
    }
  }
}

std::vector<std::u16string> ExampleLines::Lines(const std::u16string& word) const {
  std::vector<std::u16string> lines;
  const auto found = found_.find(word);
  if (found == found_.end() || found->second.uses < kLeastUses) return lines;
  for (const Candidate& candidate : found->second.best) {
    lines.push_back(u"【诗例】" + candidate.line + poems_[candidate.poem]);
  }
  return lines;
}

void AddExampleLines(const ExampleLines& examples, const std::vector<std::u16string>& listed,
                     const std::vector<std::vector<StoreEntry>*>& stores,
                     std::vector<StoreEntry>& alone_store, ExampleCounts& counts) {
  std::unordered_set<std::u16string> seen;  // headwords of the stores; the first gets the lines
  const auto give = [&](StoreEntry& entry) {
    if (!seen.insert(entry.headword).second) return;
    std::vector<std::u16string> lines = examples.Lines(entry.headword);
    if (lines.empty()) return;
    const std::u16string explanation = entry.text;
    bool cut = false;
    while (!lines.empty()) {
      entry.text = explanation;
      for (const std::u16string& line : lines) AppendLine(entry.text, line);
      EntryBytes(entry, &cut);
      if (!cut) break;
      lines.pop_back();
      ++counts.lines_left_out;
    }
    if (lines.empty()) {
      entry.text = explanation;
      return;
    }
    ++counts.entries;
  };
  for (std::vector<StoreEntry>* store : stores) {
    for (StoreEntry& entry : *store) give(entry);
  }
  for (const std::u16string& word : listed) {
    if (seen.contains(word)) continue;
    StoreEntry entry{word, u"", u""};
    give(entry);
    if (entry.text.empty()) continue;
    alone_store.push_back(std::move(entry));
    ++counts.alone;
  }
}

}  // namespace databuild
