// The check of a ci: the tune's tunes read, the form the text fits, tones and rhymes.
#include "verse/ci_check.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <tuple>

namespace verse {
namespace {

// Only the opposite tone mismatches: an either mark never does, and neither does an unknown tone.
bool Mismatch(Tone tone, Tone mark) {
  if (mark == Tone::kLevel) return tone == Tone::kOblique;
  if (mark == Tone::kOblique) return tone == Tone::kLevel;
  return false;
}

// Where clauses end: the number of characters up to each end, the last included.
std::set<size_t> EndsOf(const std::vector<size_t>& lengths) {
  std::set<size_t> ends;
  size_t at = 0;
  // Running totals: lengths 4, 3, 5 give ends {4, 7, 12}; a zero length repeats an end, which the
  // set keeps once.
  for (const size_t length : lengths) ends.insert(at += length);
  return ends;
}

std::vector<size_t> TextLengths(const std::vector<std::u32string>& clauses) {
  std::vector<size_t> lengths;
  for (const std::u32string& clause : clauses) lengths.push_back(clause.size());
  return lengths;
}

// The clause ends the two do not share; nullopt when a rhyme of the form falls inside one of
// the text's clauses.
std::optional<size_t> StrayEnds(const TuneForm& form, const std::set<size_t>& text_ends) {
  std::set<size_t> form_ends;
  size_t at = 0;
  for (const TuneClause& clause : form.clauses) {
    at += clause.tones.size();
    // A rhymed form clause must end where some text clause ends. Otherwise stray counts ends found
    // in only one set: form ends {4, 9} against text ends {4, 7, 9} give 1.
    if (clause.rhyme != 0 && !text_ends.contains(at)) return std::nullopt;
    form_ends.insert(at);
  }
  size_t stray = 0;
  for (const size_t end : form_ends) stray += text_ends.contains(end) ? 0 : 1;
  for (const size_t end : text_ends) stray += form_ends.contains(end) ? 0 : 1;
  return stray;
}

// Edit distance kept in one row of b's length plus one: each cell takes the least of deletion,
// insertion or substitution, with diagonal holding the previous row's value one column back; "ab"
// against "ac" gives 1.
size_t Distance(std::u16string_view a, std::u16string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The group most of the rhyme's characters share; on a tie, the one with more of them in
// common use, then the one the first of them stands in, then the first in the catalog.
void FindGroup(const ToneBook& book, CiRhyme& rhyme) {
  // For each group: how many rhyme characters list it, how many of those the book holds in common
  // use for it, and 1 if the first character lists it.
  std::map<size_t, std::array<int, 3>> counts;  // group → members, in common use, holds the first
  for (size_t i = 0; i < rhyme.characters.size(); ++i) {
    const CiRhymeCharacter& c = rhyme.characters[i];
    for (const size_t group : c.groups) {
      std::array<int, 3>& count = counts[group];
      ++count[0];
      if (book.InCommonUse(c.character, group)) ++count[1];
      if (i == 0) count[2] = 1;
    }
  }
  for (const auto& [group, count] : counts) {
    // Arrays compare element by element, so more members win, then more in common use, then
    // holding the first; groups are visited in ascending order and only a strictly greater count
    // replaces, so a full tie keeps the lowest group. With no groups listed, the group stays
    // empty.
    if (!rhyme.group || count > counts[*rhyme.group]) rhyme.group = group;
  }
}

bool Contains(const std::vector<size_t>& groups, size_t group) {
  return std::find(groups.begin(), groups.end(), group) != groups.end();
}

std::vector<size_t> GroupsFor(const ToneBook& book, char32_t c, Tone mark) {
  // For an either mark the level and oblique groups are merged without duplicates and sorted.
  if (mark != Tone::kEither) return book.GroupsOf(c, mark);
  std::vector<size_t> groups = book.GroupsOf(c, Tone::kLevel);
  for (const size_t group : book.GroupsOf(c, Tone::kOblique)) {
    if (std::find(groups.begin(), groups.end(), group) == groups.end()) groups.push_back(group);
  }
  std::sort(groups.begin(), groups.end());
  return groups;
}

}  // namespace

std::optional<TuneBook> TuneBook::FromEntries(std::span<const engine::CatalogedEntry> entries) {
  TuneBook book;
  for (const engine::CatalogedEntry& entry : entries) {
    // Empty entries are skipped; an entry that fails to parse but carries a main-form or
    // other-form label is kept as damaged so it can be named, and other unparsed entries are
    // ignored.
    if (entry.text.empty()) continue;
    std::optional<TunePattern> tune = ParseTuneEntry(entry.headword, entry.text);
    if (tune) {
      book.tunes_.push_back(std::move(*tune));
    } else if (entry.text.find(kMainFormLabel) != std::u16string::npos ||
               entry.text.find(kOtherFormLabel) != std::u16string::npos) {
      book.damaged_.push_back(entry.headword);
    }
  }
  // nullopt when nothing parsed and nothing looked like a tune.
  if (book.tunes_.empty() && book.damaged_.empty()) return std::nullopt;
  return book;
}

const TunePattern* TuneBook::Find(std::u16string_view name) const {
  // Exact names are searched across every tune before any alias, so a tune's name wins over
  // another tune's alias that reads the same.
  for (const TunePattern& tune : tunes_) {
    if (tune.name == name) return &tune;
  }
  for (const TunePattern& tune : tunes_) {
    if (std::find(tune.aliases.begin(), tune.aliases.end(), name) != tune.aliases.end()) {
      return &tune;
    }
  }
  return nullptr;
}

bool TuneBook::IsDamaged(std::u16string_view name) const {
  return std::find(damaged_.begin(), damaged_.end(), name) != damaged_.end();
}

std::vector<std::u16string> TuneBook::NearestNames(std::u16string_view name, size_t count) const {
  std::vector<std::tuple<size_t, size_t, std::u16string>> near;  // distance, order, name
  std::set<std::u16string> seen;
  const auto consider = [&](const std::u16string& candidate) {
    // Each candidate counts once, and one sharing no character with the query is dropped; equal
    // distances keep the order considered, names and aliases tune by tune, then damaged names.
    if (!seen.insert(candidate).second) return;
    if (std::none_of(name.begin(), name.end(),
                     [&](char16_t c) { return candidate.find(c) != candidate.npos; })) {
      return;
    }
    near.emplace_back(Distance(name, candidate), near.size(), candidate);
  };
  for (const TunePattern& tune : tunes_) {
    consider(tune.name);
    for (const std::u16string& alias : tune.aliases) consider(alias);
  }
  for (const std::u16string& damaged : damaged_) consider(damaged);
  std::sort(near.begin(), near.end());
  std::vector<std::u16string> names;
  for (size_t i = 0; i < near.size() && i < count; ++i) names.push_back(std::get<2>(near[i]));
  return names;
}

std::vector<std::u16string> TuneBook::TunesShaped(size_t clauses, size_t length) const {
  std::vector<std::u16string> names;
  for (const TunePattern& tune : tunes_) {
    const bool shaped =
        std::any_of(tune.forms.begin(), tune.forms.end(), [&](const TuneForm& form) {
          return form.clauses.size() == clauses &&
                 std::all_of(form.clauses.begin(), form.clauses.end(),
                             [&](const TuneClause& c) { return c.tones.size() == length; });
        });
    if (shaped) names.push_back(tune.name);
  }
  return names;
}

CiResult CheckCiForm(const ToneBook& tone_book, const ToneBook& rhyme_book, const TunePattern& tune,
                     size_t form_index, const std::vector<std::u32string>& text) {
  CiResult result;
  result.tune = &tune;
  result.form = form_index;
  std::u32string characters;
  // The clauses are joined, so the text's own split is ignored here and the form's clause lengths
  // decide where each clause is cut.
  for (const std::u32string& clause : text) characters += clause;
  result.text_length = characters.size();
  for (const char32_t c : characters) {
    // known counts every occurrence with a tone, while unknown lists each unknown character once
    // in first-seen order; both are filled before any form check, so they hold even when the
    // length misfits.
    if (tone_book.ToneOf(c) != Tone::kUnknown) {
      ++result.known;
    } else if (std::find(result.unknown.begin(), result.unknown.end(), c) == result.unknown.end()) {
      result.unknown.push_back(c);
    }
  }
  // A tune made in memory may have no such form: nothing fits it.
  if (form_index >= tune.forms.size()) return result;
  const TuneForm& form = tune.forms[form_index];
  result.length_fits = form.Length() == characters.size();
  // A length misfit returns with no clauses, tones or breaches laid.
  if (!result.length_fits) return result;

  size_t at = 0;
  for (size_t i = 0; i < form.clauses.size(); ++i) {
    const TuneClause& clause = form.clauses[i];
    const int line = static_cast<int>(i) + 1;
    std::u32string& laid = result.clauses.emplace_back(characters.substr(at, clause.tones.size()));
    at += clause.tones.size();
    std::vector<Tone>& tones = result.tones.emplace_back();
    for (size_t p = 0; p < laid.size(); ++p) {
      tones.push_back(tone_book.ToneOf(laid[p]));
      if (!Mismatch(tones.back(), clause.tones[p])) continue;
      // The book holds it in the pattern's tone too (莹 yíng and yìng): that reading fits.
      if (!tone_book.GroupsOf(laid[p], clause.tones[p]).empty()) {
        tones.back() = clause.tones[p];
        result.readings.push_back({line, static_cast<int>(p) + 1, clause.tones[p]});
        continue;
      }
      result.breaches.push_back({BreachKind::kWrongTone, line, static_cast<int>(p) + 1});
    }
    // Clauses sharing a rhyme number gather into one CiRhyme; each adds its last character, under
    // its last mark, with the groups the rhyme book gives for that mark.
    if (clause.rhyme == 0) continue;
    auto rhyme = std::find_if(result.rhymes.begin(), result.rhymes.end(),
                              [&](const CiRhyme& r) { return r.rhyme == clause.rhyme; });
    if (rhyme == result.rhymes.end()) {
      result.rhymes.push_back({clause.rhyme, {}, std::nullopt});
      rhyme = result.rhymes.end() - 1;
    }
    const Tone mark = clause.tones.back();
    rhyme->characters.push_back(
        {line, laid.back(), mark, GroupsFor(rhyme_book, laid.back(), mark), std::nullopt});
  }

  for (CiRhyme& rhyme : result.rhymes) {
    // The rhyme's 部 is the one its required places share; a rhyme the poet may leave out
    // keeps that 部 or stands outside the rhyme.
    const auto optional = [&](const CiRhymeCharacter& c) {
      return form.clauses[c.clause - 1].optional_rhyme;
    };
    // The group is chosen from the required places only; when every place is optional, from all of
    // them.
    CiRhyme required{rhyme.rhyme, {}, std::nullopt};
    for (const CiRhymeCharacter& c : rhyme.characters) {
      if (!optional(c)) required.characters.push_back(c);
    }
    FindGroup(rhyme_book, required.characters.empty() ? rhyme : required);
    // FindGroup wrote into required in that case, so its choice is copied back.
    if (!required.characters.empty()) rhyme.group = required.group;
    // When no character lists any group, the rhyme has no group and raises no off rhyme.
    if (!rhyme.group) continue;
    // An optional place that neither lists the group nor rhymes together with it leaves the rhyme
    // and its clause is listed as unrhymed, instead of becoming a breach.
    std::erase_if(rhyme.characters, [&](const CiRhymeCharacter& c) {
      if (!optional(c) || Contains(c.groups, *rhyme.group) ||
          std::any_of(c.groups.begin(), c.groups.end(), [&](size_t group) {
            return rhyme_book.RhymeTogether(group, *rhyme.group);
          })) {
        return false;
      }
      result.unrhymed.push_back(c.clause);
      return true;
    });
    for (CiRhymeCharacter& c : rhyme.characters) {
      // Skipped: a place whose tone still mismatches, already a wrong-tone breach; a character
      // listed in no group; and one that lists the rhyme's group.
      const int length = static_cast<int>(result.clauses[c.clause - 1].size());
      // A rhyme in the wrong tone is that tone's breach; a character the book does not
      // list fits.
      if (Mismatch(result.tones[c.clause - 1].back(), c.mark) ||
          GroupsFor(rhyme_book, c.character, Tone::kEither).empty() ||
          std::find(c.groups.begin(), c.groups.end(), *rhyme.group) != c.groups.end()) {
        continue;
      }
      // A group the Song ci rhyme together with the rhyme's (通押) is a licence, named in
      // the report.
      const auto shared = std::find_if(c.groups.begin(), c.groups.end(), [&](size_t group) {
        return rhyme_book.RhymeTogether(group, *rhyme.group);
      });
      if (shared != c.groups.end()) {
        c.shared_group = *shared;
        continue;
      }
      // The off rhyme stands on the clause's last character, whose 1-based position equals the
      // clause length.
      result.breaches.push_back({BreachKind::kOffRhyme, c.clause, length});
    }
  }
  // Breaches are ordered by clause, then position; the stable sort keeps equal places in the order
  // added.
  std::sort(result.unrhymed.begin(), result.unrhymed.end());
  std::stable_sort(result.breaches.begin(), result.breaches.end(),
                   [](const MeterBreach& a, const MeterBreach& b) {
                     return a.line != b.line ? a.line < b.line : a.position < b.position;
                   });
  // Readings and shared groups are recorded but never make keeps false; only breaches do.
  result.keeps = result.breaches.empty();
  return result;
}

bool FarFromEveryForm(const TunePattern& tune, size_t length) {
  // A tune with no forms is never far; otherwise each form must be far, the length above
  // kFarLonger times its length or below kFarShorter times it.
  if (tune.forms.empty()) return false;
  return std::all_of(tune.forms.begin(), tune.forms.end(), [&](const TuneForm& form) {
    const double form_length = static_cast<double>(form.Length());
    return static_cast<double>(length) > kFarLonger * form_length ||
           static_cast<double>(length) < kFarShorter * form_length;
  });
}

namespace {

size_t BreachCount(const ToneBook& tones, const ToneBook& rhymes, const TunePattern& tune,
                   size_t form, const std::vector<std::u32string>& clauses) {
  // Runs the whole check just to count its breaches, for ranking forms.
  return CheckCiForm(tones, rhymes, tune, form, clauses).breaches.size();
}

}  // namespace

char32_t CiResult::Shown(int clause, int position) const {
  // shown, when not empty, stands in for the laid clauses; clause and position are 1-based and
  // must lie within them.
  const std::vector<std::u32string>& text = shown.empty() ? clauses : shown;
  return text[static_cast<size_t>(clause - 1)][static_cast<size_t>(position - 1)];
}

CiResult CheckCi(const ToneBook& tones, const ToneBook& rhymes, const TunePattern& tune,
                 const std::vector<std::u32string>& clauses) {
  const std::set<size_t> text_ends = EndsOf(TextLengths(clauses));
  // The text length is the last clause end; an empty text gives 0.
  const size_t length = text_ends.empty() ? 0 : *text_ends.rbegin();
  // rhymes inside a clause of the text, breaches, stray ends, form
  std::optional<std::tuple<bool, size_t, size_t, size_t>> best;
  for (size_t i = 0; i < tune.forms.size(); ++i) {
    const TuneForm& form = tune.forms[i];
    if (form.Length() != length) continue;
    std::vector<size_t> form_lengths;
    for (const TuneClause& clause : form.clauses) form_lengths.push_back(clause.tones.size());
    const std::set<size_t> form_ends = EndsOf(form_lengths);
    size_t stray = 0;
    for (const size_t end : form_ends) stray += text_ends.contains(end) ? 0 : 1;
    for (const size_t end : text_ends) stray += form_ends.contains(end) ? 0 : 1;
    // Tuples compare in order: a form with a rhyme inside a text clause ranks after every form
    // without one, then fewer breaches, fewer stray ends, and the earlier form.
    const std::tuple<bool, size_t, size_t, size_t> rank{
        !StrayEnds(form, text_ends).has_value(), BreachCount(tones, rhymes, tune, i, clauses),
        stray, i};
    if (!best || rank < *best) best = rank;
  }
  // With no form of the text's length, form 0 is checked anyway, giving a result in which nothing
  // is laid.
  return CheckCiForm(tones, rhymes, tune, best ? std::get<3>(*best) : 0, clauses);
}

std::vector<FormFit> FittingForms(const TuneBook& tunes, const ToneBook& tone_book,
                                  const ToneBook& rhyme_book,
                                  const std::vector<std::u32string>& clauses) {
  const std::set<size_t> text_ends = EndsOf(TextLengths(clauses));
  const size_t length = text_ends.empty() ? 0 : *text_ends.rbegin();
  // stray ends, breaches, form, fewer ci learned from, catalog order
  std::vector<std::tuple<size_t, size_t, size_t, size_t, size_t>> ranks;
  std::vector<FormFit> fits;
  for (size_t t = 0; t < tunes.Tunes().size(); ++t) {
    const TunePattern& tune = tunes.Tunes()[t];
    for (size_t i = 0; i < tune.forms.size(); ++i) {
      if (tune.forms[i].Length() != length) continue;
      const std::optional<size_t> stray = StrayEnds(tune.forms[i], text_ends);
      // Unlike CheckCi, a form with a rhyme inside a text clause is left out here.
      if (!stray) continue;
      // The complement turns a larger learned_from into a smaller key, so among otherwise equal
      // fits the tune learned from more ci sorts first.
      ranks.emplace_back(*stray, BreachCount(tone_book, rhyme_book, tune, i, clauses), i,
                         ~tune.learned_from, t);
      fits.push_back({&tune, i, *stray});
    }
  }
  std::vector<size_t> order(fits.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorting indices keeps each fit paired with its rank; tune and form indices together make every
  // rank distinct.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return ranks[a] < ranks[b]; });
  std::vector<FormFit> sorted;
  for (const size_t i : order) sorted.push_back(fits[i]);
  return sorted;
}

}  // namespace verse
