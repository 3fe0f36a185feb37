// Fuzzes the meter check: a rhyme book made in memory of random entries (groups, the usage
// entry, the book's own entry with its line of neighbours, or any text a damaged catalog
// gives) and a random poem, drawn either from a few characters the book knows (to reach the
// pattern checks) or from any text. Every breach and licence must point into the poem, and the
// verdict must follow them.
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
#include "verse/meter_report.h"
#include "verse/poem_check.h"
#include "verse/tone_book.h"

namespace {

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "mismatch: %s\n", what);
  std::abort();
}

constexpr std::u16string_view kAlphabet = u"平仄东冬阳中看某，。\r\n 𠀀a";
constexpr std::u16string_view kHeadwords[] = {u"东韵", u"冬韵", u"阳韵", u"董韵", u"平仄用例",
                                              u"平水韵", u"上平声", u""};
// Pieces of the usage entry's and the neighbour line's text.
constexpr std::u16string_view kPieces[] = {
    u"平仄两用：", u"只用平声：", u"只用仄声：", u"邻韵：", u"\r\n", u"东", u"冬", u"阳",
    u"中", u"看", u"某", u"：", u"\r", u" ",
};
constexpr std::u16string_view kDescriptions[] = {u"平声上平一东：", u"仄声上声一董：",
                                                 u"中华通韵一啊："};

// An entry's text: mostly "【headword】" and a body, as the catalog read cuts it, sometimes
// what a damaged catalog gives instead (nothing, or another entry's text).
std::u16string EntryText(FuzzedDataProvider& input, std::u16string_view headword) {
  switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0:
      return u"";
    case 1:
      return engine::DecodeGbk(input.ConsumeRandomLengthString(64));
    default:
      break;
  }
  std::u16string text = u"【" + std::u16string(headword) + u"】";
  if (input.ConsumeBool()) {
    text += kDescriptions[input.ConsumeIntegralInRange<size_t>(0, std::size(kDescriptions) - 1)];
    text += engine::DecodeGbk(input.ConsumeRandomLengthString(64));
  } else {
    const size_t pieces = input.ConsumeIntegralInRange<size_t>(0, 12);
    for (size_t i = 0; i < pieces; ++i) {
      text += kPieces[input.ConsumeIntegralInRange<size_t>(0, std::size(kPieces) - 1)];
    }
  }
  return text + u"\r";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  std::vector<engine::CatalogedEntry> entries;
  const size_t count = input.ConsumeIntegralInRange<size_t>(0, 8);
  for (size_t i = 0; i < count; ++i) {
    std::u16string headword(
        kHeadwords[input.ConsumeIntegralInRange<size_t>(0, std::size(kHeadwords) - 1)]);
    std::u16string text = EntryText(input, headword);
    entries.push_back({std::move(headword), std::move(text)});
  }

  std::u16string text;
  if (input.ConsumeBool()) {
    const size_t length = input.ConsumeIntegralInRange<size_t>(0, 80);
    for (size_t i = 0; i < length; ++i) {
      text += kAlphabet[input.ConsumeIntegralInRange<size_t>(0, kAlphabet.size() - 1)];
    }
  } else {
    const std::string bytes = input.ConsumeRemainingBytesAsString();
    text = host::FromUtf8(std::u8string(bytes.begin(), bytes.end()));
  }

  const std::optional<verse::ToneBook> book =
      verse::ToneBook::FromEntries(verse::kClassicalBook, entries);
  const verse::PoemLines poem = verse::SplitPoem(text);
  if (book && !poem.problem) {
    const verse::MeterResult result = verse::CheckMeter(*book, poem.lines);
    const auto inside = [&](int line, int position) {
      return line >= 1 && line <= result.line_count && position >= 0 &&
             position <= result.line_length;
    };
    for (const verse::MeterBreach& b : result.breaches) {
      Check(inside(b.line, b.position), "a breach outside the poem");
    }
    for (const verse::MeterLicence& l : result.licences) {
      Check(inside(l.line, l.position), "a licence outside the poem");
      if (l.kind == verse::LicenceKind::kBorrowedRhyme) {
        Check(l.group < book->Groups().size(), "a borrowed group the book lacks");
      }
    }
    Check((result.verdict == verse::MeterResult::Verdict::kBreaks) == !result.breaches.empty(),
          "the verdict does not follow the breaches");
    Check(result.verdict != verse::MeterResult::Verdict::kKeeps || result.unchecked.empty(),
          "a poem kept with characters unchecked where its tones are fixed");
    for (const verse::LinePosition& place : result.unchecked) {
      Check(inside(place.line, place.position), "an unchecked character outside the poem");
    }
    for (const verse::ToneReading& reading : result.readings) {
      Check(inside(reading.line, reading.position), "a reading outside the poem");
    }
    for (const verse::LinePosition& place : verse::BreachedCharacters(result)) {
      Check(inside(place.line, place.position) && place.position > 0,
            "a breached character outside the poem");
    }
    Check(result.marks.empty() || result.marks.size() == poem.lines.size(),
          "marks for some lines only");
    verse::FormatMeter(*book, result);
  }
  return 0;
}
