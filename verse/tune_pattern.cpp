// A tune's entry written from its pattern and read back.
#include "verse/tune_pattern.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/text_rules.h"

namespace verse {
namespace {

// Each mark is one UTF-16 unit, so FormReader::Read tests it against a single character, and
// MarkOf writes it back for the matching Tone.
constexpr char16_t kLevelMark = u'平';
constexpr char16_t kObliqueMark = u'仄';
constexpr char16_t kEitherMark = u'⊙';
// TuneEntryText writes the count as this opening, then ChineseNumber, then kLearnedFromUnit;
// ReadSourceLine reads the count only when the trimmed text has both ends.
constexpr std::u16string_view kLearnedFromOpening = u"据宋词";
constexpr std::u16string_view kLearnedFromUnit = u"首";
constexpr std::u16string_view kLengthUnit = u"字";
constexpr std::u16string_view kLabelSeparator = u"　";  // between 词谱： and 别名： on one line
constexpr std::u16string_view kAliasSeparator = u" ";

// Indexed by value, so kDigits[5] is 五, and a found digit's offset from begin() is its value.
constexpr std::array<char16_t, 10> kDigits = {u'零', u'一', u'二', u'三', u'四',
                                              u'五', u'六', u'七', u'八', u'九'};
// Highest place first, the order ChineseNumber writes them in; ReadChineseNumber only looks values
// up here and checks the descending order itself.
constexpr std::array<std::pair<char16_t, size_t>, 4> kPowers = {
    {{u'万', 10000}, {u'千', 1000}, {u'百', 100}, {u'十', 10}}};

// «七百七十六», «四十二», «十七», «一百零五»: a count in Chinese numerals, as far as 99,999.
std::u16string ChineseNumber(size_t n) {
  if (n == 0) return std::u16string(1, kDigits[0]);
  // The loop's top place is 万, so a larger count would lose its higher digits; it is capped and
  // written as 九万九千九百九十九.
  if (n > 99999) n = 99999;
  std::u16string text;
  bool gap = false;  // a zero place after a written one: 一百零五
  for (const auto& [unit, power] : kPowers) {
    const size_t digit = n / power % 10;
    if (digit == 0) {
      // A zero before anything is written is a leading place and sets no gap; a later zero sets it
      // and keeps it through further zeros, so 1005 gives 一千零五 with one 零.
      gap = !text.empty();
      continue;
    }
    if (gap) text += kDigits[0];
    gap = false;
    // 十七, not 一十七, when ten is the highest place.
    if (!(power == 10 && digit == 1 && text.empty())) text += kDigits[digit];
    text += unit;
  }
  // Units are written after the loop: for 105, 百 writes 一百, the zero tens sets gap, and 5 adds 零五.
  if (n % 10 != 0) {
    if (gap) text += kDigits[0];
    text += kDigits[n % 10];
  }
  return text;
}

// The count ChineseNumber writes (两 read as 二); nullopt for anything else.
std::optional<size_t> ReadChineseNumber(std::u16string_view text) {
  if (text.empty()) return std::nullopt;
  // last_power starts above 万 so any place may come first; each later place must be lower, which
  // rejects 百千 or 十十.
  size_t total = 0, digit = 0, last_power = 100000;
  bool have_digit = false;
  for (const char16_t c : text) {
    const auto d = std::find(kDigits.begin(), kDigits.end(), c);
    if (d != kDigits.end() || c == u'两') {
      // 零 leaves digit at 0, so in 一百零五 the following 五 is allowed to replace it.
      if (have_digit && digit != 0) return std::nullopt;  // two digits in a row
      digit = c == u'两' ? 2 : static_cast<size_t>(d - kDigits.begin());
      have_digit = true;
      continue;
    }
    const auto p = std::find_if(kPowers.begin(), kPowers.end(),
                                [c](const auto& power) { return power.first == c; });
    if (p == kPowers.end() || p->second >= last_power) return std::nullopt;
    if (!have_digit) {
      if (p->second != 10 || total != 0) return std::nullopt;  // only 十 stands alone, first
      digit = 1;
    } else if (digit == 0) {
      return std::nullopt;
    }
    // For 七百七十六: 7×100, then 7×10, and the trailing 6 is added at the return, giving 776.
    total += digit * p->second;
    last_power = p->second;
    digit = 0;
    have_digit = false;
  }
  // A lone 零 reads as 0, which is what ChineseNumber(0) writes, so a zero count reads back as
  // written.
  return total + digit;
}

char16_t MarkOf(Tone tone) {
  switch (tone) {
    case Tone::kLevel:
      return kLevelMark;
    case Tone::kOblique:
      return kObliqueMark;
    // Covers kEither and any other value.
    default:
      return kEitherMark;
  }
}

// The lines of a text, at CR LF, a lone LF or a lone CR (a cut entry ends in CR).
std::vector<std::u16string_view> Lines(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find_first_of(u"\r\n");
    lines.push_back(text.substr(0, end));
    if (end == text.npos) break;
    // CR LF is consumed as one break; a trailing break leaves text empty, so no final empty line
    // is added.
    const size_t next = text.substr(end).starts_with(u"\r\n") ? end + 2 : end + 1;
    text.remove_prefix(next);
  }
  return lines;
}

bool IsPassedOver(char16_t c) { return c == u' ' || c == u'\t' || c == u'　'; }

// Reads one form's pattern lines into `form`; false when a line holds anything but marks,
// spaces and the closing marks in their places.
class FormReader {
 public:
  // open_ carries over between calls, so a clause may be split across lines and still close as
  // one.
  bool Read(std::u16string_view line) {
    while (!line.empty()) {
      const char16_t c = line.front();
      if (IsPassedOver(c)) {
        line.remove_prefix(1);
      } else if (c == kLevelMark || c == kObliqueMark || c == kEitherMark) {
        open_.push_back(c == kLevelMark     ? Tone::kLevel
                        : c == kObliqueMark ? Tone::kOblique
                                            : Tone::kEither);
        line.remove_prefix(1);
      } else if (c == kClauseMark) {
        if (!Close(0)) return false;
        line.remove_prefix(1);
      } else if (c == kStanzaMark) {
        // Between stanzas: after a closed clause, never twice.
        if (!open_.empty() || form_.clauses.empty() || form_.clauses.back().ends_stanza) {
          return false;
        }
        form_.clauses.back().ends_stanza = true;
        line.remove_prefix(1);
      } else if (line.starts_with(kRhymeMark)) {
        if (!Close(1)) return false;
        line.remove_prefix(kRhymeMark.size());
      } else if (line.starts_with(kRhymeChangeMark)) {
        // The 255 check keeps the uint8_t from wrapping to 0, which means no rhyme; each （换韵）
        // takes the next number, the first being 2.
        if (last_rhyme_ == 255 || !Close(static_cast<uint8_t>(last_rhyme_ + 1))) return false;
        last_rhyme_ = form_.clauses.back().rhyme;
        line.remove_prefix(kRhymeChangeMark.size());
      } else if (line.starts_with(kOptionalRhymeMark)) {
        // Closes with the newest rhyme, 1 before any （换韵）, the same choice FormText makes when it
        // writes （可韵）.
        if (!Close(last_rhyme_)) return false;
        form_.clauses.back().optional_rhyme = true;
        line.remove_prefix(kOptionalRhymeMark.size());
      } else if (line.starts_with(kRhymeGoesOnMark)) {
        // last_rhyme_ below 2 means no （换韵） yet, so a （叶） there rejects the line.
        if (last_rhyme_ < 2 || !Close(last_rhyme_)) return false;
        line.remove_prefix(kRhymeGoesOnMark.size());
      } else {
        return false;
      }
    }
    return true;
  }

