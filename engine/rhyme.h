// Rhyme expansion: a rhyme-group entry lists characters after its heading, and each gets a
// block of the words that end in it. Two kinds of entry are groups:
//   «【东韵】平声上平一东：东同铜»        the third character is "韵": the heading is always the
//                                       first 11 characters, whatever they are
//   «【第七部】平上去声第七：元园␍␊远»    a 部 of the 词林正韵, headword 第一部 … 第十九部: the
//                                       heading is the bracketed headword and a description of
//                                       7 characters ending in "：" (12 or 13 characters); an
//                                       entry too short for it, or whose description does not
//                                       end in "：", is no group
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "host/files.h"

namespace engine {

inline constexpr size_t kRhymeHeadingLength = 11;   // characters skipped before the expansion
inline constexpr char16_t kRhymeGroupMark = u'韵';  // third character of a rhyme-group entry

// A 部's headword: "第", the number as the book writes it (一 … 十, 十一 … 十九), "部".
inline constexpr char16_t kSectionHeadwordStart = u'第';
inline constexpr char16_t kSectionHeadwordEnd = u'部';
inline constexpr int kSectionCount = 19;
// The description after a 部's bracketed headword, "平上去声第七：", and its last character.
inline constexpr size_t kSectionDescriptionLength = 7;
inline constexpr char16_t kSectionDescriptionEnd = u'：';

// The number (1–19) of the 部 a headword names («第七部» → 7, «第十五部» → 15), or 0 for any
// other headword («第二十部», «第〇部», «第十部分»).
int SectionNumber(std::u16string_view headword);

// How many characters the expansion skips before the members: the heading's length for a
// 部's entry as above, else 11.
size_t RhymeHeadingLength(std::u16string_view entry);

// Whether an entry is a rhyme group's: its third character is "韵", or it is a 部's entry.
bool IsRhymeGroupEntry(std::u16string_view entry);

// Expands a rhyme-group entry, as the view shows it: the entry and CR LF, then one block for
// every character of the entry past its heading (RhymeHeadingLength) that passes the
// double-byte test (full-width punctuation included; ASCII and line breaks are passed over):
// the character, "：", CR LF and a line per rhyme list of the notes folder that holds words
// ending in it. A headword that IsListedCharacter refuses gives "请输入中文。". nullopt when
// one of the three rhyme lists cannot be read (each is read once per call).
std::optional<std::u16string> ExpandRhymeGroup(const host::FileSystem& files,
                                               const std::u16string& notes_folder,
                                               std::u16string_view entry,
                                               std::u16string_view headword);

}  // namespace engine
