// The regulated forms of four (绝句), eight (律诗) or ten to two hundred (排律) lines of five
// or seven characters, their standard patterns, their names and tone marks, and the positions
// a pattern fixes.
//
// A line of five characters is one of four types, named by the tone of its second character
// and of its last (平平仄仄平 …); a line of seven puts two characters before one of them
// (仄仄平平仄仄平). The second, fourth and sixth characters alternate, the last is level where
// the poem rhymes and oblique elsewhere. In a couplet the second line opposes the first (对);
// a couplet's first line follows the line before it (粘). A standard pattern is fixed by the
// first line's second character (平起 or 仄起) and whether the first line rhymes (首句入韵).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace verse {

// Tone marks, in patterns and in the meter report.
inline constexpr char16_t kLevelMark = u'平';
inline constexpr char16_t kObliqueMark = u'仄';
inline constexpr char16_t kEitherMark = u'⊙';   // a position free in tone
inline constexpr char16_t kUnknownMark = u'？';  // a character the book does not list
// What the pattern marks mean, as the pattern entries say it.
inline constexpr std::u16string_view kMarkLegend = u"平：平声　仄：仄声　⊙：可平可仄";

inline constexpr int kQuatrainLines = 4;   // 绝句
inline constexpr int kRegulatedLines = 8;  // 律诗
inline constexpr int kFewestLongLines = 10;  // 排律: an even number of lines from ten
inline constexpr int kMostLines = 200;       // to two hundred
inline constexpr int kShortLine = 5;       // 五言
inline constexpr int kLongLine = 7;        // 七言

// Whether a poem of this many lines of this many characters is a quatrain or a regulated poem
// of eight lines: 4 or 8 lines of 5 or 7 (the shapes whose tone usage the data builder counts).
bool IsRegulatedShape(size_t line_count, size_t line_length);
// Whether a poem of this many lines has a regulated form: 4, 8, or an even number from
// kFewestLongLines to kMostLines (排律).
bool IsRegulatedLineCount(size_t line_count);

// A standard pattern of a quatrain or a regulated poem (or, with more lines, a 排律).
struct MeterPattern {
  int line_length;         // 5 or 7 characters
  int line_count;          // 4 (绝句), 8 (律诗), or 10 to 200 (排律)
  bool level_start;        // 平起: the first line's second character is level
  bool first_line_rhymes;  // 首句入韵
};

// The sixteen standard patterns: 五绝, 七绝, 五律, 七律, each 平起 and 仄起, each with the
// first line rhyming and not.
std::vector<MeterPattern> StandardPatterns();
// «五言绝句», «七言排律»; for a single line «五言句».
std::u16string FormName(int line_length, int line_count);
// «五言四句», «七言十二句»: the shape of a poem that is read as 古体.
std::u16string ShapeName(int line_length, int line_count);
// «平起首句入韵».
std::u16string PatternName(const MeterPattern& pattern);
// «五绝平起入韵», «七排仄起不入韵»: at most eight characters, unique among the sixteen.
std::u16string PatternShortName(const MeterPattern& pattern);
// The pattern's lines in the marks 平, 仄 and ⊙ (either tone).
std::vector<std::u16string> PatternMarks(const MeterPattern& pattern);

// A line's type: the tone of its core's second character (the second of five, the fourth of
// seven) and of its last. 仄仄平平仄 is (oblique, oblique).
struct LineType {
  bool rhythm_level;
  bool end_level;
};
// The type of each line of a pattern: the first line's rhythm from 平起 or 仄起 (opposite in
// the core of seven characters), then 对 within a couplet and 粘 across couplets; the first
// line ends level when it rhymes, the even lines level, the others oblique.
std::vector<LineType> PatternTypes(const MeterPattern& pattern);
// The type's marks: the core 仄仄平平仄 and its kin with ⊙ where the tone is free (the first
// of a level-ending level-rhythm line stays level against 孤平, the third of an oblique-rhythm
// level-ending line stays oblique against 三平尾), seven characters put ⊙ and the opposite of
// the rhythm before it.
std::u16string TypeMarks(int length, LineType type);
// The mark of a single tone.
inline char16_t Mark(bool level) { return level ? kLevelMark : kObliqueMark; }

// The positions (1-based) that alternate, with whether each takes the line's rhythm tone or
// its opposite: 2 and 4 in five characters, 2, 4 and 6 in seven, where 4 is the core's second.
struct RhythmPosition {
  int position;
  bool same;
};
std::vector<RhythmPosition> RhythmPositions(int length);

// A position whose tone a pattern fixes, 1-based.
struct FixedPosition {
  int line;
  int position;
  bool level;  // the tone the pattern wants there
};
// The positions the pattern fixes, line by line: the alternating ones, then the last.
std::vector<FixedPosition> FixedPositions(const MeterPattern& pattern);

}  // namespace verse
