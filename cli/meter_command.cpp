// The meter command: the report, or why the input is no poem the check takes.
#include "cli/meter_command.h"

#include <optional>

#include "engine/folders.h"
#include "host/files.h"
#include "host/path_text.h"
#include "verse/meter_report.h"
#include "verse/poem_check.h"
#include "verse/tone_book_reader.h"

namespace cli {
namespace {

std::string Utf8(std::u16string_view text) { return host::Utf8Text(text); }

MeterAnswer BadInput(const std::string& problem) { return {kMeterBadInput, u"", problem}; }

// Turns a split that failed into one message; `poem.problem` must be set, since it is dereferenced
// without a check.
std::string Describe(const verse::PoemLines& poem) {
  const std::string lines = std::to_string(poem.lines.size()) + " lines";
  // A problem value with no case below falls through to the generic "not a poem".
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
        // Joins the line lengths with ", "; lines of 5, 5, 5 and 6 characters give "lines of 5, 5,
        // 5, 6 characters".
        lengths += (lengths.empty() ? "" : ", ") + std::to_string(line.size());
      }
      return "lines of " + lengths + " characters: all lines must be as long";
    }
    case verse::PoemProblem::kLineLength:
      // Only the first line's length is named here.
      return "lines of " + std::to_string(poem.lines[0].size()) +
             " characters: a line has 5 or 7";
  }
  return "not a poem";
}

}  // namespace

// Steps run in order: read the book, split the text, check the meter. A missing book is reported
// before the text is looked at.
MeterAnswer CheckPoem(const host::FileSystem& files, const engine::ProgramFolders& folders,
                      std::u16string_view book_name, std::u16string_view text) {
  const std::optional<verse::ToneBook> book = verse::ReadToneBook(files, folders.data, book_name);
  if (!book) {
    return BadInput("no rhyme book " + Utf8(book_name) + " in " + Utf8(folders.data) +
                    " (its catalog names no rhyme group)");
  }
  const verse::PoemLines poem = verse::SplitPoem(text);
  // A text that does not split into a poem is bad input, with the reason from Describe.
  if (poem.problem) return BadInput(Describe(poem));
  const verse::MeterResult result = verse::CheckMeter(*book, poem.lines);
  // If the book lists none of the poem's characters, the result is bad input rather than a
  // verdict.
  if (result.known == 0) {
    return BadInput("the book " + Utf8(book_name) + " lists none of these characters");
  }
  // A kKeeps verdict gives status 0 and any other verdict gives kMeterBreaks. The problem stays
  // empty, as the header requires when there is a report.
  return {result.verdict == verse::MeterResult::Verdict::kKeeps ? kMeterKeeps : kMeterBreaks,
          verse::FormatMeter(*book, result), ""};
}

}  // namespace cli
