// Learning the tune patterns from the ci, and their entries and folders.
#include "databuild/products/tune_patterns.h"

#include <algorithm>
#include <numeric>
#include <set>
#include <unordered_map>

#include "databuild/text/code_page.h"
#include "databuild/text/source_text.h"
#include "engine/text_rules.h"
#include "host/path_text.h"

namespace databuild {
namespace {

using engine::kLineBreak;
using verse::Tone;
using verse::TuneClause;
using verse::TuneForm;

constexpr std::u16string_view kTitleOpen = u"《";
constexpr std::u16string_view kTitleClose = u"》";
constexpr char16_t kTitleJoin = u'·';  // between the tune and the ci's first clause
constexpr size_t kLongTune = 70;        // characters: a 慢词, of two stanzas

bool IsHan(char16_t c) { return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF); }

// The names a title gives: «酹江月・念奴娇» two, «浣溪沙» one; none when a part is empty or
// holds anything but Han characters («□□□・鹧鸪天»: the title stands whole).
std::vector<std::u16string> TitleNames(const std::u16string& title) {
  std::vector<std::u16string> names;
  size_t start = 0;
  while (true) {
    const size_t end = title.find(kAliasSeparator, start);
    std::u16string part = title.substr(start, end == std::u16string::npos ? end : end - start);
    if (part.empty() || !std::all_of(part.begin(), part.end(), IsHan)) return {};
    names.push_back(std::move(part));
    if (end == std::u16string::npos) return names;
    start = end + 1;
  }
}

// Names joined into tunes: each joins the larger of two groups, and two groups that both
// have at least `least` ci of their own stay apart (鹧鸪天 and 小重山 are two tunes even
// where one title names both).
class NameGroups {
 public:
  void Count(const std::u16string& name, size_t ci) { size_[Find(name)] += ci; }
  void Join(const std::u16string& a, const std::u16string& b, size_t least) {
    std::u16string x = Find(a);
    std::u16string y = Find(b);
    if (x == y || (size_[x] >= least && size_[y] >= least)) return;
    if (size_[x] < size_[y] || (size_[x] == size_[y] && y < x)) std::swap(x, y);
    parent_[y] = x;
    size_[x] += size_[y];
  }
  std::u16string Find(const std::u16string& name) {
    std::u16string at = name;
    for (auto up = parent_.find(at); up != parent_.end(); up = parent_.find(at)) at = up->second;
    return at;
  }

