// The meter report: a poem's check as the text zelora-lookup prints.
#include "verse/meter_report.h"

#include <unicode/utf16.h>

#include <algorithm>
#include <string>

#include "engine/text_rules.h"
#include "verse/tune_pattern.h"

namespace verse {
namespace {

// Full-width space that separates a report line's columns: the characters, their tones from the
// book and the pattern's marks.
constexpr std::u16string_view kColumnGap = u"　";
constexpr std::u16string_view kRhymeLabel = u"韵脚：";
constexpr std::u16string_view kRhymesIn = u"；押";           // before the group all share
constexpr std::u16string_view kNoSharedGroup = u"；不同韵";  // no group holds them all
constexpr std::u16string_view kMainGroup = u"，主韵为";      // before the group most share
constexpr std::u16string_view kListSeparator = u"、";
constexpr std::u16string_view kUnknownLabel = u"韵书未收：";
constexpr std::u16string_view kKeeps = u"合律";
constexpr std::u16string_view kBreaks = u"出律";
// No breach found, but characters the book lacks stand where the tone is fixed.
constexpr std::u16string_view kUndecided = u"未定";
constexpr std::u16string_view kUncheckedLabel = u"未能核对平仄（韵书未收）：";
constexpr std::u16string_view kLicencesLabel = u"变格：";  // licences, apart from breaches
// Characters the book holds in both tones, where the reading decides.
constexpr std::u16string_view kReadingsLabel = u"平仄两读：";
constexpr std::u16string_view kAtRhymeReads = u"在韵脚读";  // «在韵脚读平声»
constexpr std::u16string_view kIfRead = u"读";               // «读平声则…»
constexpr std::u16string_view kThen = u"则";
constexpr std::u16string_view kLevelTone = u"平声";
constexpr std::u16string_view kObliqueTone = u"仄声";
constexpr std::u16string_view kClauseSeparator = u"；";
constexpr std::u16string_view kColon = u"：";
constexpr std::u16string_view kBrokenWaist = u"失粘，折腰体";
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
constexpr std::u16string_view kTwisted = u"拗，";  // «第3句第4字拗，第4句第3字救»
constexpr std::u16string_view kTwistedPair = u"、";  // «第1句第3、4字拗»
constexpr std::u16string_view kRescued = u"救";
constexpr std::u16string_view kOwnLine = u"本句";
constexpr std::u16string_view kBorrowedRhyme = u"首句借邻韵";
constexpr std::u16string_view kOrdinal = u"第";  // «第3句第4字»
constexpr std::u16string_view kLineUnit = u"句";
constexpr std::u16string_view kCharacterUnit = u"字";
constexpr std::u16string_view kOpenQuote = u"“";  // around a character named in a note
constexpr std::u16string_view kCloseQuote = u"”";
constexpr std::u16string_view kOpenParenthesis = u"（";  // around groups
constexpr std::u16string_view kCloseParenthesis = u"）";
constexpr std::u16string_view kRhymeChangeLabel = u"换韵：";  // a ci's rhymes after a change
constexpr std::u16string_view kLevelRhyme = u"平韵";
constexpr std::u16string_view kObliqueRhyme = u"仄韵";
constexpr std::u16string_view kBothTonesRhyme = u"平仄韵";  // 西江月: one group, both tones
constexpr std::u16string_view kSharedRhyme = u"；通押";     // «；通押第五部»
constexpr std::u16string_view kFoundByShape = u"未指定词调，据字数与韵位定为";
constexpr std::u16string_view kAlsoFitting = u"；亦合：";
constexpr std::u16string_view kMainForm = u"正体";
constexpr std::u16string_view kOtherForm = u"又一体";
constexpr std::u16string_view kLengthMismatch = u"字数不合：全文";
// A text far from every form's length: «与浪淘沙各体字数相去甚远，或为同名的另一词调».
constexpr std::u16string_view kFarFromEveryForm = u"与";
constexpr std::u16string_view kAnotherTune = u"各体字数相去甚远，或为同名的另一词调";
// Clause ends where the tune's rhyme may be left out, and is: «可韵未押：第5句“尽”».
constexpr std::u16string_view kUnrhymedLabel = u"可韵未押：";
constexpr std::u16string_view kShapedLikeTunes = u"同形词调：";
// A ci's characters of both tones read in the pattern's tone: «平仄两读：», «　第14句第2字“莹”读平声».
constexpr std::u16string_view kReadAs = u"读";
constexpr std::u16string_view kLevelToneName = u"平声";
constexpr std::u16string_view kObliqueToneName = u"仄声";
// A one-line poem's header names the line's type from its pattern marks, taking the second mark
// before 起 and the last before 收.
constexpr char16_t kStartSuffix = u'起';  // a single line's type: 平起仄收
constexpr char16_t kEndSuffix = u'收';

// Digits are ASCII, so copying each byte into a char16_t gives the same digits in UTF-16: 12 gives
// u"12".
std::u16string Number(int n) {
  const std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

// U16_LENGTH is 2 only for code points above U+FFFF, which need a lead and a trail surrogate;
// every other code point fits in one unit.
void AppendCodePoint(std::u16string& text, char32_t c) {
  if (U16_LENGTH(c) == 2) {
    text += U16_LEAD(c);
    text += U16_TRAIL(c);
  } else {
    text += static_cast<char16_t>(c);
  }
}

// Turns a line held as code points back into UTF-16, one code point after another.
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
// A position of 0 or less names the line alone: Place(2, 0) gives 第2句 and Place(2, 3) gives
// 第2句第3字.
std::u16string Place(int line, int position) {
  return std::u16string(kOrdinal) + Number(line) + std::u16string(kLineUnit) +
         (position > 0 ? CharacterPlace(position) : u"");
}

// Joins the headwords of the given groups with 、, indexing book.Groups(), so each index must be in
// range; an empty list yields the unknown mark alone, so a parenthesis never stands empty.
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

// One mark per tone, in order; any tone other than level, oblique or either is written as the
// unknown mark.
std::u16string ToneMarks(const std::vector<Tone>& tones) {
  std::u16string text;
  for (Tone t : tones) {
    text += t == Tone::kLevel     ? kLevelMark
            : t == Tone::kOblique ? kObliqueMark
            : t == Tone::kEither  ? kEitherMark
                                  : kUnknownMark;
  }
  return text;
}

// Form 0 is labelled the tune's main form and every other index a variant form.
std::u16string FormLabel(size_t form) { return std::u16string(form == 0 ? kMainForm : kOtherForm); }

// Writes nothing when no character is unknown; otherwise writes a single line listing them,
// separated by 、.
void AppendUnknown(std::u16string& text, const std::vector<char32_t>& unknown) {
  if (unknown.empty()) return;
  text += kUnknownLabel;
  for (size_t i = 0; i < unknown.size(); ++i) {
    if (i > 0) text += kListSeparator;
    AppendCodePoint(text, unknown[i]);
  }
  text += engine::kLineBreak;
}

// «第2句第4字“仄”应平而仄», the character being `c` of the tone `tone`.
std::u16string WrongTone(int line, int position, char32_t c, Tone tone) {
  // Only Tone::kLevel counts as level, so either or unknown is worded here as not level: Mark gets
  // the opposite of that after 应 and the character's own value after 而.
  const bool level = tone == Tone::kLevel;
  return Place(line, position) + Quoted(c) + std::u16string(kShouldBe) + Mark(!level) +
         std::u16string(kButIs) + Mark(level);
}

std::u16string ToneName(Tone tone) {
  return std::u16string(tone == Tone::kLevel ? kLevelTone : kObliqueTone);
}

// A breach of a poem, «第2句第4字“仄”应平而仄», «第2句三平尾“春山空”», on the tones given.
std::u16string BreachText(const ToneBook& book, const MeterResult& result,
                          const std::vector<std::vector<Tone>>& tones, const MeterBreach& breach) {
  // Breach lines and positions are 1-based, so both indexes subtract one; `tones` can differ from
  // result.tones when ReadingText passes a copy with one character re-read.
  const std::u32string& line = result.lines[breach.line - 1];
  const char32_t c = line[breach.position - 1];
  switch (breach.kind) {
    case BreachKind::kWrongTone:
      return WrongTone(breach.line, breach.position, c,
                       tones[breach.line - 1][breach.position - 1]);
    case BreachKind::kLostOpposition:
      return Place(breach.line, 0) + std::u16string(kLostOpposition);
    case BreachKind::kLostAdhesion:
      return Place(breach.line, 0) + std::u16string(kLostAdhesion);
    case BreachKind::kLoneLevel:
      return Place(breach.line, 0) + std::u16string(kLoneLevel);
    case BreachKind::kThreeLevelTail:
      // Quotes the line from the breach's position to its end: position 3 of 夜静春山空 gives “春山空”.
      return Place(breach.line, 0) + std::u16string(kThreeLevelTail) + std::u16string(kOpenQuote) +
             Text(line.substr(breach.position - 1)) + std::u16string(kCloseQuote);
    case BreachKind::kOffRhyme:
      // The poem's rhyme group follows 不在 when there is one; with no group the note ends there.
      return Place(breach.line, breach.position) + Quoted(c) + std::u16string(kOffRhyme) +
             (result.rhyme_group ? book.Groups()[*result.rhyme_group].headword : u"");
  }
  return u"";
}

// The breaches, «第2句三平尾“春山空”；第3句失粘».
std::u16string BreachList(const ToneBook& book, const MeterResult& result,
                          const std::vector<std::vector<Tone>>& tones,
                          const std::vector<MeterBreach>& breaches) {
  std::u16string text;
  for (const MeterBreach& breach : breaches) {
    if (!text.empty()) text += kClauseSeparator;
    text += BreachText(book, result, tones, breach);
  }
  return text;
}

// Where a two-toned character's reading decides: «第2句第5字“空”在韵脚读平声：第2句三平尾
// “春山空”»; «第2句第4字“禁”读仄声» where the other reading would only put it in the wrong
// tone; «第4句第5字“空”读平声则第4句三平尾“空悠悠”».
std::u16string ReadingText(const ToneBook& book, const MeterResult& result,
                           const ToneReading& reading) {
  // A reading with a fixed tone is a rhyme character that the rhyme position reads in one tone,
  // and its breaches follow a colon; a reading whose tone is either lists what each of the two
  // readings would bring.
  std::u16string text = Place(reading.line, reading.position) +
                        Quoted(result.lines[reading.line - 1][reading.position - 1]);
  if (reading.tone != Tone::kEither) {
    text += std::u16string(kAtRhymeReads) + ToneName(reading.tone);
    if (!reading.brought.empty()) {
      text += std::u16string(kColon) + BreachList(book, result, result.tones, reading.brought);
    }
    return text;
  }
  // True when the only breach a reading brings is the wrong tone of this same character at this
  // same place.
  const auto only_itself = [&](const std::vector<MeterBreach>& brought) {
    return brought.size() == 1 && brought[0].kind == BreachKind::kWrongTone &&
           brought[0].line == reading.line && brought[0].position == reading.position;
  };
  // If reading it level only puts the character itself in the wrong tone, and reading it oblique
  // brings nothing, the note just names the oblique reading: «第2句第4字“禁”读仄声».
  if (reading.if_oblique.empty() && only_itself(reading.if_level)) {
    return text + std::u16string(kIfRead) + ToneName(Tone::kOblique);
  }
  if (reading.if_level.empty() && only_itself(reading.if_oblique)) {
    return text + std::u16string(kIfRead) + ToneName(Tone::kLevel);
  }
  // Otherwise each tone that brings breaches gets its own clause, level first, joined by ；; a tone
  // that brings none is left out.
  bool first = true;
  for (const Tone tone : {Tone::kLevel, Tone::kOblique}) {
    const std::vector<MeterBreach>& brought =
        tone == Tone::kLevel ? reading.if_level : reading.if_oblique;
    if (brought.empty()) continue;
    // A copy of the tones with this character set to the reading being tried, so a wrong-tone
    // breach is worded as under that reading.
    std::vector<std::vector<Tone>> tones = result.tones;
    tones[reading.line - 1][reading.position - 1] = tone;
    if (!first) text += kClauseSeparator;
    first = false;
    text += std::u16string(kIfRead) + ToneName(tone) + std::u16string(kThen) +
            BreachList(book, result, tones, brought);
  }
  return text;
}

std::u16string LicenceText(const ToneBook& book, const MeterResult& result,
                           const MeterLicence& licence) {
  switch (licence.kind) {
    case LicenceKind::kSpecialTwist:
      return Place(licence.line, 0) + std::u16string(kSpecialTwist);
    case LicenceKind::kRescued: {
      std::u16string text = Place(licence.line, licence.position);
      // For two twisted characters, 、 and the last position go in before the trailing 字: 第1句第3字
      // becomes 第1句第3、4字.
      if (licence.last_position > 0) {
        text.insert(text.size() - kCharacterUnit.size(),
                    std::u16string(kTwistedPair) + Number(licence.last_position));
      }
      text += std::u16string(kTwisted) + Place(licence.rescue_line, licence.rescue_position) +
              std::u16string(kRescued);
      // A rescuing character of both tones rescues read level.
      const Tone rescuer = result.tones[licence.rescue_line - 1][licence.rescue_position - 1];
      if (rescuer == Tone::kEither) {
        text += Parenthesized(
            Quoted(result.lines[licence.rescue_line - 1][licence.rescue_position - 1]) +
            std::u16string(kIfRead) + ToneName(Tone::kLevel));
      }
      return text;
    }
    // The rescue lies in the same line, so only the rescuing position is named after 本句.
    case LicenceKind::kSelfRescued:
      return Place(licence.line, licence.position) + std::u16string(kTwisted) +
             std::u16string(kOwnLine) + CharacterPlace(licence.rescue_position) +
             std::u16string(kRescued);
    case LicenceKind::kBorrowedRhyme:
      return std::u16string(kBorrowedRhyme) + book.Groups()[licence.group].headword;
    case LicenceKind::kBrokenWaist:
      return Place(licence.line, 0) + std::u16string(kBrokenWaist);
  }
  return u"";
}

}  // namespace

// Builds the report in order: a header, one row per line, the rhymes, the unknown characters and
// the verdict, then one indented note per breach, per unchecked place, per licence and per
// reading, each group under its own label.
std::u16string FormatMeter(const ToneBook& book, const MeterResult& result) {
  const std::u16string line_break(engine::kLineBreak);
  std::u16string text;
  const bool ancient = result.verdict == MeterResult::Verdict::kAncient;
  // A one-line poem's header gives its form and, when it has pattern marks, the line's type; that
  // needs marks[0] to hold at least two marks.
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

  // Each row holds the characters, their tones, and the pattern marks when there is a mark row for
  // that line.
  for (size_t line = 0; line < result.lines.size(); ++line) {
    text += Text(result.lines[line]);
    text += kColumnGap;
    text += ToneMarks(result.tones[line]);
    // There can be fewer mark rows than lines, so the third column is written only where a row
    // exists.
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
      // A character that is not in the rhyme group, or any character when there is no group, is
      // followed by its own groups; when it has none, its groups in the other tone are shown.
      if (!result.rhyme_group || !Contains(rhyme.groups, *result.rhyme_group)) {
        // A character outside the rhyme's tone shows its groups of the other.
        const Tone other = result.rhyme_tone == Tone::kLevel ? Tone::kOblique : Tone::kLevel;
        text += Parenthesized(GroupList(
            book, rhyme.groups.empty() ? book.GroupsOf(rhyme.character, other) : rhyme.groups));
      }
    }
    // They share the group unless one outside it is known (a first line may borrow).
    const bool borrowed =
        std::any_of(result.licences.begin(), result.licences.end(),
                    [](const MeterLicence& l) { return l.kind == LicenceKind::kBorrowedRhyme; });
    const bool shared =
        result.rhyme_group &&
        std::all_of(result.rhymes.begin(), result.rhymes.end(), [&](const RhymeCharacter& r) {
          return Contains(r.groups, *result.rhyme_group) || (r.line == 1 && borrowed) ||
                 result.tones[r.line - 1].back() == Tone::kUnknown;
        });
    // The line ends 押 and the group when they share one, and 不同韵 otherwise.
    if (shared) text += kRhymesIn;
    if (!shared) text += kNoSharedGroup;
    // With no rhyme group the line ends at 不同韵; with one but no shared rhyme it goes on 主韵为 and
    // the group.
    if (result.rhyme_group) {
      const ToneGroup& group = book.Groups()[*result.rhyme_group];
      if (!shared) text += kMainGroup;
      text += group.headword + Parenthesized(group.description);
    }
    text += line_break;
  }
  AppendUnknown(text, result.unknown);

