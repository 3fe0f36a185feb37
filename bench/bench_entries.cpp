// Benchmark of the entry lookup and the catalog rebuild on generated stores of the shipped
// dictionary's size: 250,000 entries, more than 12 MB of code page 936 text in four stores
// holding 40, 30, 20 and 10 percent of the entries, in a program folder under the temp
// folder.
//
// Every figure is of a whole process, started and waited for by this program: it runs
// itself as a child ("bench_entries rebuild FOLDER" or "bench_entries lookup FOLDER WORD"),
// which does one catalog rebuild or one entry lookup, so a figure includes process
// start, loading ICU, reading the files and writing the catalogs, as a user's run would. The
// yardsticks are GNU grep processes started the same way, in the data folder, their output
// going to a file (grep writing to /dev/null stops at the first match):
//   rebuild            vs  LC_ALL=C grep -boaF "【结尾】" STORES   (every marker's offset)
//                      and LC_ALL=C grep -hboaF ...               (the same without file
//                          names, whose output is about the size of the catalogs)
//   lookup, all miss   vs  LC_ALL=C grep -F "【word】" CATALOGS
// Each figure is the median of several runs after a warm-up run, with the files in the page
// cache; wall-clock and processor (user + system) times are both shown, the latter being
// steadier on a busy machine. Peak memory is the largest resident set of the rebuild and
// lookup children (their own VmHWM, which each reports as it ends) against the
// size of the largest store. Targets: times within
// 3 times grep's, memory below 4 times the largest store.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/catalog_rebuild.h"
#include "engine/entry_stores.h"
#include "engine/folders.h"
#include "engine/text_rules.h"
#include "host/files.h"
#include "host/path_text.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kEntries = 250'000;
constexpr int kStoreShares[] = {40, 30, 20, 10};  // percent of the entries in each store
constexpr int kRuns = 7;                          // timed runs per figure, after a warm-up

struct RunResult {
  double seconds = 0;      // wall-clock time from start to end
  double cpu_seconds = 0;  // user and system time
  long peak_kib = 0;       // the child's own peak resident set, when it reports one
  int status = -1;
};

// Starts argv in `folder` with LC_ALL=C, its output to `output`, and waits for it.
RunResult Run(const std::vector<std::string>& args, const fs::path& folder,
              const fs::path& output) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> env_strings = {"LC_ALL=C"};
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "LC_ALL=", 7) != 0) env_strings.emplace_back(*e);
  }
  std::vector<char*> envp;
  for (std::string& e : env_strings) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const fs::path errors = fs::path(output) += ".stderr";
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  RunResult result;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return result;
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::ifstream(errors) >> result.peak_kib;
  result.cpu_seconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 +
                       usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
  result.status = status;
  posix_spawn_file_actions_destroy(&actions);
  return result;
}

// The median times of kRuns runs after one warm-up run; the largest peak resident set of all.
RunResult Measure(const std::vector<std::string>& args, const fs::path& folder,
                  const fs::path& output) {
  const RunResult warm_up = Run(args, folder, output);
  std::vector<double> times, cpu_times;
  long peak_kib = warm_up.peak_kib;
  for (int i = 0; i < kRuns; ++i) {
    const RunResult run = Run(args, folder, output);
    if (run.status != warm_up.status) std::fprintf(stderr, "run status changed\n");
    times.push_back(run.seconds);
    cpu_times.push_back(run.cpu_seconds);
    peak_kib = std::max(peak_kib, run.peak_kib);
  }
  std::sort(times.begin(), times.end());
  std::sort(cpu_times.begin(), cpu_times.end());
  return {times[times.size() / 2], cpu_times[cpu_times.size() / 2], peak_kib, warm_up.status};
}

// GB2312 hanzi of the first level: the generated headwords and bodies use only these.
std::string RandomHanzi(std::mt19937& random) {
  return {static_cast<char>(0xB0 + random() % (0xD8 - 0xB0)),
          static_cast<char>(0xA1 + random() % (0xFF - 0xA1))};
}

