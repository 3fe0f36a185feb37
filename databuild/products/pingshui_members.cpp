// Finding the characters of the 平水韵's groups in the 广韵.
#include "databuild/products/pingshui_members.h"

#include <algorithm>
#include <unordered_set>

#include "databuild/products/pingshui_table.h"
#include "databuild/text/code_page.h"
#include "engine/text_rules.h"

namespace databuild {
namespace {

constexpr std::u16string_view kVariantSense = u"variant of";  // CC-CEDICT: "variant of 胸[xiong1]"

// Reasons in the report.
constexpr char kNotSingleCharacter[] = "no simplified form of one character";
constexpr char kNotDoubleByte[] = "not in code page 936 or fails the double-byte test";
constexpr char kUnknownRhyme[] = "stands in a rhyme the table does not name";
constexpr char kVariantOfOwnReadings[] = "a variant of a character with readings of its own";
constexpr char kFalseReading[] = "a reading reviewed as another character's";

bool IsOneCodePoint(std::u16string_view text) {
  if (text.size() == 1) return !(text[0] >= 0xD800 && text[0] <= 0xDFFF);
  return text.size() == 2 && text[0] >= 0xD800 && text[0] <= 0xDBFF && text[1] >= 0xDC00 &&
         text[1] <= 0xDFFF;
}

// GB2312's characters: code page 936 codes with both bytes from A1 (lead bytes up to F7).
bool IsGb2312Character(std::u16string_view text) {
  if (text.size() != 1 || !RoundTrips(text[0])) return false;
  const int code = engine::SignedCode(text[0]) + 65536;
  return code >= 0xA1A1 && code <= 0xF7FE && (code & 0xFF) >= 0xA1;
}

bool StartsLowerCase(std::u16string_view reading) {
  return !reading.empty() && reading[0] >= u'a' && reading[0] <= u'z';
}

// The character as a book member, or 0 when it is not one double-byte character.
char16_t Member(const std::u16string& form) {
  return form.size() == 1 && IsWordCharacter(form[0]) ? form[0] : 0;
}

}  // namespace

ModernForms::ModernForms(const Sources& sources) : sources_(sources) {
  // Every single character that CC-CEDICT (in a common noun's reading, not a name's) writes
  // as another one, or calls only a variant of another one; one with two such targets, or
  // one that GB2312 holds (a character of its own, 谭 邱 斌), is not folded.
  std::unordered_map<std::u16string, std::u16string> targets;
  std::unordered_set<std::u16string> ambiguous;
  const auto note = [&](const std::u16string& from, const std::u16string& to) {
    if (from == to || !IsOneCodePoint(from) || !IsOneCodePoint(to) || IsGb2312Character(from)) {
      return;
    }
    const auto [at, inserted] = targets.emplace(from, to);
    if (!inserted && at->second != to) ambiguous.insert(from);
  };
  for (const CedictEntry& entry : sources.cedict) {
    if (!StartsLowerCase(entry.reading)) continue;
    note(entry.traditional, entry.simplified);
    const bool only_a_variant =
        !entry.variant_ids.empty() &&
        std::all_of(entry.senses.begin(), entry.senses.end(), [](const std::u16string& sense) {
          return sense.find(kVariantSense) != std::u16string::npos;
        });
    if (!only_a_variant) continue;
    for (size_t id : entry.variant_ids) {
      note(entry.simplified, sources.variants[id].simplified);
      note(entry.traditional, sources.variants[id].simplified);
    }
  }
  for (const std::u16string& from : ambiguous) targets.erase(from);
  variant_targets_ = std::move(targets);
}

std::u16string ModernForms::Own(const std::u16string& character) const {
  if (const auto simplified = sources_.opencc_simplified.find(character);
      simplified != sources_.opencc_simplified.end()) {
    return simplified->second;
  }
  return character;
}

std::u16string ModernForms::FoldedInto(const std::u16string& own_form) const {
  const auto target = variant_targets_.find(own_form);
  return target == variant_targets_.end() ? u"" : target->second;
}

std::unordered_set<char16_t> ChemicalCharacters(const std::vector<CedictEntry>& cedict) {
  std::unordered_set<char16_t> chemical, other;
  for (const CedictEntry& entry : cedict) {
    if (entry.simplified.size() != 1 || !StartsLowerCase(entry.reading)) continue;
    const bool only_chemical =
        !entry.senses.empty() &&
        std::all_of(entry.senses.begin(), entry.senses.end(), [](const std::u16string& sense) {
          return sense.find(u"(chemistry)") != std::u16string::npos ||
                 sense.find(u"(radical)") != std::u16string::npos;
        });
    (only_chemical ? chemical : other).insert(entry.simplified[0]);
  }
  std::erase_if(chemical, [&other](char16_t c) { return other.contains(c); });
  return chemical;
}

PingshuiMembers FindPingshuiMembers(const std::vector<GuangyunCharacter>& guangyun,
                                    const ModernForms& forms, const ReviewedReadings& reviewed,
                                    PingshuiReport& report) {
  std::unordered_map<std::u16string, size_t> group_of_rhyme;
  for (size_t group = 0; group < kPingshuiGroups.size(); ++group) {
    for (char16_t rhyme : kPingshuiGroups[group].guangyun_rhymes) {
      group_of_rhyme.emplace(std::u16string(1, rhyme), group);
    }
  }
  const auto is_false = [&reviewed](char16_t character, const std::u16string& rhyme) {
    const std::vector<ReviewedReading>& false_readings = reviewed.false_readings;
    return std::find(false_readings.begin(), false_readings.end(),
                     ReviewedReading{character, rhyme}) != false_readings.end();
  };

  PingshuiMembers found;
  found.members.resize(kPingshuiGroups.size());
  const auto add = [&found](char16_t character, size_t group, const std::u16string& rhyme,
                            Rounding rounding) {
    std::vector<PingshuiMembers::Origin>& origins = found.origins[character];
    const PingshuiMembers::Origin origin{group, rhyme, rounding};
    if (std::find(origins.begin(), origins.end(), origin) == origins.end()) {
      origins.push_back(origin);
    }
    std::vector<size_t>& groups = found.groups[character];
    if (std::find(groups.begin(), groups.end(), group) != groups.end()) return;
    groups.push_back(group);
    found.members[group].push_back(character);
  };

  // Own readings first; folds wait until every character's own readings are known.
  struct Fold {
    char16_t into;
    size_t group;
    char16_t itself;  // the variant's own form when it is a member character, else 0
    const GuangyunCharacter* reading;
  };
  std::vector<Fold> folds;
  for (const GuangyunCharacter& entry : guangyun) {
    ++report.characters;
    const auto group = group_of_rhyme.find(entry.rhyme);
    if (group == group_of_rhyme.end()) {
      ++report.left_out[kUnknownRhyme];
      continue;
    }
    std::u16string form = forms.Own(entry.character);
    std::u16string folded = forms.FoldedInto(form);
    // A character the code page lacks may stand as the form its gloss names (𩏑 亦作韓).
    if (folded.empty() && !Member(form) && !entry.also_written.empty()) {
      folded = forms.Own(entry.also_written);
      if (const std::u16string further = forms.FoldedInto(folded); !further.empty()) {
        folded = further;
      }
    }
    if (!folded.empty()) {
      if (!IsOneCodePoint(folded)) {
        ++report.left_out[kNotSingleCharacter];
      } else if (!Member(folded)) {
        ++report.left_out[kNotDoubleByte];
      } else {
        folds.push_back({folded[0], group->second, Member(form), &entry});
      }
      continue;
    }
    if (!IsOneCodePoint(form)) {
      ++report.left_out[kNotSingleCharacter];
      continue;
    }
    if (!Member(form)) {
      ++report.left_out[kNotDoubleByte];
      continue;
    }
    if (is_false(form[0], entry.rhyme)) {
      ++report.left_out[kFalseReading];
      continue;
    }
    add(form[0], group->second, entry.rhyme, entry.rounding);
  }
  for (const ReviewedReading& reading : reviewed.added) {
    if (const auto group = group_of_rhyme.find(reading.rhyme); group != group_of_rhyme.end()) {
      add(reading.character, group->second, reading.rhyme, Rounding::kNeither);
    }
  }
  // Characters with readings of their own before any fold: a fold never adds to them.
  std::unordered_set<char16_t> own;
  for (const auto& [character, groups] : found.groups) own.insert(character);
  for (const Fold& fold : folds) {
    if (own.contains(fold.into)) {
      // The variant keeps its reading under its own form (瞭, which CC-CEDICT writes 了).
      if (fold.itself) {
        add(fold.itself, fold.group, fold.reading->rhyme, fold.reading->rounding);
      } else {
        ++report.left_out[kVariantOfOwnReadings];
      }
      continue;
    }
    ++report.folded;
    add(fold.into, fold.group, fold.reading->rhyme, fold.reading->rounding);
  }
  return found;
}

}  // namespace databuild
