// Pinyin syllables: tone numbers to tone marks and back, and the rhyme group of a final.
#include "databuild/text/pinyin.h"

#include <algorithm>

#include "databuild/text/code_page.h"
#include "databuild/text/source_text.h"

namespace databuild {
namespace {

constexpr char16_t kUmlautU = u'ü';
constexpr char16_t kCircumflexE = u'ê';
// Combining tone marks, tone 1 to 4, used when no precomposed letter exists.
constexpr std::array<char16_t, 4> kCombiningTones = {u'\u0304', u'\u0301', u'\u030C', u'\u0300'};

// A letter that carries tone marks: the bare letter and its precomposed forms for tones 1 to
// 4 (0 where Unicode has none).
struct ToneLetter {
  char16_t bare;
  std::array<char16_t, 4> marked;
};
constexpr std::array<ToneLetter, 18> kToneLetters = {{
    {u'a', {u'ā', u'á', u'ǎ', u'à'}},
    {u'e', {u'ē', u'é', u'ě', u'è'}},
    {u'i', {u'ī', u'í', u'ǐ', u'ì'}},
    {u'o', {u'ō', u'ó', u'ǒ', u'ò'}},
    {u'u', {u'ū', u'ú', u'ǔ', u'ù'}},
    {kUmlautU, {u'ǖ', u'ǘ', u'ǚ', u'ǜ'}},
    {u'A', {u'Ā', u'Á', u'Ǎ', u'À'}},
    {u'E', {u'Ē', u'É', u'Ě', u'È'}},
    {u'I', {u'Ī', u'Í', u'Ǐ', u'Ì'}},
    {u'O', {u'Ō', u'Ó', u'Ǒ', u'Ò'}},
    {u'U', {u'Ū', u'Ú', u'Ǔ', u'Ù'}},
    {u'Ü', {u'Ǖ', u'Ǘ', u'Ǚ', u'Ǜ'}},
    {u'n', {0, u'ń', u'ň', u'ǹ'}},
    {u'N', {0, u'Ń', u'Ň', u'Ǹ'}},
    {u'm', {0, u'ḿ', 0, 0}},
    {u'M', {0, u'Ḿ', 0, 0}},
    {kCircumflexE, {0, u'ế', 0, u'ề'}},
    {u'Ê', {0, u'Ế', 0, u'Ề'}},
}};

char16_t Lower(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c - u'A' + u'a');
  if (c == u'Ü') return kUmlautU;
  if (c == u'Ê') return kCircumflexE;
  return c;
}

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// Where the tone mark goes, or npos when the syllable has no letter to carry it.
size_t MarkPosition(std::u16string_view letters) {
  std::u16string lower(letters);
  std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
  for (char16_t first_choice : {u'a', u'e', kCircumflexE}) {
    if (size_t at = lower.find(first_choice); at != std::u16string::npos) return at;
  }
  if (size_t at = lower.find(u"ou"); at != std::u16string::npos) return at;
  if (size_t at = lower.find_last_of(u"iouü"); at != std::u16string::npos) return at;
  return lower.find_first_of(u"mn");  // m, n, ng, hm, hng
}

}  // namespace

std::optional<Syllable> ParseNumbered(std::u16string_view numbered) {
  if (numbered.size() < 2) return std::nullopt;
  const char16_t digit = numbered.back();
  if (digit < u'1' || digit > u'5') return std::nullopt;
  Syllable syllable;
  syllable.tone = digit == u'5' ? 0 : digit - u'0';
  const std::u16string_view letters = numbered.substr(0, numbered.size() - 1);
  for (size_t i = 0; i < letters.size(); ++i) {
    const char16_t c = letters[i];
    if (c == u':' && i > 0 && (letters[i - 1] == u'u' || letters[i - 1] == u'U')) {
      syllable.letters.back() = letters[i - 1] == u'u' ? kUmlautU : u'Ü';
      continue;
    }
    if (!IsAsciiLetter(c)) return std::nullopt;
    syllable.letters.push_back(c);
  }
  return syllable;
}

Syllable ParseMarked(std::u16string_view marked) {
  Syllable syllable;
  for (char16_t c : marked) {
    if (const auto combining = std::find(kCombiningTones.begin(), kCombiningTones.end(), c);
        combining != kCombiningTones.end()) {
      syllable.tone = static_cast<int>(combining - kCombiningTones.begin()) + 1;
      continue;
    }
    bool found = false;
    for (const ToneLetter& letter : kToneLetters) {
      const auto at = std::find(letter.marked.begin(), letter.marked.end(), c);
      if (c != 0 && at != letter.marked.end()) {
        syllable.letters.push_back(letter.bare);
        syllable.tone = static_cast<int>(at - letter.marked.begin()) + 1;
        found = true;
        break;
      }
    }
    if (!found) syllable.letters.push_back(c);
  }
  return syllable;
}

