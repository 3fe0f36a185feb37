// zelora-lookup meter: a poem's tones and rhyme checked against a rhyme book of the program
// folder, read through its catalog like any lookup.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace cli {

// Exit statuses of the meter command.
inline constexpr int kMeterKeeps = 0;     // the poem keeps a regulated form (licences allowed)
inline constexpr int kMeterBreaks = 1;    // it breaks one, or is 古体
inline constexpr int kMeterBadInput = 2;  // not a poem the check takes, or no book to check with

// Runs "[-C FOLDER] meter [--book BOOK] TEXT" when `args` (the arguments after the program's
// name) ask for it: prints the report on standard output (UTF-8, CR LF), or a message on
// standard error for bad input, and returns the exit status. BOOK is the stem of a rhyme
// book's store (default 平水韵). nullopt when the arguments are not a meter command.
std::optional<int> RunMeterCommand(const std::vector<std::string>& args);

}  // namespace cli
