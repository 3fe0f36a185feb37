// Shared pieces of the benchmarks: generated Chinese words and lists, timing, and running a
// program without a shell.
#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace bench {

// The 3755 hanzi of GB2312 level 1, in code order.
std::u16string CommonHanzi();

// `count` random words of `length` characters drawn from `hanzi`.
std::vector<std::u16string> RandomWords(int count, int length, const std::u16string& hanzi,
                                        std::mt19937& random);

// A word-list text: the words grouped by the character at `key`, groups in code order except
// that `last`'s group stands at the end; a space after every word.
std::u16string GroupedList(std::vector<std::u16string> words, int key, char16_t last);

// Writes text as one quoted code page 936 field.
bool WriteQuotedGbk(const std::filesystem::path& path, const std::u16string& text);

// The median wall time of `runs` runs of `work`, in milliseconds.
double MedianMilliseconds(int runs, const std::function<void()>& work);

// Runs a program with its arguments (no shell) in the C locale, standard output to the file
// `output` (grep writing to /dev/null stops at its first match), standard error to /dev/null,
// and waits. False when it could not be started or did not exit normally.
bool RunToFile(const std::vector<std::string>& command, const std::filesystem::path& output);

// The median wall times, in milliseconds, of `runs` runs of each of two commands, run in turn
// (A B A B ...) after one warm-up run of each, so that a drift in the machine's speed touches
// both alike. nullopt when a run failed.
struct MedianPair {
  double a = 0;
  double b = 0;
};
std::optional<MedianPair> AlternatingMedians(int runs, const std::vector<std::string>& a,
                                             const std::vector<std::string>& b,
                                             const std::filesystem::path& output);

// The peak resident set of one run of a command, in KiB: the process's own high-water mark,
// read as it is about to exit (stopped there under ptrace), so that nothing of the process
// that started it counts. Output as RunToFile. nullopt when it cannot be measured.
std::optional<long> PeakResidentKib(const std::vector<std::string>& command,
                                    const std::filesystem::path& output);

}  // namespace bench
