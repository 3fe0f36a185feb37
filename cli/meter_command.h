// zelora-lookup meter: a poem's tones and rhyme checked against a rhyme book of the program
// folder, read through its catalog like any lookup.
#pragma once
#include <string>
#include <string_view>

#include "engine/folders.h"
#include "host/files.h"

namespace cli {

// Exit statuses of the meter command.
inline constexpr int kMeterKeeps = 0;     // the poem keeps a regulated form (licences allowed)
inline constexpr int kMeterBreaks = 1;    // it breaks one, or is 古体
inline constexpr int kMeterBadInput = 2;  // not a poem the check takes, or no book to check with

struct MeterAnswer {
  int status = kMeterBadInput;
  std::u16string report;  // the report (lines ending in CR LF); empty for bad input
  std::string problem;    // why the input is bad; empty otherwise
};

// Checks `poem` against the rhyme book whose store is `book` & ".ddl" in the data folder.
MeterAnswer CheckPoem(const host::FileSystem& files, const engine::ProgramFolders& folders,
                      std::u16string_view book, std::u16string_view poem);

}  // namespace cli
