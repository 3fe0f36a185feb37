// Fuzzes the entry lookup and the catalog rebuild. Random catalog bytes, store bytes and
// words go to Duan1, and random store bytes to musj1, in a program folder of its own under
// the temp folder; each result is checked against a plain, slow reading of the rule
// (decoded catalogs searched as text, one 30-byte window decoded per byte position).
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/app_state.h"
#include "engine/articles.h"
#include "engine/catalog_rebuild.h"
#include "engine/entry_stores.h"
#include "engine/file_forms.h"
#include "engine/text_rules.h"
#include "host/path_text.h"
#include "testing/catalog_reference.h"
#include "testing/fake_host.h"

namespace {

namespace fs = std::filesystem;
using engine::DecodeGbk;
using engine::EncodeGbk;

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "mismatch: %s\n", what);
  std::abort();
}

// A program folder of this process's own, made for one input and removed after it (libFuzzer
// ends a run without running exit handlers).
class ProgramFolder {
 public:
  ProgramFolder()
      : path_(fs::temp_directory_path() / ("zelora_entry_fuzz_" + std::to_string(getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_ / "数据文件");
  }
  ~ProgramFolder() {
    std::error_code error;
    fs::remove_all(path_, error);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void WriteFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Bytes 01, 02 and 03 stand for the end marker, CR LF "【" and "】", so that short inputs
// reach whole entries and catalog lines.
std::string Expand(std::string_view bytes) {
  std::string expanded;
  for (char byte : bytes) {
    switch (byte) {
      case '\x01':
        expanded += "\xA1\xBE\xBD\xE1\xCE\xB2\xA1\xBF";
        break;
      case '\x02':
        expanded += "\r\n\xA1\xBE";
        break;
      case '\x03':
        expanded += "\xA1\xBF";
        break;
      default:
        expanded.push_back(byte);
    }
  }
  return expanded;
}

struct LookupResult {
  std::u16string entry, view, musj;
  bool operator==(const LookupResult&) const = default;
};

// Duan1 as its rule reads: every catalog decoded and searched as text, the number scan one
// character at a time with the double-byte test, the entry cut one character at a time.
LookupResult ReferenceLookup(const engine::AppState& state, const std::u16string& word,
                             std::u16string musj, std::u16string view) {
  const std::u16string folder = engine::DataFolder(state);
  const std::u16string bracketed = u"【" + word + u"】";
  for (const std::u16string& name : host::ListOrdinaryFiles(folder)) {
    if (name.size() < 4 || name.substr(name.size() - 4) != u".ddl") continue;
    const std::u16string stem = name.substr(0, name.size() - 4);
    const std::optional<std::u16string> catalog = engine::ReadField(folder, stem + u".mul");
    if (!catalog) continue;
    musj = *catalog + u"完";
    const size_t p = musj.find(bracketed);
    if (p == std::u16string::npos) continue;
    view = *catalog + u"\r\n";
    std::u16string digits;
    for (size_t q = p + bracketed.size();; ++q) {
      if (q >= musj.size()) return {u"", view, musj};  // ran past the sentinel: damaged
      digits.push_back(musj[q]);
      if (q + 1 < musj.size()) {
        const int code = engine::SignedCode(musj[q + 1]);
        if (code > 2048 || code < -2048) break;
      }
    }
    size_t at = 0;
    while (at < digits.size() && digits[at] == u' ') ++at;
    int64_t number = 0;
    bool any_digit = false;
    for (; at < digits.size() && digits[at] >= u'0' && digits[at] <= u'9'; ++at) {
      any_digit = true;
      number = std::min<int64_t>(number * 10 + (digits[at] - u'0'), int64_t{1} << 53);
    }
    if (!any_digit || number < 3) return {u"", view, musj};
    const std::u16string read =
        engine::ReadBytes(folder + name, number - 2, engine::kEntryReadBytes).value_or(u"");
    std::u16string accumulated;
    for (size_t i = 0; i < read.size(); ++i) {
      accumulated.push_back(read[i]);
      if (read.compare(i, 4, engine::kEndMarker) == 0) {
        if (accumulated.size() < 2) return {u"", view, musj};
        return {accumulated.substr(0, accumulated.size() - 2), view, musj};
      }
    }
    return {u"", view, musj};
  }
  return {u"", u"", musj};
}

// A word made from the seed: code page 936 bytes decoded, raw UTF-16 units, or a headword
// taken from the catalog text.
std::u16string PickWord(std::string_view seed, const std::u16string& catalog) {
  FuzzedDataProvider input(reinterpret_cast<const uint8_t*>(seed.data()), seed.size());
  switch (input.ConsumeIntegralInRange<int>(0, 2)) {
    case 0:
      return DecodeGbk(input.ConsumeRandomLengthString(16));
    case 1: {
      std::u16string word;
      for (int n = input.ConsumeIntegralInRange<int>(0, 6); n > 0; --n) {
        word.push_back(input.ConsumeIntegral<char16_t>());
      }
      return word;
    }
    default: {
      size_t open = catalog.find(u'【');
      for (int skip = input.ConsumeIntegralInRange<int>(0, 8);
           skip > 0 && open != std::u16string::npos; --skip) {
        open = catalog.find(u'【', open + 1);
      }
      if (open == std::u16string::npos) return u"";
      const size_t close = catalog.find(u'】', open + 1);
      return catalog.substr(open + 1, close == std::u16string::npos ? 3 : close - open - 1);
    }
  }
}

void LookUpAndCompare(engine::AppState& state, host::FakeHost& host, const std::u16string& word) {
  const LookupResult expected = ReferenceLookup(state, word, state.Catalog, host.view);
  std::u16string entry = u"旧的";
  engine::Duan1(state, host, state.Catalog, word, entry);
  Check(entry == state.EntryText, "xtag and EntryText");
  Check(state.GuideText == engine::kGuideText, "GuideText");
  Check(LookupResult{entry, host.view, state.Catalog} == expected, "lookup");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const ProgramFolder program_folder;
  const fs::path data_folder = program_folder.path() / "数据文件";
  engine::AppState state;
  engine::SetProgramFolder(state, host::FromPath(program_folder.path()));
  host::FakeHost host;

  // Two stores, each with a catalog of random bytes (quoted or not) or none.
  const int layout = input.ConsumeIntegralInRange<int>(0, 31);
  const bool expand = (layout & 16) != 0;
  std::string catalogs[2] = {input.ConsumeRandomLengthString(2048),
                             input.ConsumeRandomLengthString(1024)};
  const std::string word_seeds[2] = {input.ConsumeRandomLengthString(24),
                                     input.ConsumeRandomLengthString(24)};
  std::string store = input.ConsumeRemainingBytesAsString();
  if (expand) {
    for (std::string& catalog : catalogs) catalog = Expand(catalog);
    store = Expand(store);
  }
  const std::u16string word = PickWord(word_seeds[0], DecodeGbk(catalogs[0]));
  const char* stems[2] = {"a", "b"};
  for (int i = 0; i < 2; ++i) {
    if (i == 1 && (layout & 1) == 0) break;
    WriteFile(data_folder / (std::string(stems[i]) + ".ddl"), store);
    if (layout & 2 << i) continue;
    const bool quoted = (layout & 8) != 0;
    WriteFile(data_folder / (std::string(stems[i]) + ".mul"),
              quoted ? "\"" + catalogs[i] + "\"\r\n" : catalogs[i]);
  }

  host.view = u"旧的视图";
  LookUpAndCompare(state, host, word);

  // The rebuild, then a lookup through the rebuilt catalogs.
  const std::u16string expected_catalog = engine::ReferenceCatalog(store);
  engine::musj1(state, host, state.Catalog);
  Check(state.Catalog == expected_catalog, "rebuilt catalog");
  Check(host.view == engine::kRebuildDone, "view after the rebuild");
  const bool refused = expected_catalog.find(u'"') != std::u16string::npos;
  for (int i = 0; i < 2 && !refused; ++i) {
    if (i == 1 && (layout & 1) == 0) break;
    const std::u16string name = DecodeGbk(stems[i]) + u".mul";
    Check(engine::ReadField(engine::DataFolder(state), name) ==
              DecodeGbk(EncodeGbk(name + expected_catalog)),
          "saved catalog");
  }
  Check(host.messages.size() == (refused ? ((layout & 1) ? 2u : 1u) : 0u), "messages");
  LookUpAndCompare(state, host, PickWord(word_seeds[1], expected_catalog));
  LookUpAndCompare(state, host, word);
  return 0;
}
