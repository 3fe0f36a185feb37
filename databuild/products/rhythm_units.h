// The rhythm units of a line of shi, inside which the poems use a word "as a unit": 2|3 in five
// characters, 2|2|3 in seven, and for a word of four the 4|3 halves of a seven. 含情|欲说 is
// no use of 情欲; 秋风|吹不尽 is a use of 秋风. Ci lines have no fixed rhythm.
#pragma once
#include <functional>
#include <string_view>
#include <vector>

namespace databuild {

// The words (2 to 4 characters) that stand inside one rhythm unit of `line`, each place
// once; nothing for a line that is not five or seven characters of the first plane. Every
// pair of the closing unit is given: the places where a word may stand.
std::vector<std::u16string_view> UnitWords(std::u16string_view line);

// The words of `line` as it reads, each place once; nothing for a line UnitWords refuses.
// The two-character units, the closing unit of three and, in a line of seven, the first four
// are given whole. The closing unit ABC reads as one pair and a character:
//   - AB|C when AB is a number, a numeral before 十百千万: 三万|里 (no use of 万里), 三千|尺;
//   - otherwise by the words `is_word` knows: A|BC when only BC is a word (见|秋风), AB|C
//     when only AB is (烟雨|中);
//   - when both are words, AB|C if C is a place or a time (中 里 外 上 下 前 后 边 间 内 畔 底
//     日 夜 时: 江楼|上, 重阳|日), else the reading is unsure and neither pair counts (浮云端:
//     not 浮云, not 云端);
//   - when neither is, no pair.
// The pair the unit reads as is given only when it is a word.
std::vector<std::u16string_view> UnitWordsAsRead(
    std::u16string_view line, const std::function<bool(std::u16string_view)>& is_word);

}  // namespace databuild
