// The view text keeps line breaks exactly as the engine writes them (CR LF, and lone CRs);
// the text box shows each of them as one line break. These convert between the two forms.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace app {

// A paragraph longer than this is shown cut into paragraphs of about this length: the text
// box lays a paragraph out whole each time it changes, which takes seconds for millions of
// characters, and the view may hold a 20 MB article written as one paragraph.
inline constexpr size_t kShownParagraphLength = 16384;

// One piece of the view text as the text box shows it.
struct DisplayPiece {
  std::u16string text;      // every CR LF, lone CR and lone LF one LF, plus the cuts
  std::vector<size_t> cuts;  // positions in text of the LFs that only cut a long paragraph
};

// The view text as the text box shows it, a piece at a time, so that a long view can go in
// while the window goes on answering. A paragraph is cut once it is kShownParagraphLength
// characters long, after the next space or CJK character (at most 256 characters later),
// never between a surrogate pair's halves nor right before a line break.
class DisplayPieces {
 public:
  // view_text must outlive this.
  explicit DisplayPieces(std::u16string_view view_text) : view_text_(view_text) {}
  bool Done() const { return from_ >= view_text_.size(); }
  // The next piece: about max_length characters of the view text (a CR LF or a surrogate
  // pair is never split between two pieces).
  DisplayPiece Next(size_t max_length);

 private:
  std::u16string_view view_text_;
  size_t from_ = 0;              // where the next piece starts in the view text
  size_t paragraph_length_ = 0;  // characters shown since the last line break or cut
};

// The whole view text as the text box shows it: the pieces joined.
std::u16string ToDisplayText(std::u16string_view view_text);

// Where the view text's offset `offset` (UTF-16 code units) falls in the text as the text box
// shows it, when no paragraph was cut: each CR LF is one line break there, and an offset
// between its CR and its LF falls on that line break.
size_t DisplayOffset(std::u16string_view view_text, size_t offset);

// Back from the text box after the user edited it: every line break (LF, or the text box's
// own paragraph separator U+2029) becomes CR LF.
std::u16string FromDisplayText(std::u16string_view shown_text);

}  // namespace app
