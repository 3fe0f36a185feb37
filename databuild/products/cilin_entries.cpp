// Counting the ci's rhymes in the 词林正韵 and composing its entries.
#include "databuild/products/cilin_entries.h"

#include <algorithm>
#include <array>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "databuild/products/pingshui_table.h"
#include "engine/rhyme.h"

namespace databuild {
namespace {

constexpr std::u16string_view kDescriptionEnd = u"：";
// A rhymed member weighs more than any unrhymed one when the entry is fitted.
constexpr uint64_t kRhymedWeight = uint64_t{1} << 62;

bool IsEntering(int section) { return section > kCilinLevelSections; }

}  // namespace

CiRhymeCounts CountCiRhymes(const std::vector<std::vector<std::u16string>>& ci,
                            const CilinBook& book, size_t* ci_counted) {
  // The rows of each character in each 部, looked up once.
  std::unordered_map<char16_t, std::vector<std::tuple<int, bool, bool>>> rows;
  for (int section = 1; section <= kCilinSectionCount; ++section) {
    for (const CilinBook::Standing& s : book.Members(section)) {
      auto& of = rows[s.character];
      if (of.empty() || std::get<0>(of.back()) != section) of.emplace_back(section, false, false);
      (s.oblique ? std::get<2>(of.back()) : std::get<1>(of.back())) = true;
    }
  }
  CiRhymeCounts counts;
  size_t counted = 0;
  for (const std::vector<std::u16string>& clauses : ci) {
    std::vector<char16_t> ends;
    for (const std::u16string& clause : clauses) {
      if (!clause.empty()) ends.push_back(clause.back());
    }
    std::array<int, kCilinSectionCount + 1> per_section{};
    for (char16_t c : ends) {
      const auto found = rows.find(c);
      if (found == rows.end()) continue;
      for (const auto& [section, level, oblique] : found->second) ++per_section[section];
    }
    int best = 0, best_count = 0, runner_up = 0;
    for (int section = 1; section <= kCilinSectionCount; ++section) {
      if (per_section[section] > best_count) {
        runner_up = best_count;
        best = section;
        best_count = per_section[section];
      } else if (per_section[section] > runner_up) {
        runner_up = per_section[section];
      }
    }
    if (best_count < 2 || best_count == runner_up) continue;
    ++counted;
    // The rhyme's tone, from the clause ends of one row there.
    int level_votes = 0, oblique_votes = 0;
    std::vector<std::pair<char16_t, int>> rhymes;  // the clause end and its row: 0 level, 1
                                                   // oblique, 2 either
    for (char16_t c : ends) {
      const auto found = rows.find(c);
      if (found == rows.end()) continue;
      for (const auto& [section, level, oblique] : found->second) {
        if (section != best) continue;
        const int row = level && oblique ? 2 : oblique ? 1 : 0;
        if (row == 0) ++level_votes;
        if (row == 1) ++oblique_votes;
        rhymes.emplace_back(c, row);
      }
    }
    for (const auto& [c, row] : rhymes) {
      bool oblique = row == 1;
      if (row == 2) {
        if (level_votes == oblique_votes) continue;
        oblique = oblique_votes > level_votes;
      }
      ++counts[{best, oblique, c}];
    }
  }
  if (ci_counted) *ci_counted = counted;
  return counts;
}

void KeepListedReadings(CilinBook& book, const CiRhymeCounts& ci_rhymes,
                        const RhymeCounts& shi_rhymes, const ToneUsage& usage) {
  // The tones 【平仄用例】 gives: level, oblique or both.
  std::unordered_map<char16_t, std::pair<bool, bool>> decided;
  for (char16_t c : usage.both) decided[c] = {true, true};
  for (char16_t c : usage.level) decided[c] = {true, false};
  for (char16_t c : usage.oblique) decided[c] = {false, true};
  // The characters the shi rhyme in some group, and the (group, character) they rhyme.
  std::unordered_set<char16_t> rhymed_somewhere;
  for (const auto& [key, count] : shi_rhymes) {
    if (count > 0) rhymed_somewhere.insert(key.second);
  }
  // The groups of each standing, as the book holds them before any is dropped, and the
  // characters that stand in both rows of a 部.
  std::map<std::tuple<int, bool, char16_t>, std::vector<size_t>> groups;
  std::set<std::pair<int, char16_t>> both_rows;
  for (int section = 1; section <= kCilinSectionCount; ++section) {
    for (const CilinBook::Standing& s : book.Members(section)) {
      groups[{section, s.oblique, s.character}] = s.groups;
      if (groups.contains({section, !s.oblique, s.character})) {
        both_rows.insert({section, s.character});
      }
    }
  }
  book.KeepOnly([&](char16_t c, int section, bool oblique) {
    if (const auto tones = decided.find(c); tones != decided.end()) {
      return oblique ? tones->second.second : tones->second.first;
    }
    if (!rhymed_somewhere.contains(c)) return true;
    // The ci's count keeps a reading only where the character has one row in the 部: a
    // clause end in both rows counts in the ci's tone, which a clause end that does not
    // rhyme (风 in a ci rhyming 梦 动) takes as well.
    if (ci_rhymes.contains({section, oblique, c}) && !both_rows.contains({section, c})) {
      return true;
    }
    const auto found = groups.find({section, oblique, c});
    if (found == groups.end()) return false;
    return std::any_of(found->second.begin(), found->second.end(), [&](size_t group) {
      return shi_rhymes.contains({group, c});
    });
  });
}

std::u16string CilinHeadword(int section) {
  return engine::kSectionHeadwordStart + ChineseNumber(section) + engine::kSectionHeadwordEnd;
}

std::u16string CilinDescription(int section) {
  if (IsEntering(section)) {
    return std::u16string(verse::kEnteringSection) + ChineseNumber(section) +
           std::u16string(kDescriptionEnd);
  }
  return std::u16string(verse::kThreeToneSection) +
         (section <= 10 ? std::u16string(1, engine::kSectionHeadwordStart) : u"") +
         ChineseNumber(section) + std::u16string(kDescriptionEnd);
}

std::u16string CilinBookText() {
  std::u16string text =
      u"《词林正韵》，清代戈载编（1821年），依宋词名家的用韵归纳的词韵书，填词押韵多依此书。"
      u"全书十九部：平声、上声、去声合为十四部，同部的平声字自相押韵，上声、去声字可以通押，"
      u"也有平仄通押的词调（如西江月）；入声独立为五部。"
      u"本词典的各部由平水韵的韵合成，平水韵中分属两部的九韵（佳、灰、元，贿、阮，泰、卦、队、愿），"
      u"按《广韵》的韵和开合分字：元韵入第七部，魂、痕入第六部；灰韵入第三部，咍入第五部；泰韵开口入第五部，合口入第三部；"
      u"佳、卦两韵读如麻韵的字（娃、蛙、挂、画等）入第十部。"
      u"每部的条目先列平声字，另起一行列上声、去声字，入声各部只有一行；宋词押得多的字在前。"
      u"\r\n十九部及所合平水韵：";
  constexpr std::u16string_view kTones[] = {u"平声", u"上声", u"去声", u"入声"};
  for (int section = 1; section <= kCilinSectionCount; ++section) {
    std::u16string line = u"\r\n" + CilinHeadword(section);
    for (size_t tone = 0; tone < std::size(kTones); ++tone) {
      std::u16string names;
      for (size_t group = 0; group < kPingshuiGroups.size(); ++group) {
        // 上平声 and 下平声 are both 平声.
        const size_t group_tone =
            static_cast<size_t>(std::max(kPingshuiGroups[group].section - 1, 0));
        if (group_tone != tone) continue;
        const std::vector<int> sections = SectionsOfGroup(group);
        if (std::find(sections.begin(), sections.end(), section) == sections.end()) continue;
        if (!names.empty()) names += u"、";
        names += kPingshuiGroups[group].name;
        if (sections.size() > 1) names += u"（半）";
      }
      if (!names.empty()) line += u"　" + std::u16string(kTones[tone]) + names;
    }
    text += line;
  }
  return text;
}

std::vector<RhymeGroupText> BuildCilinGroups(const CilinBook& book, const CiRhymeCounts& ci_rhymes,
                                             const CharacterFrequency& frequency) {
  std::vector<RhymeGroupText> groups;
  for (int section = 1; section <= kCilinSectionCount; ++section) {
    struct Ranked {
      char16_t character;
      uint64_t rhymed;
      uint64_t frequency;
    };
    std::vector<Ranked> rows[2];
    for (const CilinBook::Standing& s : book.Members(section)) {
      const auto count = ci_rhymes.find({section, s.oblique, s.character});
      rows[s.oblique ? 1 : 0].push_back(
          {s.character, count == ci_rhymes.end() ? 0 : count->second, frequency(s.character)});
    }
    std::vector<RhymeMember> fitted[2];
    for (int row = 0; row < 2; ++row) {
      std::sort(rows[row].begin(), rows[row].end(), [](const Ranked& a, const Ranked& b) {
        if (a.rhymed != b.rhymed) return a.rhymed > b.rhymed;
        if (a.frequency != b.frequency) return a.frequency > b.frequency;
        return a.character < b.character;
      });
      for (const Ranked& member : rows[row]) {
        fitted[row].push_back(
            {member.character, member.rhymed > 0 ? kRhymedWeight + member.rhymed
                                                 : std::min(member.frequency, kRhymedWeight - 1)});
      }
    }
    RhymeGroupText text;
    text.headword = CilinHeadword(section);
    text.left_out = FitMembers(fitted[0], fitted[1], text.headword.size());
    text.folder = {std::u16string(kCiBook), text.headword};
    text.first_line = CilinDescription(section);
    // An entering 部 has its one line of oblique members.
    std::vector<RhymeMember>& first = IsEntering(section) ? fitted[1] : fitted[0];
    for (const RhymeMember& member : first) text.first_line.push_back(member.character);
    if (!IsEntering(section)) {
      for (const RhymeMember& member : fitted[1]) text.second_line.push_back(member.character);
    }
    groups.push_back(std::move(text));
  }
  return groups;
}

}  // namespace databuild
