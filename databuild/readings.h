// The reading an entry shows after its headword, and every reading of a single character.
// A word's reading comes, in this order of preference, from its @pinyin-pro/data record,
// from CC-CEDICT (a reading in lower case before a proper noun's), or is composed from the
// longest words @pinyin-pro/data knows, left to right, and single characters. A single
// character is read as @pinyin-pro/data reads it, else as CC-CEDICT reads it (also as a
// traditional form), else as its simplified form is read.
#pragma once
#include <string>
#include <unordered_map>
#include <utility>

#include "databuild/rhyme_groups.h"
#include "databuild/sources.h"

namespace databuild {

class WordReadings {
 public:
  enum class Origin { kPinyinRecord, kCedict, kComposed, kNone };

  explicit WordReadings(const Sources& sources);

  // The reading as the stores show it, and where it came from. A character that is not a
  // Chinese character (a comma of a proverb) is kept in the reading as it stands; a Chinese
  // character no source reads leaves the word without a reading ("", kNone).
  std::pair<std::u16string, Origin> ReadingOf(const std::u16string& word) const;

  // Every syllable each single character is read with, from both sources.
  const CharacterReadings& CharacterSyllables() const { return character_syllables_; }

 private:
  const Sources& sources_;
  std::unordered_map<std::u16string, std::u16string> cedict_readings_;  // numbered
  std::unordered_map<char16_t, std::u16string> character_readings_;     // shown
  CharacterReadings character_syllables_;
  size_t longest_record_ = 1;  // characters of the longest @pinyin-pro/data word
};

}  // namespace databuild
