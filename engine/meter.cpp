// The meter check: tones from the book, the pattern that fits best, breaches and licences.
#include "engine/meter.h"

#include <algorithm>
#include <array>
#include <map>

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "engine/text_rules.h"

namespace engine {
namespace {

// Tone marks.
constexpr char16_t kLevelMark = u'平';
constexpr char16_t kObliqueMark = u'仄';
constexpr char16_t kEitherMark = u'⊙';
constexpr char16_t kUnknownMark = u'？';

// Names of forms and patterns.
constexpr std::u16string_view kFiveCharacters = u"五言";
constexpr std::u16string_view kSevenCharacters = u"七言";
constexpr std::u16string_view kQuatrain = u"绝句";
constexpr std::u16string_view kRegulatedVerse = u"律诗";
constexpr std::u16string_view kSingleLine = u"句";
constexpr std::u16string_view kFourLines = u"四句";   // a quatrain's shape when it is 古体
constexpr std::u16string_view kEightLines = u"八句";  // a regulated poem's shape when 古体
constexpr std::u16string_view kShortFive = u"五";
constexpr std::u16string_view kShortSeven = u"七";
constexpr std::u16string_view kShortQuatrain = u"绝";
constexpr std::u16string_view kShortRegulated = u"律";
constexpr std::u16string_view kLevelStart = u"平起";
constexpr std::u16string_view kObliqueStart = u"仄起";
constexpr std::u16string_view kFirstLine = u"首句";
constexpr std::u16string_view kRhymes = u"入韵";
constexpr std::u16string_view kDoesNotRhyme = u"不入韵";
constexpr char16_t kStartSuffix = u'起';  // a single line's type: 平起仄收
constexpr char16_t kEndSuffix = u'收';

// The report.
constexpr std::u16string_view kColumnGap = u"　";
constexpr std::u16string_view kRhymeLabel = u"韵脚：";
constexpr std::u16string_view kRhymesIn = u"；押";         // before the group all share
constexpr std::u16string_view kNoSharedGroup = u"；不同韵";  // no group holds them all
constexpr std::u16string_view kMainGroup = u"，主韵为";      // before the group most share
constexpr std::u16string_view kListSeparator = u"、";
constexpr std::u16string_view kUnknownLabel = u"韵书未收：";
constexpr std::u16string_view kKeeps = u"合律";
constexpr std::u16string_view kBreaks = u"出律";
constexpr std::u16string_view kAncientObliqueRhyme = u"古体：押仄韵";
constexpr std::u16string_view kAncientNoAdhesion = u"古体：通篇失粘";
constexpr std::u16string_view kNoteIndent = u"　";
constexpr std::u16string_view kShouldBe = u"应";
constexpr std::u16string_view kButIs = u"而";
constexpr std::u16string_view kLostOpposition = u"失对";
constexpr std::u16string_view kLostAdhesion = u"失粘";
constexpr std::u16string_view kLoneLevel = u"犯孤平";
constexpr std::u16string_view kThreeLevelTail = u"三平尾";
constexpr std::u16string_view kOffRhyme = u"出韵，不在";
constexpr std::u16string_view kSpecialTwist = u"特拗";
constexpr std::u16string_view kTwisted = u"拗，";           // «第3句第4字拗，第4句第3字救»
constexpr std::u16string_view kRescued = u"救";
constexpr std::u16string_view kOwnLine = u"本句";
constexpr std::u16string_view kBorrowedRhyme = u"首句借邻韵";
constexpr std::u16string_view kOrdinal = u"第";    // «第3句第4字»
constexpr std::u16string_view kLineUnit = u"句";
constexpr std::u16string_view kCharacterUnit = u"字";
constexpr std::u16string_view kOpenQuote = u"“";   // around a character named in a note
constexpr std::u16string_view kCloseQuote = u"”";
constexpr std::u16string_view kOpenParenthesis = u"（";  // around groups
constexpr std::u16string_view kCloseParenthesis = u"）";

constexpr int kQuatrainLines = 4;
constexpr int kRegulatedLines = 8;

// A line's type: the tone of its core's second character (the second of five, the fourth of
// seven) and of its last. 仄仄平平仄 is (oblique, oblique).
struct LineType {
  bool rhythm_level;
  bool end_level;
};

bool IsLevel(Tone t) { return t == Tone::kLevel; }
bool IsOblique(Tone t) { return t == Tone::kOblique; }
// Whether a tone is definitely not the expected one: either tone and unknown fit both.
bool Mismatch(Tone t, bool expect_level) { return expect_level ? IsOblique(t) : IsLevel(t); }
char16_t Mark(bool level) { return level ? kLevelMark : kObliqueMark; }

// The positions (1-based) that alternate, with whether each takes the line's rhythm tone or
// its opposite: 2 and 4 in five characters, 2, 4 and 6 in seven, where 4 is the core's second.
struct RhythmPosition {
  int position;
  bool same;
};
std::vector<RhythmPosition> RhythmPositions(int length) {
  if (length == 7) return {{2, false}, {4, true}, {6, false}};
  return {{2, true}, {4, false}};
}

// The type's marks: the core 仄仄平平仄 and its kin with ⊙ where the tone is free (the first
// of a level-ending level-rhythm line stays level against 孤平, the third of an oblique-rhythm
// level-ending line stays oblique against 三平尾), seven characters put ⊙ and the opposite of
// the rhythm before it.
std::u16string TypeMarks(int length, LineType type) {
  std::u16string marks;
  if (length == 7) {
    marks += kEitherMark;
    marks += Mark(!type.rhythm_level);
  }
  const bool r = type.rhythm_level;
  marks += (r && type.end_level) ? kLevelMark : kEitherMark;
  marks += Mark(r);
  marks += Mark(!type.end_level);  // 仄仄平平仄 and 平平平仄仄 take 平, the others 仄
  marks += Mark(!r);
  marks += Mark(type.end_level);
  return marks;
}

// The rhythm tone of each line of a pattern: the first line's from 平起 or 仄起 (opposite in
// the core of seven characters), then 对 within a couplet and 粘 across couplets.
std::vector<LineType> PatternTypes(const MeterPattern& pattern) {
  std::vector<LineType> types;
  bool rhythm = pattern.line_length == 7 ? !pattern.level_start : pattern.level_start;
  for (int line = 1; line <= pattern.line_count; ++line) {
    if (line > 1 && line % 2 == 0) rhythm = !rhythm;
    const bool end = line == 1 ? pattern.first_line_rhymes : line % 2 == 0;
    types.push_back({rhythm, end});
  }
  return types;
}

std::u16string Number(int n) {
  const std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

void AppendCodePoint(std::u16string& text, char32_t c) {
  if (U16_LENGTH(c) == 2) {
    text += U16_LEAD(c);
    text += U16_TRAIL(c);
  } else {
    text += static_cast<char16_t>(c);
  }
}

std::u16string Text(const std::u32string& characters) {
  std::u16string text;
  for (char32_t c : characters) AppendCodePoint(text, c);
  return text;
}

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
  const int offset = length - 5;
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

std::u16string Quoted(char32_t c) {
  std::u16string text(kOpenQuote);
  AppendCodePoint(text, c);
  return text + std::u16string(kCloseQuote);
}

std::u16string Parenthesized(const std::u16string& text) {
  return std::u16string(kOpenParenthesis) + text + std::u16string(kCloseParenthesis);
}

// «第3字», or with a line «第2句第3字», or the line alone «第2句».
std::u16string CharacterPlace(int position) {
  return std::u16string(kOrdinal) + Number(position) + std::u16string(kCharacterUnit);
}
std::u16string Place(int line, int position) {
  return std::u16string(kOrdinal) + Number(line) + std::u16string(kLineUnit) +
         (position > 0 ? CharacterPlace(position) : u"");
}

std::u16string GroupList(const ToneBook& book, const std::vector<size_t>& groups) {
  std::u16string text;
  for (size_t group : groups) {
    if (!text.empty()) text += kListSeparator;
    text += book.Groups()[group].headword;
  }
  return text.empty() ? std::u16string(1, kUnknownMark) : text;
}

}  // namespace

std::vector<MeterPattern> StandardPatterns() {
  std::vector<MeterPattern> patterns;
  for (int count : {kQuatrainLines, kRegulatedLines}) {
    for (int length : {5, 7}) {
      for (bool level_start : {true, false}) {
        for (bool first_rhymes : {true, false}) {
          patterns.push_back({length, count, level_start, first_rhymes});
        }
      }
    }
  }
  return patterns;
}

std::u16string FormName(int line_length, int line_count) {
  std::u16string name(line_length == 7 ? kSevenCharacters : kFiveCharacters);
  if (line_count == kQuatrainLines) return name + std::u16string(kQuatrain);
  if (line_count == kRegulatedLines) return name + std::u16string(kRegulatedVerse);
  return name + std::u16string(kSingleLine);
}

std::u16string PatternName(const MeterPattern& pattern) {
  return std::u16string(pattern.level_start ? kLevelStart : kObliqueStart) +
         std::u16string(kFirstLine) +
         std::u16string(pattern.first_line_rhymes ? kRhymes : kDoesNotRhyme);
}

std::u16string PatternShortName(const MeterPattern& pattern) {
  return std::u16string(pattern.line_length == 7 ? kShortSeven : kShortFive) +
         std::u16string(pattern.line_count == kRegulatedLines ? kShortRegulated
                                                              : kShortQuatrain) +
         std::u16string(pattern.level_start ? kLevelStart : kObliqueStart) +
         std::u16string(pattern.first_line_rhymes ? kRhymes : kDoesNotRhyme);
}

std::vector<std::u16string> PatternMarks(const MeterPattern& pattern) {
  std::vector<std::u16string> marks;
  for (const LineType& type : PatternTypes(pattern)) {
    marks.push_back(TypeMarks(pattern.line_length, type));
  }
  return marks;
}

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
  } else if (poem.lines[0].size() != 5 && poem.lines[0].size() != 7) {
    poem.problem = PoemProblem::kLineLength;
  }
  return poem;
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
  if (result.line_length != 5 && result.line_length != 7) return result;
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

std::u16string FormatMeter(const ToneBook& book, const MeterResult& result) {
  const std::u16string line_break(kLineBreak);
  std::u16string text;
  const bool ancient = result.verdict == MeterResult::Verdict::kAncient;
  if (result.line_count == 1) {
    text += FormName(result.line_length, 1);
    if (!result.marks.empty()) {
      const std::u16string& marks = result.marks[0];
      text += kColumnGap;
      text += marks[1];
      text += kStartSuffix;
      text += marks.back();
      text += kEndSuffix;
    }
  } else if (ancient && result.ancient == MeterResult::AncientReason::kObliqueRhyme) {
    text += std::u16string(result.line_length == 7 ? kSevenCharacters : kFiveCharacters) +
            std::u16string(result.line_count == kRegulatedLines ? kEightLines : kFourLines);
  } else {
    text += FormName(result.line_length, result.line_count);
    if (result.pattern) text += std::u16string(kColumnGap) + PatternName(*result.pattern);
  }
  text += line_break;

  for (size_t line = 0; line < result.lines.size(); ++line) {
    text += Text(result.lines[line]);
    text += kColumnGap;
    for (Tone t : result.tones[line]) {
      text += t == Tone::kLevel     ? kLevelMark
              : t == Tone::kOblique ? kObliqueMark
              : t == Tone::kEither  ? kEitherMark
                                    : kUnknownMark;
    }
    if (line < result.marks.size()) {
      text += kColumnGap;
      text += result.marks[line];
    }
    text += line_break;
  }

  if (!result.rhymes.empty()) {
    text += kRhymeLabel;
    for (size_t i = 0; i < result.rhymes.size(); ++i) {
      const RhymeCharacter& rhyme = result.rhymes[i];
      if (i > 0) text += kListSeparator;
      AppendCodePoint(text, rhyme.character);
      if (!result.rhyme_group || !Contains(rhyme.groups, *result.rhyme_group)) {
        // A character outside the rhyme's tone shows its groups of the other.
        const Tone other = result.rhyme_tone == Tone::kLevel ? Tone::kOblique : Tone::kLevel;
        text += Parenthesized(GroupList(
            book, rhyme.groups.empty() ? book.GroupsOf(rhyme.character, other) : rhyme.groups));
      }
    }
    // They share the group unless one outside it is known (a first line may borrow).
    const bool borrowed = std::any_of(
        result.licences.begin(), result.licences.end(),
        [](const MeterLicence& l) { return l.kind == LicenceKind::kBorrowedRhyme; });
    const bool shared =
        result.rhyme_group &&
        std::all_of(result.rhymes.begin(), result.rhymes.end(), [&](const RhymeCharacter& r) {
          return Contains(r.groups, *result.rhyme_group) || (r.line == 1 && borrowed) ||
                 result.tones[r.line - 1].back() == Tone::kUnknown;
        });
    if (shared) text += kRhymesIn;
    if (!shared) text += kNoSharedGroup;
    if (result.rhyme_group) {
      const ToneGroup& group = book.Groups()[*result.rhyme_group];
      if (!shared) text += kMainGroup;
      text += group.headword + Parenthesized(group.description);
    }
    text += line_break;
  }
  if (!result.unknown.empty()) {
    text += kUnknownLabel;
    for (size_t i = 0; i < result.unknown.size(); ++i) {
      if (i > 0) text += kListSeparator;
      AppendCodePoint(text, result.unknown[i]);
    }
    text += line_break;
  }

  const auto character = [&](int line, int position) {
    return result.lines[line - 1][position - 1];
  };
  const auto tone_of = [&](int line, int position) {
    return result.tones[line - 1][position - 1];
  };
  switch (result.verdict) {
    case MeterResult::Verdict::kKeeps:
      text += kKeeps;
      break;
    case MeterResult::Verdict::kBreaks:
      text += kBreaks;
      break;
    case MeterResult::Verdict::kAncient:
      text += result.ancient == MeterResult::AncientReason::kObliqueRhyme ? kAncientObliqueRhyme
                                                                          : kAncientNoAdhesion;
      break;
  }
  text += line_break;
  for (const MeterBreach& breach : result.breaches) {
    text += kNoteIndent;
    switch (breach.kind) {
      case BreachKind::kWrongTone: {
        const bool level = IsLevel(tone_of(breach.line, breach.position));
        text += Place(breach.line, breach.position) + Quoted(character(breach.line, breach.position)) +
                std::u16string(kShouldBe) + Mark(!level) + std::u16string(kButIs) + Mark(level);
        break;
      }
      case BreachKind::kLostOpposition:
        text += Place(breach.line, 0) + std::u16string(kLostOpposition);
        break;
      case BreachKind::kLostAdhesion:
        text += Place(breach.line, 0) + std::u16string(kLostAdhesion);
        break;
      case BreachKind::kLoneLevel:
        text += Place(breach.line, 0) + std::u16string(kLoneLevel);
        break;
      case BreachKind::kThreeLevelTail:
        text += Place(breach.line, 0) + std::u16string(kThreeLevelTail);
        break;
      case BreachKind::kOffRhyme:
        text += Place(breach.line, breach.position) +
                Quoted(character(breach.line, breach.position)) + std::u16string(kOffRhyme) +
                (result.rhyme_group ? book.Groups()[*result.rhyme_group].headword : u"");
        break;
    }
    text += line_break;
  }
  for (const MeterLicence& licence : result.licences) {
    text += kNoteIndent;
    switch (licence.kind) {
      case LicenceKind::kSpecialTwist:
        text += Place(licence.line, 0) + std::u16string(kSpecialTwist);
        break;
      case LicenceKind::kRescued:
        text += Place(licence.line, licence.position) + std::u16string(kTwisted) +
                Place(licence.rescue_line, licence.rescue_position) + std::u16string(kRescued);
        break;
      case LicenceKind::kSelfRescued:
        text += Place(licence.line, licence.position) + std::u16string(kTwisted) +
                std::u16string(kOwnLine) + CharacterPlace(licence.rescue_position) +
                std::u16string(kRescued);
        break;
      case LicenceKind::kBorrowedRhyme:
        text += std::u16string(kBorrowedRhyme) + book.Groups()[licence.group].headword;
        break;
    }
    text += line_break;
  }
  return text;
}

}  // namespace engine