  // The verdict line always follows the rhymes and the unknown characters, and the notes come
  // after it.
  switch (result.verdict) {
    case MeterResult::Verdict::kKeeps:
      text += kKeeps;
      break;
    case MeterResult::Verdict::kBreaks:
      text += kBreaks;
      break;
    case MeterResult::Verdict::kUndecided:
      text += kUndecided;
      break;
    case MeterResult::Verdict::kAncient:
      text += result.ancient == MeterResult::AncientReason::kObliqueRhyme ? kAncientObliqueRhyme
                                                                          : kAncientNoAdhesion;
      break;
  }
  text += line_break;
  // Breaches are worded on the tones as checked, unlike the reading notes, which may re-read a
  // character.
  for (const MeterBreach& breach : result.breaches) {
    text += std::u16string(kNoteIndent) + BreachText(book, result, result.tones, breach) +
            line_break;
  }
  if (!result.unchecked.empty()) {
    text += std::u16string(kUncheckedLabel) + line_break;
    // Each place the book could not check is named with its character, using 1-based line and
    // position.
    for (const LinePosition& place : result.unchecked) {
      text += std::u16string(kNoteIndent) + Place(place.line, place.position) +
              Quoted(result.lines[place.line - 1][place.position - 1]) + line_break;
    }
  }
  if (!result.licences.empty()) {
    text += std::u16string(kLicencesLabel) + line_break;
    for (const MeterLicence& licence : result.licences) {
      text += std::u16string(kNoteIndent) + LicenceText(book, result, licence) + line_break;
    }
  }
  if (!result.readings.empty()) {
    text += std::u16string(kReadingsLabel) + line_break;
    for (const ToneReading& reading : result.readings) {
      text += std::u16string(kNoteIndent) + ReadingText(book, result, reading) + line_break;
    }
  }
  return text;
}

// result.tune must be set. The header gives the tune's name and, when the length fits a form, that
// form's label and the text's length in characters.
std::u16string FormatCi(const ToneBook& rhyme_book, const CiResult& result,
                        std::span<const FormFit> found_by_shape) {
  const std::u16string line_break(engine::kLineBreak);
  const TunePattern& tune = *result.tune;
  std::u16string text = tune.name;
  if (result.length_fits) {
    text += std::u16string(kColumnGap) + FormLabel(result.form) +
            Number(static_cast<int>(result.text_length)) + std::u16string(kCharacterUnit);
  }
  text += line_break;
  // Entry 0 of found_by_shape is not written, since the tune's own name stands for it; later
  // entries follow 亦合 and 、, with 又一体 when they are not a main form.
  if (!found_by_shape.empty()) {
    text += std::u16string(kFoundByShape) + tune.name;
    for (size_t i = 1; i < found_by_shape.size(); ++i) {
      text += i == 1 ? kAlsoFitting : kListSeparator;
      text += found_by_shape[i].tune->name;
      if (found_by_shape[i].form != 0) text += kOtherForm;
    }
    text += line_break;
  }
  // When the text's length fits no form, the report lists each form's length, may add that the
  // text is far from all of them, and returns 出律 with no clause rows.
  if (!result.length_fits) {
    text += std::u16string(kLengthMismatch) + Number(static_cast<int>(result.text_length)) +
            std::u16string(kCharacterUnit) + u"，" + tune.name;
    for (size_t i = 0; i < tune.forms.size(); ++i) {
      if (i > 0) text += kListSeparator;
      text += FormLabel(i) + Number(static_cast<int>(tune.forms[i].Length())) +
              std::u16string(kCharacterUnit);
    }
    text += line_break;
    if (FarFromEveryForm(tune, result.text_length)) {
      text += std::u16string(kFarFromEveryForm) + tune.name + std::u16string(kAnotherTune) +
              line_break;
    }
    AppendUnknown(text, result.unknown);
    return text + std::u16string(kBreaks) + line_break;
  }

  const TuneForm& form = tune.forms[result.form];
  // The highest rhyme number seen so far: with rhymes 1, 1, 2, 2, 1 the clauses get the rhyme
  // mark, the rhyme mark, a change (newest becomes 2), goes-on, then the rhyme mark again.
  uint8_t newest_rhyme = 1;
  for (size_t i = 0; i < result.clauses.size(); ++i) {
    const TuneClause& clause = form.clauses[i];
    // The text as typed is shown when result.shown has rows; form.clauses is indexed in step with
    // result.clauses, so it needs at least as many clauses.
    text += Text(result.shown.empty() ? result.clauses[i] : result.shown[i]) +
            std::u16string(kColumnGap) + ToneMarks(result.tones[i]) +
            std::u16string(kColumnGap);
    // A stanza mark comes before the pattern of the first clause after a clause that ends a
    // stanza.
    if (i > 0 && form.clauses[i - 1].ends_stanza) text += kStanzaMark;
    text += ToneMarks(clause.tones);
    if (clause.rhyme == 0) {
      text += kClauseMark;
    } else if (clause.optional_rhyme && clause.rhyme == newest_rhyme) {
      text += kOptionalRhymeMark;
    } else if (clause.rhyme == 1) {
      text += kRhymeMark;
    } else if (clause.rhyme > newest_rhyme) {
      text += kRhymeChangeMark;
      newest_rhyme = clause.rhyme;
    } else {
      text += kRhymeGoesOnMark;
    }
    text += line_break;
  }

  // A clause (1-based) is off rhyme if any off-rhyme breach stands on it; one such character
  // clears `shared` for its whole rhyme.
  const auto off_rhyme = [&](int clause) {
    return std::any_of(result.breaches.begin(), result.breaches.end(), [&](const MeterBreach& b) {
      return b.kind == BreachKind::kOffRhyme && b.line == clause;
    });
  };
  for (const CiRhyme& rhyme : result.rhymes) {
    text += rhyme.rhyme == 1 ? kRhymeLabel : kRhymeChangeLabel;
    bool level = false, oblique = false, shared = true;
    for (size_t i = 0; i < rhyme.characters.size(); ++i) {
      const CiRhymeCharacter& c = rhyme.characters[i];
      if (i > 0) text += kListSeparator;
      // Each rhyme character is shown as typed, taken from the last position of its clause.
      AppendCodePoint(text, result.Shown(c.clause, static_cast<int>(result.clauses[c.clause - 1].size())));
      if (c.mark != Tone::kOblique) level = true;  // ⊙ counts as both
      if (c.mark != Tone::kLevel) oblique = true;
      // A character outside the rhyme's group is followed by its level groups and then any oblique
      // groups not already listed.
      if (rhyme.group && !Contains(c.groups, *rhyme.group)) {
        std::vector<size_t> groups = rhyme_book.GroupsOf(c.character, Tone::kLevel);
        for (size_t g : rhyme_book.GroupsOf(c.character, Tone::kOblique)) {
          if (!Contains(groups, g)) groups.push_back(g);
        }
        text += Parenthesized(GroupList(rhyme_book, groups));
      }
      if (off_rhyme(c.clause)) shared = false;
    }
    if (rhyme.group) {
      const ToneGroup& group = rhyme_book.Groups()[*rhyme.group];
      // The line says 押 when the rhyme is shared, and 不同韵，主韵为 before the headword otherwise.
      text += shared ? kRhymesIn : std::u16string(kNoSharedGroup) + std::u16string(kMainGroup);
      text += group.headword;
      // The tones are the marks of the rhyming clauses: level and oblique together give 平仄韵, as in
      // 西江月.
      text += level && oblique ? kBothTonesRhyme : level ? kLevelRhyme : kObliqueRhyme;
      text += Parenthesized(group.description);
      // The distinct groups the characters share their rhyme with, in the order they first appear,
      // written after 通押.
      std::vector<size_t> shared_groups;
      for (const CiRhymeCharacter& c : rhyme.characters) {
        if (c.shared_group && !Contains(shared_groups, *c.shared_group)) {
          shared_groups.push_back(*c.shared_group);
        }
      }
      if (!shared_groups.empty()) text += std::u16string(kSharedRhyme) + GroupList(rhyme_book, shared_groups);
    }
    text += line_break;
  }
  if (!result.unrhymed.empty()) {
    text += kUnrhymedLabel;
    for (size_t i = 0; i < result.unrhymed.size(); ++i) {
      if (i > 0) text += kListSeparator;
      // Unrhymed clauses are 1-based and are quoted by their last character as shown.
      const int clause = result.unrhymed[i];
      text += Place(clause, 0) +
              Quoted(result.Shown(clause, static_cast<int>(result.clauses[clause - 1].size())));
    }
    text += line_break;
  }
  AppendUnknown(text, result.unknown);

  text += std::u16string(result.keeps ? kKeeps : kBreaks) + line_break;
  // A ci breach is either a wrong tone or is worded as off rhyme. Its group comes from the first
  // rhyme that has a character on the breach's clause, and is left out when there is none.
  for (const MeterBreach& breach : result.breaches) {
    const char32_t c = result.Shown(breach.line, breach.position);
    text += kNoteIndent;
    if (breach.kind == BreachKind::kWrongTone) {
      text += WrongTone(breach.line, breach.position, c,
                        result.tones[breach.line - 1][breach.position - 1]);
    } else {
      const auto rhyme =
          std::find_if(result.rhymes.begin(), result.rhymes.end(), [&](const CiRhyme& r) {
            return std::any_of(
                r.characters.begin(), r.characters.end(),
                [&](const CiRhymeCharacter& rc) { return rc.clause == breach.line; });
          });
      text += Place(breach.line, breach.position) + Quoted(c) + std::u16string(kOffRhyme) +
              (rhyme != result.rhymes.end() && rhyme->group
                   ? rhyme_book.Groups()[*rhyme->group].headword
                   : u"");
    }
    text += line_break;
  }
  // Each character of both tones is named with the tone the pattern reads it in, one note per
  // line.
  if (!result.readings.empty()) {
    text += std::u16string(kReadingsLabel) + line_break;
    for (const CiReading& reading : result.readings) {
      text += std::u16string(kNoteIndent) + Place(reading.clause, reading.position) +
              Quoted(result.Shown(reading.clause, reading.position)) +
              std::u16string(kReadAs) +
              std::u16string(reading.tone == Tone::kLevel ? kLevelToneName : kObliqueToneName) +
              line_break;
    }
  }
  return text;
}

// Returns an empty string for no tunes, so callers can append it unconditionally; otherwise a
// single labelled line of names joined by 、.
std::u16string ShapedLikeTunes(const std::vector<std::u16string>& tunes) {
  if (tunes.empty()) return u"";
  std::u16string text(kShapedLikeTunes);
  for (size_t i = 0; i < tunes.size(); ++i) {
    if (i > 0) text += kListSeparator;
    text += tunes[i];
  }
  return text + std::u16string(engine::kLineBreak);
}

}  // namespace verse
