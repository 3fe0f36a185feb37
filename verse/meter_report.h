// The meter report: what the check of a poem found, as text for the reader.
#pragma once
#include <string>

#include "verse/poem_check.h"
#include "verse/tone_book.h"

namespace verse {

// The result as text, lines ending in CR LF: the form and pattern, each line with its tones
// and its pattern's marks, the rhyme characters with their groups, then the verdict with
// each breach or licence:
//   五言绝句　仄起首句不入韵
//   白日依山尽　仄仄平平仄　⊙仄平平仄
//   …
//   韵脚：流、楼；押尤韵（平声下平十一）
//   合律
// `book` is the one the result was checked against.
std::u16string FormatMeter(const ToneBook& book, const MeterResult& result);

}  // namespace verse
