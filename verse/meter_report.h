// The meter report: what the check of a poem found, as text for the reader.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "verse/ci_check.h"
#include "verse/poem_check.h"
#include "verse/tone_book.h"

namespace verse {

// The result as text, lines ending in CR LF: the form and pattern, each line with its tones
// and the marks it is checked against, the rhyme characters with their groups, the
// characters the book lacks, then the verdict (合律, 出律, 未定 or 古体) with each breach, and
// under headings of their own the characters left unchecked, the licences and the readings
// of two-toned characters that decide:
//   五言绝句　平起首句不入韵
//   人闲桂花落　平平仄平仄　⊙平平仄仄
//   …
//   韵脚：空、中；押东韵（平声上平一东）
//   出律
//   　第2句三平尾“春山空”
//   变格：
//   　第1句特拗
//   平仄两读：
//   　第2句第5字“空”在韵脚读平声：第2句三平尾“春山空”
// `book` is the one the result was checked against.
std::u16string FormatMeter(const ToneBook& book, const MeterResult& result);

// The check of a ci as text, lines ending in CR LF: the tune and its form, each clause of
// the form with the text's characters, their tones and the pattern's marks, each rhyme (the
// first, then each change) with its characters and the group they share, the characters the
// book does not list, then the verdict with each breach by clause and position:
//   如梦令　正体33字
//   未指定词调，据字数与韵位定为如梦令          when the tune was found from the text's shape
//   昨夜雨疏风骤　仄仄仄平平仄　⊙仄⊙平⊙仄（韵）
//   …
//   韵脚：骤、酒、旧、否、否、瘦；押第十二部仄韵（平上去声十二）
//   合律
// After the breaches, the characters of both tones read in the pattern's tone where their
// usage gives the other («平仄两读：», «　第14句第2字“莹”读平声»).
// A text as long as no form of the tune says so, with the forms' lengths, and breaks it.
// `rhyme_book` is the one the rhymes were checked against; `found_by_shape`, when not empty,
// the forms that fit the text, the checked one first.
std::u16string FormatCi(const ToneBook& rhyme_book, const CiResult& result,
                        std::span<const FormFit> found_by_shape = {});

// The line that names the tunes shaped like a shi, «同形词调：玉楼春、瑞鹧鸪», CR LF; "" for
// none.
std::u16string ShapedLikeTunes(const std::vector<std::u16string>& tunes);

}  // namespace verse
