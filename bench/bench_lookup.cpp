// Whole-process runs of zelora-lookup on generated data of the shipped size (250,000 entries
// in three stores with their catalogs, the nine word lists, one article), each set against
// grep doing the same reading, in turn (A B A B ...), in the C locale, every output going to
// a file:
//   rebuild                        vs  grep -boaF 【结尾】 over the stores
//   find of a word in no store and no list (its character heads no group)
//                                  vs  grep -caF WORD over the catalogs and the lists
//   compose 春                     vs  grep -caF 春 over the nine lists
//   find of an article             vs  grep -caF WORD over the article
//   find of an entry of the last store
//                                  vs  grep -caF 【WORD】 over the catalogs and that store
// and the rebuild's peak resident set against the largest store.
// usage: bench_lookup [ZELORA_LOOKUP]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "engine/catalog_rebuild.h"
#include "engine/entry_stores.h"
#include "engine/folders.h"
#include "engine/text_rules.h"
#include "engine/word_lists.h"
#include "host/files.h"
#include "host/path_text.h"

namespace {

namespace fs = std::filesystem;

constexpr int kEntries = 250000;
constexpr int kStores = 3;
constexpr int kRuns = 11;
constexpr double kTimeTarget = 1.5;    // every run within 1.5 times grep's
constexpr double kMemoryTarget = 2.0;  // the rebuild's peak within 2 times the largest store
const int kListWords[] = {211000, 24000, 39000};  // two-, three- and four-character words

std::string Utf8(const std::u16string& text) {
  const std::u8string bytes = host::ToUtf8(text);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path root =
      fs::temp_directory_path() / ("zelora_bench_lookup_" + std::to_string(getpid()));
  fs::create_directories(root);
  // The program runs from the program folder, copied there as scripts/run copies it. (A
  // file the linker has just written can sit in the page cache in large blocks, each
  // counted whole in the resident set of a process that maps a page of it.)
  const fs::path lookup_path = root / "zelora-lookup";
  fs::copy_file(argc > 1 ? argv[1] : ZELORA_LOOKUP_BINARY, lookup_path);
  const std::string lookup = lookup_path.string();
  const engine::ProgramFolders folders = engine::FoldersOf(host::FromPath(root));
  const fs::path data = host::ToPath(folders.data);
  const fs::path notes = host::ToPath(folders.notes);
  fs::create_directories(data);
  fs::create_directories(notes);

  std::mt19937 random(20261212);
  const std::u16string hanzi = bench::CommonHanzi();
  const char16_t last = hanzi.back();  // its groups stand last in every list

  // Stores: unique headwords of 2 to 4 characters, bodies of 19 to 22 characters.
  std::set<std::u16string> seen;
  std::vector<std::u16string> headwords;
  std::uniform_int_distribution<int> length(2, 4);
  while (static_cast<int>(headwords.size()) < kEntries) {
    std::u16string word = bench::RandomWords(1, length(random), hanzi, random)[0];
    if (word[0] != last && seen.insert(word).second) headwords.push_back(word);
  }
  std::vector<fs::path> catalogs, stores;
  for (int s = 0; s < kStores; ++s) {
    std::string bytes = engine::EncodeGbk(u"【结尾】\r\n");
    for (int i = s; i < kEntries; i += kStores) {
      const std::u16string body = bench::RandomWords(1, 17 + i % 4, hanzi, random)[0];
      bytes += engine::EncodeGbk(u"【" + headwords[i] + u"】" + body.substr(0, 6) + u"，" +
                                 body.substr(6) + u"。\r\n【结尾】\r\n");
    }
    const std::u16string stem = u"词典" + std::u16string(1, u"一二三"[s]);
    stores.push_back(data / host::ToPath(stem + u".ddl"));
    catalogs.push_back(data / host::ToPath(stem + u".mul"));
    std::ofstream(stores.back(), std::ios::binary) << bytes;
  }
  if (!engine::RebuildCatalogs(host::DiskFiles(), folders.data).AllMade()) {
    std::fprintf(stderr, "the catalogs could not be saved\n");
    return 1;
  }

  // The nine lists, and an article.
  std::vector<fs::path> lists;
  for (const engine::WordList& list : engine::kWordLists) {
    const std::vector<std::u16string> words =
        bench::RandomWords(kListWords[list.record_width - 3], list.record_width - 1, hanzi, random);
    lists.push_back(notes / host::ToPath(std::u16string(list.name)));
    bench::WriteQuotedGbk(lists.back(), bench::GroupedList(words, list.key_offset, last));
  }
  const fs::path article = data / host::ToPath(u"春晓");
  bench::WriteQuotedGbk(article, u"春眠不觉晓，处处闻啼鸟。");

  uintmax_t store_bytes = 0, largest_store = 0, list_bytes = 0;
  for (const fs::path& store : stores) {
    store_bytes += fs::file_size(store);
    largest_store = std::max(largest_store, fs::file_size(store));
  }
  for (const fs::path& list : lists) list_bytes += fs::file_size(list);
  std::printf("%d entries in %d stores, %.1f MB; nine lists, %.1f MB\n", kEntries, kStores,
              static_cast<double>(store_bytes) / 1e6, static_cast<double>(list_bytes) / 1e6);
  std::printf("median of %d runs of each whole process, in turn with grep's\n", kRuns);

  struct Case {
    const char* what;
    std::vector<std::string> arguments;  // of zelora-lookup, after "-C FOLDER"
    std::vector<std::string> grep;       // grep's options and pattern
    std::vector<fs::path> files;         // what both have to read
  };
  std::vector<fs::path> catalogs_and_lists = catalogs;
  catalogs_and_lists.insert(catalogs_and_lists.end(), lists.begin(), lists.end());
  std::vector<fs::path> catalogs_and_last_store = catalogs;
  catalogs_and_last_store.push_back(stores.back());
  const std::u16string no_group = engine::DecodeGbk("\xD8\xA1") + u"q";  // a level-2 hanzi
  const std::u16string last_entry = headwords[kEntries - 1];
  const Case cases[] = {
      {"rebuild", {"rebuild"}, {"-boaF", engine::EncodeGbk(engine::kEndMarker)}, stores},
      {"find of a word in no store and no list",
       {"find", Utf8(no_group)},
       {"-caF", engine::EncodeGbk(no_group)},
       catalogs_and_lists},
      {"compose 春", {"compose", Utf8(u"春")}, {"-caF", engine::EncodeGbk(u"春")}, lists},
      {"find of an article",
       {"find", Utf8(u"春晓")},
       {"-caF", engine::EncodeGbk(u"春晓")},
       {article}},
      {"find of an entry of the last store",
       {"find", Utf8(last_entry)},
       {"-caF", engine::EncodeGbk(u"【" + last_entry + u"】")},
       catalogs_and_last_store},
  };

  const fs::path output = root / "output";
  bool all_met = true;
  std::printf("%-40s %10s %10s %7s\n", "case", "lookup", "grep", "ratio");
  for (const Case& c : cases) {
    std::vector<std::string> lookup_command = {lookup, "-C", root.string()};
    lookup_command.insert(lookup_command.end(), c.arguments.begin(), c.arguments.end());
    std::vector<std::string> grep_command = {"grep"};
    grep_command.insert(grep_command.end(), c.grep.begin(), c.grep.end());
    for (const fs::path& file : c.files) grep_command.push_back(file.string());
    const std::optional<bench::MedianPair> medians =
        bench::AlternatingMedians(kRuns, lookup_command, grep_command, output);
    if (!medians) {
      std::fprintf(stderr, "could not run %s or grep\n", lookup.c_str());
      return 1;
    }
    const double ratio = medians->a / medians->b;
    std::printf("%-40s %7.1f ms %7.1f ms %7.2f", c.what, medians->a, medians->b, ratio);
    all_met &= ratio <= kTimeTarget;
    std::printf("  (target at most %.1f: %s)\n", kTimeTarget, ratio <= kTimeTarget ? "met" : "MISSED");
  }

  const std::optional<long> peak_kib =
      bench::PeakResidentKib({lookup, "-C", root.string(), "rebuild"}, output);
  if (!peak_kib) {
    std::fprintf(stderr, "could not measure the rebuild's peak memory\n");
    return 1;
  }
  const double memory_ratio =
      static_cast<double>(*peak_kib) * 1024 / static_cast<double>(largest_store);
  all_met &= memory_ratio <= kMemoryTarget;
  std::printf(
      "rebuild peak memory %.1f MB, largest store %.1f MB: %.2f times "
      "(target at most %.1f: %s)\n",
      static_cast<double>(*peak_kib) * 1024 / 1e6, static_cast<double>(largest_store) / 1e6,
      memory_ratio, kMemoryTarget, memory_ratio <= kMemoryTarget ? "met" : "MISSED");

  std::error_code error;
  if (std::getenv("ZELORA_BENCH_KEEP") == nullptr)
    fs::remove_all(root, error);
  else
    std::printf("data kept in %s\n", root.c_str());
  return all_met ? 0 : 3;
}
