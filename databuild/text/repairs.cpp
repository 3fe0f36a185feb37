// The repairs of repairs.h.
#include "databuild/text/repairs.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "databuild/text/source_text.h"
#include "engine/text_rules.h"

namespace databuild {
namespace {

constexpr char16_t kOpenQuote = u'“';
constexpr char16_t kCloseQuote = u'”';

bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// A sense line without its number: «1.», «2．», «①», «(1)», «（1）».
std::u16string_view WithoutSenseNumber(std::u16string_view line) {
  size_t digits = 0;
  while (digits < line.size() && IsAsciiDigit(line[digits])) ++digits;
  if (digits > 0 && digits < line.size() && (line[digits] == u'.' || line[digits] == u'．')) {
    return line.substr(digits + 1);
  }
  if (!line.empty() && line[0] >= u'①' && line[0] <= u'⑳') return line.substr(1);
  if (line.size() > 2 && (line[0] == u'(' || line[0] == u'（')) {
    size_t close = 1;
    while (close < line.size() && IsAsciiDigit(line[close])) ++close;
    if (close > 1 && close < line.size() && (line[close] == u')' || line[close] == u'）')) {
      return line.substr(close + 1);
    }
  }
  return line;
}

std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && (text.front() == u' ' || text.front() == u'\u3000')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == u' ' || text.back() == u'\u3000')) text.remove_suffix(1);
  return text;
}

bool Consume(std::u16string_view& text, std::u16string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

// ---- Garbled code-page text ----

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

// ---- Lost opening quotes ----

// Words after which a quoted name or form begins.
constexpr std::u16string_view kQuoteLeads[] = {  // longest first
    u"叫做", u"称为", u"名为", u"参见", u"参看", u"称", u"叫", u"号", u"作", u"见", u"即",
    u"谓", u"曰", u"同", u"犹"};
// Punctuation that a quote does not span.
constexpr std::u16string_view kQuoteStops = u"，。、；：？！,.;:?!（）()《》“”\"'|｜";

// ---- 著 ----

constexpr char16_t kZhe = u'着';
constexpr char16_t kZhu = u'著';

std::u16string WithZhu(std::u16string_view written) {
  std::u16string standard(written);
  std::replace(standard.begin(), standard.end(), kZhe, kZhu);
  return standard;
}

}  // namespace

