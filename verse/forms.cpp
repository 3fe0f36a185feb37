// The standard patterns, their names and marks, and the positions they fix.
#include "verse/forms.h"

namespace verse {
namespace {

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

static_assert(kMarkLegend[0] == kLevelMark && kMarkLegend[5] == kObliqueMark &&
              kMarkLegend[10] == kEitherMark);

std::u16string LengthName(int line_length) {
  return std::u16string(line_length == kLongLine ? kSevenCharacters : kFiveCharacters);
}

}  // namespace

bool IsRegulatedShape(size_t line_count, size_t line_length) {
  return (line_count == kQuatrainLines || line_count == kRegulatedLines) &&
         (line_length == kShortLine || line_length == kLongLine);
}

std::vector<MeterPattern> StandardPatterns() {
  std::vector<MeterPattern> patterns;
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
  return name + std::u16string(kSingleLine);
}

std::u16string ShapeName(int line_length, int line_count) {
  return LengthName(line_length) +
         std::u16string(line_count == kRegulatedLines ? kEightLines : kFourLines);
}

std::u16string PatternName(const MeterPattern& pattern) {
  return std::u16string(pattern.level_start ? kLevelStart : kObliqueStart) +
         std::u16string(kFirstLine) +
         std::u16string(pattern.first_line_rhymes ? kRhymes : kDoesNotRhyme);
}

std::u16string PatternShortName(const MeterPattern& pattern) {
  return std::u16string(pattern.line_length == kLongLine ? kShortSeven : kShortFive) +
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

std::vector<LineType> PatternTypes(const MeterPattern& pattern) {
  std::vector<LineType> types;
  bool rhythm = pattern.line_length == kLongLine ? !pattern.level_start : pattern.level_start;
  for (int line = 1; line <= pattern.line_count; ++line) {
    if (line > 1 && line % 2 == 0) rhythm = !rhythm;
    const bool end = line == 1 ? pattern.first_line_rhymes : line % 2 == 0;
    types.push_back({rhythm, end});
  }
  return types;
}

std::u16string TypeMarks(int length, LineType type) {
  std::u16string marks;
  if (length == kLongLine) {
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

std::vector<RhythmPosition> RhythmPositions(int length) {
  if (length == kLongLine) return {{2, false}, {4, true}, {6, false}};
  return {{2, true}, {4, false}};
}

std::vector<FixedPosition> FixedPositions(const MeterPattern& pattern) {
  std::vector<FixedPosition> fixed;
  const std::vector<LineType> types = PatternTypes(pattern);
  for (int line = 1; line <= pattern.line_count; ++line) {
    const LineType type = types[static_cast<size_t>(line - 1)];
    for (const RhythmPosition& p : RhythmPositions(pattern.line_length)) {
      fixed.push_back({line, p.position, p.same == type.rhythm_level});
    }
    fixed.push_back({line, pattern.line_length, type.end_level});
  }
  return fixed;
}

}  // namespace verse
