// Composition and rhyme expansion over word lists of the shipped size: ComposeWords for a
// character whose groups stand last in every list, against `grep -c` over the same nine
// files, and siren for a 200-character rhyme group, against one ComposeWords.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "engine/app_state.h"
#include "engine/rhyme.h"
#include "engine/text_rules.h"
#include "engine/word_lists.h"
#include "host/path_text.h"
#include "testing/fake_host.h"

namespace {

constexpr int kTwoCharacterWords = 211000;
constexpr int kThreeCharacterWords = 24000;
constexpr int kFourCharacterWords = 39000;
constexpr size_t kRhymeGroupSize = 200;
constexpr int kRuns = 15;
constexpr double kComposeTarget = 3.0;  // ComposeWords within 3 times grep -c
constexpr double kSirenTarget = 10.0;   // siren within 10 times one ComposeWords
const std::u16string kRhymeEntryHeading = u"【东韵】平声上平一东：";

}  // namespace

int main() {
  namespace fs = std::filesystem;
  const fs::path root =
      fs::temp_directory_path() / ("zelora_bench_word_lists_" + std::to_string(getpid()));
  fs::create_directories(root);
  engine::AppState state;
  engine::SetProgramFolder(state, host::FromPath(root));
  fs::create_directories(host::ToPath(state.NotesFolder));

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
    const std::u16string text =
        bench::GroupedList(words_by_length[static_cast<size_t>(list.hk - 1)], list.hi, target);
    const fs::path path = host::ToPath(state.NotesFolder + std::u16string(list.name));
    if (!bench::WriteQuotedGbk(path, text)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
    total_bytes += fs::file_size(path);
    grep_command.push_back(path.string());
  }
  std::printf("nine lists: %d / %d / %d words, %.1f MB in code page 936\n", kTwoCharacterWords,
              kThreeCharacterWords, kFourCharacterWords, static_cast<double>(total_bytes) / 1e6);

  // The composition search, checked once for a hit in every list.
  host::FakeHost host;
  const std::u16string query(1, target);
  engine::ComposeWords(state, host, query);
  if (state.CompositionHits != 6 || state.RhymeHits != 3) {
    std::fprintf(stderr, "unexpected hits: %d composition, %d rhyme\n", state.CompositionHits,
                 state.RhymeHits);
    return 1;
  }
  const double compose_ms =
      bench::MedianMilliseconds(kRuns, [&] { engine::ComposeWords(state, host, query); });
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
  state.EntryText = kRhymeEntryHeading + group;
  int hi = 0, hk = 0;
  std::u16string list_text, found, unused;
  const std::u16string rhyme_folder = state.NotesFolder;
  bool siren_ok = true;
  const double siren_ms = bench::MedianMilliseconds(kRuns, [&] {
    state.EntryText = kRhymeEntryHeading + group;
    siren_ok = siren_ok &&
               engine::siren(state, host, hi, hk, list_text, u"东韵", found, unused, rhyme_folder);
  });
  if (!siren_ok) {
    std::fprintf(stderr, "siren failed\n");
    return 1;
  }

  const double compose_ratio = compose_ms / grep_ms;
  const double siren_ratio = siren_ms / compose_ms;
  std::printf("ComposeWords, groups last in every list: %8.2f ms (median of %d)\n", compose_ms,
              kRuns);
  std::printf(
      "grep -c over the same nine files:        %8.2f ms (of which %.2f ms starting a process)\n",
      grep_ms, start_ms);
  std::printf("  ratio %.2f (target at most %.0f): %s\n", compose_ratio, kComposeTarget,
              compose_ratio <= kComposeTarget ? "met" : "MISSED");
  std::printf("siren, %zu-character rhyme group (%d lines): %8.2f ms\n", kRhymeGroupSize,
              state.RhymeHits, siren_ms);
  std::printf("  ratio to one ComposeWords %.2f (target at most %.0f): %s\n", siren_ratio,
              kSirenTarget, siren_ratio <= kSirenTarget ? "met" : "MISSED");

  std::error_code error;
  fs::remove_all(root, error);
  return 0;
}
