// The table of simplified forms and the conversion by it.
#include "engine/simplified_forms.h"

#include <algorithm>
#include <map>
#include <optional>

#include "engine/articles.h"

namespace engine {
namespace {

// UTF-16 lead and trail surrogate ranges; a pair of the two is one character beyond the first
// plane.
bool IsLead(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsTrail(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Characters in `text`: a surrogate pair counts once.
size_t CharacterCount(std::u16string_view text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // A lead followed by its trail counts as one; a lone lead or a lone trail counts as one
    // character by itself.
    if (IsLead(text[i]) && i + 1 < text.size() && IsTrail(text[i + 1])) ++i;
    ++count;
  }
  return count;
}

}  // namespace

bool SimplifiedForms::Add(std::u16string_view traditional, std::u16string_view simplified) {
  // Lengths are compared in characters, not units, so 𠁞 (two units) may pair with 丣 (one unit).
  if (traditional.empty() || simplified.empty() ||
      CharacterCount(traditional) != CharacterCount(simplified)) {
    return false;
  }
  rows_.insert_or_assign(std::u16string(traditional), std::u16string(simplified));
  // Measured in units, this bounds the window Simplify tries at a place marked in starts_longer_.
  longest_ = std::max(longest_, traditional.size());
  // Marked by the first unit only. A single character beyond the first plane is two units but one
  // character, so it does not mark its lead.
  if (CharacterCount(traditional) > 1) starts_longer_[traditional[0]] = true;
  return true;
}

std::u16string SimplifiedForms::TableText() const {
  // Copied into std::map so that rows come out sorted by code units, whatever the hash order of
  // rows_.
  const std::map<std::u16string_view, std::u16string_view> ordered(rows_.begin(), rows_.end());
  std::u16string text;
  for (const auto& [traditional, simplified] : ordered) {
    text.append(traditional).append(u"\t").append(simplified).append(u"\r\n");
  }
  return text;
}

SimplifiedForms SimplifiedForms::FromTableText(std::u16string_view table) {
  SimplifiedForms forms;
  // A second tab makes the sides unequal, and Add refuses the row.
  ForEachTableRow(table, [&forms](std::u16string_view traditional,
                                  std::u16string_view simplified) {
    forms.Add(traditional, simplified);
  });
  return forms;
}

std::u16string SimplifiedForms::Simplify(std::u16string_view text) const {
  std::u16string out;
  out.reserve(text.size());
  std::u16string candidate;
  size_t i = 0;
  while (i < text.size()) {
    size_t taken = 0;
    // With rows for 乾坤 and 乾, at 乾淨 the unit 乾 is marked, so lengths from longest_ (capped at the
    // text's end) down to 1 are tried: 乾淨 has no row, 乾 does, giving 干.
    const size_t longest = starts_longer_[text[i]] ? std::min(longest_, text.size() - i)
                           : IsLead(text[i])       ? std::min<size_t>(2, text.size() - i)
                                                   : 1;
    for (size_t length = longest; length >= 1; --length) {
      // Never half a surrogate pair.
      const size_t end = i + length;
      // A length ending between a lead and its trail would split the pair, so it is skipped and a
      // shorter one is tried.
      if (IsLead(text[end - 1]) && end < text.size() && IsTrail(text[end])) continue;
      candidate.assign(text.substr(i, length));
      const auto row = rows_.find(candidate);
      if (row == rows_.end()) continue;
      out += row->second;
      taken = length;
      break;
    }
    if (taken == 0) {
      const bool pair = IsLead(text[i]) && i + 1 < text.size() && IsTrail(text[i + 1]);
      // With no row, the character is copied whole: a surrogate pair as two units, anything else
      // as one.
      taken = pair ? 2 : 1;
      out.append(text.substr(i, taken));
    }
    i += taken;
  }
  return out;
}

SimplifiedForms ReadSimplifiedForms(const host::FileSystem& files,
                                    const std::u16string& data_folder) {
  const std::optional<std::u16string> table =
      ReadArticle(files, data_folder, std::u16string(kSimplifiedFormsArticle));
  // A missing article gives an empty table, whose Simplify returns its text unchanged.
  return table ? SimplifiedForms::FromTableText(*table) : SimplifiedForms();
}

}  // namespace engine
