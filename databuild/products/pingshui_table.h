// The 平水韵's table: its five sections and 106 groups, each group made of the 广韵 rhymes that
// were allowed to rhyme together (冬 and 钟 → 二冬; 支, 脂 and 之 → 四支; 上声 迥, 拯 and
// 等 → 迥 …).
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>

#include "verse/tone_book.h"

namespace databuild {

using verse::kClassicalBook;  // store stem, topic folder
inline constexpr size_t kPingshuiGroupCount = 106;

struct PingshuiGroup {
  int section;    // index into kPingshuiSections
  int number;     // 1-based within the section
  char16_t name;  // the group's name (simplified): 东
  // The headword's first character: the name, but where the name fails the double-byte test
  // (麌) the other 广韵 rhyme of the group (姥), so that its folder can be expanded.
  char16_t key;
  std::u16string_view guangyun_rhymes;  // the 广韵 rhymes it merges, as the source writes them
};

struct PingshuiSection {
  std::u16string_view folder;      // 上平声: the topic subfolder
  std::u16string_view short_name;  // 上平: in the description
  std::u16string_view tone_class;  // 平声 or 仄声
};

inline constexpr std::array<PingshuiSection, 5> kPingshuiSections = {{
    {u"上平声", u"上平", verse::kLevelClass},
    {u"下平声", u"下平", verse::kLevelClass},
    {u"上声", u"上声", verse::kObliqueClass},
    {u"去声", u"去声", verse::kObliqueClass},
    {u"入声", u"入声", verse::kObliqueClass},
}};

extern const std::array<PingshuiGroup, kPingshuiGroupCount> kPingshuiGroups;

// The index in kPingshuiGroups of the group named `name` (东, 冬 …); kPingshuiGroupCount when
// no group has that name.
size_t PingshuiGroupNamed(char16_t name);

// The headwords of the rhyme books' groups (and the 词林正韵's 部), which no other store may
// hold: the lookup must reach the group.
std::unordered_set<std::u16string> RhymeHeadwords();

}  // namespace databuild
