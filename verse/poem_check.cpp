// The check of a poem: tones from the book, the pattern that fits best, breaches and
// licences, the rhyme.
#include "verse/poem_check.h"

#include <algorithm>
#include <array>
#include <map>

#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace verse {
namespace {

bool IsLevel(Tone t) { return t == Tone::kLevel; }
bool IsOblique(Tone t) { return t == Tone::kOblique; }
// Whether a tone is definitely not the expected one: either tone and unknown fit both.
bool Mismatch(Tone t, bool expect_level) { return expect_level ? IsOblique(t) : IsLevel(t); }

// The line's own rhythm tone, by its alternating positions other than the core's fourth (which
// 特拗 and 拗 change): the second of five characters; the second and fourth of seven, which
// must agree. nullopt when they give none or disagree.
std::optional<bool> OwnRhythm(const std::vector<Tone>& tones) {
  const int length = static_cast<int>(tones.size());
  std::optional<bool> rhythm;
  for (const RhythmPosition& p : RhythmPositions(length)) {
    const Tone t = tones[p.position - 1];
    if (p.position == length - 1 || (!IsLevel(t) && !IsOblique(t))) continue;
    const bool vote = IsLevel(t) == p.same;
    if (rhythm && *rhythm != vote) return std::nullopt;
    rhythm = vote;
  }
  return rhythm;
}

// The checks of one line against its type: its alternating positions, its last character
// (unless it is free), 特拗, 孤平 and its rescue, 三平尾, and the 拗 of an oblique-rhythm
// oblique-ending line that the next line (`next`, when it is the second of the couplet)
// rescues with a level third character of its core. 特拗 takes the first character of the
// core in either tone: 故人具鸡黍, 昔闻洞庭水 and 客心洗流水 keep it oblique.
void CheckLine(const std::vector<Tone>& tones, int line, LineType type, bool check_end,
               const std::vector<Tone>* next, std::optional<LineType> next_type,
               MeterResult& result) {
  const int length = static_cast<int>(tones.size());
  const int offset = length - kShortLine;
  const auto core = [&](int j) { return tones[offset + j - 1]; };  // the last five, 1-based
  const bool twistable = type.rhythm_level && !type.end_level;     // 平平平仄仄
  const bool oblique_oblique = !type.rhythm_level && !type.end_level;  // 仄仄平平仄
  const bool level_level = type.rhythm_level && type.end_level;        // 平平仄仄平
  const bool next_rescues_level = next && next_type && next_type->rhythm_level &&
                                  next_type->end_level;
  const auto next_core = [&](int j) { return (*next)[offset + j - 1]; };

  for (const RhythmPosition& p : RhythmPositions(length)) {
    const bool expected = p.same ? type.rhythm_level : !type.rhythm_level;
    if (!Mismatch(tones[p.position - 1], expected)) continue;
    if (p.position == offset + 4) {
      if (twistable && !IsLevel(core(3))) {
        result.licences.push_back({LicenceKind::kSpecialTwist, line, p.position});
        continue;
      }
      if (oblique_oblique && next_rescues_level && !IsOblique(next_core(3))) {
        result.licences.push_back(
            {LicenceKind::kRescued, line, p.position, line + 1, offset + 3});
        continue;
      }
    }
    result.breaches.push_back({BreachKind::kWrongTone, line, p.position});
  }
  if (check_end && Mismatch(tones[length - 1], type.end_level)) {
    result.breaches.push_back({BreachKind::kWrongTone, line, length});
  }
  if (oblique_oblique && IsOblique(core(3)) && !Mismatch(core(4), true) && next_rescues_level &&
      IsLevel(next_core(3))) {
    result.licences.push_back({LicenceKind::kRescued, line, offset + 3, line + 1, offset + 3});
  }
  if (level_level && IsOblique(core(1))) {
    if (IsLevel(core(3))) {
      result.licences.push_back({LicenceKind::kSelfRescued, line, offset + 1, line, offset + 3});
    } else if (IsOblique(core(3))) {
      result.breaches.push_back({BreachKind::kLoneLevel, line, offset + 1});
    }
  }
  if (IsLevel(core(3)) && IsLevel(core(4)) && IsLevel(core(5))) {
    result.breaches.push_back({BreachKind::kThreeLevelTail, line, offset + 3});
  }
}

void CheckSingleLine(MeterResult& result) {
  const std::vector<Tone>& tones = result.tones[0];
  const int length = result.line_length;
  const std::optional<bool> own = OwnRhythm(tones);
  const bool rhythm = own.value_or(true);
  const bool end = !IsOblique(tones[length - 1]);
  const std::array<LineType, 4> candidates = {
      {{rhythm, end}, {rhythm, !end}, {!rhythm, end}, {!rhythm, !end}}};
  const auto cost = [&](LineType type) {
    int mismatches = Mismatch(tones[length - 1], type.end_level) ? 1 : 0;
    for (const RhythmPosition& p : RhythmPositions(length)) {
      if (Mismatch(tones[p.position - 1], p.same ? type.rhythm_level : !type.rhythm_level)) {
        ++mismatches;
      }
    }
    return mismatches;
  };
  LineType best = candidates[0];
  for (const LineType& type : candidates) {
    if (cost(type) < cost(best)) best = type;
  }
  CheckLine(tones, 1, best, true, nullptr, std::nullopt, result);
  result.marks = {TypeMarks(length, best)};
}

// The group most rhyme characters of the even lines share; on a tie, the one with more of them
// in common use, then the one the first of them stands in (the rhyme a poem sets up first),
// then the first in the catalog. Notes the rhyme characters with their groups.
void FindRhymeGroup(const ToneBook& book, const std::vector<int>& rhyme_lines,
                    MeterResult& result) {
  std::map<size_t, std::array<int, 3>> counts;  // group → members, in common use, holds the first
  for (int line : rhyme_lines) {
    const char32_t c = result.lines[line - 1].back();
    RhymeCharacter rhyme{line, c, book.GroupsOf(c, result.rhyme_tone)};
    for (size_t group : rhyme.groups) {
      std::array<int, 3>& count = counts[group];
      ++count[0];
      if (book.InCommonUse(c, group)) ++count[1];
      if (result.rhymes.empty()) count[2] = 1;
    }
    result.rhymes.push_back(std::move(rhyme));
  }
  for (const auto& [group, count] : counts) {
    if (!result.rhyme_group || count > counts[*result.rhyme_group]) result.rhyme_group = group;
  }
}

bool Contains(const std::vector<size_t>& groups, size_t group) {
  return std::find(groups.begin(), groups.end(), group) != groups.end();
}

void CheckPoem(const ToneBook& book, MeterResult& result) {
  const int count = result.line_count;
  const int length = result.line_length;
  const auto last_tone = [&](int line) { return result.tones[line - 1][length - 1]; };

  int level_ends = 0, oblique_ends = 0;
  for (int line = 2; line <= count; line += 2) {
    if (IsLevel(last_tone(line))) ++level_ends;
    if (IsOblique(last_tone(line))) ++oblique_ends;
  }
  result.rhyme_tone = oblique_ends > level_ends ? Tone::kOblique : Tone::kLevel;
  std::vector<int> even_lines;
  for (int line = 2; line <= count; line += 2) even_lines.push_back(line);
  FindRhymeGroup(book, even_lines, result);

  // Whether the first line rhymes: by its tone, or for a character of either tone by its group.
  const char32_t first_end = result.lines[0].back();
  bool first_rhymes = result.rhyme_tone == Tone::kLevel ? IsLevel(last_tone(1))
                                                        : IsOblique(last_tone(1));
  std::optional<size_t> borrowed;  // the neighbouring group a first line rhymes in
  const std::vector<size_t> first_groups = book.GroupsOf(first_end, result.rhyme_tone);
  if (result.rhyme_group && !Contains(first_groups, *result.rhyme_group)) {
    for (size_t group : first_groups) {
      if (book.AreNeighbours(group, *result.rhyme_group)) borrowed = group;
    }
  }
  if (last_tone(1) == Tone::kEither) {
    first_rhymes = result.rhyme_group &&
                   (Contains(first_groups, *result.rhyme_group) || borrowed.has_value());
  }
  if (first_rhymes) {
    result.rhymes.insert(result.rhymes.begin(), RhymeCharacter{1, first_end, first_groups});
  }
  if (result.rhyme_tone == Tone::kOblique) {
    result.verdict = MeterResult::Verdict::kAncient;
    result.ancient = MeterResult::AncientReason::kObliqueRhyme;
    return;
  }

  // The pattern the fewest lines are out of step with (a line's own rhythm opposing the
  // pattern's); on a tie, the one the first line keeps; then the one the most alternating
  // positions keep.
  std::vector<std::optional<bool>> own_rhythms;
  for (const std::vector<Tone>& tones : result.tones) own_rhythms.push_back(OwnRhythm(tones));
  MeterPattern pattern{length, count, true, first_rhymes};
  std::array<int, 3> best_cost = {count + 1, 0, 0};
  for (bool level_start : {true, false}) {
    const MeterPattern candidate{length, count, level_start, first_rhymes};
    const std::vector<LineType> types = PatternTypes(candidate);
    std::array<int, 3> cost = {0, 0, 0};  // lines out of step, first line out, positions
    for (int line = 1; line <= count; ++line) {
      const bool rhythm = types[line - 1].rhythm_level;
      const std::optional<bool>& own = own_rhythms[line - 1];
      if (own && *own != rhythm) cost[0] += 1;
      for (const RhythmPosition& p : RhythmPositions(length)) {
        if (Mismatch(result.tones[line - 1][p.position - 1], p.same ? rhythm : !rhythm)) ++cost[2];
      }
    }
    cost[1] = own_rhythms[0] && *own_rhythms[0] != types[0].rhythm_level ? 1 : 0;
    if (cost < best_cost) {
      best_cost = cost;
      pattern = candidate;
    }
  }
  result.pattern = pattern;
  std::vector<LineType> types = PatternTypes(pattern);
  for (const LineType& type : types) result.marks.push_back(TypeMarks(length, type));

  // A line whose own rhythm opposes the pattern's is out of step. One line of a couplet out of
  // step is 失对; a whole couplet out of step with the couplet before it is 失粘 (a lone line
  // out of step breaks 粘 too, but is reported once, as 失对).
  std::vector<bool> out_of_step(count + 1, false);
  for (int line = 1; line <= count; ++line) {
    const std::optional<bool>& own = own_rhythms[line - 1];
    if (own && *own != types[line - 1].rhythm_level) {
      out_of_step[line] = true;
      types[line - 1].rhythm_level = *own;
    }
  }
  std::vector<bool> couplet_turned;  // both lines out of step
  for (int first = 1; first < count; first += 2) {
    const bool a = out_of_step[first], b = out_of_step[first + 1];
    couplet_turned.push_back(a && b);
    if (a != b) {
      result.breaches.push_back({BreachKind::kLostOpposition, a ? first : first + 1, 2});
    }
  }
  int adhesion_breaks = 0;
  for (size_t couplet = 1; couplet < couplet_turned.size(); ++couplet) {
    if (couplet_turned[couplet] != couplet_turned[couplet - 1]) {
      ++adhesion_breaks;
      result.breaches.push_back(
          {BreachKind::kLostAdhesion, static_cast<int>(couplet) * 2 + 1, 2});
    }
  }
  if (adhesion_breaks == static_cast<int>(couplet_turned.size()) - 1) {
    result.verdict = MeterResult::Verdict::kAncient;
    result.ancient = MeterResult::AncientReason::kNoAdhesion;
    result.breaches.clear();
    return;
  }

  for (int line = 1; line <= count; ++line) {
    const bool second_of_couplet = line % 2 == 0;
    const std::vector<Tone>* next = second_of_couplet ? nullptr : &result.tones[line];
    const std::optional<LineType> next_type =
        second_of_couplet ? std::nullopt : std::optional<LineType>(types[line]);
    CheckLine(result.tones[line - 1], line, types[line - 1], line > 1, next, next_type, result);
  }

  // The rhyme: every level-ending even line in the shared group; the first line in it or in a
  // neighbouring group.
  if (result.rhyme_group) {
    for (const RhymeCharacter& rhyme : result.rhymes) {
      if (IsOblique(last_tone(rhyme.line)) || result.tones[rhyme.line - 1].back() == Tone::kUnknown ||
          Contains(rhyme.groups, *result.rhyme_group)) {
        continue;
      }
      if (rhyme.line == 1 && borrowed) {
        result.licences.push_back(
            {LicenceKind::kBorrowedRhyme, 1, length, 0, 0, *borrowed});
      } else {
        result.breaches.push_back({BreachKind::kOffRhyme, rhyme.line, length});
      }
    }
  }
  std::stable_sort(result.breaches.begin(), result.breaches.end(),
                   [](const MeterBreach& a, const MeterBreach& b) {
                     return a.line != b.line ? a.line < b.line : a.position < b.position;
                   });
  std::stable_sort(result.licences.begin(), result.licences.end(),
                   [](const MeterLicence& a, const MeterLicence& b) {
                     return a.line != b.line ? a.line < b.line : a.position < b.position;
                   });
  result.verdict =
      result.breaches.empty() ? MeterResult::Verdict::kKeeps : MeterResult::Verdict::kBreaks;
}

}  // namespace

