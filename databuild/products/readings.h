// The reading an entry shows after its headword, and every reading of a single character.
// A word's reading comes, in this order of preference, from its @pinyin-pro/data record,
// from CC-CEDICT (a reading in lower case before a proper noun's), or is composed from the
// longest words @pinyin-pro/data knows, left to right, and single characters. A single
// character is read as @pinyin-pro/data reads it, else as CC-CEDICT reads it (also as a
// traditional form), else as its simplified form is read.
// The common readings of a character, which place it in the modern book's rhyme groups, are
// its main reading (its own @pinyin-pro/data record, else CC-CEDICT's first common reading,
// else chars.json's; a neutral-tone main reading adds CC-CEDICT's first toned one: 啊 ā)
// and the readings that frequent words use: at least kCommonReadingWords of the stores'
// headwords give it, counting only headwords the corpus holds, and the corpus counts one of
// them kCommonReadingCount times or more. A reading only a name or rare words use (南 nā of
// 南无, 扇 shān of 扇动, 骨 gū of 骨朵) places the character nowhere.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "databuild/text/pinyin.h"
#include "databuild/readers/sources.h"

namespace databuild {

inline constexpr size_t kCommonReadingWords = 3;  // headwords that make a reading common
inline constexpr uint64_t kCommonReadingCount = 100;  // the corpus count one of them needs

class WordReadings {
 public:
  enum class Origin { kPinyinRecord, kCedict, kComposed, kNone };

  explicit WordReadings(const Sources& sources);

  // The reading as the stores show it, and where it came from. A character that is not a
  // Chinese character (a comma of a proverb) is kept in the reading as it stands; a Chinese
  // character no source reads leaves the word without a reading ("", kNone).
  std::pair<std::u16string, Origin> ReadingOf(const std::u16string& word) const;

  // Readings of characters no other source reads (Unihan's kMandarin, marked), for composing
  // a word's reading; a character read already keeps its reading.
  void AddCharacterReadings(const std::unordered_map<char32_t, std::u16string>& marked);

  // The common readings of each character, as above, over the stores' `headwords`.
  CharacterReadings CommonReadings(const std::vector<std::u16string>& headwords) const;

 private:
  const Sources& sources_;
  std::unordered_map<std::u16string, std::u16string> cedict_readings_;  // numbered
  std::unordered_map<char16_t, std::u16string> character_readings_;     // shown
  CharacterReadings main_readings_;  // one main syllable per character
  size_t longest_record_ = 1;  // characters of the longest @pinyin-pro/data word
};

}  // namespace databuild
