// Garbled code-page text in cnchar-data's explanations and headwords: a character the source
// lost stands as its private code, and the bytes after it were read one byte late.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "databuild/text/repairs.h"

namespace databuild {

// Rule names in the report.
inline constexpr char kGarbledRepaired[] = "garbled run re-read";
inline constexpr char kGarbledCut[] = "garbled run cut";
inline constexpr char kLostCodeCut[] = "lost character's code cut";
inline constexpr char kGarbledHeadword[] = "garbled headword";

// True when a headword is garbled code-page text («一。妫洌幔豹Ｍ»): it holds a full stop
// or a full-width Latin letter or digit.
bool IsGarbledHeadword(std::u16string_view headword);

// How common a character is in running text (any non-negative scale); the garbled-text repair
// prefers the reading whose characters are more common.
using CharacterWeight = std::function<double(char16_t)>;

// Garbled code-page text: the source lost a character and wrote its private code as four hex
// digits («fdb1»), then read the bytes after it one byte late, so that «颛顼、帝喾» became
// «fdb1ｇ铩⒌坂贰». The code never names the lost character (the same character has several
// codes), so it goes; the misread run after it is read again one byte on, up to where the
// misreading ended (chosen by `weight` among the places the bytes allow); the character whose
// byte was swallowed there is put back when the bytes leave one punctuation mark far more
// common than any other character (a comma), else lost as well. A run that cannot be read
// again is cut.
// A code that stands in Chinese text without a misread run after it (the bytes after it were
// read right: «立载b141(即光绪帝)», «吹d03e粑», «朱(b037)砂») is cut, with the brackets around
// it; where a bracket after it gives the character («其弟fde5(绩)亦持此镜»), that character
// takes its place, and a list mark left before 等 goes («胰岛素、d860等» → «胰岛素等»). Codes
// that spell a chemical formula («化学式cac2。», «氟化钙(caf2)») or an English word
// («面子(face)») and codes after Latin text or signs are kept.
std::u16string RepairGarbledText(std::u16string_view text, const CharacterWeight& weight,
                                 RepairCounts& counts);

}  // namespace databuild
