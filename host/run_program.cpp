// Running a program and waiting for it.
#include "host/run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "host/path_text.h"

extern char** environ;

namespace host {

bool RunAndWait(const std::u16string& program, const std::vector<std::u16string>& arguments,
                ProgramOutput output) {
  std::vector<std::string> words;
  // Each word is converted to UTF-8 and kept in words, which owns the storage that argv points
  // into. Words is filled completely before any pointer is taken, so no reallocation can move
  // them.
  const auto add = [&words](const std::u16string& word) {
    const std::u8string utf8 = ToUtf8(word);
    words.emplace_back(utf8.begin(), utf8.end());
  };
  add(program);
  for (const std::u16string& argument : arguments) add(argument);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Only descriptor 1 of the child is reopened on /dev/null; its input and standard error stay
  // inherited.
  if (output == ProgramOutput::kDiscarded) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  pid_t pid = 0;
  int status = 0;
  // posix_spawn takes argv[0] as a path and does not search PATH. waitpid is reached only when the
  // spawn succeeded.
  const bool ran = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0 &&
                   waitpid(pid, &status, 0) == pid;
  posix_spawn_file_actions_destroy(&actions);
  // A death by a signal or any nonzero status counts as failure.
  return ran && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace host
