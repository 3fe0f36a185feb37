// Fuzzes the entry lookup and the catalog rebuild. Random catalog bytes, store bytes and
// words go to FindEntry, and random store bytes to RebuildCatalogs, in a program folder in
// memory made for each input; each result is checked against a plain, slow reading of the
// rule (decoded catalogs searched as text, one 30-byte window decoded per byte position).
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/articles.h"
#include "engine/catalog_rebuild.h"
#include "engine/entry_stores.h"
#include "engine/file_forms.h"
#include "engine/folders.h"
#include "engine/text_rules.h"
#include "testing/catalog_reference.h"
#include "testing/memory_files.h"

namespace {

using engine::DecodeGbk;
using engine::EncodeGbk;

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "mismatch: %s\n", what);
  std::abort();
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
  bool cataloged = false;
  std::u16string entry, catalog;
  bool operator==(const LookupResult&) const = default;
};

// FindEntry as its rule reads: every catalog decoded and searched as text with the sentinel
// "完" appended, the number scan one character at a time with the double-byte test, the entry
// cut one character at a time.
LookupResult ReferenceLookup(const host::FileSystem& files, const std::u16string& folder,
                             const std::u16string& word) {
  const std::u16string bracketed = u"【" + word + u"】";
  for (const std::u16string& name : files.List(folder)) {
    if (name.size() < 4 || name.substr(name.size() - 4) != u".ddl") continue;
    const std::u16string stem = name.substr(0, name.size() - 4);
    const std::optional<std::u16string> catalog = engine::ReadField(files, folder, stem + u".mul");
    if (!catalog) continue;
    const std::u16string scanned = *catalog + u"完";
    const size_t p = scanned.find(bracketed);
    if (p == std::u16string::npos) continue;
    const LookupResult damaged{true, u"", *catalog};
    std::u16string digits;
    for (size_t q = p + bracketed.size();; ++q) {
      if (q >= scanned.size()) return damaged;  // ran past the sentinel
      digits.push_back(scanned[q]);
      if (q + 1 < scanned.size()) {
        const int code = engine::SignedCode(scanned[q + 1]);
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
    if (!any_digit || number < 3) return damaged;
    const std::u16string read =
        engine::ReadBytes(files, folder + name, number - 2, engine::kEntryReadBytes).value_or(u"");
    std::u16string accumulated;
    for (size_t i = 0; i < read.size(); ++i) {
      accumulated.push_back(read[i]);
      if (read.compare(i, 4, engine::kEndMarker) == 0) {
        if (accumulated.size() < 2) return damaged;
        return {true, accumulated.substr(0, accumulated.size() - 2), u""};
      }
    }
    return damaged;
  }
  return {};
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

void LookUpAndCompare(const host::FileSystem& files, const std::u16string& folder,
                      const std::u16string& word) {
  const engine::EntryLookup found = engine::FindEntry(files, folder, word);
  Check(LookupResult{found.cataloged, found.entry, found.catalog} ==
            ReferenceLookup(files, folder, word),
        "lookup");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  host::testing::MemoryFiles files;
  const std::u16string data_folder = engine::FoldersOf(u"/p").data;
  files.AddFolder(data_folder);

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
  const std::u16string stems[2] = {u"a", u"b"};
  for (int i = 0; i < 2; ++i) {
    if (i == 1 && (layout & 1) == 0) break;
    files.Put(data_folder + stems[i] + u".ddl", store);
    if (layout & 2 << i) continue;
    const bool quoted = (layout & 8) != 0;
    files.Put(data_folder + stems[i] + u".mul",
              quoted ? "\"" + catalogs[i] + "\"\r\n" : catalogs[i]);
  }

  LookUpAndCompare(files, data_folder, word);

  // The rebuild, then a lookup through the rebuilt catalogs.
  const std::u16string expected_catalog = engine::ReferenceCatalog(store);
  const engine::RebuildOutcome rebuild = engine::RebuildCatalogs(files, data_folder);
  const bool refused = expected_catalog.find(u'"') != std::u16string::npos;
  for (int i = 0; i < 2 && !refused; ++i) {
    if (i == 1 && (layout & 1) == 0) break;
    const std::u16string name = stems[i] + u".mul";
    Check(files.Bytes(data_folder + name) == EncodeGbk(u"\"" + name + expected_catalog + u"\"\r\n"),
          "rebuilt catalog");
  }
  Check(rebuild.messages.size() == (refused ? ((layout & 1) ? 2u : 1u) : 0u), "messages");
  LookUpAndCompare(files, data_folder, PickWord(word_seeds[1], expected_catalog));
  LookUpAndCompare(files, data_folder, word);
  return 0;
}
