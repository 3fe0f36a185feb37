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

// A section's own entry text after its explanation (if any): the book, the section and the
// number of its groups, then the groups in the book's order, each with its number
// («平水韵上平声十五韵：一东 二冬 三江 …»), since the topic folders stand in code-point order.
std::u16string PingshuiSectionText(size_t section);

// The book's own entry text after its explanation: the line of level groups whose members a
// first line may borrow for each other (首句借邻韵), which the meter check reads
// (verse::kNeighbourLabel): «邻韵：东冬 江阳 支微齐 …».
std::u16string PingshuiBookText();

// The headwords of both rhyme books' groups, which no other store may hold: the lookup must
// reach the group.
std::unordered_set<std::u16string> RhymeHeadwords();

// The forms a 广韵 character takes in the book: its own simplified form by OpenCC's table
// (東 → 东), and, for a form outside GB2312 that CC-CEDICT writes as, or calls a variant of,
// one other character, that character (胷 → 胸, 鞌 → 鞍, 聮 → 联).
class ModernForms {
 public:
  explicit ModernForms(const Sources& sources);
  // The character itself by OpenCC: its own form.
  std::u16string Own(const std::u16string& character) const;
  // The common character a rare variant folds into, or "" when it folds into none.
  std::u16string FoldedInto(const std::u16string& own_form) const;

 private:
  const Sources& sources_;
  std::unordered_map<std::u16string, std::u16string> variant_targets_;  // CC-CEDICT's folds
};

// A reading reviewed one by one: the character in the group of `rhyme` (a 广韵 rhyme as the
// source writes it).
struct ReviewedReading {
  char16_t character;
  std::u16string rhyme;
  bool operator==(const ReviewedReading&) const = default;
};
// The reviewed readings (data/reviewed/pingshui_readings.tsv and
// pingshui_false_readings.tsv).
struct ReviewedReadings {
  std::vector<ReviewedReading> added;  // readings the source lacks or writes under another
                                       // character
  // Readings the source gives a character that are not the character's (a stand-in for a
  // rare one): left out.
  std::vector<ReviewedReading> false_readings;
};

// What became of the 广韵's characters.
struct PingshuiReport {
  size_t characters = 0;  // characters of the 广韵, once per rhyme they stand in
  size_t folded = 0;      // of them, turned into another simplified character by a variant
  std::map<std::string, size_t> left_out;  // reason → count
};

// The characters of each group (indexes into kPingshuiGroups), and the groups of each
// character, in the book's order.
struct PingshuiMembers {
  std::vector<std::vector<char16_t>> members;               // per group, in the source's order
  std::unordered_map<char16_t, std::vector<size_t>> groups;  // per character
};

// A character's groups are those of its own 广韵 readings (the character itself or its
// traditional forms: the characters OpenCC turns into it), with the reviewed readings added
// and the reviewed false ones taken away. A variant outside GB2312 is folded into the
// common character it is a form of only when that character has no 广韵 reading of its
// own (胷 → 胸 where 胸 has none; never 蘤 → 花, which stands in 麻 by itself), and
// otherwise stands as itself when the code page holds it (瞭, not 了); a character
// the code page lacks may stand as the form its gloss names (𩏑 亦作韓 → 韩) on the same
// terms.
PingshuiMembers FindPingshuiMembers(const std::vector<GuangyunCharacter>& guangyun,
                                    const ModernForms& forms, const ReviewedReadings& reviewed,
                                    PingshuiReport& report);

// How often the corpus's regulated verse rhymes a character in a group: (group, character)
// → the number of rhyme positions.
using RhymeCounts = std::map<std::pair<size_t, char16_t>, uint64_t>;

// The rhyme characters of a shi: the last characters of the even lines of a poem of four or
// more lines, an even number, all of five or all of seven characters (each line given
// without punctuation, a damaged line as ""). "" for a poem of another shape.
std::u16string ShiRhymeCharacters(const std::vector<std::u16string>& lines);

// Counts the rhymes of the shi, given as each poem's rhyme characters. Regulated verse (four
// or eight lines) counts for the one level group its rhyme characters all share, or when they
// share none, for the one oblique group they share. Regulated verse rhymes almost only in
// level tones, so the oblique groups also count the longer shi (古体) whose rhyme characters
// share one oblique group and no level group. Poems whose rhyme characters share no group or
// several count nothing. `poems_counted` (when given) receives how many poems counted.
RhymeCounts CountShiRhymes(const std::vector<std::u16string>& rhyme_characters,
                           const PingshuiMembers& members, size_t* poems_counted = nullptr);

// The 106 groups in the book's order: description "平声上平一东：" (tone class, section,
// number), then on its first line the members the corpus rhymes in the group, by how often,
// then by `frequency`, then in code-point order; on the second line the members no poem
// rhymes there (as CountShiRhymes counts), by frequency.
std::vector<RhymeGroupText> BuildPingshuiGroups(const PingshuiMembers& members,
                                                const RhymeCounts& rhymes,
                                                const CharacterFrequency& frequency);

}  // namespace databuild
