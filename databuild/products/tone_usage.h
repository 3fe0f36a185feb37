// Tones in real use: where the regulated verse of the corpus puts each character. In a
// regulated poem (4 or 8 lines, all of 5 or all of 7 characters, rhyming in one level group)
// the positions its pattern fixes (verse::FixedPositions: the 2nd, 4th and 6th characters,
// and the ends of the lines after the first) follow from one unknown per poem, the tone of
// the first line's 2nd character (平起 or 仄起). Each poem's unknown is taken from the
// characters the book gives one tone only (majority); a poem where too many of them stand
// against its pattern breaks form and is skipped. The slots of the poems kept are counted per
// character, and decide the tone of the characters the book lists in both tones: the
// 平水韵's entry 【平仄用例】, which the meter check reads (verse/tone_book.h). A rhyme and the
// position where the licences (拗) put the other tone judge a poem's fit but are not counted
// as uses. Reviewed characters stand on its 平仄两用 line whatever the slots say.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "databuild/products/entries.h"
#include "databuild/products/pingshui.h"
#include "databuild/report.h"

namespace databuild {

// How often regulated verse puts a character in a level or an oblique slot.
struct ToneSlots {
  uint32_t level = 0;
  uint32_t oblique = 0;
};

struct ToneSlotReport {
  size_t regulated = 0;  // poems of regulated shape that rhyme in one level group
  size_t used = 0;       // of them, fitting their pattern well: counted
  size_t skipped = 0;    // of them, breaking form (or with too few characters to judge)
};

// Whether the lines have the shape of regulated verse (verse::IsRegulatedShape), all of one
// length (a damaged line is "" and breaks the shape).
bool HasRegulatedShape(const std::vector<std::u16string>& lines);

// Counts the slots of the poems (each its verse lines) that have regulated shape, rhyme in one
// level group of `members` and fit their pattern: at least half of their fixed positions hold
// a character of one tone in the book, and at most one in eight of those stands against the
// pattern. A character counts at the 2nd, 4th and 6th positions of the rhyme lines, at the
// 2nd (and, of seven, the 4th) of the others and at their ends after the first line.
std::unordered_map<char16_t, ToneSlots> CountToneSlots(
    const std::vector<std::vector<std::u16string>>& poems, const PingshuiMembers& members,
    ToneSlotReport& report);

// What the slots decide for the characters the book lists in both tones.
struct ToneUsage {
  std::u16string both;     // in real use in both tones, most used first
  std::u16string level;    // used as level only, most used first
  std::u16string oblique;  // used as oblique only, most used first
  size_t too_rare = 0;     // two-tone characters with too few slots: the book's rule stands
  size_t left_out = 0;     // decided, but left out to fit the lookup's read (the rarest)
};

// Puts each of `two_tone_characters` (reviewed by hand: data/reviewed/two_tone_characters.tsv)
// that the book lists on the both-tones line, even where the corpus puts it in one tone's
// slots or the book lists one tone only (探), then decides
// each other two-tone character with at least kMinToneSlots slots: both tones when the
// minority tone has at least kMinMinorityPerMille of them (and kMinMinoritySlots), otherwise
// the tone of its majority. Over the Tang and Song shi, the characters the book gives one tone
// stand in a slot of the other in 0.05 % of their uses (median): a minority of 0.5 % and ten
// uses is real use (中 空 闻 as oblique, 行 将 当 从 at 6-9 %). A higher share would call 中 and
// 空 level only; the corpus's own tone marks, read as the test of these tones, mark them
// oblique where the pattern wants it, and agree less (at 5 %: 99.41 % of the characters
// against 99.52 %).
inline constexpr uint32_t kMinToneSlots = 20;          // fewer: too rare, the groups decide
inline constexpr uint32_t kMinMinorityPerMille = 5;    // of its slots, for both tones
inline constexpr uint32_t kMinMinoritySlots = 10;      // uses of the minority tone, for both
ToneUsage DecideToneUsage(const std::unordered_map<char16_t, ToneSlots>& slots,
                          const PingshuiMembers& members, std::u16string_view two_tone_characters);

// The entry 【平仄用例】: a line of description, then three lines, each a label
// (verse::kBothTonesLabel …) and its characters:
//   唐宋律诗绝句中，韵书平仄两收的字在格律位置上的用法：
//   平仄两用：看听思…
//   只用平声：风何中…
//   只用仄声：不…
// The rarest characters are left out (and counted) when the entry would pass the lookup's
// read.
inline constexpr std::u16string_view kToneUsageDescription =
    u"唐宋律诗绝句中，韵书平仄两收的字在格律位置上的用法：";
StoreEntry ToneUsageEntry(ToneUsage& usage);

// The builder's step: counts the slots of the poems, decides and makes the entry, noting the
// figures in report.tone_usage; `decided` (when given) receives the decision whole, before the
// entry leaves out its rarest characters.
StoreEntry MakeToneUsageEntry(const std::vector<std::vector<std::u16string>>& poems,
                              std::u16string_view two_tone_characters,
                              const PingshuiMembers& members, BuildReport& report,
                              ToneUsage* decided = nullptr);

}  // namespace databuild