PoemLines SplitPoem(std::u16string_view text) {
  PoemLines poem;
  std::u32string line;
  const auto end_line = [&] {
    if (!line.empty()) poem.lines.push_back(std::move(line));
    line.clear();
  };
  const int32_t length = static_cast<int32_t>(text.size());
  for (int32_t i = 0; i < length;) {
    const int32_t start = i;
    UChar32 c;
    U16_NEXT(text.data(), i, length, c);  // a lone surrogate comes as itself
    if (u_hasBinaryProperty(c, UCHAR_IDEOGRAPHIC)) {
      line += static_cast<char32_t>(c);
      poem.spans.push_back({static_cast<size_t>(start), static_cast<size_t>(i - start)});
    } else if (u_ispunct(c) || u_isUWhiteSpace(c)) {
      end_line();
    } else {
      poem.problem = PoemProblem::kNotChinese;
      poem.offending = text.substr(start, i - start);
      return poem;
    }
  }
  end_line();
  const size_t count = poem.lines.size();
  if (count == 0) {
    poem.problem = PoemProblem::kNoText;
  } else if (count > kRegulatedLines) {
    poem.problem = PoemProblem::kTooManyLines;
  } else if (count != 1 && count != kQuatrainLines && count != kRegulatedLines) {
    poem.problem = PoemProblem::kLineCount;
  } else if (std::any_of(poem.lines.begin(), poem.lines.end(), [&](const std::u32string& l) {
               return l.size() != poem.lines[0].size();
             })) {
    poem.problem = PoemProblem::kUnequalLines;
  } else if (const int line_length = static_cast<int>(poem.lines[0].size());
             line_length != kShortLine && line_length != kLongLine) {
    poem.problem = PoemProblem::kLineLength;
  }
  return poem;
}

