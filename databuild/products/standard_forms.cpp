// Folding listed words to their standard forms.
#include "databuild/products/standard_forms.h"

#include <algorithm>
#include <unordered_set>

namespace databuild {
namespace {

// This is how many links StandardOf follows from a character before it gives up.
constexpr int kMostSteps = 3;

// Adds a directed link only once per target. Links that leave the Basic Multilingual Plane, and
// links from a character to itself, are dropped.
void Link(std::unordered_map<char16_t, std::vector<char16_t>>& links, char32_t from, char32_t to) {
  if (from > 0xFFFF || to > 0xFFFF || from == to) return;  // listed words are double-byte
  std::vector<char16_t>& targets = links[static_cast<char16_t>(from)];
  if (std::find(targets.begin(), targets.end(), static_cast<char16_t>(to)) == targets.end()) {
    targets.push_back(static_cast<char16_t>(to));
  }
}

}  // namespace

// Links come from Unihan variants, from OpenCC and the simplified forms (traditional to
// simplified), and from CEDICT variant references. Each link is taken only when both sides are a
// single code unit.
StandardForms::StandardForms(const Unihan& unihan, const Sources& sources) : unihan_(unihan) {
  for (const auto& [from, targets] : unihan.variants) {
    for (char32_t to : targets) Link(links_, from, to);
  }
  for (const auto& [traditional, simplified] : sources.opencc_simplified) {
    if (traditional.size() == 1 && simplified.size() == 1) {
      Link(links_, traditional[0], simplified[0]);
    }
  }
  for (const auto& [traditional, simplified] : sources.simplified_forms) {
    if (traditional.size() == 1 && simplified.size() == 1) {
      Link(links_, traditional[0], simplified[0]);
    }
  }
  for (const CedictEntry& entry : sources.cedict) {
    if (entry.simplified.size() != 1) continue;
    for (size_t id : entry.variant_ids) {
      const std::u16string& target = sources.variants[id].simplified;
      if (target.size() == 1) Link(links_, entry.simplified[0], target[0]);
    }
  }
}

bool StandardForms::IsStandard(char16_t c) const { return unihan_.standard.contains(c); }

// Searches breadth first, one step of links at a time, and returns the first standard target
// found. Nearer targets therefore win. For example, if c links to a and a links to b, with only b
// standard, then step 0 queues a and step 1 returns b. The search returns 0 when no standard
// character lies within kMostSteps.
char16_t StandardForms::StandardOf(char16_t c) const {
  if (IsStandard(c)) return c;
  std::vector<char16_t> reached = {c};
  // `seen` stops cycles between variants from being queued again.
  std::unordered_set<char16_t> seen = {c};
  for (int step = 0; step < kMostSteps; ++step) {
    std::vector<char16_t> next;
    for (char16_t from : reached) {
      const auto found = links_.find(from);
      if (found == links_.end()) continue;
      for (char16_t to : found->second) {
        if (IsStandard(to)) return to;
        if (seen.insert(to).second) next.push_back(to);
      }
    }
    reached = std::move(next);
  }
  return 0;
}

std::vector<std::u16string> StandardListedWords(
    const std::vector<std::u16string>& words, const StandardForms& forms,
    const std::unordered_set<std::u16string>& obscenities, const WordTest& exists,
    const WordTest& explained, std::map<std::string, size_t>& counts) {
  // Words are kept in the order they first appear, and `kept` drops duplicates. `counts` tallies
  // the words that are dropped or folded under kObscene, kNonStandard and kFolded.
  std::vector<std::u16string> standard;
  standard.reserve(words.size());
  std::unordered_set<std::u16string> kept;
  for (const std::u16string& word : words) {
    if (obscenities.contains(word) && !explained(word)) {
      ++counts[kObscene];
      continue;
    }
    std::u16string folded = word;
    bool foldable = true;
    for (char16_t& c : folded) {
      c = forms.StandardOf(c);
      // A 0 marks a character with no standard form in reach, so the word cannot fold.
      if (c == 0) foldable = false;
    }
    // An unchanged word is made only of standard characters, and it is kept without the `exists`
    // check.
    if (folded == word) {
      if (kept.insert(word).second) standard.push_back(word);
      continue;
    }
    if (!foldable || !exists(folded) || (obscenities.contains(folded) && !explained(folded))) {
      ++counts[kNonStandard];
      continue;
    }
    ++counts[kFolded];
    // The folded form may repeat a word that was kept earlier, so only one copy stays.
    if (kept.insert(folded).second) standard.push_back(std::move(folded));
  }
  return standard;
}

}  // namespace databuild
