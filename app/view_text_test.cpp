/*
 * Checks both directions of the line-break conversion against tables of cases, each failure
 * labelled with its case's description. ToDisplayText must turn every CR LF, lone CR and lone LF
 * into one LF. DisplayOffset must land each view offset on the same character of the shown text.
 * DisplayPieces must cut long paragraphs, and give the same text and cuts piece by piece as all at
 * once. FromDisplayText must bring LF and U+2029 back as CR LF.
 */
#include "app/view_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/test_support.h"

namespace app {
namespace {

using engine::testing::Utf8;

TEST(ViewTextTest, DisplayShowsEveryBreakAsOneLineBreak) {
  struct Case {
    const char* what;
    std::u16string view, shown;
  };
  // In CR CR LF, the first CR is followed by a CR rather than an LF, so it is a lone break of its
  // own; the CR LF after it makes the second.
  const Case kCases[] = {
      {"CR LF", u"春：\r\n春风 ", u"春：\n春风 "},
      {"a lone CR", u"甲\r乙", u"甲\n乙"},
      {"a lone LF", u"甲\n乙", u"甲\n乙"},
      {"CR CR LF is two breaks", u"甲\r\r\n乙", u"甲\n\n乙"},
      {"a break at the end", u"数据\r\n", u"数据\n"},
      {"a CR at the very end", u"数据\r", u"数据\n"},
      {"no break", u"春", u"春"},
  };
  for (const Case& c : kCases) EXPECT_EQ(Utf8(ToDisplayText(c.view)), Utf8(c.shown)) << c.what;
}

// Where a long paragraph is cut: the characters before the first cut.
// An offset in the view text lands on the same character of the text as shown.
TEST(ViewTextTest, OffsetsInTheShownText) {
  // Holds each break form once (CR LF, lone CR, lone LF, CR CR LF), so every branch of
  // DisplayOffset is reached.
  const std::u16string view = u"甲\r\n乙\r丙\n丁\r\r\n戊";
  const std::u16string shown = ToDisplayText(view);
  for (size_t offset = 0; offset < view.size(); ++offset) {
    const size_t at = DisplayOffset(view, offset);
    ASSERT_LT(at, shown.size()) << offset;
    // For "甲\r\n乙", offset 2 (the LF) counts the pair at at == 2 and gives 1, which is the shown
    // LF.
    if (view[offset] == u'\n' && offset > 0 && view[offset - 1] == u'\r') {
      EXPECT_EQ(shown[at], u'\n') << "between CR and LF: on the line break";
    } else {
      // A lone CR is shown as an LF, so the expected character is an LF.
      EXPECT_EQ(shown[at], view[offset] == u'\r' ? u'\n' : view[offset]) << offset;
    }
  }
  EXPECT_EQ(DisplayOffset(view, view.size()), shown.size());
  // DisplayOffset clamps the offset to the view's size first.
  EXPECT_EQ(DisplayOffset(view, view.size() + 5), shown.size()) << "past the end: the end";
}

TEST(ViewTextTest, ALongParagraphIsCutWhereALineMayEnd) {
  const size_t kLength = kShownParagraphLength;
  struct Case {
    const char* what;
    std::u16string view;
    std::vector<size_t> cuts;  // positions of the cuts in the shown text
  };
  const std::u16string hanzi(kLength + 10, u'春');
  const std::u16string latin = std::u16string(kLength + 5, u'a') + u" " + std::u16string(10, u'b');
  const std::u16string no_space(kLength + 300, u'a');
  // The 256th character past the length is the first half of a surrogate pair.
  const std::u16string pair = std::u16string(kLength + 255, u'a') + u"\U00020000" + u"bb";
  // In the latin case the space is character kLength + 5, so paragraph_length_ reaches kLength + 6
  // on it and the cut goes at kLength + 6. In the pair case the high half hits the limit but is
  // skipped, so the cut follows the low half at kLength + 257.
  const Case kCases[] = {
      {"hanzi: cut at the length", hanzi, {kLength}},
      {"latin: cut after the next space", latin, {kLength + 6}},
      {"no place: cut 256 characters past the length", no_space, {kLength + 256}},
      {"never between the halves of a surrogate pair", pair, {kLength + 257}},
      {"no cut right before a line break", std::u16string(kLength, u'春') + u"\r\n春", {}},
      {"a line break starts the count anew",
       std::u16string(kLength - 1, u'春') + u"\r\n" + std::u16string(kLength - 1, u'春'), {}},
      {"each further length cut again", std::u16string(2 * kLength + 1, u'春'),
       {kLength, 2 * kLength + 1}},
  };
  for (const Case& c : kCases) {
    const DisplayPiece whole = DisplayPieces(c.view).Next(c.view.size());
    EXPECT_EQ(whole.cuts, c.cuts) << c.what;
    for (const size_t cut : whole.cuts) EXPECT_EQ(whole.text[cut], u'\n') << c.what;
    std::u16string without_cuts = whole.text;
    // Erased from the back, so the positions of the earlier cuts stay valid.
    for (auto cut = whole.cuts.rbegin(); cut != whole.cuts.rend(); ++cut) {
      without_cuts.erase(*cut, 1);
    }
    EXPECT_TRUE(FromDisplayText(without_cuts) == c.view) << c.what << ": the cuts only add breaks";
  }
}

// Piece by piece, the view shows the same text with the same cuts as all at once, and no CR LF
// or surrogate pair is split between two pieces.
TEST(ViewTextTest, PiecesJoinedAreTheWholeShownText) {
  std::u16string view;
  for (int line = 0; line < 3; ++line) {
    // Each line runs past the cut length and ends with CR LF, a surrogate pair and a lone CR, so
    // short pieces end right on a CR or a high half.
    view += std::u16string(kShownParagraphLength + 700, u'春') + u"\r\n\U00020000\r";
  }
  const DisplayPiece whole = DisplayPieces(view).Next(view.size());
  for (const size_t piece_length : {size_t{1}, size_t{7}, size_t{1000}, kShownParagraphLength}) {
    DisplayPieces pieces(view);
    std::u16string joined;
    std::vector<size_t> cuts;
    while (!pieces.Done()) {
      const DisplayPiece piece = pieces.Next(piece_length);
      // While not Done, target lies past from_, so Next takes at least one character.
      ASSERT_FALSE(piece.text.empty());
      // A piece's cuts count from its own start, so they are moved by the length already joined.
      for (const size_t cut : piece.cuts) cuts.push_back(joined.size() + cut);
      joined += piece.text;
    }
    EXPECT_TRUE(joined == whole.text) << "pieces of " << piece_length;
    EXPECT_EQ(cuts, whole.cuts) << "pieces of " << piece_length;
  }
}

TEST(ViewTextTest, EditedTextComesBackWithCrLf) {
  struct Case {
    const char* what;
    std::u16string shown, view;
  };
  const Case kCases[] = {
      {"line feeds", u"新项\n解释\n", u"新项\r\n解释\r\n"},
      {"the text box's paragraph separators", u"新项\u2029解释", u"新项\r\n解释"},
      {"no break", u"春风", u"春风"},
  };
  for (const Case& c : kCases) EXPECT_EQ(Utf8(FromDisplayText(c.shown)), Utf8(c.view)) << c.what;
}

}  // namespace
}  // namespace app
