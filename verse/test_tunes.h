// Tunes and a 词林正韵 for the verse tests, made from entries written inline as the stores hold
// them: the tunes' patterns in the marks the 词谱 entries use, a rhyme book whose groups take
// the 词林正韵's layout (a level line then a rising-and-departing line, or one entering line).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "verse/ci_check.h"
#include "verse/test_books.h"
#include "verse/tune_pattern.h"

namespace verse::testing {

// A 词林正韵 in which 平 and 仄 have their own tones and rhyme in the first group (level, and
// rising or departing); 东 风 rhyme level and 董 冻 oblique with them; 阳 香 (level) and 养 样
// (oblique) in the second group; 屋 竹 in an entering-tone group. 某 is unknown.
inline EntryList CiRhymeEntries() {
  return {
      {std::u16string(kCiBook), u"cí lín zhèng yùn\r\n清代戈载编。"},
      {u"第一部", u"平上去声第一：平东风\r\n仄董冻"},
      {u"第二部", u"平上去声第二：阳香\r\n养样"},
      {u"第十五部", u"仄声入声十五：屋竹"},
  };
}

// The tunes' entries as the 词谱 store holds them: 浣溪沙 (one level rhyme), 如梦令 (an oblique
// rhyme), 菩萨蛮 (three changes), 西江月 (level and oblique rhymes of one group), 采桑子 (as
// long as 菩萨蛮), and the shi-shaped 玉楼春 (8 × 7) and 生查子 (8 × 5).
inline EntryList TuneEntries() {
  return {
      {std::u16string(kTuneStore), u"cí pǔ\r\n词调的格律。"},
      {u"浣溪沙",
       u"①词牌名。\r\n词谱：据宋词七百七十六首　别名：小庭花 满院春\r\n正体：四十二字\r\n"
       u"⊙仄⊙平⊙仄平（韵）⊙平⊙仄仄平平（韵）⊙平⊙仄仄平平（韵）\r\n"
       u"／⊙仄⊙平平仄仄，⊙平⊙仄仄平平（韵）⊙平⊙仄仄平平（韵）\r\n"
       u"平：平声　仄：仄声　⊙：可平可仄　（韵）：押韵　（换韵）：换韵　（叶）：叶前韵　／：分片"},
      {u"如梦令",
       u"词谱：据宋词八十首　别名：忆仙姿 宴桃源\r\n正体：三十三字\r\n"
       u"⊙仄⊙平⊙仄（韵）⊙仄⊙平平仄（韵）⊙仄仄平平，⊙仄⊙平平仄（韵）"
       u"平仄（韵）平仄（韵）⊙仄⊙平平仄（韵）"},
      {u"菩萨蛮",
       u"词谱：据宋词五百九十八首　别名：子夜歌\r\n正体：四十四字\r\n"
       u"⊙平⊙仄平平仄（韵）⊙平⊙仄平平仄（韵）⊙仄仄平平（换韵）⊙平⊙仄平（叶）\r\n"
       u"／⊙平平仄仄（换韵）⊙仄平平仄（叶）⊙仄仄平平（换韵）⊙平⊙仄平（叶）"},
      {u"西江月",
       u"词谱：据宋词四百九十首\r\n正体：五十字\r\n"
       u"⊙仄⊙平⊙仄，⊙平⊙仄平平（韵）⊙平⊙仄仄平平（韵）⊙仄⊙平⊙仄（韵）\r\n"
       u"／⊙仄⊙平⊙仄，⊙平⊙仄平平（韵）⊙平⊙仄仄平平（韵）⊙仄⊙平⊙仄（韵）"},
      {u"采桑子",
       u"词谱：据宋词二百首\r\n正体：四十四字\r\n"
       u"⊙平⊙仄平平仄，⊙仄平平（韵）⊙仄平平（韵）⊙仄平平仄仄平（韵）\r\n"
       u"／⊙平⊙仄平平仄，⊙仄平平（韵）⊙仄平平（韵）⊙仄平平仄仄平（韵）"},
      {u"玉楼春",
       u"词谱：据宋词三百首\r\n正体：五十六字\r\n"
       u"⊙平⊙仄平平仄（韵）⊙仄⊙平平仄仄（韵）⊙平⊙仄仄平平，⊙仄⊙平平仄仄（韵）\r\n"
       u"／⊙平⊙仄平平仄（韵）⊙仄⊙平平仄仄（韵）⊙平⊙仄仄平平，⊙仄⊙平平仄仄（韵）"},
      {u"生查子",
       u"词谱：据宋词一百首\r\n正体：四十字\r\n"
       u"⊙平⊙仄平，⊙仄平平仄（韵）⊙仄仄平平，⊙仄平平仄（韵）\r\n"
       u"／⊙平⊙仄平，⊙仄平平仄（韵）⊙仄仄平平，⊙仄平平仄（韵）"},
  };
}

inline std::optional<TuneBook> TunesOf(const EntryList& entries) {
  return TuneBook::FromEntries(CatalogedEntries(entries));
}

// A check's breaches in a compact form: «wrong 2:4», «off-rhyme 3:7» (clause, position).
inline std::vector<std::string> BreachNotes(const CiResult& result) {
  std::vector<std::string> notes;
  for (const MeterBreach& b : result.breaches) {
    notes.push_back(std::string(b.kind == BreachKind::kWrongTone ? "wrong " : "off-rhyme ") +
                    std::to_string(b.line) + ":" + std::to_string(b.position));
  }
  return notes;
}

}  // namespace verse::testing