 private:
  std::map<std::u16string, std::u16string> parent_;
  std::map<std::u16string, size_t> size_;
};

struct Keeping {
  TuneForm form;
  std::vector<uint16_t> rhymes;  // the rhyme places
  size_t ci = 0;                 // ci of the form's length that keep it
};

// Whether the ci ends a clause at every one of `places`.
template <typename CiType>
bool EndsAt(const CiType& ci, const std::vector<uint16_t>& places) {
  return std::all_of(places.begin(), places.end(), [&](uint16_t place) {
    return std::binary_search(ci.ends.begin(), ci.ends.end(), place);
  });
}

bool ShareSection(const std::vector<int>& a, const std::vector<int>& b) {
  return std::any_of(a.begin(), a.end(),
                     [&](int section) { return std::find(b.begin(), b.end(), section) != b.end(); });
}

// Marks the stanza break: after the rhyme nearest the middle, when the halves are alike.
void MarkStanzas(TuneForm& form) {
  const size_t length = form.Length();
  size_t best = SIZE_MAX;
  size_t best_distance = SIZE_MAX;
  size_t at = 0;
  for (size_t i = 0; i + 1 < form.clauses.size(); ++i) {
    at += form.clauses[i].tones.size();
    if (form.clauses[i].rhyme == 0) continue;
    const size_t distance = at * 2 > length ? at * 2 - length : length - at * 2;
    if (distance < best_distance) {
      best_distance = distance;
      best = i;
    }
  }
  if (best == SIZE_MAX || best < 1 || best + 2 >= form.clauses.size()) return;
  // A long tune (慢词: 水龙吟, 声声慢) has two stanzas, which need not end alike: the rhyme
  // must fall within a tenth of the middle (distance is |first half - second half|).
  if (length >= kLongTune) {
    if (best_distance * 10 <= length) form.clauses[best].ends_stanza = true;
    return;
  }
  // A short one may be one stanza that ends alike twice (捣练子 5 5 7 / 7 7): its halves
  // differ by at most a fifth of the length and end in two clauses alike.
  if (best_distance * 5 > length) return;
  const auto size_of = [&](size_t i) { return form.clauses[i].tones.size(); };
  const size_t last = form.clauses.size() - 1;
  if (size_of(best) != size_of(last) || size_of(best - 1) != size_of(last - 1)) return;
  form.clauses[best].ends_stanza = true;
}

// Whether a position is fixed in the tone `agreeing` ci give it when `other` give the other
// tone: the other tone is rare, both in share and in count (one in a form's twenty ci is a
// slip or a text variant; forty in a tune's eight hundred is a licence poets take).
bool FixedBy(size_t agreeing, size_t other) {
  const double votes = static_cast<double>(agreeing + other);
  return static_cast<double>(agreeing) >= kAgreement * votes &&
         static_cast<double>(other) <= std::max(kOtherToneCount, kOtherToneShare * votes);
}

// Counts the ci's rhymes: the 部 each rhyme of the form keeps in most of its characters, and
// the 部 of a character outside it (each pair once per ci).
template <typename CiType, typename SectionsOf>
void CountSharedRhymes(const CiType& ci, const std::vector<uint16_t>& rhymes,
                       const std::vector<uint8_t>& rhyme_of, const SectionsOf& sections_of,
                       TuneCounts& counts) {
  std::set<uint8_t> numbers(rhyme_of.begin(), rhyme_of.end());
  std::set<std::pair<int, int>> met;
  for (const uint8_t number : numbers) {
    std::map<int, size_t> held;
    std::vector<const std::vector<int>*> characters;
    for (size_t r = 0; r < rhymes.size(); ++r) {
      if (rhyme_of[r] != number) continue;
      const std::vector<int>& found = sections_of(ci.text[rhymes[r] - 1]);
      if (found.empty()) continue;
      characters.push_back(&found);
      for (const int section : found) ++held[section];
    }
    if (characters.size() < 2) continue;
    const auto main = std::max_element(held.begin(), held.end(), [](const auto& a, const auto& b) {
      return a.second < b.second;
    });
    if (main->second * 2 <= characters.size()) continue;  // no 部 most share
    ++counts.section_ci[main->first];
    for (const std::vector<int>* found : characters) {
      if (std::find(found->begin(), found->end(), main->first) != found->end()) continue;
      for (const int section : *found) met.insert({main->first, section});
    }
  }
  for (const auto& pair : met) ++counts.section_pairs[pair];
}

}  // namespace

void TuneLearner::Add(const Poem& poem) {
  if (poem.source != PoemSource::kSongCi && poem.source != PoemSource::kSongCi300) return;
  ++order_;
  const bool anthology = poem.source == PoemSource::kSongCi300;
  Ci ci;
  bool sound = !poem.lines.empty() && poem.lines.size() == poem.ends.size();
  for (size_t i = 0; sound && i < poem.lines.size(); ++i) {
    const std::u16string& line = poem.lines[i];
    if (line.empty() || !std::all_of(line.begin(), line.end(), IsHan) ||
        ci.text.size() + line.size() > UINT16_MAX) {
      sound = false;
      break;
    }
    ci.text += line;
    ci.ends.push_back(static_cast<uint16_t>(ci.text.size()));
    char16_t mark = poem.ends[i];
    if (mark == 0) mark = i + 1 == poem.lines.size() ? u'。' : u'，';
    ci.example += line;
    ci.example += mark;
  }
  if (!sound) {
    if (!anthology) ++damaged_;
    return;
  }
  ci.author = poem.author;
  ci.title = poem.title;
  ci.first_clause = poem.lines.front();
  ci.anthology = anthology;
  ci.popularity = poem.popularity;
  ci.order = order_;
  ci.round_trips = RoundTrips(ci.example) && RoundTrips(ci.author);
  if (anthology) {
    anthology_[poem.title].push_back(std::move(ci));
  } else {
    popularity_.emplace(poem.author + u'\t' + poem.title, poem.popularity);
    by_title_[poem.title].push_back(std::move(ci));
  }
}

