/*
 * Tests ParseFolderOrder, FolderOrderText and OrderFolders on values, and ReadFolderOrder against
 * an in-memory folder. Lists are compared through Joined, so a failure prints readable names and
 * shows any extra or missing name.
 */
#include "engine/folder_order.h"

#include <gtest/gtest.h>

#include "engine/text_rules.h"
#include "host/path_text.h"
#include "testing/test_support.h"

namespace engine {
namespace {

using Names = std::vector<std::u16string>;

// A "|" follows each name, so {} gives "" while {u""} gives "|", and the two can be told apart.
std::string Joined(const Names& names) {
  std::string text;
  for (const std::u16string& name : names) text += testing::Utf8(name) + "|";
  return text;
}

// Gives the UTF-8 bytes of the text, to drive the UTF-8 branch of ParseFolderOrder.
std::string Utf8Bytes(std::u16string_view text) {
  const std::u8string utf8 = host::ToUtf8(text);
  return std::string(utf8.begin(), utf8.end());
}

TEST(FolderOrderTest, ReadsOneNameALine) {
  struct Case {
    const char* what;
    std::string bytes;
    Names names;
  };
  // The byte-order mark and ideographic spaces are trimmed as blanks, and "\r\r" yields an empty
  // line that is skipped. The trailing lone lead byte becomes a name of its own: one replacement
  // character.
  const Case kCases[] = {
      {"code page 936 with CR LF", EncodeGbk(u"上平声\r\n下平声\r\n上声\r\n"),
       {u"上平声", u"下平声", u"上声"}},
      {"UTF-8 as an editor may save it, LF and no last break", Utf8Bytes(u"一东\n二冬\n三江"),
       {u"一东", u"二冬", u"三江"}},
      {"a byte-order mark, blanks around names and empty lines",
       Utf8Bytes(u"\uFEFF 东韵\t\r\n\r\n\u3000冬韵\u3000\r\r江韵\n"),
       {u"东韵", u"冬韵", u"江韵"}},
      {"a space inside a name stays", EncodeGbk(u"七律 平起\r\n"), {u"七律 平起"}},
      {"ASCII names read alike either way", "b\r\na\r\n", {u"b", u"a"}},
      {"nothing", "", {}},
      {"a GBK lead byte cut off at the end is one replacement character",
       EncodeGbk(u"东韵\r\n") + "\x81", {u"东韵", u"\uFFFD"}},
  };
  for (const Case& c : kCases) EXPECT_EQ(Joined(ParseFolderOrder(c.bytes)), Joined(c.names)) << c.what;
}

// The written text must read back as the same names.
TEST(FolderOrderTest, WritesWhatItReads) {
  const Names names = {u"五言绝句", u"七言绝句", u"五言律诗", u"七言律诗"};
  EXPECT_EQ(FolderOrderText(names), EncodeGbk(u"五言绝句\r\n七言绝句\r\n五言律诗\r\n七言律诗\r\n"));
  EXPECT_EQ(Joined(ParseFolderOrder(FolderOrderText(names))), Joined(names));
}

TEST(FolderOrderTest, NamedFoldersFirstThenTheRestAsTheyWere) {
  struct Case {
    const char* what;
    Names listed;  // in the list's own order
    Names order;   // the order file
    Names shown;
  };
  // "../y" matches no listed folder, so it is passed over like any other name no subfolder has.
  const Case kCases[] = {
      {"a book's sections", {u"上声", u"上平声", u"下平声", u"入声", u"去声"},
       {u"上平声", u"下平声", u"上声", u"去声", u"入声"},
       {u"上平声", u"下平声", u"上声", u"去声", u"入声"}},
      {"no order file keeps the list's order", {u"b", u"a", u"c"}, {}, {u"b", u"a", u"c"}},
      {"folders it does not name follow in their own order", {u"a", u"我的", u"b", u"c", u"d"},
       {u"c", u"a"}, {u"c", u"a", u"我的", u"b", u"d"}},
      {"a name twice counts where it first stands", {u"a", u"b", u"c"}, {u"c", u"a", u"c", u"b"},
       {u"c", u"a", u"b"}},
      {"names no folder has are passed over", {u"a", u"b"}, {u"x", u"b", u"../y"},
       {u"b", u"a"}},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(Joined(OrderFolders(c.listed, c.order)), Joined(c.shown)) << c.what;
  }
}

class FolderOrderFileTest : public testing::MemoryFolderTest {};

TEST_F(FolderOrderFileTest, ReadFromTheFolder) {
  const std::u16string book = folders_.program + u"格律/";
  WriteBytes(book + std::u16string(kFolderOrderName), FolderOrderText({u"五言绝句", u"七言绝句"}));
  EXPECT_EQ(Joined(ReadFolderOrder(files_, book)), "五言绝句|七言绝句|");
  EXPECT_TRUE(ReadFolderOrder(files_, folders_.program + u"词谱/").empty()) << "no file";
  // One byte over the limit, all ASCII: it would parse as one name if read, so an empty result
  // shows the size cap.
  WriteBytes(book + std::u16string(kFolderOrderName), std::string(kMostFolderOrderBytes + 1, 'a'));
  EXPECT_TRUE(ReadFolderOrder(files_, book).empty()) << "too large to be an order file";
}

}  // namespace
}  // namespace engine
