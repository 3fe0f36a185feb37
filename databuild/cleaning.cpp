// The cleaning rules for explanation texts; the order and the reasons are in cleaning.h.
#include "databuild/cleaning.h"

#include <array>
#include <utility>
#include <vector>

#include "databuild/code_page.h"
#include "databuild/pinyin.h"

namespace databuild {
namespace {

constexpr std::u16string_view kLineBreak = u"\r\n";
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

// The ideographic space that stood before a run-on entry is dropped with the break.
void TrimIdeographicSpaceBeforeBreaks(std::vector<std::u16string>& lines) {
  for (std::u16string& line : lines) {
    while (!line.empty() && line.back() == kIdeographicSpace) line.pop_back();
  }
}

std::u16string JoinLines(const std::vector<std::u16string>& lines) {
  std::u16string text;
  for (const std::u16string& line : lines) {
    if (line.empty()) continue;
    if (!text.empty()) text += kLineBreak;
    text += line;
  }
  return text;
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
    bool all_syllables = !inside.empty();
    for (size_t start = 0; start <= inside.size() && all_syllables;) {
      size_t end = inside.find(u' ', start);
      if (end == std::u16string_view::npos) end = inside.size();
      const std::u16string_view token = inside.substr(start, end - start);
      all_syllables = ParseNumbered(token).has_value() || token == u"," || token == u"·";
      start = end + 1;
    }
    const bool after_headword = open > 0 && IsHeadwordPart(out[open - 1]);
    marked +=
        all_syllables && after_headword ? MarkNumberedReading(inside) : std::u16string(inside);
    marked.push_back(u']');
    from = close + 1;
  }
  marked += out.substr(std::min(from, out.size()));
  return marked;
}

}  // namespace

std::u16string CleanChineseExplanation(std::u16string_view headword, std::u16string_view raw) {
  const bool writes_examples = raw.find(kTilde) != std::u16string_view::npos;
  std::vector<std::u16string> lines;
  for (const std::u16string& line : SplitLines(raw)) {
    std::u16string repaired = RestoreSeparators(RestoreCharacters(line), writes_examples);
    DropMarkerBrackets(repaired);
    AppendSenses(repaired, headword, lines);
  }
  TrimIdeographicSpaceBeforeBreaks(lines);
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
