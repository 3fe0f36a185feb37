// The rhyme groups of the 中华新韵 as entries of their own store. A group's entry is its
// headword, the group's character and "韵" («麻韵»), seven characters of description ending
// in "：", then the group's characters: those read in a level tone (平声: tones 1 and 2)
// first, a CR LF, then those read only in an oblique tone (仄声: tones 3 and 4):
//   【麻韵】中华新韵第一：家花茶…␍␊下话马…
// The expansion skips the 11 characters before the group's characters. A character with
// readings in several groups stands in each of them; a neutral-tone reading counts nowhere.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "databuild/pinyin.h"

namespace databuild {

inline constexpr char16_t kRhymeSuffix = u'韵';  // second character of every group's headword
inline constexpr std::u16string_view kRhymeStoreStem = u"中华新韵";  // the store, the topic folder
inline constexpr size_t kRhymeDescriptionLength = 7;  // "中华新韵第一：" after the headword

struct RhymeGroupText {
  std::u16string headword;      // «麻韵»
  std::u16string level_line;    // the description and the level-tone characters
  std::u16string oblique_line;  // the characters read only in an oblique tone
};

// Every syllable a character is read with, from any source.
using CharacterReadings = std::unordered_map<char16_t, std::vector<Syllable>>;
// How often a character occurs; 0 when unknown.
using CharacterFrequency = std::function<double(char16_t)>;

// True for the 3,755 common characters of the first level of GB2312 (codes B0A1 to D7F9 of
// code page 936): the characters the rhyme groups list.
bool IsFirstLevelCharacter(char16_t c);

// The fourteen groups in their traditional order. Each part (level, oblique) lists its
// characters by descending frequency, then in code-point order. Only characters that
// `include` accepts are listed.
std::array<RhymeGroupText, kRhymeGroupCount> BuildRhymeGroups(
    const CharacterReadings& readings, const CharacterFrequency& frequency,
    const std::function<bool(char16_t)>& include);

}  // namespace databuild
