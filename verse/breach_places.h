// Where a check found its breaches, character by character, for a reader that marks them in
// the report's lines of the poem (the window's view).
#pragma once
#include <vector>

#include "verse/ci_check.h"
#include "verse/poem_check.h"

namespace verse {

// A run of characters in breach: the line of a shi (the clause of a ci's form) and the
// first position in it, both 1-based, and how many characters.
struct BreachedRun {
  int line;
  int position;
  int length;
  bool operator==(const BreachedRun&) const = default;
};

// The characters a shi's breaches stand on, by line, in line and position order, each once: a
// wrong tone, an off rhyme and 孤平 the character named; 三平尾 the three; 失对 and 失粘 the
// characters of the line whose tone opposes the pattern's mark (the one named when none
// does). Licences mark nothing.
std::vector<BreachedRun> BreachedCharacters(const MeterResult& result);

// The characters a ci's breaches stand on (a wrong tone, an off rhyme), by clause of the form.
std::vector<BreachedRun> BreachedCharacters(const CiResult& result);

}  // namespace verse