bool PointsOnlyAtItself(std::u16string_view headword, std::u16string_view line) {
  std::u16string_view rest = Trimmed(WithoutSenseNumber(Trimmed(line)));
  for (std::u16string_view lead : {u"参见", u"参看", u"亦作", u"也作", u"又作", u"或作", u"一作",
                                   u"见", u"同", u"即", u"犹", u"通"}) {
    if (Consume(rest, lead)) break;
  }
  const bool quoted = Consume(rest, u"\"") || Consume(rest, u"“") || Consume(rest, u"〖");
  if (!Consume(rest, headword)) return false;
  if (quoted && !Consume(rest, u"\"") && !Consume(rest, u"”") && !Consume(rest, u"〗")) {
    return false;
  }
  Consume(rest, u"。") || Consume(rest, u".") || Consume(rest, u"．");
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
    const std::string shown = std::to_string(++number);
    line.replace(0, digits, std::u16string(shown.begin(), shown.end()));
  }
}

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
    if (!CodeAt(text, i) || i + 4 >= text.size()) {
      out.push_back(text[i++]);
      continue;
    }
    const std::u16string_view run = text.substr(i + 4);
    // Two lost characters in a row stand as «fd21＊fd22»: the ＊ between them goes with the
    // first.
    if (run[0] == u'＊' && run.size() > 1 && CodeAt(run, 1)) {
      ++counts[kGarbledCut];
      i += 5;
      continue;
    }
    const std::optional<std::string> first = AreaBytes(run[0]);
    if (!first || static_cast<unsigned char>((*first)[0]) != 0xA3) {
      out.push_back(text[i++]);  // a code without a misread run after it: Latin text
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

std::u16string RestoreOpeningQuotes(std::u16string_view line, RepairCounts& counts) {
  if (line.find(kCloseQuote) == std::u16string_view::npos ||
      line.find(kOpenQuote) != std::u16string_view::npos) {
    return std::u16string(line);
  }
  std::u16string out;
  size_t last_close = std::u16string::npos;  // in `out`
  for (char16_t c : line) {
    if (c != kCloseQuote) {
      out.push_back(c);
      continue;
    }
    // Where the quote would begin: after the last stop or the last closing quote.
    size_t start = out.size();
    while (start > 0 && kQuoteStops.find(out[start - 1]) == std::u16string_view::npos) --start;
    const std::u16string_view stretch = std::u16string_view(out).substr(start);
    std::optional<size_t> open;
    // A quote that follows the one before it in a list: «沪”、申”».
    if (last_close != std::u16string::npos && start == last_close + 2 && out[start - 1] == u'、' &&
        !stretch.empty() && stretch.size() <= kLongestQuote) {
      open = start;
    }
    // A quote right after a word that introduces a name: «史称七君子事件”». Only when the
    // stretch holds one such place; a shorter word inside a longer one at the same place
    // (叫 of 叫做, 见 of 参见) is the longer one.
    if (!open) {
      std::vector<size_t> begins;
      std::vector<std::pair<size_t, size_t>> taken;  // [from, to) of the leads found
      for (std::u16string_view lead : kQuoteLeads) {  // longest first
        for (size_t at = stretch.find(lead); at != std::u16string_view::npos;
             at = stretch.find(lead, at + 1)) {
          const size_t from = start + at;
          const size_t to = from + lead.size();
          const bool inside = std::any_of(taken.begin(), taken.end(), [&](const auto& range) {
            return from >= range.first && to <= range.second;
          });
          if (inside) continue;
          taken.emplace_back(from, to);
          if (std::find(begins.begin(), begins.end(), to) == begins.end()) begins.push_back(to);
        }
      }
      if (begins.size() == 1 && begins[0] < out.size() &&
          out.size() - begins[0] <= kLongestQuote) {
        open = begins[0];
      }
    }
    if (open) {
      out.insert(out.begin() + static_cast<std::ptrdiff_t>(*open), kOpenQuote);
      out.push_back(kCloseQuote);
      last_close = out.size() - 1;
      ++counts[kQuoteRestored];
    } else {
      ++counts[kQuoteDropped];
      last_close = std::u16string::npos;
    }
  }
  return out;
}

ZhuWords::ZhuWords(std::vector<ZhuRow> rows) : rows_(std::move(rows)) {
  for (size_t row = 0; row < rows_.size(); ++row) {
    standards_.push_back(WithZhu(rows_[row].written));
    if (rows_[row].also_in_text) in_text_by_length_.push_back(row);
  }
  // Longest first, so that 劣迹昭着 is one change, not 昭着 inside it.
  std::stable_sort(
      in_text_by_length_.begin(), in_text_by_length_.end(),
      [this](size_t a, size_t b) { return rows_[a].written.size() > rows_[b].written.size(); });
}

std::u16string ZhuWords::Standard(std::u16string_view text, size_t* changed) const {
  if (text.find(kZhe) == std::u16string_view::npos) return std::u16string(text);
  if (std::any_of(rows_.begin(), rows_.end(),
                  [&](const ZhuRow& row) { return row.written == text; })) {
    ++*changed;
    return WithZhu(text);
  }
  std::u16string out(text);
  for (size_t row : in_text_by_length_) {
    const std::u16string& written = rows_[row].written;
    for (size_t at = out.find(written); at != std::u16string::npos;
         at = out.find(written, at + written.size())) {
      out.replace(at, written.size(), standards_[row]);
      ++*changed;
    }
  }
  return out;
}

std::u16string ZhuWords::Reading(std::u16string_view headword, std::u16string_view reading,
                                 size_t* changed) const {
  if (headword.find(kZhu) == std::u16string_view::npos) return std::u16string(reading);
  const std::vector<std::u16string_view> syllables = SplitSpaces(reading);
  if (syllables.size() != headword.size()) return std::u16string(reading);
  // The positions of 著 that stand in a word of the table.
  std::vector<bool> zhu(headword.size(), false);
  for (const std::u16string& standard : standards_) {
    for (size_t at = headword.find(standard); at != std::u16string_view::npos;
         at = headword.find(standard, at + 1)) {
      for (size_t i = 0; i < standard.size(); ++i) {
        if (standard[i] == kZhu) zhu[at + i] = true;
      }
    }
  }
  std::u16string out;
  bool any = false;
  for (size_t i = 0; i < syllables.size(); ++i) {
    if (!out.empty()) out.push_back(u' ');
    if (zhu[i] && syllables[i] != u"zhù") {
      out += u"zhù";
      any = true;
    } else {
      out += syllables[i];
    }
  }
  if (any) ++*changed;
  return out;
}

}  // namespace databuild
