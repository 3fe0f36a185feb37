// The check of a poem: tones from the book, the rhyme and the tone it gives its characters,
// the pattern, breaches and licences along the lines, the characters left unchecked and the
// two-toned ones whose reading decides.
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

using PoemTones = std::vector<std::vector<Tone>>;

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

// What the checks of the lines find.
struct Findings {
  std::vector<MeterBreach> breaches;
  std::vector<MeterLicence> licences;
  std::vector<LineType> types;  // what each line is checked against
  bool no_adhesion = false;     // 粘 broken at every couplet of a poem longer than a quatrain
};

// The checks of one line against its type: its alternating positions, its last character
// (unless it is free), 特拗, 孤平 and its rescue, 三平尾, and the 拗 of an oblique-rhythm
// oblique-ending line (its third character, its fourth, or both) that the next line (`next`,
// when it is the second of the couplet) rescues with a third character of its core that is
// not oblique. 特拗 takes the first character of the core in either tone: 故人具鸡黍,
// 昔闻洞庭水 and 客心洗流水 keep it oblique.
void CheckLine(const std::vector<Tone>& tones, int line, LineType type, bool check_end,
               const std::vector<Tone>* next, std::optional<LineType> next_type,
               Findings& found) {
  const int length = static_cast<int>(tones.size());
  const int offset = length - kShortLine;
  const auto core = [&](int j) { return tones[offset + j - 1]; };  // the last five, 1-based
  const bool twistable = type.rhythm_level && !type.end_level;     // 平平平仄仄
  const bool oblique_oblique = !type.rhythm_level && !type.end_level;  // 仄仄平平仄
  const bool level_level = type.rhythm_level && type.end_level;        // 平平仄仄平
  const bool next_rescues_level = next && next_type && next_type->rhythm_level &&
                                  next_type->end_level &&
                                  !IsOblique((*next)[offset + 3 - 1]);
  const MeterLicence rescue{.kind = LicenceKind::kRescued,
                            .line = line,
                            .position = offset + 3,
                            .rescue_line = line + 1,
                            .rescue_position = offset + 3};

  for (const RhythmPosition& p : RhythmPositions(length)) {
    const bool expected = p.same ? type.rhythm_level : !type.rhythm_level;
    if (!Mismatch(tones[p.position - 1], expected)) continue;
    if (p.position == offset + 4) {
      if (twistable && !IsLevel(core(3))) {
        found.licences.push_back(
            {.kind = LicenceKind::kSpecialTwist, .line = line, .position = p.position});
        continue;
      }
      if (oblique_oblique && next_rescues_level) {
        MeterLicence licence = rescue;
        // 仄仄仄仄仄 as in 向晚意不适: the third and the fourth, rescued together.
        if (IsOblique(core(3))) {
          licence.last_position = p.position;
        } else {
          licence.position = p.position;
        }
        found.licences.push_back(licence);
        continue;
      }
    }
    found.breaches.push_back({BreachKind::kWrongTone, line, p.position});
  }
  if (check_end && Mismatch(tones[length - 1], type.end_level)) {
    found.breaches.push_back({BreachKind::kWrongTone, line, length});
  }
  if (oblique_oblique && IsOblique(core(3)) && !Mismatch(core(4), true) && next_rescues_level) {
    found.licences.push_back(rescue);
  }
  if (level_level && IsOblique(core(1))) {
    if (IsLevel(core(3))) {
      found.licences.push_back({.kind = LicenceKind::kSelfRescued,
                                .line = line,
                                .position = offset + 1,
                                .rescue_line = line,
                                .rescue_position = offset + 3});
    } else if (IsOblique(core(3))) {
      found.breaches.push_back({BreachKind::kLoneLevel, line, offset + 1});
    }
  }
  if (IsLevel(core(3)) && IsLevel(core(4)) && IsLevel(core(5))) {
    found.breaches.push_back({BreachKind::kThreeLevelTail, line, offset + 3});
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
  Findings found;
  CheckLine(tones, 1, best, true, nullptr, std::nullopt, found);
  result.breaches = std::move(found.breaches);
  result.licences = std::move(found.licences);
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

bool SameBreach(const MeterBreach& a, const MeterBreach& b) {
  return a.kind == b.kind && a.line == b.line && a.position == b.position;
}

// The breaches of `these` that `those` lacks.
std::vector<MeterBreach> BreachesBeyond(const std::vector<MeterBreach>& these,
                                        const std::vector<MeterBreach>& those) {
  std::vector<MeterBreach> beyond;
  for (const MeterBreach& b : these) {
    if (std::none_of(those.begin(), those.end(),
                     [&](const MeterBreach& o) { return SameBreach(b, o); })) {
      beyond.push_back(b);
    }
  }
  return beyond;
}

// The lines checked on the tones given, in the frame the result holds: its pattern, its
// rhyme characters and group, the group a first line borrows. Each line is checked against
// the rhythm its predecessor asks for (the pattern's for the first): a line whose own rhythm
// differs breaks 对 (the second of a couplet) or 粘 (the first), and the lines after it follow
// it; a line whose tones leave its rhythm open takes the one asked for. In a quatrain one 失粘
// with every couplet kept is 折腰体; a longer poem that breaks 粘 at every couplet is 古体.
Findings CheckLines(const MeterResult& result, const PoemTones& tones,
                    std::optional<size_t> borrowed) {
  Findings found;
  const int count = result.line_count;
  const int length = result.line_length;
  const std::vector<LineType> pattern_types = PatternTypes(*result.pattern);
  found.types = pattern_types;
  std::vector<LineType> actual = pattern_types;
  std::vector<int> adhesion_breaks;
  int opposition_breaks = 0;
  for (int line = 1; line <= count; ++line) {
    LineType& expected = found.types[line - 1];
    if (line > 1) {
      const bool before = actual[line - 2].rhythm_level;
      expected.rhythm_level = line % 2 == 0 ? !before : before;
    }
    actual[line - 1] = expected;
    const std::optional<bool> own = OwnRhythm(tones[line - 1]);
    if (!own || *own == expected.rhythm_level) continue;
    actual[line - 1].rhythm_level = *own;
    if (line == 1) continue;  // a first line read against its own pattern: the next line tells
    if (line % 2 == 0) {
      ++opposition_breaks;
      found.breaches.push_back({BreachKind::kLostOpposition, line, 2});
    } else {
      adhesion_breaks.push_back(line);
      found.breaches.push_back({BreachKind::kLostAdhesion, line, 2});
    }
  }
  const int couplet_joins = count / 2 - 1;
  if (count == kQuatrainLines && adhesion_breaks.size() == 1 && opposition_breaks == 0) {
    found.breaches.clear();
    found.licences.push_back(
        {.kind = LicenceKind::kBrokenWaist, .line = adhesion_breaks[0], .position = 2});
  } else if (count > kQuatrainLines &&
             static_cast<int>(adhesion_breaks.size()) == couplet_joins) {
    found.no_adhesion = true;
    found.breaches.clear();
    return found;
  }

  for (int line = 1; line <= count; ++line) {
    const bool second_of_couplet = line % 2 == 0;
    const std::vector<Tone>* next = second_of_couplet ? nullptr : &tones[line];
    const std::optional<LineType> next_type =
        second_of_couplet ? std::nullopt : std::optional<LineType>(actual[line]);
    CheckLine(tones[line - 1], line, actual[line - 1], line > 1, next, next_type, found);
  }

  // The rhyme: every level-ending even line in the shared group; the first line in it or in a
  // neighbouring group.
  if (result.rhyme_group) {
    for (const RhymeCharacter& rhyme : result.rhymes) {
      const Tone last = tones[rhyme.line - 1].back();
      if (IsOblique(last) || last == Tone::kUnknown ||
          Contains(rhyme.groups, *result.rhyme_group)) {
        continue;
      }
      if (rhyme.line == 1 && borrowed) {
        found.licences.push_back({.kind = LicenceKind::kBorrowedRhyme,
                                  .line = 1,
                                  .position = length,
                                  .group = *borrowed});
      } else {
        found.breaches.push_back({BreachKind::kOffRhyme, rhyme.line, length});
      }
    }
  }
  std::stable_sort(found.breaches.begin(), found.breaches.end(),
                   [](const MeterBreach& a, const MeterBreach& b) {
                     return a.line != b.line ? a.line < b.line : a.position < b.position;
                   });
  std::stable_sort(found.licences.begin(), found.licences.end(),
                   [](const MeterLicence& a, const MeterLicence& b) {
                     return a.line != b.line ? a.line < b.line : a.position < b.position;
                   });
  return found;
}

// The pattern: 平起 or 仄起 as the first line's rhythm says; when its tones leave that open,
// the one the fewest lines are out of step with (a line's own rhythm opposing the pattern's),
// then the one the most alternating positions keep.
MeterPattern ChoosePattern(const MeterResult& result, bool first_rhymes) {
  const int count = result.line_count;
  const int length = result.line_length;
  if (const std::optional<bool> own = OwnRhythm(result.tones[0])) {
    // Seven characters put the opposite of the core's rhythm second: 平起 is 仄 in the core.
    return {length, count, length == kLongLine ? !*own : *own, first_rhymes};
  }
  MeterPattern pattern{length, count, true, first_rhymes};
  std::array<int, 2> best_cost = {count + 1, 0};
  for (bool level_start : {true, false}) {
    const MeterPattern candidate{length, count, level_start, first_rhymes};
    const std::vector<LineType> types = PatternTypes(candidate);
    std::array<int, 2> cost = {0, 0};  // lines out of step, positions
    for (int line = 1; line <= count; ++line) {
      const bool rhythm = types[line - 1].rhythm_level;
      const std::optional<bool> own = OwnRhythm(result.tones[line - 1]);
      if (own && *own != rhythm) cost[0] += 1;
      for (const RhythmPosition& p : RhythmPositions(length)) {
        if (Mismatch(result.tones[line - 1][p.position - 1], p.same ? rhythm : !rhythm)) {
          ++cost[1];
        }
      }
    }
    if (cost < best_cost) {
      best_cost = cost;
      pattern = candidate;
    }
  }
  return pattern;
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

  // At a rhyme the rhyme's tone decides a character the book holds in both: one used in both,
  // or one the usage gives the other tone that stands in groups of the rhyme's tone.
  const PoemTones usage_tones = result.tones;
  std::vector<int> read_by_rhyme;  // lines whose last character the rhyme read
  for (const RhymeCharacter& rhyme : result.rhymes) {
    Tone& tone = result.tones[rhyme.line - 1][length - 1];
    if (tone == result.rhyme_tone || tone == Tone::kUnknown) continue;
    if (tone == Tone::kEither || !rhyme.groups.empty()) {
      tone = result.rhyme_tone;
      read_by_rhyme.push_back(rhyme.line);
    }
  }
  if (result.rhyme_tone == Tone::kOblique) {
    result.verdict = MeterResult::Verdict::kAncient;
    result.ancient = MeterResult::AncientReason::kObliqueRhyme;
    return;
  }

  result.pattern = ChoosePattern(result, first_rhymes);
  Findings found = CheckLines(result, result.tones, borrowed);
  for (const LineType& type : found.types) result.marks.push_back(TypeMarks(length, type));
  if (found.no_adhesion) {
    result.verdict = MeterResult::Verdict::kAncient;
    result.ancient = MeterResult::AncientReason::kNoAdhesion;
    return;
  }
  result.breaches = std::move(found.breaches);
  result.licences = std::move(found.licences);

  // Where a two-toned character's reading decides: a rhyme's reading against the usage's tone,
  // elsewhere each reading against the check, which lets it fit either.
  for (int line : read_by_rhyme) {
    PoemTones tones = result.tones;
    tones[line - 1][length - 1] = usage_tones[line - 1][length - 1];
    const std::vector<MeterBreach> by_usage = CheckLines(result, tones, borrowed).breaches;
    std::vector<MeterBreach> brought = BreachesBeyond(result.breaches, by_usage);
    if (brought.empty() && BreachesBeyond(by_usage, result.breaches).empty()) continue;
    result.readings.push_back({.line = line,
                               .position = length,
                               .tone = result.rhyme_tone,
                               .brought = std::move(brought)});
  }
  for (int line = 1; line <= count; ++line) {
    for (int position = 1; position <= length; ++position) {
      if (result.tones[line - 1][position - 1] != Tone::kEither) continue;
      PoemTones tones = result.tones;
      ToneReading reading{.line = line, .position = position, .tone = Tone::kEither};
      tones[line - 1][position - 1] = Tone::kLevel;
      reading.if_level =
          BreachesBeyond(CheckLines(result, tones, borrowed).breaches, result.breaches);
      tones[line - 1][position - 1] = Tone::kOblique;
      reading.if_oblique =
          BreachesBeyond(CheckLines(result, tones, borrowed).breaches, result.breaches);
      if (!reading.if_level.empty() || !reading.if_oblique.empty()) {
        result.readings.push_back(std::move(reading));
      }
    }
  }
  std::stable_sort(result.readings.begin(), result.readings.end(),
                   [](const ToneReading& a, const ToneReading& b) {
                     return a.line != b.line ? a.line < b.line : a.position < b.position;
                   });
}

// The characters the book lacks where the tone is fixed: the alternating positions and the
// last of every line.
std::vector<LinePosition> UncheckedPlaces(const MeterResult& result) {
  std::vector<LinePosition> places;
  for (int line = 1; line <= result.line_count; ++line) {
    const std::vector<Tone>& tones = result.tones[line - 1];
    for (const RhythmPosition& p : RhythmPositions(result.line_length)) {
      if (tones[p.position - 1] == Tone::kUnknown) places.push_back({line, p.position});
    }
    if (tones.back() == Tone::kUnknown) places.push_back({line, result.line_length});
  }
  return places;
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
  } else if (count > kMostLines) {
    poem.problem = PoemProblem::kTooManyLines;
  } else if (count != 1 && !IsRegulatedLineCount(count)) {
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
  } else if (IsRegulatedLineCount(static_cast<size_t>(result.line_count))) {
    CheckPoem(book, result);
  } else {
    return result;
  }
  result.unchecked = UncheckedPlaces(result);
  if (result.verdict != MeterResult::Verdict::kAncient) {
    result.verdict = !result.breaches.empty()   ? MeterResult::Verdict::kBreaks
                     : !result.unchecked.empty() ? MeterResult::Verdict::kUndecided
                                                 : MeterResult::Verdict::kKeeps;
  }
  return result;
}

}  // namespace verse