std::vector<LearnedTune> TuneLearner::Learn(const RhymeSections& sections,
                                            const ToneOfCharacter& tone_of, TuneCounts& counts,
                                            size_t least_ci, size_t least_form_ci) const {
  counts = {};
  counts.damaged = damaged_;
  // The names and their groups.
  NameGroups groups;
  std::map<std::u16string, size_t> plain;  // ci under the name alone
  for (const auto& [title, list] : by_title_) {
    counts.ci += list.size();
    const std::vector<std::u16string> names = TitleNames(title);
    if (names.size() == 1) plain[title] += list.size();
    for (const std::u16string& name : names) groups.Count(name, names.size() == 1 ? list.size() : 0);
  }
  counts.ci += damaged_;
  // A title naming two tunes joins them only where its ci are as long as the ci carrying
  // each name alone often are: «摊声浣溪沙・浣溪沙» heads ci of 48 characters, the 摊破 form,
  // where 浣溪沙 has 42, and names no alias of it.
  std::map<std::u16string, std::map<size_t, size_t>> plain_lengths;  // name → length → ci
  for (const auto& [title, list] : by_title_) {
    if (TitleNames(title).size() != 1) continue;
    for (const Ci& ci : list) ++plain_lengths[title][ci.text.size()];
  }
  const auto usual_length = [&](const std::u16string& name, size_t length) {
    const auto found = plain_lengths.find(name);
    if (found == plain_lengths.end()) return true;
    size_t all = 0;
    for (const auto& [_, count] : found->second) all += count;
    const auto at = found->second.find(length);
    return at != found->second.end() &&
           static_cast<double>(at->second) >= kLeastFormShare * static_cast<double>(all);
  };
  for (const auto& [title, list] : by_title_) {
    const std::vector<std::u16string> names = TitleNames(title);
    if (names.size() < 2) continue;
    std::map<size_t, size_t> lengths;
    for (const Ci& ci : list) ++lengths[ci.text.size()];
    const size_t commonest =
        std::max_element(lengths.begin(), lengths.end(), [](const auto& a, const auto& b) {
          return a.second < b.second;
        })->first;
    if (!std::all_of(names.begin(), names.end(),
                     [&](const std::u16string& name) { return usual_length(name, commonest); })) {
      continue;
    }
    for (size_t i = 1; i < names.size(); ++i) groups.Join(names[0], names[i], least_ci);
  }
  // Then a name that is another with one character more at its end (水调歌头, 水调歌) names
  // the same tune when the ci carrying each alone are commonest at one length (木兰花慢 is
  // longer than 木兰花: two tunes), whatever their sizes.
  const auto commonest_length = [](const std::map<size_t, size_t>& lengths) {
    return std::max_element(lengths.begin(), lengths.end(), [](const auto& a, const auto& b) {
             return a.second < b.second;
           })->first;
  };
  for (const auto& [name, lengths] : plain_lengths) {
    if (name.size() < 3) continue;
    const auto shorter = plain_lengths.find(name.substr(0, name.size() - 1));
    if (shorter != plain_lengths.end() &&
        commonest_length(shorter->second) == commonest_length(lengths)) {
      groups.Join(shorter->first, name, SIZE_MAX);
    }
  }
  // Each title's tune: its group, headed by the name most ci carry alone.
  std::map<std::u16string, std::vector<std::u16string>> members;  // group → names
  for (const auto& [title, list] : by_title_) {
    for (const std::u16string& name : TitleNames(title)) members[groups.Find(name)].push_back(name);
  }
  std::map<std::u16string, std::u16string> head_of_group;
  std::map<std::u16string, std::vector<std::u16string>> aliases;
  for (auto& [group, names] : members) {
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::stable_sort(names.begin(), names.end(), [&](const std::u16string& a, const std::u16string& b) {
      return plain[a] > plain[b];
    });
    head_of_group[group] = names.front();
    aliases[names.front()].assign(names.begin() + 1, names.end());
  }
  const auto tune_of = [&](const std::u16string& title) -> std::u16string {
    const std::vector<std::u16string> names = TitleNames(title);
    if (names.empty()) return title;
    return head_of_group[groups.Find(names.front())];
  };
  std::map<std::u16string, std::vector<const Ci*>> tunes;
  std::map<std::u16string, std::vector<const Ci*>> anthology;
  std::set<std::u16string> names_met;
  for (const auto& [title, list] : by_title_) {
    if (title == kLostTune) {
      counts.lost_name += list.size();
      continue;
    }
    const std::vector<std::u16string> names = TitleNames(title);
    names_met.insert(names.begin(), names.end());
    if (names.empty()) names_met.insert(title);
    std::vector<const Ci*>& tune = tunes[tune_of(title)];
    for (const Ci& ci : list) tune.push_back(&ci);
  }
  for (const auto& [title, list] : anthology_) {
    for (const Ci& ci : list) anthology[tune_of(title)].push_back(&ci);
  }
  counts.names = names_met.size();
  counts.tunes = tunes.size();

  std::vector<std::pair<std::u16string, const std::vector<const Ci*>*>> chosen;
  for (const auto& [name, list] : tunes) {
    if (list.size() >= least_ci && !CheckHeadword(name)) chosen.emplace_back(name, &list);
  }
  std::stable_sort(chosen.begin(), chosen.end(),
                   [](const auto& a, const auto& b) { return a.second->size() > b.second->size(); });

  std::unordered_map<char16_t, std::vector<int>> section_cache;
  const auto sections_of = [&](char16_t c) -> const std::vector<int>& {
    auto found = section_cache.find(c);
    if (found == section_cache.end()) found = section_cache.emplace(c, sections(c)).first;
    return found->second;
  };

  std::vector<LearnedTune> learned;
  for (const auto& [name, list] : chosen) {
    ++counts.learned;
    counts.learned_ci += list->size();
    // Shapes (length, and the tone the last rhyme takes), the commonest first. A ci whose
    // last character has no one tone goes with the commoner shape of its length.
    std::map<std::pair<size_t, Tone>, std::vector<const Ci*>> by_shape;
    std::vector<const Ci*> undecided;
    for (const Ci* ci : *list) {
      const Tone last = tone_of(ci->text.back());
      if (last == Tone::kLevel || last == Tone::kOblique) {
        by_shape[{ci->text.size(), last}].push_back(ci);
      } else {
        undecided.push_back(ci);
      }
    }
    for (const Ci* ci : undecided) {
      const size_t level = by_shape[{ci->text.size(), Tone::kLevel}].size();
      const size_t oblique = by_shape[{ci->text.size(), Tone::kOblique}].size();
      by_shape[{ci->text.size(), level >= oblique ? Tone::kLevel : Tone::kOblique}].push_back(ci);
    }
    std::vector<std::pair<size_t, const std::vector<const Ci*>*>> lengths;
    for (const auto& [shape, cis] : by_shape) {
      if (!cis.empty()) lengths.emplace_back(shape.first, &cis);
    }
    std::stable_sort(lengths.begin(), lengths.end(),
                     [](const auto& a, const auto& b) { return a.second->size() > b.second->size(); });

    LearnedTune tune;
    tune.pattern.name = name;
    tune.pattern.aliases = aliases[name];
    tune.pattern.learned_from = list->size();
    std::vector<uint16_t> main_rhymes;
    for (size_t choice = 0; choice < lengths.size() && tune.pattern.forms.size() < kMostForms;
         ++choice) {
      const auto& [length, cis] = lengths[choice];
      const bool common_form = cis->size() >= least_form_ci &&
                               static_cast<double>(cis->size()) >=
                                   kLeastFormShare * static_cast<double>(list->size());
      if (choice > 0 && !common_form && cis->size() < kLeastRareFormCi) break;
      const size_t n = cis->size();
      // The places where at least half the ci end a clause, and the last.
      std::vector<size_t> at(length + 1, 0);
      for (const Ci* ci : *cis) {
        for (uint16_t end : ci->ends) ++at[end];
      }
      std::vector<uint16_t> places;
      for (size_t place = 1; place < length; ++place) {
        if (at[place] * 2 >= n) places.push_back(static_cast<uint16_t>(place));
      }
      places.push_back(static_cast<uint16_t>(length));
      const size_t m = places.size();
      // Pairs of places whose characters share a 部.
      std::vector<size_t> both(m * m, 0);
      std::vector<size_t> shared(m * m, 0);
      for (const Ci* ci : *cis) {
        std::vector<const std::vector<int>*> held(m, nullptr);
        for (size_t i = 0; i < m; ++i) {
          if (!std::binary_search(ci->ends.begin(), ci->ends.end(), places[i])) continue;
          const std::vector<int>& found = sections_of(ci->text[places[i] - 1]);
          if (!found.empty()) held[i] = &found;
        }
        for (size_t i = 0; i < m; ++i) {
          if (!held[i]) continue;
          for (size_t j = i + 1; j < m; ++j) {
            if (!held[j]) continue;
            ++both[i * m + j];
            if (ShareSection(*held[i], *held[j])) ++shared[i * m + j];
          }
        }
      }
      // Rhymes: places joined by pairs that share a 部 in most of their ci.
      std::vector<size_t> root(m);
      std::iota(root.begin(), root.end(), 0);
      const auto find = [&](size_t i) {
        while (root[i] != i) i = root[i] = root[root[i]];
        return i;
      };
      std::vector<bool> paired(m, false);
      const size_t least_pairs = std::max<size_t>(3, n / 4);
      for (size_t i = 0; i < m; ++i) {
        for (size_t j = i + 1; j < m; ++j) {
          const size_t count = both[i * m + j];
          if (count < least_pairs || shared[i * m + j] * 2 <= count) continue;
          paired[i] = paired[j] = true;
          const size_t a = find(i);
          const size_t b = find(j);
          if (a != b) root[std::max(a, b)] = std::min(a, b);
        }
      }
      paired[m - 1] = true;
      std::vector<uint16_t> rhymes;
      std::vector<uint8_t> rhyme_of;  // per rhyme place, its number
      std::map<size_t, uint8_t> numbers;  // group → rhyme number
      uint8_t last_number = 0;
      uint8_t changing = 0;  // the rhyme the last （换韵） began
      for (size_t i = 0; i < m; ++i) {
        if (!paired[i]) continue;
        const size_t group = find(i);
        auto number = numbers.find(group);
        if (number == numbers.end() ||
            (number->second != 1 && number->second != changing)) {
          // A new rhyme, or an earlier change coming back after another: marked anew.
          const uint8_t next = last_number == 0 ? 1 : static_cast<uint8_t>(last_number + 1);
          last_number = next;
          if (next > 1) changing = next;
          numbers[group] = next;
          number = numbers.find(group);
        }
        rhymes.push_back(places[i]);
        rhyme_of.push_back(number->second);
      }
      // The ci that keep the form, and the commonest clause breaks between two rhymes.
      std::vector<const Ci*> keeping;
      for (const Ci* ci : *cis) {
        if (EndsAt(*ci, rhymes)) keeping.push_back(ci);
      }
      if (keeping.empty()) continue;
      if (choice == 0) main_rhymes = rhymes;
      for (const Ci* ci : keeping) CountSharedRhymes(*ci, rhymes, rhyme_of, sections_of, counts);
      TuneForm form;
      uint16_t from = 0;
      for (size_t r = 0; r < rhymes.size(); ++r) {
        std::map<std::vector<uint16_t>, size_t> splits;
        for (const Ci* ci : keeping) {
          std::vector<uint16_t> inside;
          for (uint16_t end : ci->ends) {
            if (end > from && end < rhymes[r]) inside.push_back(end);
          }
          ++splits[inside];
        }
        const auto commonest = std::max_element(
            splits.begin(), splits.end(),
            [](const auto& a, const auto& b) { return a.second < b.second; });
        std::vector<uint16_t> breaks = commonest->first;
        breaks.push_back(rhymes[r]);
        uint16_t start = from;
        for (uint16_t end : breaks) {
          TuneClause clause;
          clause.tones.resize(end - start, Tone::kEither);
          clause.rhyme = end == rhymes[r] ? rhyme_of[r] : 0;
          form.clauses.push_back(std::move(clause));
          start = end;
        }
        from = rhymes[r];
      }
      // Each position's tone.
      size_t position = 0;
      for (TuneClause& clause : form.clauses) {
        for (Tone& tone : clause.tones) {
          size_t level = 0;
          size_t oblique = 0;
          for (const Ci* ci : keeping) {
            const Tone read = tone_of(ci->text[position]);
            if (read == Tone::kLevel) ++level;
            if (read == Tone::kOblique) ++oblique;
          }
          const size_t votes = level + oblique;
          if (votes >= kLeastToneVotes) {
            if (FixedBy(level, oblique)) tone = Tone::kLevel;
            if (FixedBy(oblique, level)) tone = Tone::kOblique;
          }
          ++position;
        }
      }
      MarkStanzas(form);
      tune.pattern.forms.push_back(std::move(form));
      tune.form_ci.push_back(keeping.size());
      counts.keeping_ci += keeping.size();
    }
    if (tune.pattern.forms.empty()) continue;

    // The example: a ci that keeps the main form.
    const size_t main_length = tune.pattern.forms.front().Length();
    const Ci* best = nullptr;
    double best_popularity = 0;
    const auto consider = [&](const Ci* ci, double popularity) {
      if (!ci->round_trips || ci->text.size() != main_length || !EndsAt(*ci, main_rhymes)) return;
      if (best && best->anthology != ci->anthology) {
        if (best->anthology) return;
      } else if (best && (best_popularity > popularity ||
                          (best_popularity == popularity && best->order < ci->order))) {
        return;
      }
      best = ci;
      best_popularity = popularity;
    };
    // The rank files count the web's hits for the author and the tune together: for an
    // author of one character (向) that is the count of a common word, not of the ci.
    const auto figure_of = [&](const Ci* ci, double figure) {
      return ci->author.size() < 2 ? 0 : figure;
    };
    for (const Ci* ci : anthology[name]) {
      const auto figure = popularity_.find(ci->author + u'\t' + ci->title);
      consider(ci, figure_of(ci, figure == popularity_.end() ? 0 : figure->second));
    }
    for (const Ci* ci : *list) consider(ci, figure_of(ci, ci->popularity));
    if (best) {
      const std::u16string heading = best->author + std::u16string(kTitleOpen) + name + kTitleJoin +
                                     best->first_clause + std::u16string(kTitleClose);
      if (RoundTrips(heading)) {
        tune.example_heading = heading;
        tune.example = best->example;
      }
    }
    learned.push_back(std::move(tune));
  }
  // 部 rhymed together: pairs met in at least kLeastSharedCi ci and a kSharedShare of the ci
  // rhyming in the less used of the two.
  std::map<std::pair<int, int>, size_t> pairs;
  for (const auto& [pair, count] : counts.section_pairs) {
    pairs[{std::min(pair.first, pair.second), std::max(pair.first, pair.second)}] += count;
  }
  for (const auto& [pair, count] : pairs) {
    const size_t fewer = std::min(counts.section_ci[pair.first], counts.section_ci[pair.second]);
    if (count >= kLeastSharedCi && static_cast<double>(count) >= kSharedShare * static_cast<double>(fewer)) {
      counts.rhymed_together.push_back(pair);
    }
  }
  return learned;
}

