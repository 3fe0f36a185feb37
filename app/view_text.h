// The view text keeps line breaks exactly as the engine writes them (CR LF, and lone CRs);
// the text box shows each of them as one line break. These convert between the two forms.
#pragma once
#include <string>
#include <string_view>

namespace app {

// For display: every CR LF, lone CR and lone LF becomes one LF.
std::u16string ToDisplayText(std::u16string_view view_text);

// Back from the text box after the user edited it: every line break (LF, or the text box's
// own paragraph separator U+2029) becomes CR LF.
std::u16string FromDisplayText(std::u16string_view shown_text);

}  // namespace app
