// Word lists of the notes folder and the composition search. A list is one field of
// fixed-width records, hk characters each: a word of hk − 1 characters and one separator.
// Records with the same key (the character at 0-based offset hi) stand together:
// "二字词汇" = «秋月 春风 春雨 春光 冬雪 » has hk 3, hi 0; its «春» group is «春风 春雨 春光 ».
#pragma once
#include <array>
#include <string>

#include "engine/app_state.h"
#include "host/host.h"

namespace engine {

inline constexpr std::u16string_view kNeedChinese = u"请输入中文。";       // comt is not Chinese
inline constexpr std::u16string_view kCompositionHeading = u"【组词部分】";  // above compositions
inline constexpr std::u16string_view kRhymeHeading = u"【韵词部分】";        // above rhyme words
inline constexpr char16_t kNotALetter = u'Ｏ';  // the full-width letter refused as a character

struct WordList {
  std::u16string_view name;  // file name in the notes folder
  int hi;                    // 0-based offset of the key in a record
  int hk;                    // record width, separator included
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

// htd3: the same group search over a list already loaded. Writes the first run of records
// whose key is comt to xtag ("" when none); sets hi and hk to 0. X1tag and Citag are not used.
void htd3(int& hi, int& hk, const std::u16string& Htag, const std::u16string& comt,
          std::u16string& xtag, std::u16string& X1tag, std::u16string& Citag);

// FindGroup: group search in a word-list file of the notes folder. Returns the first run
// ("" when none or when the list cannot be read); sets hi and hk to 0.
std::u16string FindGroup(AppState& state, int& hi, int& hk, const std::u16string& list_name,
                         const std::u16string& comt);

// ComposeWords: composition and rhyme words for one character. Writes the view, EntryText,
// RhymeText, CompositionHits and RhymeHits.
void ComposeWords(AppState& state, host::Host& host, const std::u16string& comt);

}  // namespace engine
