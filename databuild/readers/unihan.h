// The Unihan database as scripts/fetch-sources lays it out (Debian unicode-data, unpacked):
//   unihan/Unihan_OtherMappings.txt   "U+4E00<TAB>kTGH<TAB>2013:1": the 通用规范汉字表 of 2013
//   unihan/Unihan_Variants.txt        "U+596C<TAB>kSimplifiedVariant<TAB>U+5968"
//   unihan/Unihan_Readings.txt        "U+4E2D<TAB>kMandarin<TAB>zhōng zhòng"
// Lines starting with "#" and empty lines are comments. A missing file stops the build; a
// line of another shape is counted as damaged and left out.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace databuild {

struct Unihan {
  std::unordered_set<char32_t> standard;  // the 8,105 characters of the 通用规范汉字表 (kTGH)
  // Variant links of a character, in the file's order: its simplified forms, then its
  // z-variants (the same character in another shape), then its semantic variants.
  std::unordered_map<char32_t, std::vector<char32_t>> variants;
  std::unordered_map<char32_t, std::u16string> mandarin;  // the first kMandarin reading
  std::map<std::string, size_t> damaged;                  // file → lines left out
};

// Reads the three files under root/unihan. Throws SourceError for a missing file or one
// without any line of its field.
Unihan ReadUnihan(const std::filesystem::path& root);

}  // namespace databuild
