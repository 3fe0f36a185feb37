// The meter report: a poem's check as the text zelora-lookup prints.
#include "verse/meter_report.h"

#include <algorithm>
#include <string>

#include <unicode/utf16.h>

#include "engine/text_rules.h"

namespace verse {
namespace {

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
constexpr char16_t kStartSuffix = u'起';  // a single line's type: 平起仄收
constexpr char16_t kEndSuffix = u'收';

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

bool Contains(const std::vector<size_t>& groups, size_t group) {
  return std::find(groups.begin(), groups.end(), group) != groups.end();
}

}  // namespace

std::u16string FormatMeter(const ToneBook& book, const MeterResult& result) {
  const std::u16string line_break(engine::kLineBreak);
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
    text += ShapeName(result.line_length, result.line_count);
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
        const bool level = tone_of(breach.line, breach.position) == Tone::kLevel;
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

}  // namespace verse
