// Finding a word's reading in the two sources.
#include "databuild/readings.h"

#include <algorithm>
#include <vector>

#include "databuild/pinyin.h"

namespace databuild {
namespace {

// Accepts four ranges: Extension A, the main unified block, the compatibility block, and 〇.
// Surrogate halves fall outside them, so ReadingOf copies such a unit into the reading as it
// stands.
bool IsChineseCharacter(char16_t c) {
  return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF) || c == u'〇';
}

// An empty reading counts as not lower case.
bool StartsLowerCase(std::u16string_view reading) {
  return !reading.empty() && reading[0] >= u'a' && reading[0] <= u'z';
}

// Letters are lower-cased before the duplicate check, so "Dong1" and "dong1" yield one syllable. A
// syllable is kept only when no known one has the same letters and tone.
void AddSyllable(std::vector<Syllable>& syllables, Syllable syllable) {
  for (char16_t& c : syllable.letters) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  for (const Syllable& known : syllables) {
    if (known.letters == syllable.letters && known.tone == syllable.tone) return;
  }
  syllables.push_back(std::move(syllable));
}

}  // namespace

// The order of the loops below sets each character's preference, because emplace never replaces a
// reading already stored. The order is @pinyin-pro/data, CC-CEDICT, rare characters, traditional
// forms from CC-CEDICT, then the reading of the simplified form.
WordReadings::WordReadings(const Sources& sources) : sources_(sources) {
  for (const CedictEntry& entry : sources.cedict) {
    auto [at, inserted] = cedict_readings_.emplace(entry.simplified, entry.reading);
    // A common noun's reading wins over a proper noun's ("dong1 fang1" over "Dong1 fang1").
    if (!inserted && !StartsLowerCase(at->second) && StartsLowerCase(entry.reading)) {
      at->second = entry.reading;
    }
  }

  for (const auto& [word, record] : sources.pinyin) {
    // Every record counts here, including the ones of several characters that the next line skips.
    // This bounds the longest substring ReadingOf tries.
    longest_record_ = std::max(longest_record_, word.size());
    if (word.size() != 1) continue;
    character_readings_.emplace(word[0], ShowMarkedReading(record.reading));
    AddSyllable(character_syllables_[word[0]], ParseMarked(record.reading));
  }
  for (const auto& [word, reading] : cedict_readings_) {
    if (word.size() == 1) character_readings_.emplace(word[0], MarkNumberedReading(reading));
  }
  // Here every CC-CEDICT reading of a single character adds its syllable, not only the one chosen
  // above. A reading ParseNumbered cannot parse adds none.
  for (const CedictEntry& entry : sources.cedict) {
    if (entry.simplified.size() != 1) continue;
    if (std::optional<Syllable> syllable = ParseNumbered(entry.reading)) {
      AddSyllable(character_syllables_[entry.simplified[0]], std::move(*syllable));
    }
  }
  for (const auto& [character, reading] : sources.rare_characters) {
    if (character.size() != 1) continue;
    character_readings_.emplace(character[0], ShowMarkedReading(reading));
    AddSyllable(character_syllables_[character[0]], ParseMarked(reading));
  }
  // Traditional forms, which many older headwords keep: CC-CEDICT's own, then the simplified
  // form's reading.
  for (const CedictEntry& entry : sources.cedict) {
    if (entry.traditional.size() == 1 && StartsLowerCase(entry.reading)) {
      character_readings_.emplace(entry.traditional[0], MarkNumberedReading(entry.reading));
    }
  }
  for (const auto& [traditional, simplified] : sources.simplified_forms) {
    if (traditional.size() != 1 || simplified.size() != 1) continue;
    if (const auto reading = character_readings_.find(simplified[0]);
        reading != character_readings_.end()) {
      const std::u16string shown = reading->second;  // emplace may move the table
      character_readings_.emplace(traditional[0], shown);
    }
  }
}

std::pair<std::u16string, WordReadings::Origin> WordReadings::ReadingOf(
    const std::u16string& word) const {
  // A word's own record comes first, then CC-CEDICT's chosen reading. Composition is tried only
  // when both miss.
  if (const auto record = sources_.pinyin.find(word); record != sources_.pinyin.end()) {
    return {ShowMarkedReading(record->second.reading), Origin::kPinyinRecord};
  }
  if (const auto reading = cedict_readings_.find(word); reading != cedict_readings_.end()) {
    return {MarkNumberedReading(reading->second), Origin::kCedict};
  }

  // Composed: syllables separated by spaces, other characters joined to the syllables around.
  std::u16string reading;
  bool after_syllable = false;
  bool any_syllable = false;
  const auto append_syllables = [&](std::u16string_view syllables) {
    if (after_syllable) reading.push_back(u' ');
    reading += syllables;
    after_syllable = true;
    any_syllable = true;
  };
  size_t at = 0;
  // Example: with a record for 春风, the word 春风吹 becomes that record's reading, a space, then 吹's
  // reading. A non-Chinese unit such as ， is copied and resets after_syllable, so the next
  // syllable is joined to it without a space.
  while (at < word.size()) {
    if (!IsChineseCharacter(word[at])) {
      reading.push_back(word[at++]);
      after_syllable = false;
      continue;
    }
    // Tries the longest substring first, down to two characters. When nothing matches, length ends
    // at 1, and the single character is read from character_readings_ instead.
    size_t length = std::min(longest_record_, word.size() - at);
    for (; length >= 2; --length) {
      if (const auto record = sources_.pinyin.find(word.substr(at, length));
          record != sources_.pinyin.end()) {
        append_syllables(ShowMarkedReading(record->second.reading));
        break;
      }
    }
    if (length >= 2) {
      at += length;
      continue;
    }
    const auto character = character_readings_.find(word[at]);
    // One unreadable Chinese character drops the whole word's reading, even when the rest was
    // composed.
    if (character == character_readings_.end()) return {u"", Origin::kNone};
    append_syllables(character->second);
    ++at;
  }
  // A word made only of non-Chinese units gets no reading instead of itself.
  if (!any_syllable) return {u"", Origin::kNone};
  return {reading, Origin::kComposed};
}

}  // namespace databuild
