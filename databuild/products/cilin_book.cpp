// Deriving the 词林正韵 from the 平水韵's members.
#include "databuild/products/cilin_book.h"

#include <algorithm>
#include <set>
#include <utility>

#include "databuild/products/pingshui_table.h"

namespace databuild {
namespace {

// Each 平水韵 group's 部, in the order of kPingshuiGroups; a split group's is the 部 of the
// readings the rule does not move.
// clang-format off
constexpr std::array<int, kPingshuiGroupCount> kGroupSections = {
    // 上平声: 东 冬 江 支 微 鱼 虞 齐 佳 灰 真 文 元 寒 删
    1, 1, 2, 3, 3, 4, 4, 3, 5, 3, 6, 6, 7, 7, 7,
    // 下平声: 先 萧 肴 豪 歌 麻 阳 庚 青 蒸 尤 侵 覃 盐 咸
    7, 8, 8, 8, 9, 10, 2, 11, 11, 11, 12, 13, 14, 14, 14,
    // 上声: 董 肿 讲 纸 尾 语 麌 荠 蟹 贿 轸 吻 阮 旱 潸 铣 筱 巧 皓 哿 马 养 梗 迥 有 寝 感 琰 豏
    1, 1, 2, 3, 3, 4, 4, 3, 5, 3, 6, 6, 7, 7, 7, 7, 8, 8, 8, 9, 10, 2, 11, 11, 12, 13, 14, 14, 14,
    // 去声: 送 宋 绛 寘 未 御 遇 霁 泰 卦 队 震 问 愿 翰 谏 霰 啸 效 号 个 祃 漾 敬 径 宥 沁 勘 艳 陷
    1, 1, 2, 3, 3, 4, 4, 3, 3, 5, 3, 6, 6, 7, 7, 7, 7, 8, 8, 8, 9, 10, 2, 11, 11, 12, 13, 14, 14, 14,
    // 入声: 屋 沃 觉 质 物 月 曷 黠 屑 药 陌 锡 职 缉 合 叶 洽
    15, 15, 16, 17, 18, 18, 18, 18, 18, 16, 17, 17, 17, 17, 19, 18, 19,
};
// clang-format on

// The split groups' readings that leave the group's 部: the group, the 广韵 rhymes, their 部.
struct MovedRhymes {
  char16_t group;
  std::u16string_view rhymes;
  int section;
};
constexpr MovedRhymes kMoved[] = {
    {u'灰', u"咍", 5}, {u'贿', u"海", 5}, {u'队', u"代", 5},
    {u'元', u"魂痕", 6}, {u'阮', u"混很", 6}, {u'愿', u"慁恨", 6},
};
// 泰: its open readings go to 第五部, the rounded ones and the labials stay in 第三部.
constexpr char16_t kByRounding = u'泰';
constexpr int kOpenSection = 5;
// 佳 and 卦 go whole to 第五部 by the rule; the reviewed table moves their 第十部 side.
constexpr std::u16string_view kReviewedSplit = u"佳卦";
constexpr int kReviewedSection = 10;
constexpr std::u16string_view kSplitGroups = u"佳灰元贿阮泰卦队愿";

}  // namespace

bool IsSplitGroup(size_t group) {
  return group < kPingshuiGroups.size() &&
         kSplitGroups.find(kPingshuiGroups[group].name) != std::u16string_view::npos;
}

std::vector<int> SectionsOfGroup(size_t group) {
  if (group >= kPingshuiGroups.size()) return {};
  std::vector<int> sections = {kGroupSections[group]};
  const char16_t name = kPingshuiGroups[group].name;
  const auto add = [&sections](int section) {
    if (std::find(sections.begin(), sections.end(), section) == sections.end()) {
      sections.push_back(section);
    }
  };
  if (name == kByRounding) add(kOpenSection);
  for (const MovedRhymes& moved : kMoved) {
    if (moved.group == name) add(moved.section);
  }
  if (kReviewedSplit.find(name) != std::u16string_view::npos) add(kReviewedSection);
  std::sort(sections.begin(), sections.end());
  return sections;
}

int CilinSectionByRule(size_t group, std::u16string_view rhyme, Rounding rounding) {
  if (group >= kPingshuiGroups.size()) return 0;
  const char16_t name = kPingshuiGroups[group].name;
  if (name == kByRounding && rounding == Rounding::kOpen) return kOpenSection;
  for (const MovedRhymes& moved : kMoved) {
    if (moved.group == name && rhyme.size() == 1 &&
        moved.rhymes.find(rhyme[0]) != std::u16string_view::npos) {
      return moved.section;
    }
  }
  return kGroupSections[group];
}

CilinBook::CilinBook(const PingshuiMembers& members,
                     const std::vector<CilinException>& exceptions) {
  // (character, group) → the reviewed 部.
  std::map<std::pair<char16_t, size_t>, const CilinException*> reviewed;
  for (const CilinException& exception : exceptions) {
    reviewed.emplace(std::make_pair(exception.character, exception.group), &exception);
  }
  std::set<std::pair<char16_t, size_t>> applied;

  // (section, oblique, character) → the groups that put it there.
  std::map<std::tuple<int, bool, char16_t>, std::vector<size_t>> standings;
  std::set<std::tuple<int, bool, char16_t>> from_split;
  for (const auto& [character, origins] : members.origins) {
    for (const PingshuiMembers::Origin& origin : origins) {
      std::vector<int> sections;
      if (const auto found = reviewed.find({character, origin.group}); found != reviewed.end()) {
        sections = found->second->sections;
        applied.insert(found->first);
      } else {
        sections = {CilinSectionByRule(origin.group, origin.rhyme, origin.rounding)};
      }
      const bool oblique =
          kPingshuiSections[static_cast<size_t>(kPingshuiGroups[origin.group].section)]
              .tone_class != verse::kLevelClass;
      for (int section : sections) {
        if (section < 1 || section > kCilinSectionCount) continue;
        std::vector<size_t>& groups = standings[{section, oblique, character}];
        if (std::find(groups.begin(), groups.end(), origin.group) == groups.end()) {
          groups.push_back(origin.group);
        }
        if (IsSplitGroup(origin.group)) from_split.insert({section, oblique, character});
      }
    }
  }
  for (auto& [key, groups] : standings) {
    const auto& [section, oblique, character] = key;
    std::sort(groups.begin(), groups.end());
    members_[static_cast<size_t>(section)].push_back({character, oblique, std::move(groups)});
  }
  for (int section = 1; section <= kCilinSectionCount; ++section) {
    std::stable_sort(members_[static_cast<size_t>(section)].begin(),
                     members_[static_cast<size_t>(section)].end(),
                     [](const Standing& a, const Standing& b) { return a.oblique < b.oblique; });
  }
  for (const auto& [section, oblique, character] : from_split) {
    RowCounts& counts = split_counts_[static_cast<size_t>(section)];
    ++(oblique ? counts.oblique : counts.level);
  }
  for (const CilinException& exception : exceptions) {
    if (!applied.contains({exception.character, exception.group})) unused_.push_back(exception);
  }
  IndexSections();
}

void CilinBook::IndexSections() {
  sections_.clear();
  for (int section = 1; section <= kCilinSectionCount; ++section) {
    for (const Standing& standing : members_[static_cast<size_t>(section)]) {
      std::vector<int>& sections = sections_[standing.character];
      if (sections.empty() || sections.back() != section) sections.push_back(section);
    }
  }
}

std::vector<int> CilinBook::SectionsOf(char16_t c) const {
  const auto found = sections_.find(c);
  return found == sections_.end() ? std::vector<int>{} : found->second;
}

const std::vector<CilinBook::Standing>& CilinBook::Members(int section) const {
  static const std::vector<Standing> kNone;
  if (section < 1 || section > kCilinSectionCount) return kNone;
  return members_[static_cast<size_t>(section)];
}

}  // namespace databuild
