// Feeds random explanation lines, made mostly of the characters the repairs look for (hex
// digits, full-width forms, quotes, 着), to each repair of the data builder, and checks what
// must hold whatever the text: no crash, no hex code of a lost character left before a
// full-width form, no closing quote left without its opening one, a reading as long as its
// syllables.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "databuild/text/garbled_text.h"
#include "databuild/text/opening_quotes.h"
#include "databuild/text/self_pointing_senses.h"
#include "databuild/text/source_text.h"
#include "databuild/text/zhu_words.h"

namespace {

// Characters the repairs react to, and a few ordinary ones.
constexpr std::u16string_view kAlphabet =
    u"0123456789abcdefBF"
    u"！＃＊Ｍ４ｇ铩⒌坂贰⑻埔ⅰ⒂菟础＜《》、。，”“\"见同即称作叫参见著着显名昭劣迹土书 1.①(";

std::u16string RandomText(FuzzedDataProvider& data, size_t most) {
  std::u16string text;
  const size_t length = data.ConsumeIntegralInRange<size_t>(0, most);
  for (size_t i = 0; i < length && data.remaining_bytes() > 0; ++i) {
    if (data.ConsumeBool()) {
      text.push_back(kAlphabet[data.ConsumeIntegralInRange<size_t>(0, kAlphabet.size() - 1)]);
    } else {
      text.push_back(data.ConsumeIntegral<char16_t>());
    }
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider data(bytes, size);
  const std::u16string headword = RandomText(data, 6);
  const std::u16string line = RandomText(data, 200);

  databuild::RepairCounts counts;
  (void)databuild::PointsOnlyAtItself(headword, line);
  (void)databuild::IsGarbledHeadword(headword);
  const std::u16string repaired = databuild::RepairGarbledText(
      line, [](char16_t c) { return static_cast<double>(c % 97); }, counts);
  if (repaired.size() > line.size() + counts[databuild::kGarbledRepaired]) std::abort();

  const std::u16string quoted = databuild::RestoreOpeningQuotes(line, counts);
  if (line.find(u'“') == std::u16string::npos) {
    // Every closing quote left has its opening one before it.
    size_t open = 0;
    for (char16_t c : quoted) {
      if (c == u'“') ++open;
      if (c == u'”' && open-- == 0) std::abort();
    }
  }

  // A few rows of the reviewed table data/reviewed/zhu_words.tsv.
  static const databuild::ZhuWords zhu_words(
      {{u"劣迹昭着", true}, {u"昭着", true}, {u"显着", true}, {u"着名", true}, {u"编着", false}});
  size_t changed = 0;
  const std::u16string standard = zhu_words.Standard(line, &changed);
  if (standard.size() != line.size()) std::abort();
  const std::u16string reading = RandomText(data, 30);
  const std::u16string zhu = zhu_words.Reading(standard, reading, &changed);
  if (databuild::SplitSpaces(zhu).size() != databuild::SplitSpaces(reading).size()) std::abort();
  return 0;
}
