// The rhythm units of a line of shi, inside which the poems use a word "as a unit": 2|3 in five
// characters, 2|2|3 in seven, and for a word of four the 4|3 halves of a seven. 含情|欲说 is
// no use of 情欲; 秋风|吹不尽 is a use of 秋风. Ci lines have no fixed rhythm.
#pragma once
#include <string_view>
#include <vector>

namespace databuild {

// The words (2 to 4 characters) that stand inside one rhythm unit of `line`, each place
// once; nothing for a line that is not five or seven characters of the first plane.
std::vector<std::u16string_view> UnitWords(std::u16string_view line);

}  // namespace databuild
