// The meter command: the report, or why the input is no poem the check takes.
#include "verse/meter_check.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/folders.h"
#include "engine/simplified_forms.h"
#include "host/files.h"
#include "host/path_text.h"
#include "verse/ci_check.h"
#include "verse/meter_report.h"
#include "verse/poem_check.h"
#include "verse/tone_book_reader.h"

namespace verse {
namespace {

std::string Utf8(std::u16string_view text) { return host::Utf8Text(text); }

// Only the status and the problem are given; the report is empty and the remaining members stay at
// their defaults.
MeterAnswer BadInput(const std::string& problem) { return {kMeterBadInput, u"", problem}; }

// Requires poem.problem to hold a value, since it is dereferenced; each problem gets its own
// message, with the line count put first where the count is the cause.
std::string Describe(const verse::PoemLines& poem) {
  const std::string lines = std::to_string(poem.lines.size()) + " lines";
  switch (*poem.problem) {
    case verse::PoemProblem::kNoText:
      return "no Chinese text to check";
    case verse::PoemProblem::kNotChinese:
      return "'" + Utf8(poem.offending) + "' is not Chinese: a poem is Chinese characters, " +
             "lines ending at punctuation, spaces or line breaks";
    case verse::PoemProblem::kTooManyLines:
      return lines + ": a poem has at most " + std::to_string(verse::kMostLines);
    case verse::PoemProblem::kLineCount:
      return lines + ": the check takes 1, 4 or 8, or an even number from " +
             std::to_string(verse::kFewestLongLines) + " to " +
             std::to_string(verse::kMostLines);
    case verse::PoemProblem::kUnequalLines: {
      std::string lengths;
      for (const std::u32string& line : poem.lines) {
        // Three lines of 5, 5 and 7 are listed as «5, 5, 7».
        lengths += (lengths.empty() ? "" : ", ") + std::to_string(line.size());
      }
      return "lines of " + lengths + " characters: all lines must be as long";
    }
    case verse::PoemProblem::kLineLength:
      return "lines of " + std::to_string(poem.lines[0].size()) +
             " characters: a line has 5 or 7";
  }
  // Reached only if the problem holds a value outside the enumerators handled above.
  return "not a poem";
}

// The names as a list: «念奴娇, 念奴娇慢».
std::string NameList(const std::vector<std::u16string>& names) {
  std::string list;
  for (const std::u16string& name : names) list += (list.empty() ? "" : ", ") + Utf8(name);
  return list;
}

// A tune named with the ci's title, «水调歌头·明月几时有»: the part before the dot.
std::u16string_view TuneName(std::u16string_view name) {
  // Splits at the first of three dot forms, so «水调歌头·明月几时有» gives «水调歌头»; a name with no dot is
  // returned whole.
  const size_t dot = name.find_first_of(u"·・.");
  return dot == name.npos ? name : name.substr(0, dot);
}

// The spans of the characters at these places of lines `length` characters long.
std::vector<verse::TextSpan> SpansOf(const verse::PoemLines& poem, int length,
                                     const std::vector<verse::LinePosition>& places) {
  std::vector<verse::TextSpan> spans;
  for (const verse::LinePosition& place : places) {
    const size_t index = static_cast<size_t>((place.line - 1) * length + place.position - 1);
    if (index < poem.spans.size()) spans.push_back(poem.spans[index]);
  }
  return spans;
}

// The spans of a ci's breached characters: its clauses lay the text's characters in order.
std::vector<verse::TextSpan> CiBreachSpans(const verse::PoemLines& poem,
                                           const verse::CiResult& result) {
  // Clause sizes 4 and 5 give starts 0 and 4, so a breach at clause 2, position 1 is character 4.
  std::vector<size_t> starts;  // each clause's first character in the text
  size_t at = 0;
  for (const std::u32string& clause : result.clauses) {
    starts.push_back(at);
    at += clause.size();
  }
  std::vector<size_t> indexes;
  for (const verse::MeterBreach& breach : result.breaches) {
    // A breach that names no clause is dropped rather than indexed.
    if (breach.line < 1 || static_cast<size_t>(breach.line) > starts.size()) continue;
    indexes.push_back(starts[breach.line - 1] + static_cast<size_t>(breach.position - 1));
  }
  // Sorting and dropping repeats gives each character one span, in text order, however many
  // breaches it has.
  std::sort(indexes.begin(), indexes.end());
  indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
  std::vector<verse::TextSpan> spans;
  for (size_t index : indexes) {
    if (index < poem.spans.size()) spans.push_back(poem.spans[index]);
  }
  return spans;
}

// The ci's clauses as typed, where the check read other forms of its characters: the text's
// characters in order, laid on the clauses (every character keeps its place in the simplified
// text), and the characters the book lacks as typed.
void ShowCiAsTyped(const std::vector<std::u32string>& typed, verse::CiResult& result) {
  std::u32string characters;
  for (const std::u32string& line : typed) characters += line;
  // Overwrites the clauses' characters with the typed ones in order, so each clause keeps its
  // length.
  std::vector<std::u32string> shown = result.clauses;
  size_t at = 0;
  for (std::u32string& clause : shown) {
    for (char32_t& c : clause) {
      if (at < characters.size()) c = characters[at++];
    }
  }
  // Nothing is shown as typed when conversion changed nothing, or when typed characters are left
  // over after the clauses are filled.
  if (shown == result.clauses || at != characters.size()) return;
  for (char32_t& unknown : result.unknown) {
    for (size_t clause = 0; clause < shown.size(); ++clause) {
      // An unknown character takes the typed form found at its first place in the clauses.
      const size_t place = result.clauses[clause].find(unknown);
      if (place == std::u32string::npos) continue;
      unknown = shown[clause][place];
      break;
    }
  }
  result.shown = std::move(shown);
}

MeterAnswer CheckCiText(const host::FileSystem& files, const engine::ProgramFolders& folders,
                        std::u16string_view book_name, const verse::PoemLines& poem,
                        const std::vector<std::u32string>& typed, std::u16string_view tune_name) {
  const std::optional<verse::TuneBook> tunes = verse::ReadTuneBook(files, folders.data);
  // With no tune book, an empty tune name means the text came here for failing as a poem, so that
  // problem is described too.
  if (!tunes) {
    const std::string missing = "no tune patterns " + Utf8(verse::kTuneStore) + " in " +
                                Utf8(folders.data) + " (its catalog names no tune)";
    if (!tune_name.empty()) return BadInput(missing);
    return BadInput(Describe(poem) + "; as a ci it is checked against its tune, and there are " +
                    missing);
  }
  // The classical books, or any other for both tones and rhymes.
  const bool classical = book_name == verse::kClassicalBook || book_name == verse::kCiBook;
  const std::u16string_view rhyme_name = classical ? verse::kCiBook : book_name;
  const std::optional<verse::ToneBook> rhymes =
      verse::ReadToneBook(files, folders.data, rhyme_name);
  if (!rhymes) {
    return BadInput("no rhyme book " + Utf8(rhyme_name) + " in " + Utf8(folders.data) +
                    " (its catalog names no rhyme group)");
  }
  std::optional<verse::ToneBook> classical_tones;
  if (classical) classical_tones = verse::ReadToneBook(files, folders.data, verse::kClassicalBook);
  // If the classical tone book fails to read, the rhyme book supplies the tones as well.
  const verse::ToneBook& tones = classical_tones ? *classical_tones : *rhymes;

  std::optional<verse::CiResult> result;
  std::vector<verse::FormFit> fits;
  if (!tune_name.empty()) {
    // The whole name first: a name with a dot may be a tune's own.
    const verse::TunePattern* tune = tunes->Find(tune_name);
    const std::u16string_view name = tune ? tune_name : TuneName(tune_name);
    // Falls back to the part before the dot only when the whole name finds no tune, and the
    // messages below then use that shorter name.
    if (tune == nullptr) tune = tunes->Find(name);
    if (tune == nullptr && tunes->IsDamaged(name)) {
      return BadInput("the tune " + Utf8(name) + " of " + Utf8(verse::kTuneStore) +
                      " cannot be read: its entry holds a mark other than 平 仄 ⊙ and the "
                      "rhyme marks, or a form without a clause");
    }
    if (tune == nullptr) {
      // At most five of the nearest names are offered.
      const std::vector<std::u16string> nearest = tunes->NearestNames(name, 5);
      return BadInput(
          "no tune " + Utf8(name) + " in " + Utf8(verse::kTuneStore) +
          (nearest.empty() ? " (and none near it)" : " (the nearest: " + NameList(nearest) + ")"));
    }
    result = verse::CheckCi(tones, *rhymes, *tune, poem.lines);
  } else {
    fits = verse::FittingForms(*tunes, tones, *rhymes, poem.lines);
    if (fits.empty()) {
      // The text's total character count, compared with each form's length; the break lists each
      // tune at most once.
      size_t length = 0;
      for (const std::u32string& line : poem.lines) length += line.size();
      std::vector<std::u16string> as_long;
      for (const verse::TunePattern& tune : tunes->Tunes()) {
        for (const verse::TuneForm& form : tune.forms) {
          if (form.Length() == length) {
            as_long.push_back(tune.name);
            break;
          }
        }
      }
      return BadInput("no tune of " + Utf8(verse::kTuneStore) + " has a form of " +
                      std::to_string(length) +
                      " characters whose rhymes all fall at the ends of the text's clauses" +
                      (as_long.empty() ? "" : " (forms as long: " + NameList(as_long) + ")") +
                      ": name the tune with --tune");
    }
    // Checks against the first fit only, while all the fits go on to FormatCi.
    result = verse::CheckCiForm(tones, *rhymes, *fits[0].tune, fits[0].form, poem.lines);
  }
  // result always holds a value here, since each branch above either sets it or returns.
  ShowCiAsTyped(typed, *result);
  if (result->known == 0) {
    // Names the book the tones came from: the classical one when it was read, and otherwise the
    // rhyme book.
    return BadInput("the book " + Utf8(classical_tones ? verse::kClassicalBook : rhyme_name) +
                    " lists none of these characters");
  }
  // The breached characters are found in the simplified poem, whose spans are copied from the poem
  // as split.
  return {result->keeps ? kMeterKeeps : kMeterBreaks, verse::FormatCi(*rhymes, *result, fits), "",
          CiBreachSpans(poem, *result)};
}

// Joins each high and low surrogate pair into one code point: D840 DC00 gives 0x10000 + (0x40 <<
// 10) + 0 = 0x20000. A lone surrogate passes through as its own value.
std::u32string CodePoints(std::u16string_view text) {
  std::u32string points;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      points += static_cast<char32_t>(0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00));
    } else {
      points += c;
    }
  }
  return points;
}

