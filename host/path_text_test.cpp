#include "host/path_text.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(PathTextTest, RoundTripsChineseAndAstralNames) {
  const std::u16string names[] = {u"数据文件", u"a.ddl", u"\U00020000字", u""};
  for (const std::u16string& name : names) EXPECT_EQ(FromUtf8(ToUtf8(name)), name);
}

// gtest as packaged cannot print char8_t strings: compare them as bytes.
std::string Bytes(std::u8string_view text) { return std::string(text.begin(), text.end()); }

TEST(PathTextTest, BadSequencesBecomeReplacementCharacters) {
  EXPECT_EQ(Bytes(ToUtf8(u"a\xD800" u"b")), Bytes(u8"a\uFFFDb"));
  EXPECT_EQ(FromUtf8(std::u8string(u8"a") + char8_t(0xFF) + u8"b"), u"a\uFFFDb");
  EXPECT_EQ(FromUtf8(std::u8string(1, char8_t(0xE4))), u"\uFFFD");  // cut at the end
  EXPECT_EQ(FromUtf8(std::u8string{char8_t(0xC0), char8_t(0x80)}), u"\uFFFD\uFFFD");  // overlong
}

}  // namespace
}  // namespace host
