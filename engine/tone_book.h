// A rhyme book read for the tone and the groups of each character, through the book's
// catalog like any lookup, so that what a user edits in the store counts. A group entry is
// its headword, seven characters of description ending in "：", then its members:
//   【东韵】平声上平一东：东风空…␍␊冻…   a group of one tone class (平声 or 仄声): the members
//                                      poets rhyme in it, then (optional) rare readings
//   【啊韵】中华通韵一啊：家花…␍␊下话…   any other description: level members, then oblique
// Entries of another shape (a section's or the book's own entry) are passed over, except the
// classical book's 【平仄用例】, how regulated verse uses the characters the book lists in both
// tones: a line of description, then three lines of a label and characters:
//   【平仄用例】唐宋律诗绝句中，…：␍␊平仄两用：看听…␍␊只用平声：风何…␍␊只用仄声：不…
// Other characters between the labelled characters (spaces, punctuation) are passed over.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/files.h"

namespace engine {

inline constexpr std::u16string_view kClassicalBook = u"平水韵";  // the default book: store stem
inline constexpr std::u16string_view kModernBook = u"中华通韵";   // the modern book: store stem

// A character's tone in a book.
enum class Tone : uint8_t {
  kUnknown,  // the book does not list the character
  kLevel,    // 平
  kOblique,  // 仄
  kEither,   // both tones are in real use
};

struct ToneGroup {
  std::u16string headword;     // «东韵»
  std::u16string description;  // «平声上平一东», without its closing "："
  enum class Rows : uint8_t {
    kLevel,              // 平声: members rhymed in it, then rare readings
    kOblique,            // 仄声: the same
    kLevelThenOblique,   // a modern group: the level-tone members, then the oblique ones
  } rows;
};

class ToneBook {
 public:
  // Reads the book whose store is stem & ".ddl" in the data folder. nullopt when its catalog
  // cannot be read or names no group.
  static std::optional<ToneBook> Read(const host::FileSystem& files,
                                      const std::u16string& data_folder, std::u16string_view stem);

  // A character counts as either tone only when both are in real use. A reviewed two-tone
  // character (看 听 …) is either wherever a book of 平声 and 仄声 groups lists it. A
  // character the book lists in both tones takes the tone 【平仄用例】 gives it (either,
  // level or oblique) when the entry names it once. Otherwise, and in a book whose entry is
  // missing or lacks one of its three lines, the groups decide: either when it stands in
  // both kinds of group on their first lines, else the tone of its first lines; a character
  // that stands only on second lines (readings no poem rhymes) takes their tones.
  Tone ToneOf(char32_t c) const;
  // The groups (indexes into Groups()) where c stands with a level or an oblique reading, in
  // catalog order.
  std::vector<size_t> GroupsOf(char32_t c, Tone tone) const;
  // Whether c stands on the first line of the group, the members in real use.
  bool InCommonUse(char32_t c, size_t group) const;
  // Two level groups whose members a first line may borrow for each other (东 and 冬 …).
  bool AreNeighbours(size_t a, size_t b) const;
  const std::vector<ToneGroup>& Groups() const { return groups_; }

 private:
  struct Standing {
    uint32_t group;
    bool oblique;
    bool common;  // on the group's first line
  };
  std::vector<ToneGroup> groups_;
  std::unordered_map<char16_t, std::vector<Standing>> standings_;
  std::unordered_map<char16_t, Tone> usage_;  // from 【平仄用例】; kUnknown: named twice
  bool tone_classed_ = false;  // groups carry 平声/仄声: a classical book
};

}  // namespace engine