std::u16string ShowSyllable(const Syllable& syllable) {
  if (syllable.tone < 1 || syllable.tone > 4) return syllable.letters;
  const size_t at = MarkPosition(syllable.letters);
  if (at == std::u16string::npos) return syllable.letters;
  std::u16string marked = syllable.letters;
  const size_t tone_index = static_cast<size_t>(syllable.tone - 1);
  char16_t precomposed = 0;
  for (const ToneLetter& letter : kToneLetters) {
    if (letter.bare == marked[at]) precomposed = letter.marked[tone_index];
  }
  if (precomposed != 0) {
    marked[at] = precomposed;
  } else {
    marked.insert(at + 1, 1, kCombiningTones[tone_index]);
  }
  if (RoundTrips(marked)) return marked;
  // Code page 936 has no capital vowel with a tone mark ("Ào"): the small one stands for it.
  if (Lower(syllable.letters[at]) != syllable.letters[at]) {
    Syllable lowered = syllable;
    lowered.letters[at] = Lower(lowered.letters[at]);
    return ShowSyllable(lowered);
  }
  // "ḿ" and "ǹ" have no form there at all: the letters alone, never a tone digit.
  return syllable.letters;
}

// Rewrites a reading syllable by syllable: `show` appends each space-separated token's form
// to the text shown so far (it may take back the space before it), one space between them.
namespace {
template <typename Show>
std::u16string ShowEachSyllable(std::u16string_view reading, Show show) {
  std::u16string shown;
  for (std::u16string_view token : SplitSpaces(reading)) {
    if (!shown.empty()) shown.push_back(u' ');
    show(token, shown);
  }
  return shown;
}
}  // namespace

std::u16string MarkNumberedReading(std::u16string_view reading) {
  return ShowEachSyllable(reading, [](std::u16string_view token, std::u16string& shown) {
    const std::optional<Syllable> syllable = ParseNumbered(token);
    if (!syllable) {
      shown += token;
      return;
    }
    // The erhua r joins the syllable before it: "dong1 bian1 r5" is "dōng biānr".
    if (syllable->letters == u"r" && syllable->tone == 0 && shown.ends_with(u' ')) {
      shown.pop_back();
    }
    shown += ShowSyllable(*syllable);
  });
}

std::u16string ShowMarkedReading(std::u16string_view reading) {
  return ShowEachSyllable(reading, [](std::u16string_view token, std::u16string& shown) {
    shown += RoundTrips(token) ? std::u16string(token) : ShowSyllable(ParseMarked(token));
  });
}

std::optional<int> RhymeGroupOf(std::u16string_view letters) {
  std::u16string syllable(letters);
  std::transform(syllable.begin(), syllable.end(), syllable.begin(), Lower);
  if (syllable.empty()) return std::nullopt;

  std::u16string initial;
  for (std::u16string_view two : {u"zh", u"ch", u"sh"}) {
    if (syllable.starts_with(two)) initial = two;
  }
  if (initial.empty() &&
      std::u16string_view(u"bpmfdtnlgkhjqxrzcsyw").find(syllable[0]) != std::u16string_view::npos) {
    initial = syllable.substr(0, 1);
  }
  std::u16string final_part = syllable.substr(initial.size());

  // Undo the spelling rules: ju, qu, xu, yu stand for ü; y and w stand for i and u.
  const bool palatal = initial == u"j" || initial == u"q" || initial == u"x" || initial == u"y";
  if (palatal && final_part.starts_with(u'u')) final_part[0] = kUmlautU;
  if (initial == u"y" && final_part != u"i" && final_part != u"in" && final_part != u"ing" &&
      !final_part.starts_with(kUmlautU)) {
    final_part = u"i" + final_part;
  }
  if (initial == u"w" && final_part != u"u") final_part = u"u" + final_part;

  struct FinalGroup {
    std::u16string_view final_part;
    int group;
  };
  static constexpr FinalGroup kFinals[] = {
      {u"a", 0},    {u"ia", 0},   {u"ua", 0},                 // 啊
      {u"o", 1},    {u"uo", 1},   {u"io", 1},                 // 喔
      {u"e", 2},    {u"ie", 2},   {u"üe", 2},   {u"ê", 2},    // 鹅
      {u"i", 3},                                              // 衣
      {u"u", 4},                                              // 乌
      {u"ü", 5},                                              // 迂
      {u"ai", 6},   {u"uai", 6},                              // 哀
      {u"ei", 7},   {u"ui", 7},   {u"uei", 7},                // 欸
      {u"ao", 8},   {u"iao", 8},                              // 熬
      {u"ou", 9},   {u"iu", 9},   {u"iou", 9},                // 欧
      {u"an", 10},  {u"ian", 10}, {u"uan", 10}, {u"üan", 10}, // 安
      {u"en", 11},  {u"in", 11},  {u"un", 11},  {u"uen", 11}, {u"ün", 11},  // 恩
      {u"ang", 12}, {u"iang", 12}, {u"uang", 12},             // 昂
      {u"eng", 13}, {u"ing", 13}, {u"ueng", 13},              // 英
      {u"ong", 14}, {u"iong", 14},                            // 雍
      {u"er", 15},                                            // 儿
  };
  for (const FinalGroup& entry : kFinals) {
    if (entry.final_part == final_part) return entry.group;
  }
  return std::nullopt;
}

}  // namespace databuild
