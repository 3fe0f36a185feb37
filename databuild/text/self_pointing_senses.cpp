// Finding the senses that point only at their own headword, and numbering the rest again.
#include "databuild/text/self_pointing_senses.h"

#include <string>

namespace databuild {
namespace {

bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// A sense line without its number: «1.», «2．», «①», «(1)», «（1）».
std::u16string_view WithoutSenseNumber(std::u16string_view line) {
  // Counts leading ASCII digits; «12.x» gives digits 2 and returns «x»; the size check keeps
  // line[digits] inside the view.
  size_t digits = 0;
  while (digits < line.size() && IsAsciiDigit(line[digits])) ++digits;
  if (digits > 0 && digits < line.size() && (line[digits] == u'.' || line[digits] == u'．')) {
    return line.substr(digits + 1);
  }
  // ① to ⑳ are consecutive code points, so one range test covers all twenty.
  if (!line.empty() && line[0] >= u'①' && line[0] <= u'⑳') return line.substr(1);
  // At least three units are needed for an opening bracket, a digit and a closing bracket; «(1)指»
  // gives close 2 and returns «指».
  if (line.size() > 2 && (line[0] == u'(' || line[0] == u'（')) {
    size_t close = 1;
    while (close < line.size() && IsAsciiDigit(line[close])) ++close;
    if (close > 1 && close < line.size() && (line[close] == u')' || line[close] == u'）')) {
      return line.substr(close + 1);
    }
  }
  // A line with no recognized number comes back whole.
  return line;
}

// Strips ASCII spaces and the ideographic space U+3000 from both ends.
std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && (text.front() == u' ' || text.front() == u'\u3000')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == u' ' || text.back() == u'\u3000')) text.remove_suffix(1);
  return text;
}

// Advances the view only on a match, so a failed try leaves it untouched for the next one.
bool Consume(std::u16string_view& text, std::u16string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

}  // namespace

bool PointsOnlyAtItself(std::u16string_view headword, std::u16string_view line) {
  // Trimming before exposes the number at the start; trimming after drops any space between the
  // number and a lead word.
  std::u16string_view rest = Trimmed(WithoutSenseNumber(Trimmed(line)));
  for (std::u16string_view lead : {u"参见", u"参看", u"亦作", u"也作", u"又作", u"或作", u"一作",
                                   u"见", u"同", u"即", u"犹", u"通"}) {
    // At most one lead word is taken, and a line with none still qualifies.
    if (Consume(rest, lead)) break;
  }
  // Any closing mark is accepted after any opening one, so «"X”» passes too.
  const bool quoted = Consume(rest, u"\"") || Consume(rest, u"“") || Consume(rest, u"〖");
  if (!Consume(rest, headword)) return false;
  if (quoted && !Consume(rest, u"\"") && !Consume(rest, u"”") && !Consume(rest, u"〗")) {
    return false;
  }
  // One optional full stop; the result is discarded because the stop is not required.
  Consume(rest, u"。") || Consume(rest, u".") || Consume(rest, u"．");
  // Any text left means a real sense, e.g. «，形容清楚。» after the headword gives false.
  return Trimmed(rest).empty();
}

void NumberSensesAgain(std::vector<std::u16string>& lines) {
  int number = 0;
  for (std::u16string& line : lines) {
    size_t digits = 0;
    while (digits < line.size() && digits < 3 && IsAsciiDigit(line[digits])) ++digits;
    if (digits == 0 || digits >= line.size() || (line[digits] != u'.' && line[digits] != u'．')) {
      continue;
    }
    // The numbering counts only numbered lines, and only the digits are replaced, so the dot's
    // kind (. or ．) is kept; to_string gives ASCII, which widens exactly to char16_t.
    const std::string shown = std::to_string(++number);
    line.replace(0, digits, std::u16string(shown.begin(), shown.end()));
  }
}

}  // namespace databuild
