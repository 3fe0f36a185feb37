// The check of a poem against a tone book: a text taken into lines, then each character's
// tone, the form and the pattern its first line sets (see verse/forms.h), the breaches and
// licences, and the rhyme. Takes a single line, a quatrain or a regulated poem of eight lines,
// or a 排律 of ten to two hundred lines (an even number), of five or seven characters.
//
// A character the book holds in both tones reads at a rhyme in the rhyme's tone; elsewhere
// its tone is the one the book's usage gives, and one used in both fits either, the result
// naming where its reading decides a breach. A character the book lacks fits either tone,
// but where the pattern fixes the tone it leaves the poem undecided.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "verse/forms.h"
#include "verse/tone_book.h"

namespace verse {

// Why a text is not a poem the check takes.
enum class PoemProblem {
  kNoText,         // no Chinese character at all
  kNotChinese,     // a character that is neither Chinese nor punctuation nor space
  kTooManyLines,   // more than kMostLines lines
  kLineCount,      // 2, 3, 5, 6, 7, 9 lines, or an odd number above 9
  kUnequalLines,   // lines of different lengths
  kLineLength,     // lines of a length other than five or seven
};

// Where a character stands in the text as typed, in UTF-16 code units (a character outside
// the basic plane is two).
struct TextSpan {
  size_t offset;
  size_t length;
  friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

struct PoemLines {
  std::vector<std::u32string> lines;   // the lines, in characters
  std::vector<TextSpan> spans;         // each character of the lines in the text, in order
  std::optional<PoemProblem> problem;  // set when the text is not taken
  std::u16string offending;            // the character that is not Chinese
};

// Splits a text into lines: a line ends at punctuation, a space or a line break; Chinese
// characters (ideographs) make up the lines. Takes one line, four, eight, or an even number
// from 10 to kMostLines (排律), all of five or all of seven characters.
PoemLines SplitPoem(std::u16string_view text);

// A character's place in a poem, 1-based.
struct LinePosition {
  int line;
  int position;
  friend auto operator<=>(const LinePosition&, const LinePosition&) = default;
};

enum class BreachKind {
  kWrongTone,         // a fixed position (second, fourth, sixth, last) in the wrong tone
  kLostOpposition,    // 失对: a couplet's second line with the rhythm of its first
  kLostAdhesion,      // 失粘: a couplet's first line against the rhythm of the line before
  kLoneLevel,         // 孤平: a level-ending line with one level character besides the rhyme
  kThreeLevelTail,    // 三平尾: a line ending in three level characters
  kOffRhyme,          // 出韵: a rhyme character outside the poem's rhyme group
};

enum class LicenceKind {
  kSpecialTwist,   // 特拗: 平平仄平仄 for 平平平仄仄 (and 仄仄平平仄平仄 for 仄仄平平平仄仄)
  kRescued,        // 拗救: an oblique third or fourth character (or both) of the core
                   // 仄仄平平仄 made good by the next line's third, level or of both tones
  kSelfRescued,    // 孤平拗救: 仄平平仄平, the lone level character rescued in its own line
  kBorrowedRhyme,  // 首句借邻韵: the first line rhymes in a neighbouring group
  kBrokenWaist,    // 折腰体: a quatrain whose third line breaks 粘, its couplets kept
};

// Lines and positions are 1-based.
struct MeterBreach {
  BreachKind kind;
  int line;
  int position;
};

struct MeterLicence {
  LicenceKind kind;
  int line;
  int position;
  int last_position = 0;   // kRescued: the core's fourth when its third is twisted too
  int rescue_line = 0;      // kRescued, kSelfRescued: where the rescuing character stands
  int rescue_position = 0;
  size_t group = 0;         // kBorrowedRhyme: the group borrowed from
};

struct RhymeCharacter {
  int line;
  char32_t character;
  std::vector<size_t> groups;  // its groups of the rhyme's tone
};

// A character the book holds in both tones, where its reading decides a breach.
struct ToneReading {
  int line;
  int position;
  // At a rhyme, the rhyme's tone it reads in, and the breaches that reading brings against the
  // tone its usage gives (a 三平尾 in 夜静春山空). Elsewhere kEither, and the breaches a level
  // or an oblique reading would bring (a 三平尾 in 白云千载空悠悠 when 空 is level).
  Tone tone;
  std::vector<MeterBreach> brought = {};
  std::vector<MeterBreach> if_level = {};
  std::vector<MeterBreach> if_oblique = {};
};

struct MeterResult {
  enum class Verdict {
    kKeeps,      // a regulated form, licences allowed
    kBreaks,     // a regulated form with breaches
    kUndecided,  // no breach found, but characters the book lacks stand where tones are fixed
    kAncient,    // 古体: rhymes in oblique tones or breaks 粘 throughout
  };
  enum class AncientReason { kNone, kObliqueRhyme, kNoAdhesion };

  std::vector<std::u32string> lines;
  std::vector<std::vector<Tone>> tones;  // per character
  int line_length = 0;
  int line_count = 0;
  // The pattern of the first line's rhythm (平起 or 仄起, the one most lines keep when the
  // first line's tones leave it open) and its rhyme; none for a single line.
  std::optional<MeterPattern> pattern;
  // The marks each line is checked against: the pattern's first line, then each line in the
  // rhythm its predecessor asks for (对 within a couplet, 粘 across).
  std::vector<std::u16string> marks;
  Verdict verdict = Verdict::kKeeps;
  AncientReason ancient = AncientReason::kNone;
  std::vector<MeterBreach> breaches;
  std::vector<MeterLicence> licences;
  Tone rhyme_tone = Tone::kLevel;         // the tone the poem rhymes in
  std::vector<RhymeCharacter> rhymes;     // the rhyming lines' last characters
  std::optional<size_t> rhyme_group;      // the group most of them share
  std::vector<char32_t> unknown;          // characters the book does not list, once each
  size_t known = 0;                       // characters the book lists
  std::vector<LinePosition> unchecked;    // where those stand at fixed positions and rhymes
  std::vector<ToneReading> readings;      // two-toned characters whose reading decides
};

// The characters the breaches are about, in reading order, each once: the character in the
// wrong tone or off the rhyme; for 失对 and 失粘 the line's alternating characters against
// the rhythm its marks want; the core's first character in 孤平; the three of a 三平尾.
std::vector<LinePosition> BreachedCharacters(const MeterResult& result);

// Checks lines taken by SplitPoem against the book: the tone of each character, the form, the
// pattern (or, for a single line, line type), breaches and licences, the rhyme, the
// characters it could not check and the two-toned ones whose reading decides.
MeterResult CheckMeter(const ToneBook& book, const std::vector<std::u32string>& lines);

}  // namespace verse