std::vector<LinePosition> BreachedCharacters(const MeterResult& result) {
  std::vector<LinePosition> places;
  const int length = result.line_length;
  for (const MeterBreach& breach : result.breaches) {
    if (breach.line < 1 || breach.line > result.line_count) continue;
    const std::vector<Tone>& tones = result.tones[breach.line - 1];
    switch (breach.kind) {
      case BreachKind::kWrongTone:
      case BreachKind::kOffRhyme:
      case BreachKind::kLoneLevel:
        places.push_back({breach.line, breach.position});
        break;
      case BreachKind::kThreeLevelTail:
        for (int p = breach.position; p <= length; ++p) places.push_back({breach.line, p});
        break;
      case BreachKind::kLostOpposition:
      case BreachKind::kLostAdhesion: {
        const size_t before = places.size();
        if (static_cast<size_t>(breach.line) <= result.marks.size()) {
          const std::u16string& marks = result.marks[breach.line - 1];
          for (const RhythmPosition& p : RhythmPositions(length)) {
            const char16_t mark = marks[p.position - 1];
            if ((mark == kLevelMark || mark == kObliqueMark) &&
                Mismatch(tones[p.position - 1], mark == kLevelMark)) {
              places.push_back({breach.line, p.position});
            }
          }
        }
        if (places.size() == before) places.push_back({breach.line, breach.position});
        break;
      }
    }
  }
  std::sort(places.begin(), places.end());
  places.erase(std::unique(places.begin(), places.end()), places.end());
  return places;
}

