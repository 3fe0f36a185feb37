#include "app/view_text.h"

#include <gtest/gtest.h>

#include "engine/test_support.h"

namespace app {
namespace {

using engine::testing::Utf8;

TEST(ViewTextTest, DisplayShowsEveryBreakAsOneLineBreak) {
  struct Case {
    const char* what;
    std::u16string view, shown;
  };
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
