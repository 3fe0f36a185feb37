// Line-break conversion between the view text and the text box.
#include "app/view_text.h"

namespace app {

std::u16string ToDisplayText(std::u16string_view view_text) {
  std::u16string shown;
  shown.reserve(view_text.size());
  for (size_t i = 0; i < view_text.size(); ++i) {
    const char16_t c = view_text[i];
    if (c == u'\r') {
      shown.push_back(u'\n');
      if (i + 1 < view_text.size() && view_text[i + 1] == u'\n') ++i;
    } else {
      shown.push_back(c);
    }
  }
  return shown;
}

std::u16string FromDisplayText(std::u16string_view shown_text) {
  std::u16string view;
  view.reserve(shown_text.size() + shown_text.size() / 16);
  for (const char16_t c : shown_text) {
    if (c == u'\n' || c == u'\u2029') {
      view += u"\r\n";
    } else {
      view.push_back(c);
    }
  }
  return view;
}

}  // namespace app