  // The form, once every clause is closed and no stanza mark ends it.
  std::optional<TuneForm> Finish() && {
    // An open clause or a trailing stanza mark rejects the form; rvalue-qualified, so
    // ParseTuneEntry calls it once through std::move.
    if (!open_.empty() || form_.clauses.empty() || form_.clauses.back().ends_stanza) {
      return std::nullopt;
    }
    return std::move(form_);
  }

 private:
  // Failing on an empty open_ rejects a rhyme mark right after another, or one with no positions
  // before it.
  bool Close(uint8_t rhyme) {
    if (open_.empty()) return false;
    form_.clauses.push_back({std::move(open_), rhyme, false, false});
    open_.clear();
    return true;
  }

  TuneForm form_;
  std::vector<Tone> open_;  // the positions of the clause not yet closed
  uint8_t last_rhyme_ = 1;  // the rhyme the last （换韵） began; 1 before any
};

// 词谱：据宋词七百七十六首　别名：小庭花 满院春: the count and the aliases into `pattern`.
void ReadSourceLine(std::u16string_view line, TunePattern& pattern) {
  // Callers check that the line starts with the label before calling.
  line.remove_prefix(kTuneSourceLabel.size());
  const size_t aliases_at = line.find(kAliasLabel);
  std::u16string_view source = line.substr(0, aliases_at);
  while (!source.empty() && IsPassedOver(source.back())) source.remove_suffix(1);
  if (source.starts_with(kLearnedFromOpening) && source.ends_with(kLearnedFromUnit)) {
    source.remove_prefix(kLearnedFromOpening.size());
    source.remove_suffix(kLearnedFromUnit.size());
    // An unreadable count leaves 0, the same as an entry with no source line.
    pattern.learned_from = ReadChineseNumber(source).value_or(0);
  }
  if (aliases_at == line.npos) return;
  std::u16string_view aliases = line.substr(aliases_at + kAliasLabel.size());
  std::u16string alias;
  for (const char16_t c : aliases) {
    // Runs of separators push nothing, since an empty alias is never added.
    if (IsPassedOver(c) || c == u'、' || c == u'，') {
      if (!alias.empty()) pattern.aliases.push_back(std::move(alias));
      alias.clear();
    } else {
      alias += c;
    }
  }
  if (!alias.empty()) pattern.aliases.push_back(std::move(alias));
}

}  // namespace

