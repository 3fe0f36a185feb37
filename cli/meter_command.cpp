// The meter command: bad input reported on standard error, the report on standard output.
#include "cli/meter_command.h"

#include <cstdio>
#include <filesystem>

#include "engine/folders.h"
#include "host/files.h"
#include "host/path_text.h"
#include "verse/meter_report.h"
#include "verse/poem_check.h"
#include "verse/tone_book_reader.h"

namespace cli {
namespace {

constexpr char kMeterUsage[] = "usage: zelora-lookup [-C FOLDER] meter [--book BOOK] TEXT";

std::string Utf8(std::u16string_view text) {
  const std::u8string bytes = host::ToUtf8(text);
  return std::string(bytes.begin(), bytes.end());
}

std::u16string FromArgument(const std::string& text) {
  return host::FromUtf8(std::u8string(text.begin(), text.end()));
}

int BadInput(const std::string& message) {
  std::fprintf(stderr, "zelora-lookup: meter: %s\n", message.c_str());
  return kMeterBadInput;
}

std::string Describe(const verse::PoemLines& poem) {
  const std::string lines = std::to_string(poem.lines.size()) + " lines";
  switch (*poem.problem) {
    case verse::PoemProblem::kNoText:
      return "no Chinese text to check";
    case verse::PoemProblem::kNotChinese:
      return "'" + Utf8(poem.offending) + "' is not Chinese: a poem is Chinese characters, " +
             "lines ending at punctuation, spaces or line breaks";
    case verse::PoemProblem::kTooManyLines:
      return lines + ": a poem has at most 8";
    case verse::PoemProblem::kLineCount:
      return lines + ": the check takes 1, 4 or 8";
    case verse::PoemProblem::kUnequalLines: {
      std::string lengths;
      for (const std::u32string& line : poem.lines) {
        lengths += (lengths.empty() ? "" : ", ") + std::to_string(line.size());
      }
      return "lines of " + lengths + " characters: all lines must be as long";
    }
    case verse::PoemProblem::kLineLength:
      return "lines of " + std::to_string(poem.lines[0].size()) +
             " characters: a line has 5 or 7";
  }
  return "not a poem";
}

}  // namespace

std::optional<int> RunMeterCommand(const std::vector<std::string>& args) {
  size_t i = 0;
  std::string folder = ".";
  if (args.size() >= 2 && args[0] == "-C") {
    folder = args[1];
    i = 2;
  }
  if (i >= args.size() || args[i] != "meter") return std::nullopt;
  ++i;
  std::u16string book_name(verse::kClassicalBook);
  if (i + 1 < args.size() && args[i] == "--book") {
    book_name = FromArgument(args[i + 1]);
    i += 2;
  }
  if (i + 1 != args.size()) {
    std::fprintf(stderr, "%s\n", kMeterUsage);
    return kMeterBadInput;
  }

  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path folder_path(std::u8string(folder.begin(), folder.end()));
  if (!fs::is_directory(folder_path, error)) return BadInput(folder + ": no such folder");
  const engine::ProgramFolders folders =
      engine::FoldersOf(host::FromPath(fs::absolute(folder_path, error).lexically_normal()));
  const std::optional<verse::ToneBook> book =
      verse::ReadToneBook(host::DiskFiles(), folders.data, book_name);
  if (!book) {
    return BadInput("no rhyme book " + Utf8(book_name) + " in " +
                    Utf8(folders.data) + " (its catalog names no rhyme group)");
  }

  const verse::PoemLines poem = verse::SplitPoem(FromArgument(args[i]));
  if (poem.problem) return BadInput(Describe(poem));
  const verse::MeterResult result = verse::CheckMeter(*book, poem.lines);
  if (result.known == 0) {
    return BadInput("the book " + Utf8(book_name) + " lists none of these characters");
  }
  const std::u8string report = host::ToUtf8(verse::FormatMeter(*book, result));
  std::fwrite(report.data(), 1, report.size(), stdout);
  return result.verdict == verse::MeterResult::Verdict::kKeeps ? kMeterKeeps : kMeterBreaks;
}

}  // namespace cli
