// What syncing the replacing writes to the disk costs: one save of an article, and the catalog
// rebuild (F9) over the shipped stores, each timed with the real file writes (the new file
// synced before its rename, the folder after) and with the same writes whose syncs do nothing,
// in this process (no process start is counted). Then the rebuild as a user's run of it, a
// whole `zelora-lookup rebuild` process, against `grep -c` reading the same stores: wall time,
// target at most 1.1 times grep's.
//
// usage: bench_durable_writes [PROGRAM_FOLDER]   (default: the build's program folder, made by
// scripts/run --no-window). The stores are copied into a folder beside it, on the same disk
// (a sync costs nothing on a file system in memory), which is removed again. Each figure is the
// median of several runs, the two kinds taking turns.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "engine/articles.h"
#include "engine/catalog_rebuild.h"
#include "engine/entry_stores.h"
#include "engine/folders.h"
#include "engine/text_rules.h"
#include "host/disk_files.h"
#include "host/path_text.h"

namespace {

namespace fs = std::filesystem;

constexpr double kRebuildTarget = 1.1;  // the rebuild within 1.1 times grep -c over the stores

// The disk without its syncs: what the writes cost before they were made durable.
class UnsyncedFiles : public host::DiskFileSystem {
 public:
  bool SyncFile(const std::u16string&) override { return true; }
  void SyncFolder(const std::u16string&) override {}
};

struct Medians {
  double synced_ms = 0;
  double unsynced_ms = 0;
};

// Runs `work` with each kind of writes in turn, `runs` times each after one warm-up run of
// each, and returns the median wall times.
template <typename Work>
Medians TimeBoth(int runs, Work work) {
  UnsyncedFiles unsynced;
  host::FileSystem* const kinds[] = {&host::DiskFiles(), &unsynced};
  std::vector<double> synced_ms, unsynced_ms;
  for (int run = -1; run < runs; ++run) {
    for (host::FileSystem* writes : kinds) {
      const auto start = std::chrono::steady_clock::now();
      work(*writes);
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
      if (run >= 0) (writes == &unsynced ? unsynced_ms : synced_ms).push_back(ms);
    }
  }
  auto median = [](std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  };
  return {median(synced_ms), median(unsynced_ms)};
}

void Print(const char* what, const Medians& medians) {
  std::printf("%-44s %9.2f ms synced  %9.2f ms unsynced  %+9.2f ms\n", what, medians.synced_ms,
              medians.unsynced_ms, medians.synced_ms - medians.unsynced_ms);
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path program = argc > 1 ? fs::path(argv[1]) : fs::path(ZELORA_PROGRAM_FOLDER);
  const fs::path shipped_data = program / host::ToPath(engine::kDataFolderName);
  if (!fs::is_directory(shipped_data)) {
    std::fprintf(stderr, "no data folder in %s (run scripts/run --no-window)\n",
                 program.string().c_str());
    return 1;
  }
  const fs::path scratch = fs::absolute(program).parent_path() /
                           ("zelora-bench-writes-" + std::to_string(std::random_device{}()));
  fs::create_directories(scratch / host::ToPath(engine::kDataFolderName));
  uint64_t store_bytes = 0;
  for (const auto& entry : fs::directory_iterator(shipped_data)) {
    const std::u8string name = entry.path().filename().u8string();
    fs::copy_file(entry.path(), scratch / host::ToPath(engine::kDataFolderName) / name);
    if (name.ends_with(u8".ddl")) store_bytes += fs::file_size(entry.path());
  }
  ::sync();  // the copies reach the disk first, so that no figure waits for their writing

  const engine::ProgramFolders folders = engine::FoldersOf(host::FromPath(scratch));
  // A saved view of some 600 characters, the size of the help article.
  std::u16string article = u"春风\r\n";
  while (article.size() < 600) article += u"春风又绿江南岸，明月何时照我还。\r\n";

  std::printf("stores: %.1f MB in %s\n", store_bytes / 1e6, scratch.string().c_str());
  Print("one save (600 characters)", TimeBoth(51, [&](host::FileSystem& files) {
          if (!engine::SaveArticle(files, folders.data, article).saved) {
            std::fprintf(stderr, "the save failed\n");
          }
        }));
  Print("F9: every catalog rebuilt and saved", TimeBoth(11, [&](host::FileSystem& files) {
          if (!engine::RebuildCatalogs(files, folders.data).AllMade()) {
            std::fprintf(stderr, "F9 failed\n");
          }
        }));

  const fs::path output = scratch / "output";
  std::vector<std::string> grep = {"grep", "-c", "-F", engine::EncodeGbk(engine::kEndMarker)};
  for (const auto& entry : fs::directory_iterator(scratch / host::ToPath(engine::kDataFolderName))) {
    if (entry.path().extension() == ".ddl") grep.push_back(entry.path().string());
  }
  ::setenv("LC_ALL", "C", 1);
  const std::optional<bench::MedianPair> medians = bench::AlternatingMedians(
      11, {ZELORA_LOOKUP_BINARY, "-C", scratch.string(), "rebuild"}, grep, output);
  fs::remove_all(scratch);
  if (!medians) {
    std::fprintf(stderr, "could not run zelora-lookup or grep\n");
    return 1;
  }
  const double ratio = medians->a / medians->b;
  std::printf("%-44s %9.2f ms vs grep -c %9.2f ms  ratio %.2f (target at most %.1f: %s)\n",
              "zelora-lookup rebuild, a whole process", medians->a, medians->b, ratio,
              kRebuildTarget, ratio <= kRebuildTarget ? "met" : "MISSED");
  return ratio <= kRebuildTarget ? 0 : 3;
}
