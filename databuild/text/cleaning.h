// Explanation texts as the sources give them, turned into entry text: one sense per line
// (CR LF), and the debris of the sources' character conversions repaired where it is plainly
// debris. Each rule is small and named, so that a table test can hold it to its examples.
#pragma once
#include <string>
#include <string_view>

namespace databuild {

// A cnchar-data explanation as entry text. In this order:
//  0. Debris of characters the source could not show: a code "??XXXX" becomes the character
//     U+XXXX where code page 936 holds it; a clause quoting a form of the word that lost a
//     character (亦作"丑■", 亦作"倦?", 亦作"??3711" where code page 936 lacks U+3711) is
//     dropped, with the sense it was alone in, and the senses after it are numbered again;
//     any other "■" goes.
//  1. Line breaks (LF, CR LF or CR) become CR LF; spaces and tabs around each line and empty
//     lines go.
//  2. Small form punctuation becomes the ordinary form: ﹐ ， ﹑ 、 ﹔ ； ﹕ ： ﹝ 〔 ﹞ 〕.
//  3. Symbols that stand for a lost character get it back: ⊥ 和, 『 汉, ∮ 河, 〓 湖, ♂ 横,
//     ≮ 黑; ∥ 何 except after a Latin letter (there it splits a separable word's pinyin,
//     "kāi∥hé"); ‖ 含 except after 。？！ (there it opens a note, "‖也作…").
//  4. ◇ stands for a lost "。后" ("…兴奋心情◇形容职位升迁顺利": "…兴奋心情。后形容…"); only
//     "后" after punctuation or at the start of a line. Where the rest of its sentence holds
//     ～, ◇ is the dictionary's own mark of a figurative example and stays.
//  5. ㄧ between examples becomes the example separator ｜ (not next to another bopomofo
//     letter); 丨 becomes ｜ as well, but only in an explanation that writes examples with ～.
//  6. A circled sense number ①…⑳ right after 。？！ starts a new line; so do a run-on glossary
//     entry "　【…】" and a second homograph ("开河1河流解冻。 开河2 [kāi∥hé]开辟河道。").
//  7. "【结尾】", the stores' end marker, never stands in a text: its brackets are dropped.
std::u16string CleanChineseExplanation(std::u16string_view headword, std::u16string_view raw);

// A CC-CEDICT sense as entry text: a cross reference "紅銅|红铜[hong2 tong2]" keeps its
// simplified form and shows its reading with tone marks ("红铜[hóng tóng]"); a Latin letter
// with a diacritic that code page 936 lacks loses the diacritic ("Ö" → "O"), and combining
// marks go. Line breaks inside a sense become spaces.
std::u16string CleanEnglishSense(std::u16string_view raw);

}  // namespace databuild
