// Word generation, timing and process running for the benchmarks.
#include "bench/bench_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>

#include "engine/text_rules.h"

extern char** environ;

namespace bench {

std::u16string CommonHanzi() {
  std::string bytes;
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
  std::uniform_int_distribution<size_t> pick(0, hanzi.size() - 1);
  std::vector<std::u16string> words(static_cast<size_t>(count));
  for (std::u16string& word : words) {
    for (int i = 0; i < length; ++i) word.push_back(hanzi[pick(random)]);
  }
  return words;
}

std::u16string GroupedList(std::vector<std::u16string> words, int key, char16_t last) {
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

bool WriteQuotedGbk(const std::filesystem::path& path, const std::u16string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << '"' << engine::EncodeGbk(text) << "\"\r\n";
  return static_cast<bool>(out);
}

double MedianMilliseconds(int runs, const std::function<void()>& work) {
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    work();
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

bool RunQuietly(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status);
}

}  // namespace bench
