// The check of a ci against its tune's pattern (see verse/tune_pattern.h): the text's
// characters laid on a form of the tune position by position, each position's tone against
// the pattern (⊙ free), and each rhyme against a rhyme book (the 词林正韵): the clause ends
// marked alike share one of its groups (部), each in the tone its position's mark gives, or
// stand in a 部 the book says the Song ci rhyme together with it (通押, a licence). No
// rule of regulated verse (粘, 对, 孤平) applies. A tune is named, or found from the text's
// length and the places where its clauses end.
#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/entry_stores.h"
#include "verse/poem_check.h"
#include "verse/tone_book.h"
#include "verse/tune_pattern.h"

namespace verse {

// The tunes of the store 词谱, read from its entries.
class TuneBook {
 public:
  // The tunes among the entries, in catalog order: every entry with a form label whose forms
  // read (ParseTuneEntry). An entry with a form label whose forms cannot be read is noted as
  // damaged; entries with none (the store's own entry) are passed over. nullopt when no entry
  // is a tune.
  static std::optional<TuneBook> FromEntries(std::span<const engine::CatalogedEntry> entries);

  // The tune whose headword or one of whose aliases is `name`; nullptr for none.
  const TunePattern* Find(std::u16string_view name) const;
  // Whether `name` heads an entry with a form label whose forms cannot be read.
  bool IsDamaged(std::u16string_view name) const;
  // Up to `count` tune names (headwords and aliases) nearest to `name`: the fewest characters
  // to put in, take out or change, then catalog order; only names sharing a character with it.
  std::vector<std::u16string> NearestNames(std::u16string_view name, size_t count) const;
  // The tunes with a form of `clauses` clauses of `length` characters each (生查子: 8 of 5).
  std::vector<std::u16string> TunesShaped(size_t clauses, size_t length) const;
  const std::vector<TunePattern>& Tunes() const { return tunes_; }

 private:
  std::vector<TunePattern> tunes_;
  std::vector<std::u16string> damaged_;
};

// A rhyme character of a ci: where it stands (clause of the form, 1-based), the tone its
// position's mark wants (kEither for ⊙), its groups of that tone (both tones for ⊙).
struct CiRhymeCharacter {
  int clause;
  char32_t character;
  Tone mark;
  std::vector<size_t> groups;
  // Outside the rhyme's group but in one the book says the ci rhyme together with it (通押):
  // the group it stands in; no breach.
  std::optional<size_t> shared_group;
};

// The clause ends that keep one rhyme of the tune (the first, or one a change begins).
struct CiRhyme {
  uint8_t rhyme;  // as TuneClause::rhyme
  std::vector<CiRhymeCharacter> characters;
  std::optional<size_t> group;  // the group most of them share
};

// A character the tone book holds in both tones, standing where the pattern fixes the tone
// its usage does not give: read in the pattern's tone («“莹”读平声»), no breach.
struct CiReading {
  int clause;    // 1-based, of the form
  int position;  // 1-based, in the clause
  Tone tone;     // the tone it is read in: the pattern's
};

struct CiResult {
  const TunePattern* tune = nullptr;
  size_t form = 0;           // into tune->forms; 0 is the main form
  size_t text_length = 0;    // the text's characters
  bool length_fits = false;  // a form of the tune is as long as the text
  // The text laid on the form's clauses (empty when no form is as long): the characters and
  // their tones in the tone book, clause by clause.
  std::vector<std::u32string> clauses;
  std::vector<std::vector<Tone>> tones;
  std::vector<CiRhyme> rhymes;  // in the order the rhymes begin
  // kWrongTone and kOffRhyme, by clause (MeterBreach::line) and position.
  std::vector<MeterBreach> breaches;
  // The two-toned characters read in the other tone than their usage's, in text order; their
  // tones above are the ones read.
  std::vector<CiReading> readings;
  // Clauses ending where the tune's rhyme may be left out (（可韵）) whose last character
  // keeps none of the rhyme's 部: 1-based, in order; not among the rhyme's characters.
  std::vector<int> unrhymed;
  std::vector<char32_t> unknown;  // characters the tone book does not list, once each
  size_t known = 0;               // characters the tone book lists
  bool keeps = false;
  // The clauses as the text was typed, where it was checked in other forms (traditional
  // characters checked as simplified): the report shows these; empty shows `clauses`.
  std::vector<std::u32string> shown;

  // The character at a 1-based clause and position as the report shows it.
  char32_t Shown(int clause, int position) const;
};

// Checks the text's clauses (as SplitPoem takes them, any number and lengths) against the
// tune: on the form as long as the text whose rhymes all fall at the text's clause ends, the
// one with the fewest breaches (then the one whose clause ends the text's punctuation keeps
// best, then the earlier form): the clause breaks inside a line vary from ci to ci. Tones from `tones`, rhymes
// from `rhymes` (the two may be one book). A tune with no form as long as the text breaks.
CiResult CheckCi(const ToneBook& tones, const ToneBook& rhymes, const TunePattern& tune,
                 const std::vector<std::u32string>& clauses);

// The check on the tune's form `form` (an index into tune.forms; one beyond them fits no
// text).
CiResult CheckCiForm(const ToneBook& tones, const ToneBook& rhymes, const TunePattern& tune,
                     size_t form, const std::vector<std::u32string>& clauses);

// Whether a text of `length` characters is so far from every form of the tune (more than
// kFarLonger times the nearest form's length, or less than kFarShorter times it) that it is
// another tune under the name (柳永's 浪淘沙 is 浪淘沙慢, 135 characters against 54), not a
// ci of this one that lost or gained a few characters. False for a tune with no form.
inline constexpr double kFarLonger = 1.3;
inline constexpr double kFarShorter = 0.7;
bool FarFromEveryForm(const TunePattern& tune, size_t length);

// A form that the text's shape fits: as long as the text, every rhyme of it falling at the
// end of one of the text's clauses.
struct FormFit {
  const TunePattern* tune;
  size_t form;
  size_t stray_ends;  // clause ends of the text or the form that the other lacks
};

// The forms of all tunes that fit the text, the best first: the fewest stray clause ends,
// then the fewest breaches when checked, then main forms first, then the tune more ci were
// learned from, then catalog order.
std::vector<FormFit> FittingForms(const TuneBook& tunes, const ToneBook& tone_book,
                                  const ToneBook& rhyme_book,
                                  const std::vector<std::u32string>& clauses);

}  // namespace verse
