// Choosing the example lines of the listed words and giving them to the entries.
#include "databuild/products/example_lines.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "databuild/products/rhythm_units.h"
#include "databuild/text/code_page.h"
#include "databuild/text/source_text.h"

namespace databuild {
namespace {

// A fragment kept alone: "句" is the title of thousands, and its figure is the count of the
// word, not of the poem.
bool IsFragment(const std::u16string& title) {
  return title.starts_with(u"句") || title.find(u"（句）") != std::u16string::npos;
}

bool IsSpace(char16_t c) { return c == u' ' || c == u'\u3000' || c == u'\t'; }

// Whether a bracket holds the part of a series, 其二 or 之二: the title's own.
bool IsPartNumber(std::u16string_view note) {
  static constexpr std::u16string_view kDigits = u"一二三四五六七八九十百";
  return note.size() >= 2 && (note[0] == u'其' || note[0] == u'之') &&
         note.find_first_not_of(kDigits, 1) == std::u16string_view::npos;
}

// The title with its bracketed notes taken out, or nullopt when a bracket does not close.
std::optional<std::u16string> WithoutNotes(std::u16string_view title) {
  std::u16string shown;
  std::u16string closers;  // the brackets open at this point, innermost last
  std::u16string note;     // what the outermost open bracket holds so far
  for (const char16_t c : title) {
    char16_t closer = 0;
    if (c == u'（') closer = u'）';
    if (c == u'(') closer = u')';
    if (c == u'〖') closer = u'〗';
    if (closer != 0) {
      if (closers.empty()) note.clear();
      closers.push_back(closer);
      continue;
    }
    if (!closers.empty()) {
      if (c != closers.back()) {
        note.push_back(c);
        continue;
      }
      closers.pop_back();
      if (closers.empty() && IsPartNumber(note)) shown += u"·" + note;
      continue;
    }
    if (c == u'）' || c == u')' || c == u'〗') return std::nullopt;
    if (c == u'[' || c == u']' || c == u'［' || c == u'］') continue;
    shown.push_back(c);
  }
  if (!closers.empty()) return std::nullopt;
  return shown;
}

// Spaces at the ends taken off, the spaces between parts made one "·".
std::u16string JoinParts(std::u16string_view title) {
  std::u16string joined;
  bool space = false;
  for (const char16_t c : title) {
    if (IsSpace(c)) {
      space = true;
      continue;
    }
    if (space && !joined.empty() && joined.back() != u'·' && c != u'·') joined.push_back(u'·');
    space = false;
    joined.push_back(c);
  }
  return joined;
}

}  // namespace

std::u16string ShownTitle(std::u16string_view title) {
  const std::optional<std::u16string> without = WithoutNotes(title);
  std::u16string shown = without ? JoinParts(*without) : std::u16string();
  return shown.empty() ? JoinParts(title) : shown;
}

std::unordered_map<std::u16string, PoetStanding> PoetStandings(std::span<const Poem> poems) {
  std::unordered_map<std::u16string, PoetStanding> standings;
  for (const Poem& poem : poems) {
    PoetStanding& standing = standings[poem.author];
    if (IsAnthology(poem.source)) {
      ++standing.anthology_poems;
    } else if (!IsFragment(poem.title)) {
      standing.figures += poem.popularity;
    }
  }
  return standings;
}

bool ExampleLines::Better(const Candidate& a, const Candidate& b) {
  if (a.tier != b.tier) return a.tier < b.tier;
  if (a.anthology_poems != b.anthology_poems) return a.anthology_poems > b.anthology_poems;
  if (a.popularity != b.popularity) return a.popularity > b.popularity;
  if (a.poet_figures != b.poet_figures) return a.poet_figures > b.poet_figures;
  return a.order < b.order;
}

void ExampleLines::Keep(Found& found) {
  std::sort(found.best.begin(), found.best.end(), Better);
  // The poets met so far and their lines kept: a few, looked through in turn.
  std::pair<uint32_t, size_t> lines_of[2 * kMostLines * kMostLines + 1];
  size_t poets_met = 0;
  size_t poets[2] = {0, 0};  // poets kept, with anthology poems and without
  size_t kept = 0;
  for (Candidate& candidate : found.best) {
    size_t poet = 0;
    while (poet < poets_met && lines_of[poet].first != candidate.poet) ++poet;
    if (poet == poets_met) lines_of[poets_met++] = {candidate.poet, 0};
    size_t& lines = lines_of[poet].second;
    size_t& group = poets[candidate.anthology_poems > 0 ? 0 : 1];
    if (lines == kMostLines || (lines == 0 && group == kMostLines)) continue;
    if (lines++ == 0) ++group;
    if (&found.best[kept] != &candidate) found.best[kept] = std::move(candidate);
    ++kept;
  }
  found.best.resize(kept);
}

bool ExampleLines::Misses(const Found& found, const Candidate& candidate) {
  // The best are in rank order: the candidate's poet's lines, and the poets of its group
  // each first met at their best line.
  size_t poet_lines = 0, group_poets = 0;
  std::array<uint32_t, 2 * kMostLines> group;
  const bool anthology = candidate.anthology_poems > 0;
  for (const Candidate& kept : found.best) {
    if (kept.poet == candidate.poet) {
      if (++poet_lines == kMostLines) return !Better(candidate, kept);
      continue;
    }
    if ((kept.anthology_poems > 0) != anthology || poet_lines > 0) continue;
    if (std::find(group.begin(), group.begin() + group_poets, kept.poet) !=
        group.begin() + group_poets) {
      continue;
    }
    group[group_poets++] = kept.poet;
    if (group_poets == kMostLines) return !Better(candidate, kept);
  }
  return false;
}

uint32_t ExampleLines::Intern(std::vector<std::u16string>& names,
                              std::unordered_map<std::u16string, uint32_t>& index,
                              const std::u16string& name) {
  const auto [place, added] = index.try_emplace(name, static_cast<uint32_t>(names.size()));
  if (added) names.push_back(name);
  return place->second;
}

void ExampleLines::Add(const Poem& poem) {
  ++order_;
  const std::u16string signature = u"——" + poem.author + u"《" + ShownTitle(poem.title) + u"》";
  if (!RoundTrips(signature)) return;
  const auto is_word = [this](std::u16string_view word) {
    return words_.contains(std::u16string(word));
  };
  const auto standing = standings_.find(poem.author);
  Candidate model;
  model.tier = IsAnthology(poem.source) ? 0 : 1;
  if (standing != standings_.end()) {
    model.anthology_poems = standing->second.anthology_poems;
    model.poet_figures = standing->second.figures;
  }
  model.popularity = IsFragment(poem.title) ? 0 : poem.popularity;
  model.order = order_;
  std::optional<uint32_t> poem_number, poet_number;  // interned when a line is first kept
  for (size_t i = 0; i < poem.lines.size(); ++i) {
    const std::u16string& line = poem.lines[i];
    const std::vector<std::u16string_view> words = UnitWordsAsRead(line, is_word);
    if (words.empty() || !RoundTrips(line)) continue;
    const char16_t mark = poem.ends[i] == u'？' || poem.ends[i] == u'！' ? poem.ends[i] : u'。';
    const std::u16string shown = line + mark;
    std::unordered_set<std::u16string_view> counted;  // a word twice in a line is one use
    for (std::u16string_view view : words) {
      if (!counted.insert(view).second) continue;
      const std::u16string word(view);
      if (!words_.contains(word)) continue;
      Found* const found = &found_[word];
      ++found->uses;
      Candidate candidate = model;
      // One line of a poem, and one copy of a line (an anthology poem stands in the
      // corpus too): the better one stays.
      Candidate* same = nullptr;
      for (Candidate& kept : found->best) {
        if (kept.line == shown || poems_[kept.poem] == signature) {
          same = &kept;
          break;
        }
      }
      if (same && !Better(candidate, *same)) continue;
      if (!poet_number) poet_number = Intern(poets_, poet_index_, poem.author);
      candidate.poet = *poet_number;
      if (!same && Misses(*found, candidate)) continue;
      if (!poem_number) poem_number = Intern(poems_, poem_index_, signature);
      candidate.poem = *poem_number;
      candidate.line = shown;
      if (same) {
        *same = std::move(candidate);
      } else {
        found->best.push_back(std::move(candidate));
      }
      Keep(*found);
    }
  }
}

std::vector<std::u16string> ExampleLines::Lines(const std::u16string& word) const {
  std::vector<std::u16string> lines;
  const auto found = found_.find(word);
  if (found == found_.end() || found->second.uses < kLeastUses) return lines;
  const std::vector<Candidate>& best = found->second.best;
  std::vector<bool> taken(best.size(), false);
  std::unordered_set<uint32_t> shown;
  while (lines.size() < kMostLines) {
    // The least of (without anthology poems, poet shown, rank).
    std::optional<size_t> next;
    const auto key = [&](size_t i) {
      return std::pair{best[i].anthology_poems == 0, shown.contains(best[i].poet)};
    };
    for (size_t i = 0; i < best.size(); ++i) {
      if (taken[i]) continue;
      if (!next || key(i) < key(*next)) next = i;
    }
    if (!next) break;
    taken[*next] = true;
    shown.insert(best[*next].poet);
    lines.push_back(u"【诗例】" + best[*next].line + poems_[best[*next].poem]);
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
