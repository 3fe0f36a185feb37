// The vocabulary with counts (essay/essay.txt): one word a line in traditional characters and
// how often a corpus holds it, "風吹<TAB>1389". It holds much classical diction, and n-grams
// too (風吹, 照人, 山高), so it is evidence of a word only beside the poems' own use.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "databuild/text/classical_text.h"

namespace databuild {

struct Vocabulary {
  // Each word in simplified characters, converted as the poems are (the longest phrase
  // first): the counts of the traditional words that convert to it, added up.
  std::unordered_map<std::u16string, uint64_t> counts;
  size_t damaged = 0;  // lines left out: no tab, no word, a count that is not a number, bad UTF-8
};

// The words of the vocabulary's text (LF or CR LF line ends; blank lines are skipped).
Vocabulary ReadVocabulary(std::string_view text, const ClassicalText& to_simplified);

// The vocabulary file under `root` (essay/essay.txt). Throws SourceError when it is missing,
// unreadable or holds no word.
Vocabulary ReadVocabularyFile(const std::filesystem::path& root, const ClassicalText& to_simplified);

// The vocabulary file's name as the messages and the report give it.
inline constexpr std::string_view kVocabularyFile = "essay/essay.txt";

}  // namespace databuild
