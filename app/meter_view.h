// F4: the view's poem checked with the meter (a shi against the 平水韵, a ci against its
// tune), the check shown in the view with the characters in breach marked; F4 again brings
// the poem back.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/session.h"
#include "host/host.h"
#include "verse/poem_check.h"

namespace app {

// Shown when the text is no poem the check takes; the view stays as it is.
inline constexpr std::u16string_view kNotAPoem =
    u"文本区的文字（或选中的部分）不是诗词，不能检查格律。"
    u"诗每句五字或七字；词要合“词谱”中一个词调的字数和韵位。";
// Shown when the data folder holds no 平水韵 to check with.
inline constexpr std::u16string_view kNoRhymeBook = u"数据文件里没有平水韵，不能检查格律。";
// Shown when the check itself failed (no memory); the view stays as it is.
inline constexpr std::u16string_view kMeterCheckFailed = u"格律检查没有完成，文本区没有改变。";

// The view's colours and those of a character in breach, which stands out against the view
// with a contrast of at least 4.5:1 both ways (its letter against its ground, its ground
// against the view's).
struct Colour {
  uint8_t red, green, blue;
};
inline constexpr Colour kViewBackground{0xFF, 0xC0, 0xFF};    // pink
inline constexpr Colour kViewText{0xFF, 0x00, 0x00};          // red
inline constexpr Colour kBreachBackground{0x00, 0x00, 0x80};  // navy
inline constexpr Colour kBreachText{0xFF, 0xFF, 0xFF};        // white

// The contrast ratio of two colours as WCAG 2 defines it: (L1 + 0.05) / (L2 + 0.05) of their
// relative luminances, the lighter above; 1 to 21.
double ContrastRatio(Colour a, Colour b);

// F4. When the view still shows the check the last F4 made, the view it replaced comes back.
// Otherwise the selected part of the view, or the whole view when nothing is selected, is
// checked as zelora-lookup meter checks it with the 平水韵 (a text of 1, 4 or 8 lines of 5 or 7
// characters as a shi, any other as a ci against the tune its shape fits): the view shows the
// report and marks its characters in breach. Text the check does not take shows a message
// ("…不是诗词…", or "…没有平水韵…" without the book) and leaves the view as it was; so does a
// check that fails ("格律检查没有完成…").
void ToggleMeterCheck(Session& session, host::Host& host);

// Where the characters `breached` names in the checked text `text` (as verse::MeterAnswer gives
// them) stand in the report: the report's lines after the first that show a line of the poem
// (its characters, the column gap "　", then a tone mark 平 仄 ⊙ ？ for each character) hold
// the text's characters in order, as the check took them. Neighbours in one line make one
// run; a character the report does not show marks nothing.
std::vector<host::ViewRun> ReportRuns(std::u16string_view report, std::u16string_view text,
                                      const std::vector<verse::TextSpan>& breached);

}  // namespace app
