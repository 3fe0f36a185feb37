// Writing the reviewed words with 著, and reading their 著 as zhù.
#include "databuild/text/zhu_words.h"

#include <algorithm>

#include "databuild/text/source_text.h"

namespace databuild {
namespace {

constexpr char16_t kZhu = u'著';

std::u16string WithZhu(std::u16string_view written) {
  std::u16string standard(written);
  // Every 着 in the word becomes 著, so a row holding two 着 changes both.
  std::replace(standard.begin(), standard.end(), kZhe, kZhu);
  return standard;
}

}  // namespace

// standards_ is index-aligned with rows_, and in_text_by_length_ holds indices into both.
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
  // A text without 着 is returned at once, leaving *changed as it was.
  if (text.find(kZhe) == std::u16string_view::npos) return std::u16string(text);
  // The whole-text match checks every row, also_in_text or not; this is how 编着 changes as a
  // headword, counted once.
  if (std::any_of(rows_.begin(), rows_.end(),
                  [&](const ZhuRow& row) { return row.written == text; })) {
    ++*changed;
    return WithZhu(text);
  }
  std::u16string out(text);
  // Once 劣迹昭着 has become 劣迹昭著, 昭着 is no longer found there. A replacement has the same length, so
  // searching on from at + written.size() skips exactly the replaced word.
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
  // The headword is expected after Standard, so it is searched for 著, not 着.
  if (headword.find(kZhu) == std::u16string_view::npos) return std::u16string(reading);
  const std::vector<std::u16string_view> syllables = SplitSpaces(reading);
  // Headword length is in UTF-16 units; when it differs from the syllable count, the reading is
  // returned as given.
  if (syllables.size() != headword.size()) return std::u16string(reading);
  // The positions of 著 that stand in a word of the table.
  std::vector<bool> zhu(headword.size(), false);
  // Every row's standard form is searched, whether also_in_text or not, and stepping by one finds
  // overlapping matches.
  for (const std::u16string& standard : standards_) {
    for (size_t at = headword.find(standard); at != std::u16string_view::npos;
         at = headword.find(standard, at + 1)) {
      for (size_t i = 0; i < standard.size(); ++i) {
        if (standard[i] == kZhu) zhu[at + i] = true;
      }
    }
  }
  // The output is rebuilt with single spaces, so doubled spaces in the input collapse even when no
  // syllable changes.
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
  // *changed rises by at most 1 per call, however many syllables changed.
  if (any) ++*changed;
  return out;
}

}  // namespace databuild
