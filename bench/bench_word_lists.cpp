// Composition and rhyme expansion over word lists of the shipped size: ComposeWords for a
// character whose groups stand last in every list, against `grep -c` over the same nine
// files, and ExpandRhymeGroup for a 200-character rhyme group, against one ComposeWords.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "engine/folders.h"
#include "engine/rhyme.h"
#include "engine/text_rules.h"
#include "engine/word_lists.h"
#include "host/files.h"
#include "host/path_text.h"

namespace {

constexpr int kTwoCharacterWords = 211000;
constexpr int kThreeCharacterWords = 24000;
constexpr int kFourCharacterWords = 39000;
constexpr size_t kRhymeGroupSize = 200;
constexpr int kRuns = 15;
constexpr double kComposeTarget = 3.0;  // ComposeWords within 3 times grep -c
constexpr double kExpandTarget = 10.0;  // a group's expansion within 10 times one ComposeWords
const std::u16string kRhymeEntryHeading = u"【东韵】平声上平一东：";

// The lines of a view text.
size_t Lines(const std::u16string& text) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), u'\n'));
}

}  // namespace

int main() {
  namespace fs = std::filesystem;
  const fs::path root =
      fs::temp_directory_path() / ("zelora_bench_word_lists_" + std::to_string(getpid()));
  fs::create_directories(root);
  const engine::ProgramFolders folders = engine::FoldersOf(host::FromPath(root));
  fs::create_directories(host::ToPath(folders.notes));

  std::mt19937 random(20240601);
  const std::u16string hanzi = bench::CommonHanzi();
  const char16_t target = hanzi.back();  // its groups are put last in every list
  std::vector<std::vector<std::u16string>> words_by_length(5);
  words_by_length[2] = bench::RandomWords(kTwoCharacterWords, 2, hanzi, random);
  words_by_length[3] = bench::RandomWords(kThreeCharacterWords, 3, hanzi, random);
  words_by_length[4] = bench::RandomWords(kFourCharacterWords, 4, hanzi, random);

  std::vector<std::string> grep_command = {"grep", "-c", "-F",
                                           engine::EncodeGbk(std::u16string(1, target))};
  uintmax_t total_bytes = 0;
  for (size_t i = 0; i < engine::kWordLists.size(); ++i) {
    const engine::WordList& list = engine::kWordLists[i];
    const std::u16string text = bench::GroupedList(
        words_by_length[static_cast<size_t>(list.record_width - 1)], list.key_offset, target);
    const fs::path path = host::ToPath(folders.notes + std::u16string(list.name));
    if (!bench::WriteQuotedGbk(path, text)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
    total_bytes += fs::file_size(path);
    grep_command.push_back(path.string());
  }
  std::printf("nine lists: %d / %d / %d words, %.1f MB in code page 936\n", kTwoCharacterWords,
              kThreeCharacterWords, kFourCharacterWords, static_cast<double>(total_bytes) / 1e6);

  // The composition search, checked once for a hit in every list: the character's line, two
  // headings and a line per list.
  host::FileSystem& files = host::DiskFiles();
  const std::u16string query(1, target);
  const size_t lines = Lines(engine::ComposeWords(files, folders.notes, query));
  if (lines != 3 + engine::kWordLists.size()) {
    std::fprintf(stderr, "unexpected composition: %zu lines\n", lines);
    return 1;
  }
  const double compose_ms =
      bench::MedianMilliseconds(kRuns, [&] { engine::ComposeWords(files, folders.notes, query); });
  bool grep_ran = true;
  const fs::path output = root / "output";
  const double grep_ms = bench::MedianMilliseconds(
      kRuns, [&] { grep_ran = grep_ran && bench::RunToFile(grep_command, output); });
  const double start_ms =
      bench::MedianMilliseconds(kRuns, [&] { bench::RunToFile({"true"}, output); });
  if (!grep_ran) {
    std::fprintf(stderr, "grep could not be run\n");
    return 1;
  }

  // A rhyme group of 200 characters spread evenly over the code order, so that their groups
  // stand all along the lists, as a real group's characters do.
  std::u16string group;
  for (size_t i = 0; i < kRhymeGroupSize; ++i)
    group.push_back(hanzi[i * hanzi.size() / kRhymeGroupSize]);
  const std::u16string entry = kRhymeEntryHeading + group;
  std::optional<std::u16string> expansion;
  const double expand_ms = bench::MedianMilliseconds(
      kRuns, [&] { expansion = engine::ExpandRhymeGroup(files, folders.notes, entry, u"东韵"); });
  if (!expansion) {
    std::fprintf(stderr, "the rhyme group could not be expanded\n");
    return 1;
  }

  const double compose_ratio = compose_ms / grep_ms;
  const double expand_ratio = expand_ms / compose_ms;
  std::printf("ComposeWords, groups last in every list: %8.2f ms (median of %d)\n", compose_ms,
              kRuns);
  std::printf(
      "grep -c over the same nine files:        %8.2f ms (of which %.2f ms starting a process)\n",
      grep_ms, start_ms);
  std::printf("  ratio %.2f (target at most %.0f): %s\n", compose_ratio, kComposeTarget,
              compose_ratio <= kComposeTarget ? "met" : "MISSED");
  std::printf("ExpandRhymeGroup, %zu-character group (%zu lines): %8.2f ms\n", kRhymeGroupSize,
              Lines(*expansion), expand_ms);
  std::printf("  ratio to one ComposeWords %.2f (target at most %.0f): %s\n", expand_ratio,
              kExpandTarget, expand_ratio <= kExpandTarget ? "met" : "MISSED");

  std::error_code error;
  fs::remove_all(root, error);
  return 0;
}
