// Reading garbled code-page text again one byte on.
#include "databuild/text/garbled_text.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "databuild/text/source_text.h"
#include "engine/text_rules.h"

namespace databuild {
namespace {

// The bytes of a character of the GB2312 area of code page 936 (both bytes A1–FE), or
// nothing.
std::optional<std::string> AreaBytes(char16_t c) {
  const std::string bytes = engine::EncodeGbk(std::u16string_view(&c, 1));
  if (bytes.size() != 2 || static_cast<unsigned char>(bytes[0]) < 0xA1 ||
      static_cast<unsigned char>(bytes[1]) < 0xA1) {
    return std::nullopt;
  }
  return bytes;
}

// The character two bytes name when they are a character of the GB2312 area (user-defined
// rows AA–AF and F8–FE excluded); 0 otherwise. This is what the misreading decoder accepted:
// a pair it did not accept made it drop a byte and find its step again.
char16_t AreaCharacter(unsigned char lead, unsigned char trail) {
  if (lead < 0xA1 || lead > 0xF7 || (lead >= 0xAA && lead <= 0xAF) || trail < 0xA1 ||
      trail > 0xFE) {
    return 0;
  }
  const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  const std::u16string decoded = engine::DecodeGbk(std::string_view(bytes, 2));
  if (decoded.size() != 1) return 0;
  const char16_t c = decoded[0];
  if (c == 0xFFFD || (c >= 0xE000 && c <= 0xF8FF)) return 0;
  return c;
}

// A lost character's code at `at`: four lower-case hex digits starting with b–f, not inside
// a Latin word or number.
bool CodeAt(std::u16string_view text, size_t at) {
  if (at + 4 > text.size()) return false;
  if (text[at] < u'b' || text[at] > u'f') return false;
  for (size_t i = 0; i < 4; ++i) {
    const char16_t c = text[at + i];  // the source writes its codes in lower case
    if (HexDigitValue(c) < 0 || (c >= u'A' && c <= u'F')) return false;
  }
  const auto latin = [](char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
  };
  return (at == 0 || !latin(text[at - 1])) && (at + 4 == text.size() || !latin(text[at + 4]));
}

// A swallowed punctuation mark is put back when it is this many times as common as any other
// character that the bytes allow (the comma swallowed after «名fe21＃», not the ． of titles,
// ten times rarer, or the rare ＊ or ｜).
constexpr double kSwallowedFactor = 8;

struct ReRead {
  size_t length = 0;  // characters of the misread run
  std::u16string text;
};

// The misread run that starts at `run` (its first character is a full-width form: the stray
// byte A3 and the first byte of the text after the lost character), read again one byte on.
std::optional<ReRead> ReadAgain(std::u16string_view run, const CharacterWeight& weight) {
  std::string bytes;  // the run's bytes, up to the first character outside the area
  size_t characters = 0;
  for (char16_t c : run) {
    const std::optional<std::string> pair = AreaBytes(c);
    if (!pair) break;
    bytes += *pair;
    ++characters;
  }
  if (characters == 0 || static_cast<unsigned char>(bytes[0]) != 0xA3) return std::nullopt;
  const auto log_weight = [&](char16_t c) { return std::log(weight(c) + 1.0); };
  // A run of m characters: the text bytes are bytes[1 .. 2m-1], the characters (bytes[2k-1],
  // bytes[2k]) for k < m, then one whose lead is bytes[2m-1] and whose trail byte was
  // swallowed, which together with the next byte made a pair the decoder refused.
  std::optional<ReRead> best;
  double best_score = 0;
  double score = 0;
  std::u16string text;
  for (size_t m = 1; m <= characters; ++m) {
    if (m >= 2) {
      const char16_t c = AreaCharacter(static_cast<unsigned char>(bytes[2 * m - 3]),
                                       static_cast<unsigned char>(bytes[2 * m - 2]));
      if (c == 0) break;
      text.push_back(c);
      score += log_weight(c);
    }
    score -= log_weight(run[m - 1]);
    const unsigned char lead = static_cast<unsigned char>(bytes[2 * m - 1]);
    const std::optional<unsigned char> next =
        m < characters ? std::optional<unsigned char>(static_cast<unsigned char>(bytes[2 * m]))
                       : std::nullopt;
    // The characters that can have been swallowed: the most common one, and whether it is
    // so much more common than any other that it can be put back.
    double lost = -1;
    double runner_up = -1;
    char16_t likely = 0;
    for (unsigned trail = 0xA1; trail <= 0xFE; ++trail) {
      const char16_t c = AreaCharacter(lead, static_cast<unsigned char>(trail));
      if (c == 0) continue;
      if (next && AreaCharacter(static_cast<unsigned char>(trail), *next) != 0) continue;
      const double w = log_weight(c);
      if (w > lost) {
        runner_up = lost;
        lost = w;
        likely = c;
      } else {
        runner_up = std::max(runner_up, w);
      }
    }
    if (lost < 0) continue;
    if (!best || score + lost > best_score) {
      best = ReRead{m, text};
      // Only punctuation: among characters the bytes rarely leave one clear winner (为 or 维).
      const bool punctuation = likely < 0x3400 || (likely >= 0xFF00 && likely <= 0xFFEF);
      if (punctuation && lost - std::max(runner_up, 0.0) >= std::log(kSwallowedFactor)) {
        best->text.push_back(likely);
      }
      best_score = score + lost;
    }
  }
  return best;
}

// Whether four characters spell a chemical formula of elements whose symbols are hex
// letters, each with an optional count of one digit: cac2 (CaC₂), caf2, fe3c.
bool IsFormula(std::u16string_view code) {
  static constexpr std::u16string_view kSymbols[] = {u"ba", u"be", u"ca", u"cd", u"ce",
                                                     u"cf", u"fe", u"b",  u"c",  u"f"};
  if (code.empty()) return true;
  for (std::u16string_view symbol : kSymbols) {
    if (!code.starts_with(symbol)) continue;
    std::u16string_view rest = code.substr(symbol.size());
    if (!rest.empty() && rest.front() >= u'1' && rest.front() <= u'9' && IsFormula(rest.substr(1))) {
      return true;
    }
    if (IsFormula(rest)) return true;
  }
  return false;
}

// Whether four hex letters read as an English word: no digit, and a vowel second (bead,
// face, deed), where a code of letters alone has a consonant there (fdad, fdca).
bool IsLatinWord(std::u16string_view code) {
  return std::none_of(code.begin(), code.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }) &&
         (code[1] == u'a' || code[1] == u'e');
}

// Chinese text around a code: a Chinese character or a full-width or Chinese sign.
bool IsChineseText(char16_t c) { return c >= 0x2E80; }

}  // namespace

