// A rhyme book as the meter check reads it: its groups and the tone of each character, made
// from the entries its catalog names (or from entries in memory), so that what a user edits
// in the store counts.
//
// The data builder writes these entries with the constants below. A group entry is its
// headword (a name and "韵"), seven characters of description ending in "：", then its members:
//   【东韵】平声上平一东：东风空…␍␊冻…   a group of one tone class (平声 or 仄声): the members
//                                      poets rhyme in it, then (optional) rare readings
//   【啊韵】中华通韵一啊：家花…␍␊下话…   any other description: level members, then oblique
// A 部 of the 词林正韵 is read as a group as well: its headword names the 部 (第一部 … 第十九部,
// engine::SectionNumber), and the same seven characters of description follow:
//   【第七部】平上去声第七：元园…␍␊远愿…  level, rising and departing tones: level members, then
//                                      the rising and departing ones (as a modern group)
//   【第十五部】仄声入声十五：屋竹…       the entering tone: one line of oblique members
// Two entries of another shape say how the check reads the book. 【平仄用例】 gives the tone
// regulated verse uses characters in: a line of description, then three lines of a label and
// characters (the characters the book lists in both tones, and those a reviewer found used in
// both though the book lists one):
//   【平仄用例】唐宋律诗绝句中，…：␍␊平仄两用：看听…␍␊只用平声：风何…␍␊只用仄声：不…
// The book's own entry, whose headword is the book's name, may hold lines of the level groups
// whose members a first line may borrow for each other (首句借邻韵), each set of neighbours
// named by the first characters of their headwords, sets apart:
//   【平水韵】píng shuǐ yùn␍␊…␍␊邻韵：东冬 江阳 支微齐 …
// In these lines other characters between the named ones (spaces, punctuation) are passed
// over. The 词林正韵's own entry may likewise hold lines of the 部 the Song ci rhyme together
// (通押), each set naming its 部 whole, sets apart:
//   【词林正韵】…␍␊通押：第三部第五部 第六部第十一部 …
// Entries of any other shape (a section's entry) are passed over.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/entry_stores.h"

namespace verse {

inline constexpr std::u16string_view kClassicalBook = u"平水韵";  // the default book: store stem
inline constexpr std::u16string_view kModernBook = u"中华通韵";   // the modern book: store stem
inline constexpr std::u16string_view kCiBook = u"词林正韵";       // the book of ci: store stem

inline constexpr char16_t kRhymeSuffix = u'韵';  // second character of every group's headword
// The description after a group's headword, "平声上平一东：", ends in kRhymeDescriptionEnd.
inline constexpr size_t kRhymeDescriptionLength = 7;
inline constexpr std::u16string_view kRhymeDescriptionEnd = u"：";
// The tone classes that open a level and an oblique group's description.
inline constexpr std::u16string_view kLevelClass = u"平声";
inline constexpr std::u16string_view kObliqueClass = u"仄声";
// What opens a 部's description: «平上去声第七：», «平上去声十一：»; «仄声入声十五：».
inline constexpr std::u16string_view kThreeToneSection = u"平上去声";
inline constexpr std::u16string_view kEnteringSection = u"仄声入声";

inline constexpr std::u16string_view kToneUsageHeadword = u"平仄用例";
inline constexpr std::u16string_view kBothTonesLabel = u"平仄两用：";    // either tone
inline constexpr std::u16string_view kLevelOnlyLabel = u"只用平声：";    // level
inline constexpr std::u16string_view kObliqueOnlyLabel = u"只用仄声：";  // oblique
// Opens the line of neighbouring groups in the book's own entry.
inline constexpr std::u16string_view kNeighbourLabel = u"邻韵：";
// Opens the line of 部 rhymed together in the 词林正韵's own entry.
inline constexpr std::u16string_view kSharedRhymeLabel = u"通押：";

// A character's tone in a book.
enum class Tone : uint8_t {
  kUnknown,  // the book does not list the character
  kLevel,    // 平
  kOblique,  // 仄
  kEither,   // both tones are in real use
};

struct ToneGroup {
  std::u16string headword;     // «东韵», «第七部»
  std::u16string description;  // «平声上平一东», without its closing "："
  enum class Rows : uint8_t {
    kLevel,              // 平声: members rhymed in it, then rare readings
    kOblique,            // 仄声 (an entering 部 too): the same
    kLevelThenOblique,   // a modern group, a 部 of three tones: level members, then oblique
  } rows;
};

class ToneBook {
 public:
  // The book `name` (its store's stem, which heads its own entry) made from the entries its
  // catalog names, in catalog order; an entry whose text is empty (a damaged catalog number)
  // or does not open with its bracketed headword is passed over. nullopt when no entry is a
  // group.
  static std::optional<ToneBook> FromEntries(std::u16string_view name,
                                             std::span<const engine::CatalogedEntry> entries);

  // 【平仄用例】 decides a character it names on one of its lines: either, level or oblique,
  // whatever the groups hold. Otherwise, and in a book whose entry is missing, lacks one of
  // its three lines or repeats one, and for a character it names on two lines, the groups
  // decide: either when the character stands in both kinds of group on their first lines,
  // else the tone of its first lines; a character that stands only on second lines (readings
  // no poem rhymes) takes their tones. kUnknown for a character neither names.
  Tone ToneOf(char32_t c) const;
  // The groups (indexes into Groups()) where c stands with a level or an oblique reading, in
  // catalog order.
  std::vector<size_t> GroupsOf(char32_t c, Tone tone) const;
  // Whether c stands on the first line of the group, the members in real use.
  bool InCommonUse(char32_t c, size_t group) const;
  // Two level groups that the book's line of neighbours names in one set (东 and 冬 …); none
  // in a book without that line.
  bool AreNeighbours(size_t a, size_t b) const;
  // Two groups that the book's line of 部 rhymed together names in one set (第三部 and
  // 第五部 …), whatever their tones; none in a book without that line.
  bool RhymeTogether(size_t a, size_t b) const;
  const std::vector<ToneGroup>& Groups() const { return groups_; }

 private:
  struct Standing {
    uint32_t group;
    bool oblique;
    bool common;  // on the group's first line
  };
  void AddGroup(const std::u16string& headword, std::u16string_view body);

  std::vector<ToneGroup> groups_;
  std::unordered_map<char16_t, std::vector<Standing>> standings_;
  std::unordered_map<char16_t, Tone> usage_;  // from 【平仄用例】; kUnknown: named twice
  std::vector<std::u16string> neighbour_sets_;  // first characters of group headwords
  std::vector<std::u16string> shared_sets_;     // group headwords run together
};

}  // namespace verse
