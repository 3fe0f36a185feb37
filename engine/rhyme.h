// Rhyme expansion: a rhyme-group entry such as «【东韵】平声上平一东：东同铜» lists characters
// after an 11-character heading; each gets a block of the words that end in it.
#pragma once
#include <cstddef>
#include <string>

#include "engine/app_state.h"
#include "host/host.h"

namespace engine {

inline constexpr size_t kRhymeHeadingLength = 11;  // characters skipped before the expansion

// siren: expands a rhyme-group entry, character by character. GuideText becomes EntryText and
// CR LF, then one block for every character of EntryText past its 11th that passes the
// double-byte test (full-width punctuation included; ASCII and line breaks are passed over):
// the character, "：", CR LF and a line per rhyme list of the folder Citag that holds words
// ending in it. The view becomes GuideText; RhymeText keeps the last block, RhymeHits counts
// the lines, CompositionHits is set to 0. comt failing the double-byte test, or "Ｏ": the view
// becomes "请输入中文。". The three rhyme lists are read once per call; when one cannot be
// read, returns false and leaves the view as it stood. hi, hk and xtag are working variables
// that each search leaves as htd3 does (hi and hk at 0, xtag the run); Htag and X1tag are
// not used.
bool siren(AppState& state, host::Host& host, int& hi, int& hk, std::u16string& Htag,
           const std::u16string& comt, std::u16string& xtag, std::u16string& X1tag,
           const std::u16string& Citag);

}  // namespace engine
