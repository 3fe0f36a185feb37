// Feeds random list texts, keys and record parameters to the group search (htd3 and
// FindGroup) and random entries and rhyme lists to siren, and checks each result against a
// plain reading of the list rules: 1-based positions, records taken whole, first run only.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/app_state.h"
#include "engine/file_forms.h"
#include "engine/rhyme.h"
#include "engine/text_rules.h"
#include "engine/word_lists.h"
#include "host/path_text.h"
#include "testing/fake_host.h"

namespace {

// The group search as the list rules word it, with 64-bit positions counted from 1.
std::u16string ExpectedRun(const std::u16string& text, int64_t hi, int64_t hk,
                           const std::u16string& comt) {
  if (hk <= 0 || hi < 0 || hi >= hk || comt.size() != 1) return u"";
  const int64_t length = static_cast<int64_t>(text.size());
  auto is_key = [&](int64_t position) {
    return position >= 1 && position <= length && text[position - 1] == comt[0];
  };
  for (int64_t s = 1; s <= length; s += hk) {
    if (!is_key(hi + s)) continue;
    std::u16string run;
    for (int64_t t = s; t <= length; t += hk) {
      run += text.substr(t - 1, std::min(hk, length - t + 1));
      if (!is_key(hi + t + hk)) break;
    }
    return run;
  }
  return u"";
}

// What siren shows, built from htd3 over the three rhyme lists.
std::u16string ExpectedExpansion(const std::u16string& entry, std::u16string lists[3]) {
  std::u16string shown = entry + u"\r\n";
  if (entry.size() <= engine::kRhymeHeadingLength) return shown;
  for (char16_t c : entry.substr(engine::kRhymeHeadingLength)) {
    if (!engine::IsDoubleByte(c)) continue;
    shown += std::u16string(1, c) + u"：\r\n";
    for (int i = 0; i < 3; ++i) {
      const engine::WordList& list = engine::kWordLists[engine::kCompositionLists + i];
      int hi = list.hi, hk = list.hk;
      std::u16string run, unused_x1, unused_folder;
      engine::htd3(hi, hk, lists[i], std::u16string(1, c), run, unused_x1, unused_folder);
      if (!run.empty()) shown += run + u"\r\n";
    }
  }
  return shown;
}

// A program folder of its own under the temp folder, made once for the whole run.
const engine::AppState& FuzzState() {
  static const engine::AppState state = [] {
    std::string folder =
        (std::filesystem::temp_directory_path() / "zelora_word_lists_fuzz_XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) std::abort();
    engine::AppState made;
    engine::SetProgramFolder(made, host::FromPath(folder));
    std::filesystem::create_directories(host::ToPath(made.NotesFolder));
    return made;
  }();
  return state;
}

void WriteFile(const std::u16string& path, const std::string& bytes) {
  std::ofstream(host::ToPath(path), std::ios::binary | std::ios::trunc) << bytes;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

int RandomParameter(FuzzedDataProvider& data) {
  return data.ConsumeBool() ? data.ConsumeIntegralInRange<int>(-2, 8) : data.ConsumeIntegral<int>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider data(bytes, size);
  engine::AppState state = FuzzState();

  // htd3 over a random list text.
  const int hi = RandomParameter(data), hk = RandomParameter(data);
  const std::u16string comt = engine::DecodeGbk(data.ConsumeRandomLengthString(4));
  const std::string list_bytes = data.ConsumeRandomLengthString(4096);
  const std::u16string list = engine::DecodeGbk(list_bytes);
  int hi_used = hi, hk_used = hk;
  std::u16string run = u"old", unused_x1, unused_folder;
  engine::htd3(hi_used, hk_used, list, comt, run, unused_x1, unused_folder);
  Check(hi_used == 0 && hk_used == 0);
  Check(run == ExpectedRun(list, hi, hk, comt));

  // FindGroup over the same bytes as a file: the list's one field, whatever the bytes hold.
  const std::u16string list_name(engine::kWordLists[0].name);
  WriteFile(state.NotesFolder + list_name, list_bytes);
  hi_used = hi;
  hk_used = hk;
  const std::u16string found = engine::FindGroup(state, hi_used, hk_used, list_name, comt);
  Check(hi_used == 0 && hk_used == 0);
  std::optional<std::u16string> field = engine::ReadOneField(state.NotesFolder + list_name);
  Check(found == (field ? ExpectedRun(*field, hi, hk, comt) : u""));

  // siren over three small rhyme lists and a random entry.
  std::u16string rhyme_lists[3];
  bool lists_readable = true;
  for (int i = 0; i < 3; ++i) {
    const std::string rhyme_bytes = data.ConsumeRandomLengthString(512);
    const std::u16string path =
        state.NotesFolder + std::u16string(engine::kWordLists[engine::kCompositionLists + i].name);
    WriteFile(path, data.ConsumeBool() ? "\"" + rhyme_bytes + "\"\r\n" : rhyme_bytes);
    std::optional<std::u16string> text = engine::ReadOneField(path);
    lists_readable = lists_readable && text.has_value();
    rhyme_lists[i] = text.value_or(u"");
  }
  const std::u16string headword = engine::DecodeGbk(data.ConsumeRandomLengthString(4));
  state.EntryText = engine::DecodeGbk(data.ConsumeRemainingBytesAsString());
  host::FakeHost host;
  host.view = u"before";
  int siren_hi = 1, siren_hk = 1;
  std::u16string list_text, siren_run, siren_x1;
  const bool expanded = engine::siren(state, host, siren_hi, siren_hk, list_text, headword,
                                      siren_run, siren_x1, state.NotesFolder);
  Check(expanded == lists_readable);
  if (!expanded) {
    Check(host.view == u"before");
  } else if (!engine::IsDoubleByte(headword) || headword == u"Ｏ") {
    Check(host.view == engine::kNeedChinese);
  } else {
    Check(host.view == state.GuideText);
    Check(host.view == ExpectedExpansion(state.EntryText, rhyme_lists));
    Check(state.CompositionHits == 0);
  }
  return 0;
}