std::u16string Units(std::u32string_view points) {
  std::u16string text;
  for (char32_t c : points) {
    if (c >= 0x10000) {
      // The inverse of CodePoints: 0x20000 gives 0xD800 + 0x40 = D840 and 0xDC00 + 0 = DC00.
      text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      text += static_cast<char16_t>(c);
    }
  }
  return text;
}

// The lines in the simplified forms the books list (頭 as 头, 乾坤 as 乾坤), each converted
// whole so that a phrase keeps its characters; every character keeps its place.
std::vector<std::u32string> SimplifiedLines(const engine::SimplifiedForms& forms,
                                            const std::vector<std::u32string>& lines) {
  std::vector<std::u32string> simplified;
  for (const std::u32string& line : lines) {
    std::u32string converted = CodePoints(forms.Simplify(Units(line)));
    // A conversion that changes the character count is dropped in favour of the line as typed, so
    // each place still matches the typed line and its span.
    simplified.push_back(converted.size() == line.size() ? std::move(converted) : line);
  }
  return simplified;
}

// The check of the simplified lines, shown with the characters as typed: the lines, the rhyme
// characters and the characters the book lacks. A rhyme character outside the rhyme's tone
// keeps the groups its simplified form has in the other tone, which the report names.
void ShowAsTyped(const verse::ToneBook& book, const std::vector<std::u32string>& typed,
                 verse::MeterResult& result) {
  // A copy is taken because result.lines is replaced by the typed lines at the end and is read
  // until then.
  const std::vector<std::u32string> checked = result.lines;
  if (checked == typed) return;
  for (verse::RhymeCharacter& rhyme : result.rhymes) {
    // rhyme.line is 1-based; a line that is missing from the typed text or empty is left as
    // checked.
    const size_t line = static_cast<size_t>(rhyme.line - 1);
    if (line >= typed.size() || typed[line].empty()) continue;
    // This must run before the character is replaced, because the other tone's groups are looked
    // up by the simplified character the book lists.
    if (rhyme.groups.empty()) {
      const verse::Tone other =
          result.rhyme_tone == verse::Tone::kLevel ? verse::Tone::kOblique : verse::Tone::kLevel;
      rhyme.groups = book.GroupsOf(rhyme.character, other);
    }
    // The rhyme character is the last character of the typed line.
    rhyme.character = typed[line].back();
  }
  for (char32_t& unknown : result.unknown) {
    for (size_t line = 0; line < checked.size(); ++line) {
      const size_t at = checked[line].find(unknown);
      if (at == std::u32string::npos) continue;
      // Takes the typed character at the same place, so it relies on the checked and typed lines
      // lining up place for place.
      unknown = typed[line][at];
      break;
    }
  }
  result.lines = typed;
}

}  // namespace

