// The rhyme books as entries of their own stores, one entry per rhyme group:
//   【东韵】平声上平一东：中东同…              平水韵: one line of members
//   【啊韵】中华通韵一啊：家花…␍␊下话马…      中华通韵: the level-tone line, then the oblique
// The headword is the group's character and "韵"; seven characters of description follow,
// naming the tone class or the book, the group's number and its name and ending in "："
// (GroupDescription); the rhyme expansion skips these 11 characters and expands every member
// after them. Members stand
// by descending corpus frequency, then in code-point order. The topic folders name the
// groups, and a folder's name is its group's headword: 平水韵/上平声/东韵, 中华通韵/啊韵.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

#include "databuild/products/entries.h"
#include "databuild/products/readings.h"
#include "databuild/text/pinyin.h"
#include "verse/tone_book.h"

namespace databuild {

// The group entries' format, which the meter check reads (verse/tone_book.h): the suffix of
// every group's headword, the length of "平声上平一东：" after it; the modern book's store stem
// and topic folder.
using verse::kModernBook;
using verse::kRhymeDescriptionLength;
using verse::kRhymeSuffix;

struct RhymeGroupText {
  std::vector<std::u16string> folder;  // the topic folder below the program folder, by part
  std::u16string headword;             // «东韵»
  std::u16string first_line;   // the description and the members (the level-tone ones)
  std::u16string second_line;  // a modern group's members read only in an oblique tone
  size_t left_out = 0;         // the rarest members, left out to fit the lookup's read
};

// How often a character occurs in the corpus; 0 when unknown.
using CharacterFrequency = std::function<uint64_t(char16_t)>;

// A group's number within its book or section and its name: one numeral up to ten («一东»,
// «十灰»), two from eleven on («十三元», «二十号», «廿一个», «三十陷»).
std::u16string GroupNumber(int number, char16_t name);

// A group's description, kRhymeDescriptionLength characters ending in "：": the four
// characters of `opening`, the group's number and its name («平声上平一东：»,
// «中华通韵一啊：»); from eleven on, where the number takes two characters, the three of
// `short_opening` instead («平声上十三元：», «通韵·十一安：»).
std::u16string GroupDescription(std::u16string_view opening, std::u16string_view short_opening,
                                int number, char16_t name);

// A number from 1 to 99 in Chinese numerals: 一, 十, 十五, 二十, 廿 never (二十九).
std::u16string ChineseNumber(int number);

// The modern book's own entry text: what the book is, then its sixteen groups in order, each
// with its finals («一啊 a ia ua»), one group to a line.
std::u16string ModernBookText();

// The entry of a book's or a section's topic folder, whose name the folder lookup looks up:
// the word's own entry, taken out of the first of `stores` that holds it (only one store may
// hold a headword, and a rhyme store comes first in the walk), with `groups` on a line after
// its explanation; a word without an entry gets its reading and `groups` alone.
StoreEntry BookFolderEntry(const std::u16string& headword, const std::u16string& groups,
                           const WordReadings& readings,
                           std::initializer_list<std::vector<StoreEntry>*> stores);

// True for the 3,755 common characters of the first level of GB2312 (codes B0A1 to D7F9 of
// code page 936): the characters the modern book lists.
bool IsFirstLevelCharacter(char16_t c);

// The members that fit one entry of the lookup's read, most frequent first: `first` and
// `second` (sorted, most frequent first) lose their rarest members until the entry, whose
// headword is `headword_length` characters, fits; returns how many were left out.
struct RhymeMember {
  char16_t character;
  uint64_t frequency;
};
size_t FitMembers(std::vector<RhymeMember>& first, std::vector<RhymeMember>& second,
                  size_t headword_length = 2);

// The sixteen groups of the 中华通韵 in their order. A character stands in the group of each
// of its readings, in the level row for tones 1 and 2 and in the oblique row for tones 3 and
// 4, so a character read in both tones in one group (看 kān, kàn) stands in both rows, and in
// each row once; a neutral-tone reading counts nowhere. Only characters that `include`
// accepts are listed.
std::array<RhymeGroupText, kRhymeGroupCount> BuildModernRhymeGroups(
    const CharacterReadings& readings, const CharacterFrequency& frequency,
    const std::function<bool(char16_t)>& include);

}  // namespace databuild
