// Fuzzes the check of ci: tune entries of random marks and pieces (or any text a damaged
// catalog gives), a rhyme book of random 部 entries, and a random text drawn from a few
// characters the book knows or from any text. A tune that reads must read back the same from
// its own entry text; every breach must point into the form, the verdict must follow the
// breaches, and every fitting form must be as long as the text.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/entry_stores.h"
#include "engine/text_rules.h"
#include "host/path_text.h"
#include "verse/ci_check.h"
#include "verse/meter_report.h"
#include "verse/poem_check.h"
#include "verse/tone_book.h"
#include "verse/tune_pattern.h"

namespace {

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "mismatch: %s\n", what);
  std::abort();
}

// Pick indexes UTF-16 units, so the 𠀀 here comes out as either of its two halves alone, and the
// drawn texts also hold lone surrogates.
constexpr std::u16string_view kAlphabet = u"平仄东董屋阳某，。\r\n 𠀀a";
// Pieces of a tune entry's text.
constexpr std::u16string_view kTunePieces[] = {
    u"平",       u"仄",     u"⊙",        u"，",   u"／",   u"（韵）",   u"（换韵）",
    u"（叶）",   u"正体：", u"又一体：", u"\r\n", u"例：", u"平：平声", u"词谱：据宋词十首",
    u"　别名：", u" ",      u"（",       u"某",
};
// The empty name lets an entry with an empty headword reach the catalog readers.
constexpr std::u16string_view kTuneNames[] = {u"甲调", u"乙调", u"词谱", u""};
constexpr std::u16string_view kSections[] = {u"第一部", u"第二部", u"第十五部", u"东韵", u""};
constexpr std::u16string_view kDescriptions[] = {u"平上去声第一：", u"仄声入声十五：",
                                                 u"平声上平一东："};

// The count must be at least one: zero would wrap count - 1 to the largest size_t. Every caller
// passes the size of a non-empty table.
size_t Pick(FuzzedDataProvider& input, size_t count) {
  return input.ConsumeIntegralInRange<size_t>(0, count - 1);
}

// One time in six the entry is any decoded GBK text, as a damaged catalog would give. Otherwise it
// is "【headword】" followed by 0 to 40 tune pieces and a closing "\r".
std::u16string TuneText(FuzzedDataProvider& input, std::u16string_view headword) {
  if (input.ConsumeIntegralInRange(0, 5) == 0) {
    return engine::DecodeGbk(input.ConsumeRandomLengthString(64));
  }
  std::u16string text = u"【" + std::u16string(headword) + u"】";
  const size_t pieces = input.ConsumeIntegralInRange<size_t>(0, 40);
  for (size_t i = 0; i < pieces; ++i) text += kTunePieces[Pick(input, std::size(kTunePieces))];
  return text + u"\r";
}

// Unlike a tune entry, a section entry is always well formed: the bracketed headword, one of the
// three descriptions, then up to 12 alphabet units.
std::u16string SectionText(FuzzedDataProvider& input, std::u16string_view headword) {
  std::u16string text = u"【" + std::u16string(headword) + u"】";
  text += kDescriptions[Pick(input, std::size(kDescriptions))];
  const size_t length = input.ConsumeIntegralInRange<size_t>(0, 12);
  for (size_t i = 0; i < length; ++i) text += kAlphabet[Pick(input, kAlphabet.size())];
  return text + u"\r";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  std::vector<engine::CatalogedEntry> tune_entries, section_entries;
  // Headwords repeat freely, since up to four entries draw from four names, so duplicate tunes and
  // sections are exercised too.
  for (size_t i = input.ConsumeIntegralInRange<size_t>(0, 4); i > 0; --i) {
    std::u16string headword(kTuneNames[Pick(input, std::size(kTuneNames))]);
    std::u16string text = TuneText(input, headword);
    tune_entries.push_back({std::move(headword), std::move(text)});
  }
  for (size_t i = input.ConsumeIntegralInRange<size_t>(0, 4); i > 0; --i) {
    std::u16string headword(kSections[Pick(input, std::size(kSections))]);
    std::u16string text = SectionText(input, headword);
    section_entries.push_back({std::move(headword), std::move(text)});
  }
  std::u16string text;
  if (input.ConsumeBool()) {
    for (size_t i = input.ConsumeIntegralInRange<size_t>(0, 60); i > 0; --i) {
      text += kAlphabet[Pick(input, kAlphabet.size())];
    }
  } else {
    // Taking the remaining bytes must come last: after this call the provider yields only
    // defaults.
    const std::string bytes = input.ConsumeRemainingBytesAsString();
    text = host::FromUtf8(std::u8string(bytes.begin(), bytes.end()));
  }

  // Each tune that reads reads back the same from the text its parts make.
  for (const engine::CatalogedEntry& entry : tune_entries) {
    const std::optional<verse::TunePattern> tune =
        verse::ParseTuneEntry(entry.headword, entry.text);
    if (!tune) continue;
    const std::optional<verse::TunePattern> again =
        verse::ParseTuneEntry(entry.headword, verse::TuneEntryText(*tune, u"", u"", u""));
    Check(again.has_value() && again->forms.size() == tune->forms.size(),
          "a tune's own entry text does not read back");
    for (size_t i = 0; i < tune->forms.size(); ++i) {
      Check(tune->forms[i] == again->forms[i], "a form reads back otherwise");
    }
  }

  const std::optional<verse::TuneBook> tunes = verse::TuneBook::FromEntries(tune_entries);
  const std::optional<verse::ToneBook> book =
      verse::ToneBook::FromEntries(verse::kCiBook, section_entries);
  const verse::PoemLines poem = verse::SplitPoem(text);
  // Only a tune book, a rhyme book and a poem with Chinese text go on to the checks. Any other
  // outcome ends the input quietly.
  if (!tunes || !book || poem.problem == verse::PoemProblem::kNotChinese ||
      poem.problem == verse::PoemProblem::kNoText) {
    return 0;
  }
  size_t length = 0;
  // Lines are u32string, so the total counts characters, not UTF-16 units. For example, 𠀀 counts
  // once.
  for (const std::u32string& line : poem.lines) length += line.size();
  for (const verse::TunePattern& tune : tunes->Tunes()) {
    // The one section book is passed for both book arguments.
    const verse::CiResult result = verse::CheckCi(*book, *book, tune, poem.lines);
    Check(result.keeps == (result.length_fits && result.breaches.empty()),
          "the verdict does not follow the breaches");
    for (const verse::MeterBreach& b : result.breaches) {
      Check(b.line >= 1 && static_cast<size_t>(b.line) <= result.clauses.size() &&
                b.position >= 1 &&
                static_cast<size_t>(b.position) <= result.clauses[b.line - 1].size(),
            "a breach outside the form");
    }
    // The formatted text is discarded; the call only has to run through without failing.
    verse::FormatCi(*book, result);
  }
  const std::vector<verse::FormFit> fits = verse::FittingForms(*tunes, *book, *book, poem.lines);
  for (const verse::FormFit& fit : fits) {
    // Each fit's tune and form index must name a form exactly as long as the whole text.
    Check(fit.tune->forms[fit.form].Length() == length, "a fitting form of another length");
  }
  if (!fits.empty()) {
    verse::FormatCi(
        *book, verse::CheckCiForm(*book, *book, *fits[0].tune, fits[0].form, poem.lines), fits);
  }
  return 0;
}
