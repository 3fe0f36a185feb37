// Running another program (the installer, the unpacker) and waiting for it.
#pragma once
#include <string>
#include <vector>

namespace host {

enum class ProgramOutput {
  kShared,     // its standard output is this program's
  kDiscarded,  // its standard output goes nowhere (a lookup's output stays the answer alone)
};

// Runs `program` with `arguments` and waits for it; never through a shell. Its standard error
// is this program's. True when it ran and exited with status 0.
bool RunAndWait(const std::u16string& program, const std::vector<std::u16string>& arguments,
                ProgramOutput output = ProgramOutput::kShared);

}  // namespace host
