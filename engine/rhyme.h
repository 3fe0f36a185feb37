// Rhyme expansion: a rhyme-group entry such as «【东韵】平声上平一东：东同铜» lists characters
// after an 11-character heading; each gets a block of the words that end in it.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "host/files.h"

namespace engine {

inline constexpr size_t kRhymeHeadingLength = 11;   // characters skipped before the expansion
inline constexpr char16_t kRhymeGroupMark = u'韵';  // third character of a rhyme-group entry

// Whether an entry is a rhyme group's: its third character is "韵".
bool IsRhymeGroupEntry(std::u16string_view entry);

// Expands a rhyme-group entry, as the view shows it: the entry and CR LF, then one block for
// every character of the entry past its 11th that passes the double-byte test (full-width
// punctuation included; ASCII and line breaks are passed over): the character, "：", CR LF and
// a line per rhyme list of the notes folder that holds words ending in it. A headword that
// IsListedCharacter refuses gives "请输入中文。". nullopt when one of the
// three rhyme lists cannot be read (each is read once per call).
std::optional<std::u16string> ExpandRhymeGroup(const host::FileSystem& files,
                                               const std::u16string& notes_folder,
                                               std::u16string_view entry,
                                               std::u16string_view headword);

}  // namespace engine
