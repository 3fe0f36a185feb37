// The characters in breach of a shi's or a ci's check.
#include "verse/breach_places.h"

#include <algorithm>
#include <set>
#include <utility>

namespace verse {
namespace {

using Place = std::pair<int, int>;  // line, position

// The runs of consecutive places of one line.
std::vector<BreachedRun> Runs(const std::set<Place>& places) {
  // places is ordered by line, then position, so one pass joins neighbours: (1,2), (1,3), (2,3)
  // become runs {1,2,2} and {2,3,1}; places on different lines never join.
  std::vector<BreachedRun> runs;
  for (const auto& [line, position] : places) {
    if (!runs.empty() && runs.back().line == line &&
        runs.back().position + runs.back().length == position) {
      ++runs.back().length;
    } else {
      runs.push_back({line, position, 1});
    }
  }
  return runs;
}

// The positions of a line whose tone is the opposite of the pattern's mark there.
std::vector<int> AgainstMarks(const std::vector<Tone>& tones, std::u16string_view marks) {
  std::vector<int> positions;
  // Only the shorter of tones and marks is scanned; positions are 1-based, and a mark other than
  // the level or oblique mark, or a tone that is neither, never counts.
  for (size_t i = 0; i < tones.size() && i < marks.size(); ++i) {
    if ((marks[i] == kLevelMark && tones[i] == Tone::kOblique) ||
        (marks[i] == kObliqueMark && tones[i] == Tone::kLevel)) {
      positions.push_back(static_cast<int>(i) + 1);
    }
  }
  return positions;
}

}  // namespace

std::vector<BreachedRun> BreachedCharacters(const MeterResult& result) {
  std::set<Place> places;
  // Places outside the poem's lines or past a line's end are dropped, so a breach naming a
  // position beyond the text marks nothing.
  const auto within = [&](int line, int position) {
    return line >= 1 && static_cast<size_t>(line) <= result.lines.size() && position >= 1 &&
           static_cast<size_t>(position) <= result.lines[line - 1].size();
  };
  const auto add = [&](int line, int position) {
    if (within(line, position)) places.insert({line, position});
  };
  for (const MeterBreach& breach : result.breaches) {
    switch (breach.kind) {
      case BreachKind::kThreeLevelTail:
        // Marks the named position and the two after it, e.g. position 5 marks 5, 6 and 7, each
        // only if it lies within the line.
        for (int i = 0; i < 3; ++i) add(breach.line, breach.position + i);
        break;
      case BreachKind::kLostOpposition:
      case BreachKind::kLostAdhesion: {
        const size_t line = static_cast<size_t>(breach.line);
        std::vector<int> against;
        if (line >= 1 && line <= result.tones.size() && line <= result.marks.size()) {
          against = AgainstMarks(result.tones[line - 1], result.marks[line - 1]);
        }
        // When every tone of the line agrees with its marks, or the line has no tones or marks,
        // the named position alone is marked.
        if (against.empty()) against.push_back(breach.position);
        for (int position : against) add(breach.line, position);
        break;
      }
      default:
        add(breach.line, breach.position);
        break;
    }
  }
  return Runs(places);
}

std::vector<BreachedRun> BreachedCharacters(const CiResult& result) {
  std::set<Place> places;
  for (const MeterBreach& breach : result.breaches) {
    const size_t clause = static_cast<size_t>(breach.line);
    // A ci's places are checked against the clauses as laid on the form; a clause or position
    // outside them is skipped.
    if (clause < 1 || clause > result.clauses.size() || breach.position < 1 ||
        static_cast<size_t>(breach.position) > result.clauses[clause - 1].size()) {
      continue;
    }
    places.insert({breach.line, breach.position});
  }
  return Runs(places);
}

}  // namespace verse
