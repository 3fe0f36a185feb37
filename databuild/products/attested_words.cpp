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
// The tags of any name: persons, places, organisations and other proper nouns (brands,
// teams); and of the names that open a name of a place or a body (天河 of 天河机场).
constexpr std::u16string_view kAnyNameTags[] = {u"nr", u"nrt", u"nrfg", u"ns", u"nt", u"nz"};
constexpr std::u16string_view kPlaceOrBodyTags[] = {u"ns", u"nt", u"nz"};
// Endings that make a name of a place or a body out of a name: an airport, a firm, a group,
// a team, a station, a district, a city, a county, a province, a village, a town.
constexpr std::u16string_view kNameEndings[] = {u"机场", u"公司", u"集团", u"队", u"站", u"区",
                                                u"市",   u"县",   u"省",   u"村", u"镇"};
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

std::unordered_set<std::u16string> CedictCommonWords(const std::vector<CedictEntry>& cedict) {
  std::unordered_set<std::u16string> common;
  for (const CedictEntry& entry : cedict) {
    if (!entry.reading.empty() && entry.reading.front() >= u'a' && entry.reading.front() <= u'z') {
      common.insert(entry.simplified);
    }
  }
  return common;
}

bool IsListedName(const std::u16string& word,
                  const std::unordered_map<std::u16string, CorpusWord>& corpus,
                  const std::unordered_set<std::u16string>& cedict_common_words, bool has_entry) {
  const auto tagged = [&](std::u16string_view part, const auto& tags) {
    const auto found = corpus.find(std::u16string(part));
    return found != corpus.end() && HasTag(tags, found->second.tag);
  };
  if (tagged(word, kAnyNameTags)) return !cedict_common_words.contains(word);
  if (has_entry) return false;
  for (std::u16string_view ending : kNameEndings) {
    if (word.size() >= ending.size() + 2 && std::u16string_view(word).ends_with(ending) &&
        tagged(std::u16string_view(word).substr(0, word.size() - ending.size()), kPlaceOrBodyTags)) {
      return true;
    }
  }
  return false;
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
