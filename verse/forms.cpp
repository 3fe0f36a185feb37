// The standard patterns, their names and marks, and the positions they fix.
#include "verse/forms.h"

namespace verse {
namespace {

// Names of forms and patterns.
constexpr std::u16string_view kFiveCharacters = u"五言";
constexpr std::u16string_view kSevenCharacters = u"七言";
constexpr std::u16string_view kQuatrain = u"绝句";
constexpr std::u16string_view kRegulatedVerse = u"律诗";
constexpr std::u16string_view kLongRegulatedVerse = u"排律";
constexpr std::u16string_view kSingleLine = u"句";
constexpr std::u16string_view kLinesUnit = u"句";  // «四句»: a shape read as 古体
// Indexed by a digit's value: kDigits[3] is 三, and each numeral is one UTF-16 unit.
constexpr std::u16string_view kDigits = u"零一二三四五六七八九";
constexpr std::u16string_view kZero = u"零";  // a zero inside a number: 一百零八
constexpr std::u16string_view kTen = u"十";
constexpr std::u16string_view kHundred = u"百";
constexpr std::u16string_view kShortFive = u"五";
constexpr std::u16string_view kShortSeven = u"七";
constexpr std::u16string_view kShortQuatrain = u"绝";
constexpr std::u16string_view kShortRegulated = u"律";
constexpr std::u16string_view kShortLongRegulated = u"排";
constexpr std::u16string_view kLevelStart = u"平起";
constexpr std::u16string_view kObliqueStart = u"仄起";
constexpr std::u16string_view kFirstLine = u"首句";
constexpr std::u16string_view kRhymes = u"入韵";
constexpr std::u16string_view kDoesNotRhyme = u"不入韵";

// Each mark must open its legend entry, at units 0, 5 and 10, or the build fails.
static_assert(kMarkLegend[0] == kLevelMark && kMarkLegend[5] == kObliqueMark &&
              kMarkLegend[10] == kEitherMark);

std::u16string LengthName(int line_length) {
  // Any length but kLongLine, even 6, is named 五言.
  return std::u16string(line_length == kLongLine ? kSevenCharacters : kFiveCharacters);
}

// A count of lines in Chinese numerals, as a poem's shape is named: 四, 十二, 二十, 一百零八.
std::u16string ChineseNumber(int n) {
  if (n <= 0) return std::u16string(kZero);
  std::u16string text;
  // 108 splits into hundreds 1, tens 0 and ones 8.
  const int hundreds = n / 100, tens = n / 10 % 10, ones = n % 10;
  if (hundreds > 0) {
    if (hundreds >= 10) return ChineseNumber(hundreds) + std::u16string(kHundred);
    text += kDigits[hundreds];
    text += kHundred;
  }
  if (tens > 0) {
    // The digit before 十 is dropped only from ten to nineteen without hundreds: 12 reads 十二, but
    // 110 reads 一百一十.
    if (hundreds > 0 || tens > 1) text += kDigits[tens];
    text += kTen;
  } else if (hundreds > 0 && ones > 0) {
    text += kZero;
  }
  if (ones > 0) text += kDigits[ones];
  return text;
}

}  // namespace

// The 排律 counts are left out: 12 lines of 5 are a regulated count but not a regulated shape.
bool IsRegulatedShape(size_t line_count, size_t line_length) {
  return (line_count == kQuatrainLines || line_count == kRegulatedLines) &&
         (line_length == kShortLine || line_length == kLongLine);
}

bool IsRegulatedLineCount(size_t line_count) {
  return line_count == kQuatrainLines || line_count == kRegulatedLines ||
         (line_count >= kFewestLongLines && line_count <= kMostLines && line_count % 2 == 0);
}

std::vector<MeterPattern> StandardPatterns() {
  std::vector<MeterPattern> patterns;
  // Two choices at each of four levels give 16 patterns, and the first is 五绝平起入韵.
  for (int count : {kQuatrainLines, kRegulatedLines}) {
    for (int length : {kShortLine, kLongLine}) {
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
  const std::u16string name = LengthName(line_length);
  if (line_count == kQuatrainLines) return name + std::u16string(kQuatrain);
  if (line_count == kRegulatedLines) return name + std::u16string(kRegulatedVerse);
  // Any other count above one is named 排律, odd or even; one line or fewer is named 句.
  if (line_count > 1) return name + std::u16string(kLongRegulatedVerse);
  return name + std::u16string(kSingleLine);
}

std::u16string ShapeName(int line_length, int line_count) {
  return LengthName(line_length) + ChineseNumber(line_count) + std::u16string(kLinesUnit);
}

std::u16string PatternName(const MeterPattern& pattern) {
  return std::u16string(pattern.level_start ? kLevelStart : kObliqueStart) +
         std::u16string(kFirstLine) +
         std::u16string(pattern.first_line_rhymes ? kRhymes : kDoesNotRhyme);
}

std::u16string PatternShortName(const MeterPattern& pattern) {
  // Any count but 4 and 8 takes 排, and 首句 is left out, which keeps the name to seven or eight
  // units.
  return std::u16string(pattern.line_length == kLongLine ? kShortSeven : kShortFive) +
         std::u16string(pattern.line_count == kQuatrainLines    ? kShortQuatrain
                        : pattern.line_count == kRegulatedLines ? kShortRegulated
                                                                : kShortLongRegulated) +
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

std::vector<LineType> PatternTypes(const MeterPattern& pattern) {
  std::vector<LineType> types;
  // 平起 names the second character, but a line of seven takes its rhythm from the fourth, which
  // opposes the second.
  bool rhythm = pattern.line_length == kLongLine ? !pattern.level_start : pattern.level_start;
  for (int line = 1; line <= pattern.line_count; ++line) {
    if (line > 1 && line % 2 == 0) rhythm = !rhythm;
    // After the first line, the even lines end level and the odd lines end oblique.
    const bool end = line == 1 ? pattern.first_line_rhymes : line % 2 == 0;
    types.push_back({rhythm, end});
  }
  return types;
}

std::u16string TypeMarks(int length, LineType type) {
  std::u16string marks;
  if (length == kLongLine) {
    // An oblique rhythm puts ⊙平 before the five-character core.
    marks += kEitherMark;
    marks += Mark(!type.rhythm_level);
  }
  const bool r = type.rhythm_level;
  // (oblique, level) gives ⊙仄仄平平; only (level, level) fixes its first character, as in 平平仄仄平.
  marks += (r && type.end_level) ? kLevelMark : kEitherMark;
  marks += Mark(r);
  marks += Mark(!type.end_level);  // 仄仄平平仄 and 平平平仄仄 take 平, the others 仄
  marks += Mark(!r);
  marks += Mark(type.end_level);
  return marks;
}

std::vector<RhythmPosition> RhythmPositions(int length) {
  // In a line of seven, position 4 is the core's second and takes the rhythm, while 2 and 6 take
  // its opposite.
  if (length == kLongLine) return {{2, false}, {4, true}, {6, false}};
  return {{2, true}, {4, false}};
}

std::vector<FixedPosition> FixedPositions(const MeterPattern& pattern) {
  std::vector<FixedPosition> fixed;
  const std::vector<LineType> types = PatternTypes(pattern);
  for (int line = 1; line <= pattern.line_count; ++line) {
    // types holds one entry per line, so line - 1 stays in range.
    const LineType type = types[static_cast<size_t>(line - 1)];
    for (const RhythmPosition& p : RhythmPositions(pattern.line_length)) {
      // same == rhythm_level gives the rhythm tone where same holds and its opposite elsewhere, so
      // a level-rhythm line of five wants 2 level and 4 oblique.
      fixed.push_back({line, p.position, p.same == type.rhythm_level});
    }
    // The last character follows the type's ending and is added after the alternating positions.
    fixed.push_back({line, pattern.line_length, type.end_level});
  }
  return fixed;
}

}  // namespace verse