MeterAnswer CheckPoem(const host::FileSystem& files, const engine::ProgramFolders& folders,
                      std::u16string_view book_name, std::u16string_view text,
                      std::u16string_view tune) {
  const verse::PoemLines poem = verse::SplitPoem(text);
  // Text that is empty or not Chinese is never tried as a ci.
  const bool not_text = poem.problem && (*poem.problem == verse::PoemProblem::kNoText ||
                                         *poem.problem == verse::PoemProblem::kNotChinese);
  // Any other problem, such as the line count or unequal lines, or any named tune sends the text
  // to the ci check.
  if (!not_text && (poem.problem || !tune.empty())) {
    // A ci is checked in its simplified forms and shown as typed.
    verse::PoemLines simplified = poem;
    simplified.lines =
        SimplifiedLines(engine::ReadSimplifiedForms(files, folders.data), poem.lines);
    return CheckCiText(files, folders, book_name, simplified, poem.lines, tune);
  }
  // The book is read before the poem's problem is reported, so a missing book is named first.
  const std::optional<verse::ToneBook> book = verse::ReadToneBook(files, folders.data, book_name);
  if (!book) {
    return BadInput("no rhyme book " + Utf8(book_name) + " in " + Utf8(folders.data) +
                    " (its catalog names no rhyme group)");
  }
  if (poem.problem) return BadInput(Describe(poem));
  // The check sees the simplified lines, and ShowAsTyped then puts back the typed ones.
  verse::MeterResult result = verse::CheckMeter(
      *book, SimplifiedLines(engine::ReadSimplifiedForms(files, folders.data), poem.lines));
  ShowAsTyped(*book, poem.lines, result);
  if (result.known == 0) {
    return BadInput("the book " + Utf8(book_name) + " lists none of these characters");
  }
  std::u16string report = verse::FormatMeter(*book, result);
  // A single line gets no list of tunes, and a tune book that fails to read adds nothing.
  if (result.line_count > 1) {
    if (const std::optional<verse::TuneBook> tunes = verse::ReadTuneBook(files, folders.data)) {
      report += verse::ShapedLikeTunes(tunes->TunesShaped(static_cast<size_t>(result.line_count),
                                                          static_cast<size_t>(result.line_length)));
    }
  }
  // kUndecided has its own status, and any other verdict counts as breaking.
  const int status = result.verdict == verse::MeterResult::Verdict::kKeeps ? kMeterKeeps
                     : result.verdict == verse::MeterResult::Verdict::kUndecided
                         ? kMeterUndecided
                         : kMeterBreaks;
  // The breached and unchecked places become spans in the typed text.
  return {status, std::move(report), "",
          SpansOf(poem, result.line_length, verse::BreachedCharacters(result)),
          SpansOf(poem, result.line_length, result.unchecked)};
}

}  // namespace verse
