// The meter check of the view's poem, and back.
#include "app/meter_view.h"

#include <unicode/utf16.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/text_rules.h"
#include "verse/forms.h"
#include "verse/meter_check.h"
#include "verse/poem_check.h"
#include "verse/tone_book.h"
#include "verse/tone_book_reader.h"

namespace app {
namespace {

constexpr char16_t kColumnGap = u'　';  // between a line's characters and their tones

bool IsToneMark(char16_t c) {
  return c == verse::kLevelMark || c == verse::kObliqueMark || c == verse::kEitherMark ||
         c == verse::kUnknownMark;
}

// The UTF-16 offsets at which each character of `text` starts, and its end.
std::vector<size_t> CharacterStarts(std::u16string_view text) {
  std::vector<size_t> starts;
  for (size_t i = 0; i < text.size();) {
    starts.push_back(i);
    i += (U16_IS_LEAD(text[i]) && i + 1 < text.size() && U16_IS_TRAIL(text[i + 1])) ? 2 : 1;
  }
  starts.push_back(text.size());
  return starts;
}

// Where a report line shows a line of the poem: the offset of the line in the report and
// where its characters start.
struct PoemRow {
  size_t start;
  std::vector<size_t> characters;  // CharacterStarts of the poem's characters
};

std::optional<PoemRow> AsPoemRow(std::u16string_view line, size_t start) {
  const size_t gap = line.find(kColumnGap);
  if (gap == 0 || gap == std::u16string_view::npos) return std::nullopt;
  std::vector<size_t> characters = CharacterStarts(line.substr(0, gap));
  const size_t count = characters.size() - 1;
  const std::u16string_view tones = line.substr(gap + 1);
  if (tones.size() < count || (tones.size() > count && tones[count] != kColumnGap) ||
      !std::all_of(tones.begin(), tones.begin() + static_cast<ptrdiff_t>(count), IsToneMark)) {
    return std::nullopt;
  }
  return PoemRow{start, std::move(characters)};
}

double Luminance(Colour colour) {
  const auto channel = [](uint8_t value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(colour.red) + 0.7152 * channel(colour.green) +
         0.0722 * channel(colour.blue);
}

// F4's work; ToggleMeterCheck traps its failures.
void CheckOrRestore(Session& session, host::Host& host) {
  if (session.meter_check && host.ViewText() == session.meter_check->check) {
    const std::u16string replaced = std::move(session.meter_check->replaced);
    session.meter_check.reset();
    host.SetViewText(replaced);
    return;
  }
  session.meter_check.reset();
  const std::u16string selection = host.ViewSelection();
  const std::u16string text = selection.empty() ? host.ViewText() : selection;
  const verse::MeterAnswer answer =
      verse::CheckPoem(session.files, session.folders, verse::kClassicalBook, text);
  if (answer.status == verse::kMeterBadInput) {
    // No book at all is worth saying apart; any other refusal is a text the check cannot take.
    const bool no_book =
        !verse::ReadToneBook(session.files, session.folders.data, verse::kClassicalBook);
    host.ShowMessage(no_book ? kNoRhymeBook : kNotAPoem);
    return;
  }
  // The view text before it is replaced: the reference ViewText gives holds only until then.
  session.meter_check = Session::MeterCheckShown{answer.report, host.ViewText()};
  host.SetViewText(answer.report);
  host.MarkView(ReportRuns(answer.report, text, answer.breached));
}

}  // namespace

double ContrastRatio(Colour a, Colour b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<host::ViewRun> ReportRuns(std::u16string_view report, std::u16string_view text,
                                      const std::vector<verse::TextSpan>& breached) {
  // Where each of the poem's characters, in order, stands in the report.
  std::vector<host::ViewRun> shown;
  const std::u16string_view line_break(engine::kLineBreak);
  size_t start = report.find(line_break);  // the heading names the form, never a line
  while (start != std::u16string_view::npos) {
    start += line_break.size();
    const size_t end = std::min(report.find(line_break, start), report.size());
    if (const std::optional<PoemRow> row = AsPoemRow(report.substr(start, end - start), start)) {
      for (size_t i = 0; i + 1 < row->characters.size(); ++i) {
        shown.push_back(
            {row->start + row->characters[i], row->characters[i + 1] - row->characters[i]});
      }
    }
    start = end < report.size() ? end : std::u16string_view::npos;
  }
  // Which of the text's characters each span is: the check took them as SplitPoem does.
  const std::vector<verse::TextSpan> characters = verse::SplitPoem(text).spans;
  std::vector<host::ViewRun> runs;
  for (const verse::TextSpan& span : breached) {
    const auto found = std::lower_bound(
        characters.begin(), characters.end(), span.offset,
        [](const verse::TextSpan& c, size_t offset) { return c.offset < offset; });
    if (found == characters.end() || found->offset != span.offset) continue;
    const size_t index = static_cast<size_t>(found - characters.begin());
    if (index >= shown.size()) continue;
    const host::ViewRun& at = shown[index];
    if (!runs.empty() && runs.back().start + runs.back().length == at.start) {
      runs.back().length += at.length;
    } else {
      runs.push_back(at);
    }
  }
  return runs;
}

void ToggleMeterCheck(Session& session, host::Host& host) {
  try {
    CheckOrRestore(session, host);
  } catch (const std::exception&) {
    host.ShowMessage(kMeterCheckFailed);
  }
}

}  // namespace app
