// The 词林正韵, the rhyme book of ci: nineteen 部, each uniting groups of the 平水韵. The
// fourteen 部 of the level, rising and departing tones take a family of level groups with
// its rising and departing groups (第一部: 东 冬, 董 肿, 送 宋); the five 部 of the entering
// tone unite entering groups (第十五部: 屋 沃). Nine groups fall into two 部, and each of
// their characters goes by its 广韵 rhyme: 元 to 第七部 but 魂 痕 to 第六部 (阮 and 愿 alike),
// 灰 to 第三部 but 咍 to 第五部 (贿 and 队 alike, 废 with 队), 泰 by its 呼 (開 to 第五部, 合 and
// the labials to 第三部); 佳 and 卦 go to 第五部, and their characters that stand in 第十部
// with 麻 and 祃 are reviewed one by one, as are the other characters the rule places wrongly
// (data/reviewed/cilin_sections.tsv).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "databuild/products/pingshui_members.h"

namespace databuild {

inline constexpr int kCilinSectionCount = 19;
// 第一部 … 第十四部 unite the level, rising and departing tones; 第十五部 … 第十九部 the entering.
inline constexpr int kCilinLevelSections = 14;

// A reviewed row: the character, as a member of the 平水韵 group `group` (an index into
// kPingshuiGroups), stands in `sections` (ascending, 1–19) and not where the rule puts it.
struct CilinException {
  char16_t character;
  size_t group;
  std::vector<int> sections;
  bool operator==(const CilinException&) const = default;
};

// The 部 that a reading of the 平水韵 group `group` falls in by the rule: the group's own 部,
// or for a group the 词林正韵 splits, the 部 of the 广韵 rhyme `rhyme` (as the source writes
// it) and, in 泰, of the 呼.
int CilinSectionByRule(size_t group, std::u16string_view rhyme, Rounding rounding);

// Whether the 平水韵 group is one of the nine the 词林正韵 splits.
bool IsSplitGroup(size_t group);

// The 部 a 平水韵 group's characters fall in by the rule and the reviewed table's usual moves
// (佳 and 卦 also to 第十部), ascending: one for an unsplit group, two for a split one.
std::vector<int> SectionsOfGroup(size_t group);

// The book derived from the 平水韵's members: where each character stands.
class CilinBook {
 public:
  // A character's place in a 部: its row (oblique: a rising, departing or entering reading)
  // and the 平水韵 groups that put it there.
  struct Standing {
    char16_t character;
    bool oblique;
    std::vector<size_t> groups;
  };

  CilinBook(const PingshuiMembers& members, const std::vector<CilinException>& exceptions);

  // The 部 (1–19) where c stands, ascending; empty for a character the book does not hold.
  // Once KeepListedReadings (databuild/products/cilin_entries.h) has run, as in the builder,
  // these are the 部 whose entries list c.
  std::vector<int> SectionsOf(char16_t c) const;
  // The members of 部 `section` (1–19), in code-point order, level row before oblique.
  const std::vector<Standing>& Members(int section) const;
  // The reviewed rows whose character is no member of their group: they placed nothing.
  const std::vector<CilinException>& UnusedExceptions() const { return unused_; }
  // How many characters the nine split groups put in each 部 (index 1–19), in its level row
  // and in its oblique row.
  struct RowCounts {
    size_t level = 0;
    size_t oblique = 0;
  };
  const std::array<RowCounts, kCilinSectionCount + 1>& SplitCounts() const {
    return split_counts_;
  }

  // Keeps only the standings `keep` accepts (c, section, oblique); SectionsOf follows.
  template <typename Keep>
  void KeepOnly(const Keep& keep) {
    for (int section = 1; section <= kCilinSectionCount; ++section) {
      std::erase_if(members_[static_cast<size_t>(section)], [&](const Standing& s) {
        return !keep(s.character, section, s.oblique);
      });
    }
    IndexSections();
  }

 private:
  void IndexSections();

  std::array<std::vector<Standing>, kCilinSectionCount + 1> members_;  // [0] unused
  std::unordered_map<char16_t, std::vector<int>> sections_;
  std::vector<CilinException> unused_;
  std::array<RowCounts, kCilinSectionCount + 1> split_counts_{};
};

}  // namespace databuild
