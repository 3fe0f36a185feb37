// The cleaning rules for explanation texts; the order and the reasons are in cleaning.h.
#include "databuild/text/cleaning.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "databuild/text/code_page.h"
#include "databuild/text/pinyin.h"
#include "databuild/text/source_text.h"

namespace databuild {
namespace {

constexpr char16_t kTilde = u'～';             // stands for the headword inside examples
constexpr char16_t kExampleSeparator = u'｜';  // between two examples
constexpr char16_t kFigurativeMark = u'◇';     // 后 lost, or a figurative example
constexpr char16_t kBopomofoI = u'ㄧ';         // the bopomofo letter used as a separator
constexpr char16_t kRadicalShu = u'丨';        // the Han character used as a separator
constexpr char16_t kIdeographicSpace = u'\u3000';
constexpr std::u16string_view kMarkerInText = u"【结尾】";  // the stores' end marker

// Small form punctuation and its ordinary form.
constexpr std::array<std::pair<char16_t, char16_t>, 6> kSmallForms = {{{u'﹐', u'，'},
                                                                       {u'﹑', u'、'},
                                                                       {u'﹔', u'；'},
                                                                       {u'﹕', u'：'},
                                                                       {u'﹝', u'〔'},
                                                                       {u'﹞', u'〕'}}};
// Symbols that the conversion put in place of a character, wherever they stand.
constexpr std::array<std::pair<char16_t, char16_t>, 6> kLostCharacters = {
    {{u'⊥', u'和'}, {u'『', u'汉'}, {u'∮', u'河'}, {u'〓', u'湖'}, {u'♂', u'横'}, {u'≮', u'黑'}}};
constexpr char16_t kLostHe = u'∥';   // 何, except inside pinyin
constexpr char16_t kLostHan = u'‖';  // 含, except where it opens a note

// Debris of characters the source could not show: "■", and "??" with four hex digits
// ("??3d46"), the code of a character. Inside a quoted form of the word (亦作"丑■") an ASCII
// "?" is one as well.
constexpr char16_t kLostMark = u'■';
constexpr std::u16string_view kCodeMark = u"??";
constexpr size_t kCodeDigits = 4;
// What introduces a quoted form of the word; the clause is this, the quoted form in ASCII
// double quotes and the punctuation after it.
constexpr std::u16string_view kFormLeads[] = {u"亦作", u"也作", u"又作", u"或作", u"一作",
                                              u"同", u"见", u"通", u"犹"};
constexpr std::u16string_view kClauseEnds = u"。，、；";

bool IsSentenceEnd(char16_t c) {
  return c == u'。' || c == u'？' || c == u'！' || c == u'?' || c == u'!';
}
bool IsLatinLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0x24F);
}
bool IsBopomofo(char16_t c) {
  return (c >= 0x3105 && c <= 0x312F) || (c >= 0x31A0 && c <= 0x31BF) || c == u'ˊ' || c == u'ˇ' ||
         c == u'ˋ' || c == u'˙';
}
bool IsCircledNumber(char16_t c) { return c >= u'①' && c <= u'⑳'; }
// After these (or at the start of a line) a lost "。后" needs no full stop of its own.
bool IsPunctuationBeforeHou(char16_t c) {
  return std::u16string_view(u"。，；：！？、,;:!?").find(c) != std::u16string_view::npos;
}

template <size_t N>
char16_t Mapped(const std::array<std::pair<char16_t, char16_t>, N>& table, char16_t c) {
  for (const auto& [from, to] : table) {
    if (from == c) return to;
  }
  return c;
}

