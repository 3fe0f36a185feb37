// For tests: runs a program with an argument list, feeding standard input and collecting
// standard output and standard error.
#pragma once
#include <string>
#include <vector>

namespace host::testing {

struct ProcessResult {
  int status = -1;  // the exit status, or -1 when the program did not exit normally
  std::string out;  // standard output
  std::string err;  // standard error
};

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& input = "");

}  // namespace host::testing
