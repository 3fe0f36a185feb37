// Putting back the opening quotes the source lost, where one rule says where they stood.
#include "databuild/text/opening_quotes.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace databuild {
namespace {

constexpr char16_t kOpenQuote = u'“';
constexpr char16_t kCloseQuote = u'”';

// Words after which a quoted name or form begins.
constexpr std::u16string_view kQuoteLeads[] = {  // longest first
    u"叫做", u"称为", u"名为", u"参见", u"参看", u"称", u"叫", u"号", u"作", u"见", u"即",
    u"谓", u"曰", u"同", u"犹"};
// Punctuation that a quote does not span.
constexpr std::u16string_view kQuoteStops = u"，。、；：？！,.;:?!（）()《》“”\"'|｜";

}  // namespace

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

}  // namespace databuild
