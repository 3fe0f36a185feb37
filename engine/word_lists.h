// Word lists of the notes folder and the composition search. A list is one field of
// fixed-width records, each a word and one separator. Records with the same key (the character
// at a fixed offset) stand together: "二字词汇" = «秋月 春风 春雨 春光 冬雪 » has records of 3
// characters keyed by their first; its «春» group is «春风 春雨 春光 ».
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "host/files.h"

namespace engine {

inline constexpr std::u16string_view kNeedChinese = u"请输入中文。";  // not a Chinese character
inline constexpr std::u16string_view kCompositionHeading = u"【组词部分】";  // above compositions
inline constexpr std::u16string_view kRhymeHeading = u"【韵词部分】";        // above rhyme words
inline constexpr char16_t kNotALetter = u'Ｏ';  // the full-width letter refused as a character

struct WordList {
  std::u16string_view name;  // file name in the notes folder
  int key_offset;            // 0-based offset of the key in a record
  int record_width;          // characters in a record, separator included
};
// The nine lists in search order: six composition lists, then the three rhyme lists.
inline constexpr std::array<WordList, 9> kWordLists = {{
    {u"二字词汇", 0, 3},
    {u"三字词汇", 0, 4},
    {u"三字第二字词汇", 1, 4},
    {u"四字词汇", 0, 5},
    {u"四字第二字词汇", 1, 5},
    {u"四字第三字词汇", 2, 5},
    {u"二字韵词", 1, 3},
    {u"三字韵词", 2, 4},
    {u"四字韵词", 3, 5},
}};
inline constexpr size_t kCompositionLists = 6;  // the first six lists; the rest are rhyme lists

// The group search over a list text, positions 1-based: the record starts s = 1, 1 + width,
// 1 + 2·width, … are tried in turn until character offset + s equals `key`; from there records
// are taken whole (a short last record as it stands) while the next record's key, character
// offset + s + width, is `key` again. Only this first run is returned. "" when no key matches,
// when `key` is not exactly one character, or when the width is below 1 or the offset outside
// the record.
std::u16string FindGroup(std::u16string_view list, int key_offset, int record_width,
                         std::u16string_view key);

// Whether a character can be looked up in the word lists: it passes the double-byte test (its
// first character does) and is not the full-width letter "Ｏ".
bool IsListedCharacter(std::u16string_view character);

// The composition and rhyme words of one character, as the view shows them: the character,
// "：", CR LF, then "【组词部分】" CR LF and a line per composition list with a hit, then
// "【韵词部分】" CR LF and a line per rhyme list with a hit (a heading only above lines). A list
// without a hit, or one that cannot be read, adds nothing. A character that IsListedCharacter
// refuses gives "请输入中文。" and nothing is searched.
std::u16string ComposeWords(const host::FileSystem& files, const std::u16string& notes_folder,
                            std::u16string_view character);

}  // namespace engine
