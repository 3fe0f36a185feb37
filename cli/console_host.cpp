// Messages, documents and launches reported on standard error, one line each; running a
// program and waiting for it.
#include "cli/console_host.h"

#include <spawn.h>
#include <sys/wait.h>

#include "host/path_text.h"

extern char** environ;

namespace cli {

std::string EscapeLine(std::u16string_view text) {
  const std::u8string utf8 = host::ToUtf8(text);
  std::string line;
  line.reserve(utf8.size());
  for (char8_t c : utf8) {
    switch (c) {
      case u8'\r': line += "\\r"; break;
      case u8'\n': line += "\\n"; break;
      case u8'\\': line += "\\\\"; break;
      default: line.push_back(static_cast<char>(c));
    }
  }
  return line;
}

bool RunAndWait(const std::u16string& program, const std::vector<std::u16string>& arguments) {
  std::vector<std::string> words;
  const auto add = [&words](const std::u16string& word) {
    const std::u8string utf8 = host::ToUtf8(word);
    words.emplace_back(utf8.begin(), utf8.end());
  };
  add(program);
  for (const std::u16string& argument : arguments) add(argument);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int status = 0;
  const bool ran = posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 &&
                   waitpid(pid, &status, 0) == pid;
  return ran && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void ConsoleHost::ShowMessage(std::u16string_view text) {
  std::fprintf(log_, "message: %s\n", EscapeLine(text).c_str());
}

void ConsoleHost::OpenDocument(std::u16string_view target) {
  std::fprintf(log_, "open: %s\n", EscapeLine(target).c_str());
}

bool ConsoleHost::Launch(const std::u16string& program,
                         const std::vector<std::u16string>& arguments) {
  std::string line = "launch: " + EscapeLine(program);
  for (const std::u16string& argument : arguments) line += " " + EscapeLine(argument);
  std::fprintf(log_, "%s\n", line.c_str());
  return true;
}

}  // namespace cli
