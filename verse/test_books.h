// Tone books for the verse tests, made from entries written inline, as a store holds them:
// nothing is written to a file.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/entry_stores.h"
#include "verse/tone_book.h"

namespace verse::testing {

// A store's entries as (headword, body): «{u"东韵", u"平声上平一东：东风"}».
using EntryList = std::vector<std::pair<std::u16string, std::u16string>>;

// The entries as the catalog read gives them: "【headword】body" and the CR before the end
// marker.
inline std::vector<engine::CatalogedEntry> CatalogedEntries(const EntryList& entries) {
  std::vector<engine::CatalogedEntry> cataloged;
  for (const auto& [headword, body] : entries) {
    cataloged.push_back({headword, u"【" + headword + u"】" + body + u"\r"});
  }
  return cataloged;
}

// The book `name` made from the entries; nullopt as ToneBook::FromEntries gives it.
inline std::optional<ToneBook> BookOf(std::u16string_view name, const EntryList& entries) {
  return ToneBook::FromEntries(name, CatalogedEntries(entries));
}

// The 平水韵's own entry with its line of neighbouring groups, as the builder writes it.
inline std::pair<std::u16string, std::u16string> ClassicalBookEntry(std::u16string_view sets) {
  return {std::u16string(kClassicalBook),
          u"píng shuǐ yùn\r\n金代的官韵书。\r\n" + std::u16string(kNeighbourLabel) +
              std::u16string(sets)};
}

// A 平水韵 in which the characters 平 and 仄 have their own tones, so that a poem written in
// them is its own tone pattern; 平 rhymes in 东韵, 冬 in its neighbour 冬韵, 阳 in the distant
// 阳韵; 中 has both tones and 某 is unknown.
inline EntryList PlainToneEntries() {
  return {
      ClassicalBookEntry(u"东冬"),
      {u"东韵", u"平声上平一东：平东中"},
      {u"冬韵", u"平声上平二冬：冬"},
      {u"阳韵", u"平声下平七阳：阳"},
      {u"董韵", u"仄声上声一董：仄中"},
  };
}

}  // namespace verse::testing
