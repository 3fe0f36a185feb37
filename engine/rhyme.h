// Rhyme expansion: a rhyme-group entry lists characters after its heading, and each gets a
// block of the words that end in it. Two kinds of entry are groups:
//   «【东韵】平声上平一东：东同铜»        the third character is "韵": the heading is always the
//                                       first 11 characters, whatever they are
//   «【第七部】平上去声第七：元园␍␊远»    a 部 of the 词林正韵, headword 第一部 … 第十九部: the
//                                       heading is the bracketed headword and a description of
//                                       7 characters ending in "：" (12 or 13 characters); an
//                                       entry too short for it, or whose description does not
//                                       end in "：", is no group
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/files.h"

namespace engine {

inline constexpr size_t kRhymeHeadingLength = 11;   // characters skipped before the expansion
inline constexpr char16_t kRhymeGroupMark = u'韵';  // third character of a rhyme-group entry

// A 部's headword: "第", the number as the book writes it (一 … 十, 十一 … 十九), "部".
inline constexpr char16_t kSectionHeadwordStart = u'第';
inline constexpr char16_t kSectionHeadwordEnd = u'部';
inline constexpr int kSectionCount = 19;
// The description after a 部's bracketed headword, "平上去声第七：", and its last character.
inline constexpr size_t kSectionDescriptionLength = 7;
inline constexpr char16_t kSectionDescriptionEnd = u'：';

// The number (1–19) of the 部 a headword names («第七部» → 7, «第十五部» → 15), or 0 for any
// other headword («第二十部», «第〇部», «第十部分»).
int SectionNumber(std::u16string_view headword);

// How many characters the expansion skips before the members: the heading's length for a
// 部's entry as above, else 11.
size_t RhymeHeadingLength(std::u16string_view entry);

// Whether an entry is a rhyme group's: its third character is "韵", or it is a 部's entry.
bool IsRhymeGroupEntry(std::u16string_view entry);

// Which group a rhyme word is read in, where a character stands in more than one group (长 is
// cháng in 阳韵 and zhǎng in 养韵). The data folder ships it as the article "韵词归韵": one row
// a line, the word, a tab and the headword of its group, a 平水韵 group or a 部 of the
// 词林正韵 (a word may have a row of each):
//   成长	养韵
//   漫长	阳韵
//   银行	第二部
// Lines that are no row (no tab, an empty side, a second tab) are skipped.
inline constexpr std::u16string_view kRhymeWordGroupsArticle = u"韵词归韵";

class RhymeWordGroups {
 public:
  // Adds a row; false (and nothing added) when either side is empty or holds a tab.
  bool Add(std::u16string_view word, std::u16string_view group);
  static RhymeWordGroups FromTableText(std::u16string_view table);

  // Whether some row names `group`: only such a group's expansion is sorted by the rows.
  bool NamesGroup(std::u16string_view group) const;
  // Whether `word`, expanded in `group`, is read elsewhere and so left out there: it has rows
  // of the same book as `group` (a 部 or a 平水韵 group) and none of them names `group`.
  bool ReadElsewhere(std::u16string_view word, std::u16string_view group) const;
  size_t size() const { return rows_; }

 private:
  std::unordered_map<std::u16string, std::vector<std::u16string>> groups_;  // word → groups
  std::unordered_set<std::u16string> named_;                                 // every group named
  size_t rows_ = 0;
};

// The table of the data folder; empty when it is missing or holds no row.
RhymeWordGroups ReadRhymeWordGroups(const host::FileSystem& files,
                                    const std::u16string& data_folder);

// Expands a rhyme-group entry, as the view shows it: the entry and CR LF, then one block for
// every character of the entry past its heading (RhymeHeadingLength) that passes the
// double-byte test (full-width punctuation included; ASCII and line breaks are passed over):
// the character, "：", CR LF and a line per rhyme list of the notes folder that holds words
// ending in it. When `word_groups` names the group `headword`, a word it reads in another
// group is left out of the line (the line goes when no word is left); words it does not name
// stay. A headword that IsListedCharacter refuses gives "请输入中文。". nullopt when one of
// the three rhyme lists cannot be read (each is read once per call).
std::optional<std::u16string> ExpandRhymeGroup(const host::FileSystem& files,
                                               const std::u16string& notes_folder,
                                               std::u16string_view entry,
                                               std::u16string_view headword,
                                               const RhymeWordGroups& word_groups = {});

}  // namespace engine