// Counts positions only: 浣溪沙's six seven-position clauses give 42.
size_t TuneForm::Length() const {
  size_t length = 0;
  for (const TuneClause& clause : clauses) length += clause.tones.size();
  return length;
}

std::u16string FormText(const TuneForm& form) {
  std::u16string text;
  // Starts at 1 because rhyme 1 is written as （韵）; only a number above this needs （换韵）.
  uint8_t last_rhyme = 1;  // the newest rhyme begun
  bool line_open = false;
  for (size_t i = 0; i < form.clauses.size(); ++i) {
    const TuneClause& clause = form.clauses[i];
    // A rhymed clause or a stanza end leaves the line closed, so its break, and the stanza mark
    // after a stanza's end, are written before the next clause, never at the text's end.
    if (!line_open && i > 0) {
      text += engine::kLineBreak;
      if (form.clauses[i - 1].ends_stanza) text += kStanzaMark;
    }
    line_open = true;
    for (const Tone tone : clause.tones) text += MarkOf(tone);
    if (clause.rhyme == 0) {
      text += kClauseMark;
      // A stanza's end closes the line, rhymed or not.
      line_open = !clause.ends_stanza;
      continue;
    }
    // Checked first, so a rhyme the poet may leave out is written as （可韵） only when it is the
    // newest rhyme, e.g. 菩萨蛮's second clause with rhyme 1 while last_rhyme is 1.
    if (clause.optional_rhyme && clause.rhyme == last_rhyme) {
      text += kOptionalRhymeMark;
    } else if (clause.rhyme == 1) {
      text += kRhymeMark;
    } else if (clause.rhyme > last_rhyme) {
      text += kRhymeChangeMark;
      last_rhyme = clause.rhyme;
    } else {
      text += kRhymeGoesOnMark;
    }
    line_open = false;
  }
  return text;
}

