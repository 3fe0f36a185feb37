// Tune patterns (词谱) learned from the Song ci themselves, one entry per tune in the store 词谱.ddl
// and a topic folder 词谱/<tune> to reach it (the entry's layout: verse/tune_pattern.h).
//
// Names: a title written «X・Y» names one tune twice (酹江月・念奴娇) when its ci are commonest
// at a length at least kLeastFormShare of the ci carrying each name alone have («摊声浣溪沙・
// 浣溪沙» heads 48-character ci, the 摊破 form, where 浣溪沙 has 42); a name that is another
// with one character more at its end is the same tune when the ci carrying each alone are
// commonest at one length (水调歌, 水调歌头). The names so joined are one tune, headed by the
// name the most ci carry, the others its aliases. 失调名 (tune lost)
// is no tune. A tune with fewer than kLeastCi ci is left out.
// Forms: the ci of a tune are grouped by their length and the tone of their last character
// (柳梢青 rhymes level or entering in forms of one length); the commonest group gives the main
// form, each next one a further form (又一体) where at least kLeastFormCi ci and kLeastFormShare
// of the tune's are in it, or at least kLeastRareFormCi ci, up to kMostForms forms. Within a form's ci:
//   rhymes   the places (characters from the start) where most ci end a clause are paired;
//            two places rhyme together when their characters share a 部 of the 词林正韵 in
//            more than half of the ci that end a clause at both. Places joined so (directly
//            or through others) make one rhyme; the first met is the tune's rhyme (（韵）),
//            each later one a change (（换韵）, then （叶）), the tune's rhyme coming back
//            marked （韵） again (定风波). A place that pairs with none is no rhyme, save the
//            last. Level and oblique rhymes of one 部 are one rhyme (西江月).
//   clauses  a ci keeps the form when its length is the form's and it ends a clause at each
//            rhyme; between two rhymes the commonest way the keeping ci break their clauses
//            is shown.
//   tones    each position is 平 or 仄 where the keeping ci whose character there has one
//            tone in real use (a character poets use in both tones says nothing of the
//            position) give the other tone rarely: at most kOtherToneCount of them or
//            kOtherToneShare, and at least kAgreement agree; else ⊙ (also with fewer than
//            kLeastToneVotes such ci). A position most ci keep but some famous ones break
//            (满江红's 壮怀激烈) is free. Read over all the keeping ci instead, the two-tone
//            characters hide fixed positions: 水调歌头's 转朱阁，低绮户 came out all ⊙.
//   stanzas  the ci give no stanza breaks: a form is taken as two stanzas, split at the rhyme
//            nearest its middle, when the halves differ by at most a fifth of the length and
//            end in the same two clause lengths (浣溪沙 7 7 7 / 7 7 7); a form of 70
//            characters or more (慢词: 念奴娇, 水龙吟) when that rhyme lies within a tenth of
//            the middle; otherwise it is one stanza (如梦令, 捣练子; 清平乐 too, whose halves
//            end unlike). A 慢词 of three stanzas (兰陵王) is shown in two.
// Example: a ci that keeps the main form, from 宋词三百首 first, then by popularity (the rank
// files' figure, which 宋词三百首's ci take from their copy in the Song ci; none for an author
// of one character, whose figure counts a common word), then by the corpus order; one whose
// text or title the stores' code page cannot hold is passed over.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "databuild/products/entries.h"
#include "databuild/readers/poetry.h"
#include "databuild/report.h"
#include "verse/tone_book.h"
#include "verse/tune_pattern.h"