bool IsGarbledHeadword(std::u16string_view headword) {
  return std::any_of(headword.begin(), headword.end(), [](char16_t c) {
    return c == u'。' || (c >= u'０' && c <= u'９') || (c >= u'Ａ' && c <= u'Ｚ') ||
           (c >= u'ａ' && c <= u'ｚ');
  });
}

std::u16string RepairGarbledText(std::u16string_view text, const CharacterWeight& weight,
                                 RepairCounts& counts) {
  std::u16string out;
  size_t i = 0;
  while (i < text.size()) {
    if (!CodeAt(text, i)) {
      out.push_back(text[i++]);
      continue;
    }
    const std::u16string_view run = text.substr(i + 4);
    // Two lost characters in a row stand as «fd21＊fd22»: the ＊ between them goes with the
    // first.
    if (run.size() > 1 && run[0] == u'＊' && CodeAt(run, 1)) {
      ++counts[kGarbledCut];
      i += 5;
      continue;
    }
    const std::optional<std::string> first =
        run.empty() ? std::nullopt : AreaBytes(run[0]);
    if (!first || static_cast<unsigned char>((*first)[0]) != 0xA3) {
      // No misread run after it: a lost character's code in Chinese text, or Latin text.
      const std::u16string_view code = text.substr(i, 4);
      const bool bracketed = i >= 2 && text[i - 1] == u'(' && !run.empty() && run[0] == u')' &&
                             IsChineseText(text[i - 2]);
      if (IsFormula(code) || IsLatinWord(code) || !(bracketed || (i >= 1 && IsChineseText(text[i - 1])))) {
        out.push_back(text[i++]);
        continue;
      }
      ++counts[kLostCodeCut];
      i += 4;
      if (bracketed) {  // «朱(b037)砂»: the brackets go with it
        out.pop_back();
        ++i;
      } else if (run.size() >= 3 && run[0] == u'(' && run[2] == u')' && IsChineseText(run[1])) {
        out.push_back(run[1]);  // «fde5(绩)»: the character the bracket gives
        i += 3;
      } else if (out.ends_with(u'、') && !run.empty() && run[0] == u'等') {
        out.pop_back();
      }
      continue;
    }
    if (const std::optional<ReRead> again = ReadAgain(run, weight)) {
      ++counts[kGarbledRepaired];
      out += again->text;
      i += 4 + again->length;
    } else {
      ++counts[kGarbledCut];
      i += 5;
    }
  }
  return out;
}

}  // namespace databuild
