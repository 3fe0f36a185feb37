// Feeds random list texts, keys and record parameters to the group search (FindGroup, and
// ComposeWords over a list file) and random entries and rhyme lists to ExpandRhymeGroup, in a
// program folder in memory made for each input, and checks each result against a plain reading
// of the list rules: 1-based positions, records taken whole, first run only.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/file_forms.h"
#include "engine/folders.h"
#include "engine/rhyme.h"
#include "engine/text_rules.h"
#include "engine/word_lists.h"
#include "testing/memory_files.h"

namespace {

// The group search as the list rules word it, with 64-bit positions counted from 1.
std::u16string ExpectedRun(const std::u16string& text, int64_t offset, int64_t width,
                           const std::u16string& key) {
  if (width <= 0 || offset < 0 || offset >= width || key.size() != 1) return u"";
  const int64_t length = static_cast<int64_t>(text.size());
  auto is_key = [&](int64_t position) {
    return position >= 1 && position <= length && text[position - 1] == key[0];
  };
  for (int64_t s = 1; s <= length; s += width) {
    if (!is_key(offset + s)) continue;
    std::u16string run;
    for (int64_t t = s; t <= length; t += width) {
      run += text.substr(t - 1, std::min(width, length - t + 1));
      if (!is_key(offset + t + width)) break;
    }
    return run;
  }
  return u"";
}

// What ExpandRhymeGroup gives, built from FindGroup over the three rhyme lists.
std::u16string ExpectedExpansion(const std::u16string& entry, std::u16string lists[3]) {
  std::u16string shown = entry + u"\r\n";
  const size_t heading = engine::RhymeHeadingLength(entry);
  if (entry.size() <= heading) return shown;
  for (char16_t c : entry.substr(heading)) {
    if (!engine::IsDoubleByte(c)) continue;
    shown += std::u16string(1, c) + u"：\r\n";
    for (int i = 0; i < 3; ++i) {
      const engine::WordList& list = engine::kWordLists[engine::kCompositionLists + i];
      const std::u16string run =
          engine::FindGroup(lists[i], list.key_offset, list.record_width, std::u16string(1, c));
      if (!run.empty()) shown += run + u"\r\n";
    }
  }
  return shown;
}

// Whether the word lists refuse the character, as the composition and the expansion read it.
bool RefusedCharacter(const std::u16string& character) {
  return !engine::IsDoubleByte(character) || character == u"Ｏ";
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
  host::testing::MemoryFiles files;
  const std::u16string notes_folder = engine::FoldersOf(u"/p").notes;
  files.AddFolder(notes_folder);

  // FindGroup over a random list text.
  const int offset = RandomParameter(data), width = RandomParameter(data);
  const std::u16string key = engine::DecodeGbk(data.ConsumeRandomLengthString(4));
  const std::string list_bytes = data.ConsumeRandomLengthString(4096);
  const std::u16string list = engine::DecodeGbk(list_bytes);
  Check(engine::FindGroup(list, offset, width, key) == ExpectedRun(list, offset, width, key));

  // ComposeWords over the same bytes as the only list file: the list's one field, whatever
  // the bytes hold, searched with the list's own key offset and width.
  const engine::WordList& first_list = engine::kWordLists[0];
  const std::u16string list_path = notes_folder + std::u16string(first_list.name);
  files.Put(list_path, list_bytes);
  const std::u16string composed = engine::ComposeWords(files, notes_folder, key);
  if (RefusedCharacter(key)) {
    Check(composed == engine::kNeedChinese);
  } else {
    const std::optional<std::u16string> field = engine::ReadOneField(files, list_path);
    const std::u16string run =
        field ? ExpectedRun(*field, first_list.key_offset, first_list.record_width, key) : u"";
    Check(composed == key + u"：\r\n" + (run.empty() ? u"" : u"【组词部分】\r\n" + run + u"\r\n"));
  }

  // ExpandRhymeGroup over three small rhyme lists and a random entry.
  std::u16string rhyme_lists[3];
  bool lists_readable = true;
  for (int i = 0; i < 3; ++i) {
    const std::string rhyme_bytes = data.ConsumeRandomLengthString(512);
    const std::u16string path =
        notes_folder + std::u16string(engine::kWordLists[engine::kCompositionLists + i].name);
    files.Put(path, data.ConsumeBool() ? "\"" + rhyme_bytes + "\"\r\n" : rhyme_bytes);
    std::optional<std::u16string> text = engine::ReadOneField(files, path);
    lists_readable = lists_readable && text.has_value();
    rhyme_lists[i] = text.value_or(u"");
  }
  const std::u16string headword = engine::DecodeGbk(data.ConsumeRandomLengthString(4));
  const std::u16string entry = engine::DecodeGbk(data.ConsumeRemainingBytesAsString());
  const std::optional<std::u16string> expanded =
      engine::ExpandRhymeGroup(files, notes_folder, entry, headword);
  Check(expanded.has_value() == lists_readable);
  if (!expanded) return 0;
  if (RefusedCharacter(headword)) {
    Check(*expanded == engine::kNeedChinese);
  } else {
    Check(*expanded == ExpectedExpansion(entry, rhyme_lists));
  }
  return 0;
}
