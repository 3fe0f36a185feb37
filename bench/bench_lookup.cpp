// Whole-process lookups with zelora-lookup on generated data of the shipped size (250,000
// entries in three stores with their catalogs, the nine word lists, one article): a find
// that hits the article, one that hits an entry of the last store, one that falls through
// to the composition, and one that misses everything. Each is set against `grep -F` of the
// same word over the files that lookup has to read.
// usage: bench_lookup [ZELORA_LOOKUP]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "engine/app_state.h"
#include "engine/catalog_rebuild.h"
#include "engine/text_rules.h"
#include "engine/word_lists.h"
#include "host/fake_host.h"
#include "host/path_text.h"

namespace {

namespace fs = std::filesystem;

constexpr int kEntries = 250000;
constexpr int kStores = 3;
constexpr int kRuns = 9;
constexpr double kTarget = 3.0;                   // every lookup within 3 times grep -F
const int kListWords[] = {211000, 24000, 39000};  // two-, three- and four-character words

std::string Utf8(const std::u16string& text) {
  const std::u8string bytes = host::ToUtf8(text);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

int main(int argc, char** argv) {
  const std::string lookup = argc > 1 ? argv[1] : ZELORA_LOOKUP_BINARY;
  const fs::path root =
      fs::temp_directory_path() / ("zelora_bench_lookup_" + std::to_string(getpid()));
  fs::create_directories(root);
  engine::AppState state;
  engine::SetProgramFolder(state, host::FromPath(root));
  const fs::path data = host::ToPath(engine::DataFolder(state));
  const fs::path notes = host::ToPath(state.NotesFolder);
  fs::create_directories(data);
  fs::create_directories(notes);

  std::mt19937 random(20261212);
  const std::u16string hanzi = bench::CommonHanzi();
  const char16_t last = hanzi.back();  // its groups stand last in every list

  // Stores: unique headwords of 2 to 4 characters, bodies of about 20 characters.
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
      const std::u16string body = bench::RandomWords(1, 16, hanzi, random)[0];
      bytes += engine::EncodeGbk(u"【" + headwords[i] + u"】" + body.substr(0, 6) + u"，" +
                                 body.substr(6) + u"。\r\n【结尾】\r\n");
    }
    const std::u16string stem = u"词典" + std::u16string(1, u"一二三"[s]);
    stores.push_back(data / host::ToPath(stem + u".ddl"));
    catalogs.push_back(data / host::ToPath(stem + u".mul"));
    std::ofstream(stores.back(), std::ios::binary) << bytes;
  }
  host::FakeHost rebuild_host;
  engine::musj1(state, rebuild_host, state.Catalog);
  if (!rebuild_host.messages.empty()) {
    std::fprintf(stderr, "the catalogs could not be saved\n");
    return 1;
  }

  // The nine lists, and an article.
  std::vector<fs::path> lists;
  for (const engine::WordList& list : engine::kWordLists) {
    const std::vector<std::u16string> words =
        bench::RandomWords(kListWords[list.hk - 3], list.hk - 1, hanzi, random);
    lists.push_back(notes / host::ToPath(std::u16string(list.name)));
    bench::WriteQuotedGbk(lists.back(), bench::GroupedList(words, list.hi, last));
  }
  const fs::path article = data / host::ToPath(u"春晓");
  bench::WriteQuotedGbk(article, u"春眠不觉晓，处处闻啼鸟。");

  uintmax_t store_bytes = 0, list_bytes = 0;
  for (const fs::path& store : stores) store_bytes += fs::file_size(store);
  for (const fs::path& list : lists) list_bytes += fs::file_size(list);
  std::printf("%d entries in %d stores, %.1f MB; nine lists, %.1f MB\n", kEntries, kStores,
              static_cast<double>(store_bytes) / 1e6, static_cast<double>(list_bytes) / 1e6);

  struct Case {
    const char* what;
    std::u16string word;
    std::vector<fs::path> files;  // what the lookup has to read
  };
  std::vector<fs::path> catalogs_and_last_store = catalogs;
  catalogs_and_last_store.push_back(stores.back());
  std::vector<fs::path> catalogs_and_lists = catalogs;
  catalogs_and_lists.insert(catalogs_and_lists.end(), lists.begin(), lists.end());
  const std::u16string no_group = engine::DecodeGbk("\xD8\xA1");  // a level-2 hanzi
  const Case cases[] = {
      {"an article", u"春晓", {article}},
      {"an entry of the last store", headwords[kEntries - 1], catalogs_and_last_store},
      {"a composition", std::u16string(1, last) + u"q", catalogs_and_lists},
      {"nothing at all", no_group + u"q", catalogs_and_lists},
  };

  bool all_met = true;
  for (const Case& c : cases) {
    const std::vector<std::string> find = {lookup, "-C", root.string(), "find", Utf8(c.word)};
    std::vector<std::string> grep = {"grep", "-F", engine::EncodeGbk(c.word)};
    for (const fs::path& file : c.files) grep.push_back(file.string());
    bool ran = true;
    const double lookup_ms =
        bench::MedianMilliseconds(kRuns, [&] { ran &= bench::RunQuietly(find); });
    const double grep_ms =
        bench::MedianMilliseconds(kRuns, [&] { ran &= bench::RunQuietly(grep); });
    if (!ran) {
      std::fprintf(stderr, "could not run %s or grep\n", lookup.c_str());
      return 1;
    }
    const double ratio = lookup_ms / grep_ms;
    all_met &= ratio <= kTarget;
    std::printf("find %-28s %8.2f ms   grep -F %8.2f ms   ratio %.2f (target at most %.0f): %s\n",
                c.what, lookup_ms, grep_ms, ratio, kTarget, ratio <= kTarget ? "met" : "MISSED");
  }
  std::error_code error;
  if (std::getenv("ZELORA_BENCH_KEEP") == nullptr)
    fs::remove_all(root, error);
  else
    std::printf("data kept in %s\n", root.c_str());
  return all_met ? 0 : 3;
}