MeterResult CheckMeter(const ToneBook& book, const std::vector<std::u32string>& lines) {
  MeterResult result;
  result.lines = lines;
  result.line_count = static_cast<int>(lines.size());
  result.line_length = lines.empty() ? 0 : static_cast<int>(lines[0].size());
  for (const std::u32string& line : lines) {
    std::vector<Tone>& tones = result.tones.emplace_back();
    for (char32_t c : line) {
      tones.push_back(book.ToneOf(c));
      if (tones.back() != Tone::kUnknown) {
        ++result.known;
      } else if (std::find(result.unknown.begin(), result.unknown.end(), c) ==
                 result.unknown.end()) {
        result.unknown.push_back(c);
      }
    }
  }
  // Only what SplitPoem takes is checked.
  if (result.line_length != kShortLine && result.line_length != kLongLine) return result;
  for (const std::u32string& line : lines) {
    if (static_cast<int>(line.size()) != result.line_length) return result;
  }
  if (result.line_count == 1) {
    CheckSingleLine(result);
    result.verdict =
        result.breaches.empty() ? MeterResult::Verdict::kKeeps : MeterResult::Verdict::kBreaks;
  } else if (result.line_count == kQuatrainLines || result.line_count == kRegulatedLines) {
    CheckPoem(book, result);
  }
  return result;
}

}  // namespace verse