std::u16string TuneEntryText(const TunePattern& pattern, std::u16string_view explanation,
                             std::u16string_view example_heading, std::u16string_view example) {
  std::u16string text;
  // Breaks go only between lines, so the entry never ends in a line break.
  auto append_line = [&text](std::u16string_view line) {
    if (!text.empty()) text += engine::kLineBreak;
    text += line;
  };
  // Trailing CR and LF are cut so that an explanation ending in a break adds no empty line.
  while (explanation.ends_with(u'\n') || explanation.ends_with(u'\r')) {
    explanation.remove_suffix(1);
  }
  if (!explanation.empty()) append_line(explanation);
  // Written even with a zero count and no aliases, as 据宋词零首.
  std::u16string source(kTuneSourceLabel);
  source += kLearnedFromOpening;
  source += ChineseNumber(pattern.learned_from);
  source += kLearnedFromUnit;
  if (!pattern.aliases.empty()) {
    source += kLabelSeparator;
    source += kAliasLabel;
    for (size_t i = 0; i < pattern.aliases.size(); ++i) {
      if (i > 0) source += kAliasSeparator;
      source += pattern.aliases[i];
    }
  }
  append_line(source);
  for (size_t i = 0; i < pattern.forms.size(); ++i) {
    const TuneForm& form = pattern.forms[i];
    // The length after the label is for the reader only; ParseTuneEntry ignores the rest of a
    // label line.
    append_line(std::u16string(i == 0 ? kMainFormLabel : kOtherFormLabel) +
                ChineseNumber(form.Length()) + std::u16string(kLengthUnit));
    append_line(FormText(form));
  }
  append_line(kTuneLegend);
  // The example's title line appears when either part is given; its text line only when the text
  // is non-empty.
  if (!example_heading.empty() || !example.empty()) {
    append_line(std::u16string(kExampleLabel) + std::u16string(example_heading));
    if (!example.empty()) append_line(example);
  }
  return text;
}

std::optional<TunePattern> ParseTuneEntry(std::u16string_view headword, std::u16string_view text) {
  TunePattern pattern;
  pattern.name = std::u16string(headword);
  const std::u16string heading = u"【" + std::u16string(headword) + u"】";
  // The bracketed headword is optional, so text with or without it reads the same.
  if (text.starts_with(heading)) text.remove_prefix(heading.size());

  std::optional<FormReader> form;  // the form being read, between its label and the next
  bool source_read = false;
  // True when no form is open; false when the open form fails Finish. The form is reset either
  // way.
  auto finish_form = [&]() {
    if (!form) return true;
    std::optional<TuneForm> read = std::move(*form).Finish();
    form.reset();
    if (!read) return false;
    pattern.forms.push_back(std::move(*read));
    return true;
  };
  for (const std::u16string_view line : Lines(text)) {
    // A new label finishes the form before it, so each form's lines stop at the next label.
    if (line.starts_with(kMainFormLabel) || line.starts_with(kOtherFormLabel)) {
      if (!finish_form()) return std::nullopt;
      form.emplace();
    } else if (line.starts_with(kTuneLegend.substr(0, 2)) || line.starts_with(kExampleLabel)) {
      if (!finish_form()) return std::nullopt;
    } else if (form) {
      if (!form->Read(line)) return std::nullopt;
    } else if (line.starts_with(kTuneSourceLabel) && !source_read) {
      ReadSourceLine(line, pattern);
      source_read = true;
    }
  }
  // An entry with no form label has no forms and is rejected.
  if (!finish_form() || pattern.forms.empty()) return std::nullopt;
  return pattern;
}

}  // namespace verse
