// Counting the poetry corpus and choosing its example lines.
#include "databuild/products/poetry_words.h"

#include <algorithm>

#include "databuild/text/code_page.h"
#include "databuild/text/source_text.h"

namespace databuild {
namespace {

// size() counts UTF-16 units, so a character outside the first plane (a surrogate pair) would
// count as two characters and shift every rhythm unit.
bool HasSurrogate(std::u16string_view line) {
  return std::any_of(line.begin(), line.end(),
                     [](char16_t c) { return c >= 0xD800 && c <= 0xDFFF; });
}

}  // namespace

// Only the word tags admit here: any other tag, a word in `not_words`, or a word holding a
// function character is refused; for example, 其家 under n fails on 其.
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

// For 秋风吹不尽 the units are [0,2) and [2,5), giving 秋风, 吹不, 吹不尽 and 不尽; a seven-character line gives
// six words, the last being its first four characters.
std::vector<std::u16string_view> UnitWords(std::u16string_view line) {
  std::vector<std::u16string_view> words;
  if ((line.size() != 5 && line.size() != 7) || HasSurrogate(line)) return words;
  // The rhythm units: 2|3 or 2|2|3.
  std::vector<std::pair<size_t, size_t>> units = {{0, 2}};
  if (line.size() == 7) units.push_back({2, 2});
  // The final three-character unit starts at 2 in a five-character line and at 4 in a
  // seven-character one.
  units.push_back({line.size() - 3, 3});
  for (const auto& [start, length] : units) {
    for (size_t from = start; from < start + length; ++from) {
      // Every span of at least two characters inside the unit: one for a two-character unit, three
      // for a three-character unit.
      for (size_t to = from + 2; to <= start + length; ++to) {
        words.push_back(line.substr(from, to - from));
      }
    }
  }
  // No unit is longer than three, so this is the only place a four-character word can come from.
  if (line.size() == 7) words.push_back(line.substr(0, 4));  // the 4|3 halves
  return words;
}

void PoetryTally::Add(const Poem& poem) {
  for (const std::u16string& line : poem.lines) {
    if (line.size() < 2 || HasSurrogate(line)) continue;
    for (size_t length = 2; length <= 4 && length <= line.size(); ++length) {
      const size_t start = line.size() - length;
      if (is_word_ && start > 0 && is_word_(line.substr(start - 1, 2))) continue;
      ++line_ends_[line.substr(start)];
    }
    // Ci lines are dropped only after their line ends are counted.
    if (poem.source == PoemSource::kSongCi) continue;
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

void ExampleLines::Add(const Poem& poem) {
  // order_ advances for ci poems too, so a candidate's order is the poem's place in the whole
  // read.
  ++order_;
  if (poem.source == PoemSource::kSongCi) return;
  const uint8_t tier = IsAnthology(poem.source) ? 0 : 1;
  // A lower tier wins before popularity is looked at: an anthology line with popularity 0 beats a
  // corpus line with popularity 1000; ties fall back to the earlier poem.
  const auto better = [](const Candidate& a, const Candidate& b) {
    if (a.tier != b.tier) return a.tier < b.tier;
    if (a.popularity != b.popularity) return a.popularity > b.popularity;
    return a.order < b.order;
  };
  // The signature is interned only when a line is kept, and once per poem, so poems_ holds only
  // poems that still have, or once had, a kept line.
  uint32_t poem_number = UINT32_MAX;  // interned when a line of the poem is first kept
  const std::u16string signature = u"——" + poem.author + u"《" + poem.title + u"》";
  for (size_t i = 0; i < poem.lines.size(); ++i) {
    const std::u16string& line = poem.lines[i];
    const std::vector<std::u16string_view> words = UnitWords(line);
    // The signature is printed after the line in Lines, so it must survive the code page as well
    // as the line does.
    if (words.empty() || !RoundTrips(line) || !RoundTrips(signature)) continue;
    std::unordered_set<std::u16string_view> counted;  // a word twice in a line is one use
    for (std::u16string_view view : words) {
      if (!counted.insert(view).second) continue;
      const std::u16string word(view);
      // found_ gains an entry only for words given at construction.
      if (!words_.contains(word)) continue;
      Found& found = found_[word];
      // Every use counts toward kLeastUses, whether or not its line is kept.
      ++found.uses;
      Candidate candidate;
      candidate.tier = tier;
      // "句" (a couplet kept alone) is the title of thousands of fragments: its web count
      // is the count of the word, not of the poem.
      candidate.popularity = poem.title.starts_with(u"句") ? 0 : poem.popularity;
      candidate.order = order_;
      // poem.ends is read in step with poem.lines; a closing mark other than ？ or ！ becomes 。.
      const char16_t mark = poem.ends[i] == u'？' || poem.ends[i] == u'！' ? poem.ends[i] : u'。';
      candidate.line = line + mark;
      // One line of a poem, and one copy of a line (an anthology poem stands in the
      // corpus too): the better one stays.
      bool placed = false;
      // The first kept line from the same poem, or with the same text, decides: the candidate
      // replaces it if better and is dropped otherwise, and `placed` keeps it from being appended
      // as well.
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
        // With three lines kept and the candidate no better than the last, it is dropped before
        // any signature is interned.
        if (found.best.size() == kMostLines && !better(candidate, found.best.back())) continue;
        if (poem_number == UINT32_MAX) {
          poem_number = static_cast<uint32_t>(poems_.size());
          poems_.push_back(signature);
        }
        candidate.poem = poem_number;
        found.best.push_back(std::move(candidate));
      }
      // After a replacement or an append the list is re-sorted best first; an append can make
      // four, and the worst is trimmed.
      std::sort(found.best.begin(), found.best.end(), better);
      if (found.best.size() > kMostLines) found.best.pop_back();
    }
  }
}

std::vector<std::u16string> ExampleLines::Lines(const std::u16string& word) const {
  std::vector<std::u16string> lines;
  const auto found = found_.find(word);
  // A word with fewer than five uses gets no lines, even when some were kept.
  if (found == found_.end() || found->second.uses < kLeastUses) return lines;
  for (const Candidate& candidate : found->second.best) {
    lines.push_back(u"【诗例】" + candidate.line + poems_[candidate.poem]);
  }
  return lines;
}

void AddExampleLines(const ExampleLines& examples, const std::vector<std::u16string>& listed,
                     const std::vector<std::vector<StoreEntry>*>& stores,
                     std::vector<StoreEntry>& alone_store, ExampleCounts& counts) {
  // Every store headword enters `seen` before its lines are looked up, so a later duplicate is
  // skipped even when the first entry got no lines.
  std::unordered_set<std::u16string> seen;  // headwords of the stores; the first gets the lines
  const auto give = [&](StoreEntry& entry) {
    if (!seen.insert(entry.headword).second) return;
    std::vector<std::u16string> lines = examples.Lines(entry.headword);
    if (lines.empty()) return;
    // Each attempt rebuilds the text from the saved explanation, so dropped lines leave no trace.
    const std::u16string explanation = entry.text;
    bool cut = false;
    // Lines are dropped from the end, which is the worst ranked, until EntryBytes reports no cut;
    // if even one line cuts, all are dropped and the explanation is restored below.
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
    // The entry starts with an empty text, so an empty text after `give` means the word had no
    // lines to show.
    StoreEntry entry{word, u"", u""};
    give(entry);
    if (entry.text.empty()) continue;
    alone_store.push_back(std::move(entry));
    ++counts.alone;
  }
}

}  // namespace databuild
