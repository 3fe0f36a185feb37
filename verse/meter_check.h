// The meter check of a text as typed: a poem's tones and rhyme checked against a rhyme book of the program
// folder, read through its catalog like any lookup; a ci's against its tune's pattern in the
// store 词谱 and the rhyme book 词林正韵.
#pragma once
#include <string>
#include <string_view>

#include "engine/folders.h"
#include "host/files.h"
#include "verse/poem_check.h"

namespace verse {

// Exit statuses of the meter command.
inline constexpr int kMeterKeeps = 0;     // the poem keeps a regulated form (licences allowed),
                                          // the ci its tune
inline constexpr int kMeterBreaks = 1;    // it breaks one, or is 古体; the ci breaks its tune
inline constexpr int kMeterBadInput = 2;  // not a poem the check takes, no book or tunes to
                                          // check with, an unknown tune
inline constexpr int kMeterUndecided = 3;  // no breach found, but the book lacks characters
                                           // standing where the poem's tones are fixed

struct MeterAnswer {
  int status = kMeterBadInput;  // one of the statuses above
  std::u16string report;        // the report (lines ending in CR LF); empty for bad input
  std::string problem;          // why the input is bad; empty otherwise
  // The characters in breach (verse::BreachedCharacters; for a ci, those of its breaches),
  // as they stand in the text as typed, in text order.
  std::vector<verse::TextSpan> breached = {};
  // A shi's characters the book lacks where the tones are fixed (MeterResult::unchecked).
  std::vector<verse::TextSpan> unchecked = {};
};

// Checks `poem` (the text as typed) against the rhyme book whose store is `book` & ".ddl" in
// the data folder. A text of 1, 4, 8 or an even number from 10 to 200 lines (排律) of 5 or 7
// characters is a shi unless `tune` names a tune; its report ends with the tunes of the same
// shape, when the data folder holds the tunes. Any other text is a ci, checked against the
// tune `tune` names («念奴娇», an alias, or «念奴娇·赤壁怀古») or, when it is empty, the tune
// whose form the text's length and clause ends fit best. A ci's tones come from 平水韵 (from 词林正韵 when that is missing) and its rhymes from 词林正韵,
// unless `book` is another book than these two: then both come from it.
MeterAnswer CheckPoem(const host::FileSystem& files, const engine::ProgramFolders& folders,
                      std::u16string_view book, std::u16string_view poem,
                      std::u16string_view tune = u"");

}  // namespace verse