// Writes the stores, entry by entry (so that this process stays small: a child started
// from it begins its peak resident set at this process's); returns their paths.
std::vector<fs::path> GenerateStores(const fs::path& data_folder) {
  static const char* const kPunctuation[] = {"，", "。", "、", "；",   "：", "“", "”",
                                             "（", "）", ",",  "\r\n", "1",  "a"};
  std::vector<std::string> punctuation;
  for (const char* p : kPunctuation) {
    punctuation.push_back(engine::EncodeGbk(host::FromUtf8(reinterpret_cast<const char8_t*>(p))));
  }
  const std::string marker = engine::EncodeGbk(engine::kEndMarker);
  const std::string open = engine::EncodeGbk(u"【"), close = engine::EncodeGbk(u"】");
  std::mt19937 random(12345);
  std::vector<fs::path> stores;
  for (size_t s = 0; s < std::size(kStoreShares); ++s) {
    stores.push_back(data_folder / ("词库" + std::to_string(s + 1) + ".ddl"));
    std::ofstream out(stores.back(), std::ios::binary);
    std::string entry = marker + "\r\n";
    for (int i = 0; i < kEntries / 100 * kStoreShares[s]; ++i) {
      entry += open;
      for (int n = 2 + random() % 3; n > 0; --n) entry += RandomHanzi(random);
      entry += close;
      for (int n = 10 + random() % 21; n > 0; --n) {
        entry +=
            random() % 4 == 0 ? punctuation[random() % punctuation.size()] : RandomHanzi(random);
      }
      entry += "\r\n" + marker + "\r\n";
      out << entry;
      entry.clear();
    }
  }
  return stores;
}

// The peak resident set of this process alone, in KiB ("VmHWM"; ru_maxrss would also count
// the parent's peak at the moment this program was started).
long OwnPeakKib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

int RunChild(int argc, char** argv) {
  const engine::ProgramFolders folders = engine::FoldersOf(host::FromPath(argv[2]));
  int status = 2;
  if (std::strcmp(argv[1], "rebuild") == 0) {
    status = engine::RebuildCatalogs(host::DiskFiles(), folders.data).AllMade() ? 0 : 1;
  } else if (std::strcmp(argv[1], "lookup") == 0 && argc > 3) {
    const std::u16string entry =
        engine::FindEntry(host::DiskFiles(), folders.data,
                          host::FromUtf8(reinterpret_cast<const char8_t*>(argv[3])))
            .entry;
    std::fwrite(entry.data(), sizeof(char16_t), entry.size(), stdout);
    status = 0;
  }
  std::fprintf(stderr, "%ld\n", OwnPeakKib());
  return status;
}

void PrintFigure(const char* what, double ours, double theirs, const char* unit, double target) {
  const double ratio = ours / theirs;
  std::printf("  %-34s %8.1f %-3s vs %8.1f %-3s  ratio %5.2f  (target below %.0f: %s)\n", what,
              ours, unit, theirs, unit, ratio, target, ratio < target ? "met" : "MISSED");
}

// Prints the wall-clock and processor times of ours against theirs.
void PrintTimes(const char* what, const RunResult& ours, const RunResult& theirs) {
  std::printf("%s\n", what);
  PrintFigure("wall-clock", ours.seconds * 1e3, theirs.seconds * 1e3, "ms", 3);
  PrintFigure("processor (user + system)", ours.cpu_seconds * 1e3, theirs.cpu_seconds * 1e3, "ms",
              3);
}

