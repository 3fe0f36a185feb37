// Putting back the characters the corpus lost from ci.
#include "databuild/text/ci_repairs.h"

#include "databuild/text/classical_text.h"

namespace databuild {
namespace {

// A unit of a clause: a Han character (a trail surrogate included) or the lost mark.
bool InClause(char16_t c) {
  return IsHanUnit(c) || (c >= 0xDC00 && c <= 0xDFFF) || c == kLostCharacter;
}

// Where `clause` stands whole in `text` (no clause unit just before or after it): the
// positions, at most two.
std::vector<size_t> WholeClauses(std::u16string_view text, std::u16string_view clause) {
  std::vector<size_t> found;
  for (size_t at = text.find(clause); at != std::u16string_view::npos && found.size() < 2;
       at = text.find(clause, at + 1)) {
    const size_t end = at + clause.size();
    if ((at == 0 || !InClause(text[at - 1])) && (end == text.size() || !InClause(text[end]))) {
      found.push_back(at);
    }
  }
  return found;
}

}  // namespace

bool OnlyPutsIn(std::u16string_view clause, std::u16string_view restored) {
  const bool fills = clause.find(kLostCharacter) != std::u16string_view::npos;
  if (clause.empty() || restored.size() < clause.size() ||
      (restored.size() == clause.size() && !fills) ||
      restored.find(kLostCharacter) != std::u16string_view::npos) {
    return false;
  }
  size_t at = 0;
  for (const char16_t c : clause) {
    if (c == kLostCharacter) {
      if (at == restored.size()) return false;
      ++at;
      continue;
    }
    while (at < restored.size() && restored[at] != c) ++at;
    if (at == restored.size()) return false;
    ++at;
  }
  return true;
}

std::vector<size_t> RepairCi(std::span<const CiRepair> repairs, std::u16string_view author,
                             std::u16string_view tune, std::u16string& text) {
  std::vector<size_t> applied;
  for (size_t i = 0; i < repairs.size(); ++i) {
    const CiRepair& repair = repairs[i];
    if (repair.author != author || repair.tune != tune) continue;
    const std::vector<size_t> found = WholeClauses(text, repair.clause);
    if (found.size() != 1) continue;
    text.replace(found.front(), repair.clause.size(), repair.restored);
    applied.push_back(i);
  }
  return applied;
}

}  // namespace databuild
