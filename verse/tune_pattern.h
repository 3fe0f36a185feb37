// A ci tune's pattern (词谱) as its entry in the store 词谱.ddl shows it, learned by the data
// builder from the Song ci and read back by the meter check, so that what a user edits in the
// entry is what the check does. An entry, one line each (CR LF):
//   【浣溪沙】①词牌名。…                       the word's own explanation, when it has one
//   词谱：据宋词七百七十六首　别名：小庭花 满院春 …   what the pattern was learned from; aliases
//   正体：四十二字
//   ⊙仄⊙平⊙仄平（韵）⊙平⊙仄仄平平（韵）⊙平⊙仄仄平平（韵）
//   ／⊙仄⊙平平仄仄，⊙平⊙仄仄平平（韵）⊙平⊙仄仄平平（韵）
//   又一体：四十四字                          a second form, where enough ci keep it
//   …
//   平：平声　仄：仄声　⊙：可平可仄　（韵）：押韵　（换韵）：换韵　（叶）：叶前韵　／：分片
//   例：晏殊《浣溪沙·一曲新词酒一杯》
//   一曲新词酒一杯，…
// A form opens with its label line (正体： or 又一体：, then its length in words, passed over);
// its pattern lines follow up to the next label, the legend or the example: each position a
// mark (平 仄 ⊙), each clause closed by "，" (no rhyme) or by a rhyme mark, "／" between
// stanzas; line breaks and spaces between marks are passed over.
// The rhyme marks say which rhyme a clause end keeps:
//   （韵）   the tune's first rhyme (a tune rhyming level and oblique in one 部, 西江月, marks
//            both with it: the position's own mark gives the tone)
//   （换韵） a new rhyme begins here (菩萨蛮, 虞美人, 清平乐, 定风波)
//   （叶）   the rhyme begun at the last （换韵） goes on
//   （可韵） a rhyme the poet may leave out: most ci of the tune rhyme here, a notable share
//            do not; it is the rhyme begun at the last （换韵）, or the tune's first before any
// Rhymes marked alike share one 部 of the 词林正韵, each in the tone its position's mark gives.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "verse/tone_book.h"

namespace verse {

inline constexpr std::u16string_view kTuneStore = u"词谱";          // the store's stem, the topic folder
inline constexpr std::u16string_view kTuneSourceLabel = u"词谱：";  // what it was learned from
inline constexpr std::u16string_view kAliasLabel = u"别名：";
inline constexpr std::u16string_view kMainFormLabel = u"正体：";
inline constexpr std::u16string_view kOtherFormLabel = u"又一体：";
inline constexpr std::u16string_view kExampleLabel = u"例：";
inline constexpr std::u16string_view kRhymeMark = u"（韵）";
inline constexpr std::u16string_view kRhymeChangeMark = u"（换韵）";
inline constexpr std::u16string_view kRhymeGoesOnMark = u"（叶）";
inline constexpr std::u16string_view kOptionalRhymeMark = u"（可韵）";
inline constexpr char16_t kClauseMark = u'，';
inline constexpr char16_t kStanzaMark = u'／';
inline constexpr std::u16string_view kTuneLegend =
    u"平：平声　仄：仄声　⊙：可平可仄　（韵）：押韵　（换韵）：换韵　（叶）：叶前韵　（可韵）：可押可不押　／：分片";

// One clause of a form: a tone per position (kLevel, kOblique or kEither), and at its end the
// rhyme it keeps, if any.
struct TuneClause {
  std::vector<Tone> tones;
  // 0: no rhyme; 1: the tune's first rhyme; from 2 on, the rhymes begun by （换韵） in order.
  uint8_t rhyme = 0;
  bool ends_stanza = false;  // "／" follows
  bool optional_rhyme = false;  // the rhyme may be left out (（可韵）)
  bool operator==(const TuneClause&) const = default;
};

struct TuneForm {
  std::vector<TuneClause> clauses;
  size_t Length() const;  // characters in all
  bool operator==(const TuneForm&) const = default;
};

struct TunePattern {
  std::u16string name;                  // the headword: «浣溪沙»
  std::vector<std::u16string> aliases;  // «小庭花» …
  size_t learned_from = 0;              // how many ci the forms were learned from
  std::vector<TuneForm> forms;          // the main form first
};

// The pattern lines of a form, as the entry shows them: one line per run of clauses up to a
// rhyme, the stanza mark opening the first line of a stanza after the first.
std::u16string FormText(const TuneForm& form);

// The whole entry text after the bracketed headword, from its parts (the explanation may be
// empty; the example is a title line and the text with its punctuation, or empty).
std::u16string TuneEntryText(const TunePattern& pattern, std::u16string_view explanation,
                             std::u16string_view example_heading, std::u16string_view example);

// A tune read back from its entry's text (with or without the bracketed headword); nullopt for
// an entry with no form or with a form that cannot be read (a mark that is none of the above,
// a （叶） before any （换韵）).
std::optional<TunePattern> ParseTuneEntry(std::u16string_view headword, std::u16string_view text);

}  // namespace verse