StoreEntry TuneEntry(const LearnedTune& tune, std::u16string_view reading,
                     std::initializer_list<std::vector<StoreEntry>*> stores) {
  StoreEntry entry{tune.pattern.name, std::u16string(reading), u""};
  std::u16string explanation;
  for (std::vector<StoreEntry>* store : stores) {
    const auto found = std::find_if(store->begin(), store->end(), [&](const StoreEntry& held) {
      return held.headword == tune.pattern.name;
    });
    if (found == store->end()) continue;
    entry.first_line = std::move(found->first_line);
    explanation = std::move(found->text);
    store->erase(found);
    break;
  }
  entry.text = verse::TuneEntryText(tune.pattern, explanation, tune.example_heading, tune.example);
  return entry;
}

std::u16string TuneBookText(const std::vector<LearnedTune>& tunes) {
  const std::string count = std::to_string(tunes.size());
  std::u16string text =
      u"宋词中用了二十首以上的" + std::u16string(count.begin(), count.end()) +
      u"个词调，各调的格式由这些宋词本身归纳而来，用得多的在前：";
  std::u16string names;
  for (const LearnedTune& tune : tunes) {
    if (!names.empty()) names += u'　';
    names += tune.pattern.name;
  }
  AppendLine(text, names);
  return text;
}

void MakeTuneFolders(const std::filesystem::path& parent, const std::vector<LearnedTune>& tunes) {
  std::filesystem::create_directories(parent / host::ToPath(verse::kTuneStore));
  for (const LearnedTune& tune : tunes) {
    std::filesystem::create_directories(parent / host::ToPath(verse::kTuneStore) /
                                        host::ToPath(tune.pattern.name));
  }
}

}  // namespace databuild