namespace databuild {

inline constexpr std::u16string_view kTuneStoreFile = u"词谱.ddl";  // last in file-list order
inline constexpr std::u16string_view kLostTune = u"失调名";
inline constexpr char16_t kAliasSeparator = u'・';

inline constexpr size_t kLeastCi = 20;
// A form beside the main one: at least kLeastFormCi ci and kLeastFormShare of the tune's
// have its shape; at most kMostForms forms.
inline constexpr size_t kLeastFormCi = 5;
inline constexpr double kLeastFormShare = 0.05;
inline constexpr size_t kMostForms = 8;
// A form kept by kLeastRareFormCi ci is a form whatever share of the tune's it has: twenty of
// 贺新郎's 415 ci are 115 characters long, eleven of 卜算子's 237 are 45 (李之仪's 我住长江头).
inline constexpr size_t kLeastRareFormCi = 10;
// A position's tone is fixed where at least kAgreement of the ci that tell agree and the
// others are at most kOtherToneCount ci or kOtherToneShare of them, whichever is more.
inline constexpr double kAgreement = 0.9;
inline constexpr double kOtherToneShare = 0.04;
inline constexpr double kOtherToneCount = 2;
inline constexpr size_t kLeastToneVotes = 5;
// Two 部 are rhymed together (通押) where at least kLeastSharedCi ci, and kSharedShare of the
// ci rhyming in the less used of the two, put a character of one among the other's rhymes.
inline constexpr size_t kLeastSharedCi = 20;
inline constexpr double kSharedShare = 0.02;

// The 部 of the 词林正韵 where a character stands (1 to 19; none for one the book lacks).
using RhymeSections = std::function<std::vector<int>(char16_t)>;
// A character's tone as the meter check reads it (verse::ToneBook::ToneOf).
using ToneOfCharacter = std::function<verse::Tone(char16_t)>;

// A tune as learned, with its example.
struct LearnedTune {
  verse::TunePattern pattern;
  std::vector<size_t> form_ci;    // per form, the ci that keep it
  std::u16string example_heading;  // «晏殊《浣溪沙·一曲新词酒一杯》», or empty
  std::u16string example;          // «一曲新词酒一杯，去年天气旧亭台。…»
};


class TuneLearner {
 public:
  // Takes a Song ci, or one of 宋词三百首 as a candidate example (any other poem, the 五代词
  // included, is passed over: the entries say the patterns are the Song ci's).
  void Add(const Poem& poem);

  // The tunes with at least `least_ci` ci, in the order of their ci count (most first), each
  // with the forms, rhymes and tones their ci show.
  std::vector<LearnedTune> Learn(const RhymeSections& sections, const ToneOfCharacter& tone_of,
                                 TuneCounts& counts, size_t least_ci = kLeastCi,
                                 size_t least_form_ci = kLeastFormCi) const;

 private:
  struct Ci {
    std::u16string text;         // the clauses run together
    std::vector<uint16_t> ends;  // characters up to each clause's end
    std::u16string example;      // the text with its marks
    std::u16string author;
    std::u16string title;        // as written
    std::u16string first_clause;
    double popularity = 0;
    bool anthology = false;
    bool round_trips = false;
    uint32_t order = 0;
  };
  // Per title as written (aliases not yet joined): its ci.
  std::map<std::u16string, std::vector<Ci>> by_title_;
  // Per title, the 宋词三百首 ci (examples only: they stand in the Song ci too).
  std::map<std::u16string, std::vector<Ci>> anthology_;
  std::map<std::u16string, double> popularity_;  // author \t title → the Song ci's figure
  size_t damaged_ = 0;
  uint32_t order_ = 0;
};

// The tune's entry: the word's own entry, taken out of the first of `stores` that holds it,
// keeps its reading and explanation before the pattern; a tune without one gets its reading
// from `reading` (may be empty).
StoreEntry TuneEntry(const LearnedTune& tune, std::u16string_view reading,
                     std::initializer_list<std::vector<StoreEntry>*> stores);

// The text of the book entry 【词谱】: what the folder holds, then the tunes' names.
std::u16string TuneBookText(const std::vector<LearnedTune>& tunes);

// Makes the topic folders 词谱/<tune> below `parent`.
void MakeTuneFolders(const std::filesystem::path& parent, const std::vector<LearnedTune>& tunes);

}  // namespace databuild
