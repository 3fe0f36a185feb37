// Word generation, timing, process running and memory measurement for the benchmarks.
#include "bench/bench_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "engine/text_rules.h"

extern char** environ;

namespace bench {

std::u16string CommonHanzi() {
  std::string bytes;
  // Walks two-byte pairs lead by lead, trail by trail. The final lead stops after 0xF9, so there
  // are 39 full rows of 94 plus 89 pairs: 3755 pairs in ascending code order.
  for (int lead = 0xB0; lead <= 0xD7; ++lead) {
    for (int trail = 0xA1; trail <= 0xFE; ++trail) {
      if (lead == 0xD7 && trail > 0xF9) break;
      bytes.push_back(static_cast<char>(lead));
      bytes.push_back(static_cast<char>(trail));
    }
  }
  return engine::DecodeGbk(bytes);
}

std::vector<std::u16string> RandomWords(int count, int length, const std::u16string& hanzi,
                                        std::mt19937& random) {
  // Each character is an independent uniform draw over every index of `hanzi`, which therefore
  // needs at least one character.
  std::uniform_int_distribution<size_t> pick(0, hanzi.size() - 1);
  std::vector<std::u16string> words(static_cast<size_t>(count));
  for (std::u16string& word : words) {
    for (int i = 0; i < length; ++i) word.push_back(hanzi[pick(random)]);
  }
  return words;
}

std::u16string GroupedList(std::vector<std::u16string> words, int key, char16_t last) {
  // Words whose character at `key` equals `last` sort after all others; the rest order by that
  // character's code. Being stable, the sort keeps input order within a group. For example, with
  // key 1 and last u'z', "cz ab aa" becomes "ab aa cz " (ab and aa share 'b'? no: 'b' < 'z').
  // Every word must be longer than `key`.
  std::stable_sort(words.begin(), words.end(),
                   [&](const std::u16string& a, const std::u16string& b) {
                     const bool a_last = a[key] == last, b_last = b[key] == last;
                     if (a_last != b_last) return b_last;
                     return a[key] < b[key];
                   });
  std::u16string text;
  for (const std::u16string& word : words) text += word + u" ";
  return text;
}

// Truncates any existing file; the result reflects the stream state after the write, so a failure
// to open or to write either the text or the closing quote and CRLF gives false.
bool WriteQuotedGbk(const std::filesystem::path& path, const std::u16string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << '"' << engine::EncodeGbk(text) << "\"\r\n";
  return static_cast<bool>(out);
}

namespace {

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  // The upper middle element for an even count: of four times, this is the third smallest.
  return values[values.size() / 2];
}

// A command's argument vector, and the environment with LC_ALL=C in place of the caller's.
struct Invocation {
  // Owns copies of the strings, and argv/envp point into them, so the object must outlive the
  // spawn or exec that uses them.
  explicit Invocation(const std::vector<std::string>& command) : arguments(command) {
    for (char** variable = environ; *variable != nullptr; ++variable) {
      // Every existing LC_ALL entry is dropped, so the appended one is the only one the child
      // sees.
      if (std::strncmp(*variable, "LC_ALL=", 7) != 0) environment.emplace_back(*variable);
    }
    environment.emplace_back("LC_ALL=C");
    // Pointers are taken only after both string vectors are complete, because a later emplace_back
    // could reallocate and move the strings, leaving data() pointers dangling.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    // spawn and exec need the null terminator to find the end of each vector.
    argv.push_back(nullptr);
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
  }
  std::vector<std::string> arguments, environment;
  std::vector<char*> argv, envp;
};

}  // namespace

double MedianMilliseconds(int runs, const std::function<void()>& work) {
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    // steady_clock is monotonic, so a wall-clock adjustment during a run cannot skew the time.
    const auto start = std::chrono::steady_clock::now();
    work();
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  return Median(times);
}

bool RunToFile(const std::vector<std::string>& command, const std::filesystem::path& output) {
  Invocation invocation(command);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // These actions run in the child before the exec. Each run truncates `output`, so only the last
  // run's output remains.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  // posix_spawnp searches PATH for argv[0]. Spawn attributes are not needed, hence nullptr.
  const int error = posix_spawnp(&pid, invocation.argv[0], &actions, nullptr,
                                 invocation.argv.data(), invocation.envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return false;
  int status = 0;
  // WIFEXITED ignores the exit code, so a command that exits nonzero (grep -c with no match exits
  // 1) still counts as run. Death by a signal gives false.
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status);
}

std::optional<MedianPair> AlternatingMedians(int runs, const std::vector<std::string>& a,
                                             const std::vector<std::string>& b,
                                             const std::filesystem::path& output) {
  auto timed = [&](const std::vector<std::string>& command, std::vector<double>& times) {
    const auto start = std::chrono::steady_clock::now();
    const bool ran = RunToFile(command, output);
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
    return ran;
  };
  std::vector<double> a_times, b_times;
  // One untimed warm-up of each command runs first. A failure anywhere discards all collected
  // times.
  if (!RunToFile(a, output) || !RunToFile(b, output)) return std::nullopt;
  for (int run = 0; run < runs; ++run) {
    if (!timed(a, a_times) || !timed(b, b_times)) return std::nullopt;
  }
  return MedianPair{Median(a_times), Median(b_times)};
}

std::optional<long> PeakResidentKib(const std::vector<std::string>& command,
                                    const std::filesystem::path& output) {
  Invocation invocation(command);  // built before the fork: the child only opens and execs
  const pid_t pid = fork();
  if (pid < 0) return std::nullopt;
  if (pid == 0) {
    // The child sets up its own output, then asks to be traced, so its exec stops it with SIGTRAP
    // before the program runs. Any setup failure exits 127.
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null = open("/dev/null", O_WRONLY);
    if (out < 0 || null < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(null, STDERR_FILENO) < 0 ||
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) {
      _exit(127);
    }
    execvpe(invocation.argv[0], invocation.argv.data(), invocation.envp.data());
    _exit(127);
  }
  std::optional<long> peak;
  int status = 0;
  // The first stop is the exec; from there on the child stops once more as it exits.
  if (waitpid(pid, &status, 0) == pid && WIFSTOPPED(status)) {
    // TRACEEXIT stops the child just before it exits, while /proc still holds its counters.
    // EXITKILL kills it if this process dies first.
    ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL);
    ptrace(PTRACE_CONT, pid, nullptr, nullptr);
  }
  while (waitpid(pid, &status, 0) == pid && WIFSTOPPED(status)) {
    int signal = WSTOPSIG(status);
    // An exit-event stop carries SIGTRAP with the event number in bits 8 and up, so both are
    // compared at once.
    if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
      std::ifstream process_status("/proc/" + std::to_string(pid) + "/status");
      for (std::string line; std::getline(process_status, line);) {
        // For a line such as "VmHWM:     1234 kB", stol skips the spaces and stops at " kB",
        // giving 1234.
        if (line.rfind("VmHWM:", 0) == 0) peak = std::stol(line.substr(6));
      }
      signal = 0;
    } else if (signal == SIGTRAP) {
      signal = 0;
    }
    // SIGTRAPs are swallowed; any other stop signal is passed on, so the program receives it as it
    // would untraced.
    ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<intptr_t>(signal)));
  }
  // The program itself exiting 127 is indistinguishable from a failed exec or failed child setup.
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 127) return std::nullopt;
  return peak;
}

}  // namespace bench
