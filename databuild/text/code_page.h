// Which characters the dictionary's files can hold. Every file is code page 936; a headword,
// a listed word and a reading must come back from it unchanged, and the lookups expect
// every character of a headword or listed word to pass the double-byte test.
#pragma once
#include <cstddef>
#include <string_view>

namespace databuild {

// True when the character survives a trip to code page 936 and back unchanged. A surrogate
// (half of a character beyond the first plane) never does: code page 936 has none of those.
bool RoundTrips(char16_t c);
// True when the whole text survives the trip.
bool RoundTrips(std::u16string_view text);

// Characters (code points) in a text: a surrogate pair counts once.
size_t CodePointCount(std::u16string_view text);

// A character that a headword or a listed word may hold: it passes the double-byte test and
// survives the trip to code page 936.
bool IsWordCharacter(char16_t c);

}  // namespace databuild