std::string Utf8Argument(std::u16string_view text) {
  const std::u8string bytes = host::ToUtf8(text);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) return RunChild(argc, argv);

  const fs::path self = fs::read_symlink("/proc/self/exe");
  const fs::path root =
      fs::temp_directory_path() / ("zelora_bench_entries_" + std::to_string(getpid()));
  const fs::path data_folder = root / "数据文件";
  fs::create_directories(data_folder);
  const fs::path output = root / "output";

  const std::vector<fs::path> stores = GenerateStores(data_folder);
  uintmax_t total_bytes = 0, largest_bytes = 0;
  std::vector<std::string> store_names, catalog_names;
  for (const fs::path& store : stores) {
    total_bytes += fs::file_size(store);
    largest_bytes = std::max(largest_bytes, fs::file_size(store));
    store_names.push_back(store.filename().string());
    catalog_names.push_back(fs::path(store).replace_extension(".mul").filename().string());
  }
  std::printf("%d entries in %zu stores: %.1f MB in all, largest store %.1f MB\n", kEntries,
              stores.size(), total_bytes / 1e6, largest_bytes / 1e6);
  std::printf("median of %d runs of each whole process, after a warm-up run\n\n", kRuns);

  // The rebuild against grep listing every end marker's offset, with the file names (as
  // grep -boaF does for several files) and without them (-h: about the rebuild's output).
  const std::string marker = engine::EncodeGbk(engine::kEndMarker);
  std::vector<std::string> grep_with_names = {"grep", "-boaF", marker};
  std::vector<std::string> grep_without_names = {"grep", "-hboaF", marker};
  for (const std::string& name : store_names) {
    grep_with_names.push_back(name);
    grep_without_names.push_back(name);
  }
  const RunResult grep_names = Measure(grep_with_names, data_folder, output);
  const uintmax_t grep_names_output = fs::file_size(output);
  const RunResult grep_offsets = Measure(grep_without_names, data_folder, output);
  const uintmax_t grep_offsets_output = fs::file_size(output);
  const RunResult rebuild = Measure({self.string(), "rebuild", root.string()}, root, output);
  uintmax_t catalog_bytes = 0;
  for (const std::string& name : catalog_names) catalog_bytes += fs::file_size(data_folder / name);
  std::printf("output: rebuild %.1f MB of catalogs, grep -boaF %.1f MB, grep -hboaF %.1f MB\n",
              catalog_bytes / 1e6, grep_names_output / 1e6, grep_offsets_output / 1e6);
  PrintTimes("rebuild vs LC_ALL=C grep -boaF 【结尾】 (stores)", rebuild, grep_names);
  PrintTimes("rebuild vs LC_ALL=C grep -hboaF 【结尾】 (stores)", rebuild, grep_offsets);

  // A lookup that misses every catalog, of a word of level-two hanzi, which no generated
  // headword holds; and, for comparison only, one found in the last store.
  const std::string missing_word = "\xD8\xA1\xD8\xA2\xD8\xA3";
  std::vector<std::string> grep_lookup = {
      "grep", "-F", engine::EncodeGbk(u"【") + missing_word + engine::EncodeGbk(u"】")};
  for (const std::string& name : catalog_names) grep_lookup.push_back(name);
  const RunResult grep_miss = Measure(grep_lookup, data_folder, output);
  const RunResult miss = Measure(
      {self.string(), "lookup", root.string(), Utf8Argument(engine::DecodeGbk(missing_word))}, root,
      output);
  PrintTimes("lookup missing every catalog vs LC_ALL=C grep -F 【word】 (catalogs)", miss,
             grep_miss);
  std::ifstream last_file(data_folder / catalog_names.back(), std::ios::binary);
  const std::u16string last_catalog =
      engine::DecodeGbk(std::string(std::istreambuf_iterator<char>(last_file), {}));
  const size_t open = last_catalog.rfind(u'【');
  const std::u16string found_word =
      last_catalog.substr(open + 1, last_catalog.find(u'】', open) - open - 1);
  const RunResult hit =
      Measure({self.string(), "lookup", root.string(), Utf8Argument(found_word)}, root, output);
  const bool found = fs::file_size(output) > 0;
  std::printf("lookup found in the last store: %.1f ms wall-clock, %.1f ms processor%s\n",
              hit.seconds * 1e3, hit.cpu_seconds * 1e3, found ? "" : " (NOT FOUND)");

  std::printf("peak memory (largest resident set) vs the largest store\n");
  PrintFigure("rebuild", rebuild.peak_kib / 1024.0, largest_bytes / 1048576.0, "MiB", 4);
  PrintFigure("lookup", std::max(miss.peak_kib, hit.peak_kib) / 1024.0, largest_bytes / 1048576.0,
              "MiB", 4);
  const bool failed = rebuild.status != 0 || miss.status != 0 || hit.status != 0 ||
                      grep_names.status != 0 || grep_offsets.status != 0;
  if (failed) std::printf("a process failed\n");
  std::error_code error;
  fs::remove_all(root, error);
  return failed ? 1 : 0;
}
