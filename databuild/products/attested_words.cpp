// Choosing the listed words.
#include "databuild/products/attested_words.h"

#include <algorithm>
#include <unordered_set>

#include "databuild/text/code_page.h"

namespace databuild {
namespace {

constexpr std::u16string_view kDebrisMarks = u"■?？";  // a character the source lost
// The lexicon's part-of-speech tags of personal names, of numeral and measure phrases, and of
// the words that may be listed without an entry: nouns (n), places (ns), organisations (nt),
// other proper nouns (nz), fixed phrases (l), idioms (i), descriptive words (z),
// onomatopoeia (o) and abbreviations (j).
constexpr std::u16string_view kNameTags[] = {u"nr", u"nrt", u"nrfg"};
constexpr std::u16string_view kNumberTags[] = {u"m", u"mq"};
constexpr std::u16string_view kListedTags[] = {u"n", u"ns", u"nt", u"nz", u"l",
                                               u"i", u"z",  u"o",  u"j"};

template <size_t N>
bool HasTag(const std::u16string_view (&tags)[N], const std::u16string& tag) {
  for (std::u16string_view known : tags) {
    if (known == tag) return true;
  }
  return false;
}

}  // namespace

uint64_t CorpusCount(const std::unordered_map<std::u16string, CorpusWord>& corpus,
                     const std::u16string& word) {
  const auto found = corpus.find(word);
  return found == corpus.end() ? 0 : found->second.count;
}

AttestedWords ChooseListedWords(const std::vector<std::u16string>& headwords,
                                const std::unordered_map<std::u16string, CorpusWord>& corpus) {
  AttestedWords result;
  std::unordered_set<std::u16string> seen;
  const auto fits = [&](const std::u16string& word) {
    const size_t length = CodePointCount(word);
    if (length < 2 || length > 4 || !seen.insert(word).second) return false;
    if (!RoundTrips(word)) {
      ++result.left_out["not in code page 936"];
    } else if (word.find_first_of(kDebrisMarks) != std::u16string::npos) {
      ++result.left_out["holds a debris mark"];
    } else if (!std::all_of(word.begin(), word.end(), IsWordCharacter)) {
      ++result.left_out["fails the double-byte test"];
    } else {
      return true;
    }
    return false;
  };
  for (const std::u16string& word : headwords) {
    if (!fits(word)) continue;
    result.words.push_back(word);
    ++result.with_entry;
  }
  for (const auto& [word, counted] : corpus) {
    if (!fits(word)) continue;
    if (HasTag(kNameTags, counted.tag)) {
      ++result.left_out["a personal name without an entry"];
    } else if (HasTag(kNumberTags, counted.tag)) {
      ++result.left_out["a number or measure phrase without an entry"];
    } else if (counted.count < kCorpusFloor[word.size()]) {
      ++result.left_out["no entry and a corpus count below the floor"];
    } else if (!HasTag(kListedTags, counted.tag)) {
      ++result.left_out["no entry and the part of speech of a phrase"];
    } else {
      result.words.push_back(word);
      ++result.from_corpus;
    }
  }
  return result;
}

std::unordered_map<char16_t, uint64_t> CharacterCounts(
    const std::unordered_map<std::u16string, CorpusWord>& corpus) {
  std::unordered_map<char16_t, uint64_t> counts;
  for (const auto& [word, counted] : corpus) {
    for (char16_t c : word) counts[c] += counted.count;
  }
  return counts;
}

}  // namespace databuild
