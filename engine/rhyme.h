// Rhyme expansion: a rhyme-group entry such as «【东韵】平声上平一东：东同铜» lists characters
// after an 11-character heading; each gets a block of the words that end in it.
#pragma once
#include <string>

#include "engine/app_state.h"
#include "host/host.h"

namespace engine {

inline constexpr size_t kRhymeHeadingLength = 11;  // characters skipped before the expansion

// siren: expands a rhyme-group entry, character by character. Reads state.EntryText and the
// three rhyme lists of the folder Citag; writes the view, GuideText, RhymeText, RhymeHits and
// sets CompositionHits to 0. hi, hk, Htag and xtag are the caller's working variables;
// X1tag is not used. Returns false, having shown nothing, when a rhyme list cannot be read.
bool siren(AppState& state, host::Host& host, int& hi, int& hk, std::u16string& Htag,
           const std::u16string& comt, std::u16string& xtag, std::u16string& X1tag,
           const std::u16string& Citag);

}  // namespace engine
