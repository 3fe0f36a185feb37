// Line-break conversion between the view text and the text box.
#include "app/view_text.h"

#include <algorithm>

namespace app {

namespace {

constexpr size_t kCutSearch = 256;  // how far past the length a cut waits for a good place

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// A line may end after a space or a CJK character (or any character from U+2E80 on).
bool BreakAllowedAfter(char16_t c) { return c == u' ' || (c >= 0x2E80 && !IsHighSurrogate(c)); }

}  // namespace

DisplayPiece DisplayPieces::Next(size_t max_length) {
  DisplayPiece piece;
  const size_t size = view_text_.size();
  const size_t target = from_ + std::min(max_length, size - from_);
  piece.text.reserve(target - from_ + (target - from_) / kShownParagraphLength + 2);
  size_t at = from_;
  while (at < target || (at > from_ && at < size && IsHighSurrogate(view_text_[at - 1]))) {
    const char16_t c = view_text_[at++];
    if (c == u'\r' || c == u'\n') {
      piece.text.push_back(u'\n');
      if (c == u'\r' && at < size && view_text_[at] == u'\n') ++at;
      paragraph_length_ = 0;
      continue;
    }
    piece.text.push_back(c);
    ++paragraph_length_;
    if (paragraph_length_ >= kShownParagraphLength && at < size && view_text_[at] != u'\r' &&
        view_text_[at] != u'\n' && !IsHighSurrogate(c) &&
        (BreakAllowedAfter(c) || paragraph_length_ >= kShownParagraphLength + kCutSearch)) {
      piece.cuts.push_back(piece.text.size());
      piece.text.push_back(u'\n');
      paragraph_length_ = 0;
    }
  }
  from_ = at;
  return piece;
}

std::u16string ToDisplayText(std::u16string_view view_text) {
  return DisplayPieces(view_text).Next(view_text.size()).text;
}

size_t DisplayOffset(std::u16string_view view_text, size_t offset) {
  offset = std::min(offset, view_text.size());
  size_t shown = offset;
  for (size_t at = 1; at < view_text.size() && at <= offset; ++at) {
    if (view_text[at] == u'\n' && view_text[at - 1] == u'\r') --shown;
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
