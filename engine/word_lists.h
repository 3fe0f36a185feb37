// Word lists of the notes folder and the composition search. A list is one field of
// fixed-width records, hk characters each: a word of hk − 1 characters and one separator.
// Records with the same key (the character at 0-based offset hi) stand together:
// "二字词汇" = «秋月 春风 春雨 春光 冬雪 » has hk 3, hi 0; its «春» group is «春风 春雨 春光 ».
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/app_state.h"
#include "host/host.h"

namespace engine {

inline constexpr std::u16string_view kNeedChinese = u"请输入中文。";         // comt is not Chinese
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
inline constexpr size_t kCompositionLists = 6;  // the first six lists; the rest are rhyme lists

// The group search over a list text, positions 1-based: the record starts s = 1, 1 + hk,
// 1 + 2·hk, … are tried in turn until character hi + s equals comt; from there records are
// taken whole (a short last record as it stands) while the next record's key, character
// hi + s + hk, is comt again. Only this first run is returned. "" when no key matches, when
// comt is not exactly one character, or when hk <= 0, hi < 0 or hi >= hk.
std::u16string GroupSearch(std::u16string_view text, int hi, int hk, std::u16string_view comt);

// htd3: the same group search over a list already loaded. Writes GroupSearch's run over Htag
// to xtag ("" when none); sets hi and hk to 0. X1tag and Citag are not used.
void htd3(int& hi, int& hk, const std::u16string& Htag, const std::u16string& comt,
          std::u16string& xtag, std::u16string& X1tag, std::u16string& Citag);

// FindGroup: group search in a word-list file of the notes folder, read with ReadField.
// Returns GroupSearch's run ("" when none or when the list cannot be read); sets hi and hk
// to 0.
std::u16string FindGroup(AppState& state, int& hi, int& hk, const std::u16string& list_name,
                         const std::u16string& comt);

// ComposeWords: composition and rhyme words for one character. The view becomes comt, "：",
// CR LF, then "【组词部分】" CR LF and a line per composition list with a hit (kept in
// EntryText), then "【韵词部分】" CR LF and a line per rhyme list with a hit (kept in
// RhymeText); CompositionHits and RhymeHits count those lists. A list without a hit, or one
// that cannot be read, adds nothing. comt failing the double-byte test, or "Ｏ": the view
// becomes "请输入中文。" and nothing is searched.
void ComposeWords(AppState& state, host::Host& host, const std::u16string& comt);

}  // namespace engine
