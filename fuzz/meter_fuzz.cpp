// Fuzzes the meter check: a rhyme book made of random group entries and a random poem, drawn
// either from a few characters the book knows (to reach the pattern checks) or from any text.
// Every breach and licence must point into the poem, and the verdict must follow them.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/app_state.h"
#include "engine/meter.h"
#include "engine/text_rules.h"
#include "engine/tone_book.h"
#include "host/path_text.h"

namespace {

namespace fs = std::filesystem;

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "mismatch: %s\n", what);
  std::abort();
}

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

// The store 平水韵.ddl with the given entries and the catalog the rebuild makes for it.
void WriteBook(const fs::path& data, const std::vector<std::pair<std::u16string, std::u16string>>& entries) {
  std::string store;
  std::u16string catalog = u"平水韵.mul";
  for (const auto& [headword, body] : entries) {
    store += engine::EncodeGbk(u"【结尾】\r\n【");
    catalog += u"\r\n【" + headword + u"】";
    for (char digit : std::to_string(store.size() + 1)) catalog.push_back(digit);
    store += engine::EncodeGbk(headword + u"】" + body + u"\r\n");
  }
  store += engine::EncodeGbk(u"【结尾】\r\n");
  Write(data / "平水韵.ddl", store);
  Write(data / "平水韵.mul", engine::EncodeGbk(u"\"" + catalog + u"\"\r\n"));
}

constexpr std::u16string_view kAlphabet = u"平仄东冬阳中看某，。\r\n 𠀀a";
constexpr std::u16string_view kUsagePieces[] = {
    u"平仄两用：", u"只用平声：", u"只用仄声：", u"\r\n", u"东", u"中", u"看", u"某", u"：", u"\r",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const fs::path folder =
      fs::temp_directory_path() / ("zelora_meter_fuzz_" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "数据文件");

  const std::u16string headwords[] = {u"东韵", u"冬韵", u"阳韵", u"董韵"};
  std::vector<std::pair<std::u16string, std::u16string>> entries;
  for (const std::u16string& headword : headwords) {
    if (input.ConsumeBool()) continue;
    std::u16string body = input.ConsumeBool() ? u"平声上平一东：" : u"仄声上声一董：";
    body += engine::DecodeGbk(input.ConsumeRandomLengthString(64));
    entries.emplace_back(headword, std::move(body));
  }
  if (input.ConsumeBool()) {
    // The usage entry, its labelled lines in any order, number and content.
    std::u16string body = u"用法：";
    const size_t pieces = input.ConsumeIntegralInRange<size_t>(0, 12);
    for (size_t i = 0; i < pieces; ++i) {
      body += kUsagePieces[input.ConsumeIntegralInRange<size_t>(0, std::size(kUsagePieces) - 1)];
    }
    entries.emplace_back(u"平仄用例", std::move(body));
  }
  WriteBook(folder / "数据文件", entries);

  std::u16string text;
  if (input.ConsumeBool()) {
    const size_t length = input.ConsumeIntegralInRange<size_t>(0, 80);
    for (size_t i = 0; i < length; ++i) {
      text += kAlphabet[input.ConsumeIntegralInRange<size_t>(0, kAlphabet.size() - 1)];
    }
  } else {
    const std::string bytes = input.ConsumeRemainingBytesAsString();
    text = host::FromUtf8(std::u8string(bytes.begin(), bytes.end()));
  }

  engine::AppState state;
  engine::SetProgramFolder(state, host::FromPath(folder));
  const std::optional<engine::ToneBook> book = engine::ToneBook::Read(state, engine::kClassicalBook);
  const engine::PoemLines poem = engine::SplitPoem(text);
  if (book && !poem.problem) {
    const engine::MeterResult result = engine::CheckMeter(*book, poem.lines);
    const auto inside = [&](int line, int position) {
      return line >= 1 && line <= result.line_count && position >= 0 &&
             position <= result.line_length;
    };
    for (const engine::MeterBreach& b : result.breaches) {
      Check(inside(b.line, b.position), "a breach outside the poem");
    }
    for (const engine::MeterLicence& l : result.licences) {
      Check(inside(l.line, l.position), "a licence outside the poem");
      if (l.kind == engine::LicenceKind::kBorrowedRhyme) {
        Check(l.group < book->Groups().size(), "a borrowed group the book lacks");
      }
    }
    Check((result.verdict == engine::MeterResult::Verdict::kBreaks) == !result.breaches.empty(),
          "the verdict does not follow the breaches");
    Check(result.marks.empty() || result.marks.size() == poem.lines.size(),
          "marks for some lines only");
    engine::FormatMeter(*book, result);
  }
  fs::remove_all(folder);
  return 0;
}
