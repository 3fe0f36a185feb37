// The 平水韵, the rhyme book of classical poetry: 106 groups, each made of the 广韵 rhymes
// that were allowed to rhyme together (冬 and 钟 → 二冬; 支, 脂 and 之 → 四支; 上声 迥, 拯 and
// 等 → 迥 …). Its characters come from the 广韵 with the rhyme each stands in, turned into
// simplified forms: OpenCC's table (東 → 东), then a variant outside GB2312 that CC-CEDICT
// writes as, or calls a variant of, one other character (胷 → 胸, 鞌 → 鞍, 聮 → 联); a
// character code page 936 lacks stands as the form its gloss says it is also written as
// (𩏑 亦作韓 → 韩). A character with several readings stands in each of their groups (中 in
// 东 and in 送).
#pragma once
#include <array>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "databuild/products/rhyme_groups.h"
#include "databuild/readers/sources.h"

namespace databuild {

inline constexpr std::u16string_view kClassicalBook = u"平水韵";  // store stem, topic folder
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
    {u"上平声", u"上平", u"平声"},
    {u"下平声", u"下平", u"平声"},
    {u"上声", u"上声", u"仄声"},
    {u"去声", u"去声", u"仄声"},
    {u"入声", u"入声", u"仄声"},
}};

extern const std::array<PingshuiGroup, kPingshuiGroupCount> kPingshuiGroups;

// A section's own entry text after its explanation (if any): the book, the section and the
// number of its groups, then the groups in the book's order, each with its number
// («平水韵上平声十五韵：一东 二冬 三江 …»), since the topic folders stand in code-point order.
std::u16string PingshuiSectionText(size_t section);

// The headwords of both rhyme books' groups, which no other store may hold: the lookup must
// reach the group.
std::unordered_set<std::u16string> RhymeHeadwords();

// Turns a 广韵 character into the form the book lists; may return a string of another
// length (or one that fails the double-byte test), which the book then leaves out.
class ModernForms {
 public:
  explicit ModernForms(const Sources& sources);
  // `folded` (when given) is set when a variant was folded into another character.
  std::u16string Of(const std::u16string& character, bool* folded = nullptr) const;

 private:
  const Sources& sources_;
  std::unordered_map<std::u16string, std::u16string> variant_targets_;  // CC-CEDICT's folds
};

// What became of the 广韵's characters.
struct PingshuiReport {
  size_t characters = 0;  // characters of the 广韵, once per rhyme they stand in
  size_t folded = 0;      // of them, turned into another simplified character by a variant
  std::map<std::string, size_t> left_out;  // reason → count
};

// The 106 groups in the book's order: description "平声上平一东：" (tone class, section,
// number), then the members.
std::vector<RhymeGroupText> BuildPingshuiGroups(const std::vector<GuangyunCharacter>& guangyun,
                                                const ModernForms& forms,
                                                const CharacterFrequency& frequency,
                                                PingshuiReport& report);

}  // namespace databuild