std::u16string_view TrimSpaces(std::u16string_view text) {
  while (!text.empty() && (text.front() == u' ' || text.front() == u'\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == u' ' || text.back() == u'\t')) text.remove_suffix(1);
  return text;
}

// Rule 1: the non-empty lines, trimmed.
std::vector<std::u16string> SplitLines(std::u16string_view text) {
  std::vector<std::u16string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of(u"\r\n", start);
    if (end == std::u16string_view::npos) end = text.size();
    const std::u16string_view line = TrimSpaces(text.substr(start, end - start));
    if (!line.empty()) lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

// Rules 2 and 3.
std::u16string RestoreCharacters(std::u16string_view line) {
  std::u16string out;
  out.reserve(line.size());
  for (char16_t c : line) {
    c = Mapped(kLostCharacters, Mapped(kSmallForms, c));
    const char16_t before = out.empty() ? 0 : out.back();
    if (c == kLostHe && !IsLatinLetter(before)) c = u'何';
    if (c == kLostHan && !IsSentenceEnd(before)) c = u'含';
    out.push_back(c);
  }
  return out;
}

// True when the sentence that follows position `at` holds ～ before it ends.
bool SentenceHoldsTilde(std::u16string_view line, size_t at) {
  for (size_t i = at + 1; i < line.size() && !IsSentenceEnd(line[i]); ++i) {
    if (line[i] == kTilde) return true;
  }
  return false;
}

// Rules 4 and 5.
std::u16string RestoreSeparators(std::u16string_view line, bool writes_examples) {
  std::u16string out;
  out.reserve(line.size() + 8);
  for (size_t i = 0; i < line.size(); ++i) {
    const char16_t c = line[i];
    if (c == kFigurativeMark && !SentenceHoldsTilde(line, i)) {
      if (!out.empty() && !IsPunctuationBeforeHou(out.back())) out.push_back(u'。');
      out.push_back(u'后');
      continue;
    }
    if (c == kBopomofoI) {
      const bool among_bopomofo =
          (i > 0 && IsBopomofo(line[i - 1])) || (i + 1 < line.size() && IsBopomofo(line[i + 1]));
      out.push_back(among_bopomofo ? c : kExampleSeparator);
      continue;
    }
    out.push_back(c == kRadicalShu && writes_examples ? kExampleSeparator : c);
  }
  return out;
}

// Rule 7.
void DropMarkerBrackets(std::u16string& line) {
  for (size_t at = line.find(kMarkerInText); at != std::u16string::npos;
       at = line.find(kMarkerInText, at)) {
    line.replace(at, kMarkerInText.size(), kMarkerInText.substr(1, kMarkerInText.size() - 2));
  }
}

// True when a numbered homograph of the headword, "开河2", starts at `at`.
bool HomographAt(std::u16string_view line, size_t at, std::u16string_view headword) {
  const size_t digit = at + headword.size();
  return !headword.empty() && digit < line.size() && line.substr(at, headword.size()) == headword &&
         line[digit] >= u'2' && line[digit] <= u'9';
}

// Rule 6: the line split where a new sense, a run-on glossary entry or a homograph begins.
void AppendSenses(std::u16string_view line, std::u16string_view headword,
                  std::vector<std::u16string>& lines) {
  size_t start = 0;
  for (size_t i = 1; i < line.size(); ++i) {
    const bool new_sense = IsCircledNumber(line[i]) && IsSentenceEnd(line[i - 1]);
    const bool run_on_entry = line[i] == u'【' && line[i - 1] == kIdeographicSpace;
    const bool homograph = line[i - 1] == u' ' && HomographAt(line, i, headword);
    if (!new_sense && !run_on_entry && !homograph) continue;
    const std::u16string_view part = TrimSpaces(line.substr(start, i - start));
    if (!part.empty()) lines.emplace_back(part);
    start = i;
  }
  std::u16string_view last = TrimSpaces(line.substr(start));
  if (!last.empty()) lines.emplace_back(last);
}

// The ideographic space that stood before a run-on entry is dropped with the break; a line
// that held nothing else goes.
void TrimIdeographicSpaceBeforeBreaks(std::vector<std::u16string>& lines) {
  for (std::u16string& line : lines) {
    while (!line.empty() && line.back() == kIdeographicSpace) line.pop_back();
  }
  std::erase_if(lines, [](const std::u16string& line) { return line.empty(); });
}

// The Latin letters of U+00C0…U+024F and U+1E00…U+1EFF without their diacritics ('.' where
// there is no plain letter).
constexpr std::u16string_view kFoldedLatin =
    u"AAAAAA.CEEEEIIII.NOOOOO.OUUUUY..aaaaaa.ceeeeiiii.nooooo.ouuuuy.y"
    u"AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi..JjKk.LlLlLl."
    u".LlNnNnNn...OoOoOo..RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZz."
    u"................................Oo.............Uu..............."
    u".............AaIiOoUuUuUuUuUu.AaAa....GgKkOoOo..j...Gg..NnAa...."
    u"AaAaEeEeIiIiOoOoRrRrUuUuSsTt..Hh......AaEeOoOoOoOoYy............"
    u"................";
constexpr std::u16string_view kFoldedLatinAdditional =
    u"AaBbBbBbCcDdDdDdDdDdEeEeEeEeEeFfGgHhHhHhHhHhIiIiKkKkKkLlLlLlLlMm"
    u"MmMmNnNnNnNnOoOoOoOoPpPpRrRrRrRrSsSsSsSsSsTtTtTtTtUuUuUuUuUuVvVv"
    u"WwWwWwWwWwXxXxYyZzZzZzhtwy......AaAaAaAaAaAaAaAaAaAaAaAaEeEeEeEe"
    u"EeEeEeEeIiIiOoOoOoOoOoOoOoOoOoOoOoOoUuUuUuUuUuUuUuYyYyYyYy......";

// The plain letter for a Latin letter with a diacritic, or 0.
char16_t FoldedLetter(char16_t c) {
  char16_t folded = '.';
  if (c >= 0xC0 && c < 0xC0 + kFoldedLatin.size()) folded = kFoldedLatin[c - 0xC0];
  if (c >= 0x1E00 && c < 0x1E00 + kFoldedLatinAdditional.size()) {
    folded = kFoldedLatinAdditional[c - 0x1E00];
  }
  return folded == u'.' ? 0 : folded;
}

bool IsCombiningMark(char16_t c) { return c >= 0x300 && c <= 0x36F; }

// A run of the characters that make up a headword inside an English sense: neither ASCII
// nor a space.
bool IsHeadwordPart(char16_t c) { return c > 0x7F && c != u'\u3000'; }

// "紅銅|红铜[hong2 tong2]" → "红铜[hóng tóng]"; other text is copied.
std::u16string SimplifyCrossReferences(std::u16string_view sense) {
  std::u16string out;
  size_t i = 0;
  while (i < sense.size()) {
    const size_t bar = sense.find(u'|', i);
    if (bar == std::u16string_view::npos) {
      out += sense.substr(i);
      break;
    }
    size_t left = bar;
    while (left > i && IsHeadwordPart(sense[left - 1])) --left;
    size_t right = bar + 1;
    while (right < sense.size() && IsHeadwordPart(sense[right])) ++right;
    out += sense.substr(i, left - i);
    if (left < bar && right > bar + 1) {
      out += sense.substr(bar + 1, right - bar - 1);  // the simplified form alone
    } else {
      out += sense.substr(left, right - left);  // not a cross reference: as it stands
    }
    i = right;
  }
  // Readings in brackets right after a headword: "红铜[hong2 tong2]".
  std::u16string marked;
  size_t from = 0;
  for (size_t open = out.find(u'['); open != std::u16string::npos; open = out.find(u'[', from)) {
    const size_t close = out.find(u']', open);
    if (close == std::u16string::npos) break;
    marked += out.substr(from, open + 1 - from);
    const std::u16string_view inside = std::u16string_view(out).substr(open + 1, close - open - 1);
    const std::vector<std::u16string_view> tokens = SplitSpaces(inside);
    const bool all_syllables =
        !tokens.empty() && std::all_of(tokens.begin(), tokens.end(), [](std::u16string_view token) {
          return ParseNumbered(token).has_value() || token == u"," || token == u"·";
        });
    const bool after_headword = open > 0 && IsHeadwordPart(out[open - 1]);
    marked +=
        all_syllables && after_headword ? MarkNumberedReading(inside) : std::u16string(inside);
    marked.push_back(u']');
    from = close + 1;
  }
  marked += out.substr(std::min(from, out.size()));
  return marked;
}

// The character a "??XXXX" code at `at` names, when code page 936 holds it (a private-use
// code names none); 0 when it names none; nullopt when no code stands at `at`.
std::optional<char16_t> CodeAt(std::u16string_view line, size_t at) {
  if (line.substr(at, kCodeMark.size()) != kCodeMark ||
      at + kCodeMark.size() + kCodeDigits > line.size()) {
    return std::nullopt;
  }
  int value = 0;
  for (size_t i = 0; i < kCodeDigits; ++i) {
    const int digit = HexDigitValue(line[at + kCodeMark.size() + i]);
    if (digit < 0) return std::nullopt;
    value = value * 16 + digit;
  }
  const char16_t c = static_cast<char16_t>(value);
  const bool private_use = c >= 0xE000 && c <= 0xF8FF;
  const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
  return private_use || surrogate || c < 0x80 || !RoundTrips(c) ? 0 : c;
}

// The line with every code turned into its character; a code that names none becomes the
// lost mark, for the next step to treat as any other lost character.
std::u16string ResolveCodes(std::u16string_view line) {
  std::u16string out;
  for (size_t i = 0; i < line.size();) {
    if (const std::optional<char16_t> c = CodeAt(line, i)) {
      out.push_back(*c ? *c : kLostMark);
      i += kCodeMark.size() + kCodeDigits;
    } else {
      out.push_back(line[i++]);
    }
  }
  return out;
}

// The clause that quotes a form of the word starting at `at` («亦作"丑■"。»), as its length,
// when its quoted form lost a character; 0 otherwise.
size_t LostFormClauseAt(std::u16string_view line, size_t at) {
  for (std::u16string_view lead : kFormLeads) {
    if (line.substr(at, lead.size()) != lead) continue;
    const size_t open = at + lead.size();
    if (open >= line.size() || line[open] != u'"') return 0;
    const size_t close = line.find(u'"', open + 1);
    if (close == std::u16string_view::npos) return 0;
    const std::u16string_view form = line.substr(open + 1, close - open - 1);
    if (form.find_first_of(u"■?") == std::u16string_view::npos) return 0;
    size_t end = close + 1;
    if (end < line.size() && kClauseEnds.find(line[end]) != std::u16string_view::npos) ++end;
    return end - at;
  }
  return 0;
}

// Rule 0: codes resolved, clauses quoting a form that lost a character dropped, any other
// lost mark removed.
std::u16string RemoveDebris(std::u16string_view raw_line) {
  const std::u16string line = ResolveCodes(raw_line);
  std::u16string out;
  for (size_t i = 0; i < line.size();) {
    if (const size_t clause = LostFormClauseAt(line, i)) {
      i += clause;
    } else if (line[i] == kLostMark) {
      ++i;
    } else {
      out.push_back(line[i++]);
    }
  }
  return out;
}

// The number of a sense that starts a line ("2." or "2．"), or 0.
int SenseNumberOf(std::u16string_view line) {
  size_t digits = 0;
  int number = 0;
  while (digits < line.size() && digits < 3 && line[digits] >= u'0' && line[digits] <= u'9') {
    number = number * 10 + (line[digits++] - u'0');
  }
  if (digits == 0 || digits >= line.size() || (line[digits] != u'.' && line[digits] != u'．')) {
    return 0;
  }
  return number;
}

// Senses numbered 1., 2., … after some were lost with their debris: each later number
// ("3." at a line start or after a space) is lowered by the lost senses before it.
void RenumberSenses(std::vector<std::u16string>& lines, const std::vector<int>& lost) {
  if (lost.empty()) return;
  for (std::u16string& line : lines) {
    std::u16string out;
    for (size_t i = 0; i < line.size();) {
      const bool starts_token = i == 0 || line[i - 1] == u' ';
      const int number = starts_token ? SenseNumberOf(std::u16string_view(line).substr(i)) : 0;
      const bool decimal = number > 0 && [&] {
        const size_t after = line.find_first_not_of(u"0123456789", i) + 1;
        return after < line.size() && line[after] >= u'0' && line[after] <= u'9';
      }();
      if (number == 0 || decimal) {
        out.push_back(line[i++]);
        continue;
      }
      const int lower = static_cast<int>(
          std::count_if(lost.begin(), lost.end(), [&](int gone) { return gone < number; }));
      const std::string shown = std::to_string(number - lower);
      out.append(shown.begin(), shown.end());
      i = line.find_first_not_of(u"0123456789", i);
    }
    line = std::move(out);
  }
}

}  // namespace

std::u16string CleanChineseExplanation(std::u16string_view headword, std::u16string_view raw) {
  const bool writes_examples = raw.find(kTilde) != std::u16string_view::npos;
  std::vector<std::u16string> lines;
  std::vector<int> lost_senses;
  for (const std::u16string& raw_line : SplitLines(raw)) {
    const std::u16string line = RemoveDebris(raw_line);
    const std::u16string_view kept = TrimSpaces(line);
    if (const int number = SenseNumberOf(kept); number > 0 && kept.size() <= 4 &&
                                                  kept.find_first_not_of(u"0123456789.．") ==
                                                      std::u16string_view::npos) {
      lost_senses.push_back(number);  // the sense was only a form that was lost
      continue;
    }
    if (kept.empty()) continue;
    std::u16string repaired = RestoreSeparators(RestoreCharacters(line), writes_examples);
    DropMarkerBrackets(repaired);
    AppendSenses(repaired, headword, lines);
  }
  TrimIdeographicSpaceBeforeBreaks(lines);
  RenumberSenses(lines, lost_senses);
  return JoinLines(lines);
}

std::u16string CleanEnglishSense(std::u16string_view raw) {
  std::u16string flat;
  flat.reserve(raw.size());
  for (char16_t c : raw) {
    if (c == u'\r' || c == u'\n') c = u' ';
    if (IsCombiningMark(c)) continue;
    if (!RoundTrips(c)) {
      if (const char16_t folded = FoldedLetter(c)) c = folded;
    }
    flat.push_back(c);
  }
  const std::u16string simplified = SimplifyCrossReferences(flat);
  return std::u16string(TrimSpaces(simplified));
}

}  // namespace databuild
