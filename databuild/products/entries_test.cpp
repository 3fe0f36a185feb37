// Headword checks, and entries that the lookup must find whole in its 5000-byte read.
#include "databuild/products/entries.h"

#include <gtest/gtest.h>

#include "engine/catalog_rebuild.h"
#include "engine/entry_stores.h"
#include "engine/text_rules.h"
#include "testing/test_support.h"

namespace databuild {
namespace {

using engine::testing::Utf8;

TEST(EntriesTest, HeadwordsThatCannotHaveAnEntry) {
  struct Case {
    const char* what;
    std::u16string headword;
    std::optional<HeadwordFault> fault;
  } const cases[] = {
      {"two characters", u"春风", std::nullopt},
      {"eight characters", u"一二三四五六七八", std::nullopt},
      {"a proverb with its comma", u"干打雷，不下雨", std::nullopt},
      {"one character", u"铜", HeadwordFault::kOneCharacter},
      {"one character beyond the first plane", u"𬭳", HeadwordFault::kOneCharacter},
      {"empty", u"", HeadwordFault::kOneCharacter},
      {"a character beyond the first plane", u"𰻝𰻝面", HeadwordFault::kNotInCodePage},
      {"a character code page 936 lacks", u"万能㹴", HeadwordFault::kNotInCodePage},
      {"an ASCII letter", u"东j", HeadwordFault::kNotDoubleByte},
      {"ASCII letters first", u"AA制", HeadwordFault::kNotDoubleByte},
      {"a GBK ideograph above F800", u"麤暴", HeadwordFault::kNotDoubleByte},
      {"nine characters", u"一二三四五六七八九", HeadwordFault::kTooLong},
      {"a store bracket", u"【春】", HeadwordFault::kStoreBracket},
      {"the end marker's own word", u"结尾", HeadwordFault::kEndMarkerWord},
      {"a word that merely holds it", u"结尾词", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckHeadword(c.headword), c.fault) << c.what;
  }
}

TEST(EntriesTest, StoreBytesFollowTheStoreFormat) {
  size_t cut = 0;
  const std::string store = StoreBytes(
      {{u"春风", u"chūn fēng", u"吹面不寒。\r\n又一义。"}, {u"春雨", u"", u"贵如油。"}}, &cut);
  EXPECT_EQ(store, engine::EncodeGbk(u"【结尾】\r\n【春风】chūn fēng\r\n吹面不寒。\r\n又一义。\r\n"
                                     u"【结尾】\r\n【春雨】\r\n贵如油。\r\n【结尾】\r\n"));
  EXPECT_EQ(cut, 0u);
}

// Long entries in a real data folder, catalogued by the rebuild and read by the lookup.
class LongEntryTest : public engine::testing::MemoryFolderTest {
 protected:
  // "【长文】" CR LF, the text, CR LF: 12 bytes around the text.
  static constexpr size_t kAroundText = 12;

  // Stores the entry and a short one after it, rebuilds the catalog, and looks it up.
  std::u16string StoreAndLookUp(const StoreEntry& entry, size_t* cut) {
    WriteBytes(DataPath(u"a.ddl"), StoreBytes({entry, {u"短文", u"", u"短。"}}, cut));
    EXPECT_TRUE(engine::RebuildCatalogs(files_, folders_.data).AllMade());
    return engine::FindEntry(files_, folders_.data, entry.headword).entry;
  }
};

TEST_F(LongEntryTest, AnEntryOfExactly4992BytesStaysWhole) {
  const std::u16string text((engine::kEntryReadBytes - 8 - kAroundText) / 2, u'字');
  size_t cut = 0;
  const std::u16string found = StoreAndLookUp({u"长文", u"", text}, &cut);
  EXPECT_EQ(cut, 0u);
  EXPECT_EQ(found, u"【长文】\r\n" + text + u"\r");
}

TEST_F(LongEntryTest, ALongerEntryIsCutAndStillFound) {
  const std::u16string text((engine::kEntryReadBytes - 8 - kAroundText) / 2 + 1, u'字');
  size_t cut = 0;
  const std::u16string found = StoreAndLookUp({u"长文", u"", text}, &cut);
  EXPECT_EQ(cut, 1u);
  // The cut keeps as many characters as fit with "……" (4 bytes) after them.
  const std::u16string kept(text.size() - 3, u'字');
  EXPECT_EQ(Utf8(found), Utf8(u"【长文】\r\n" + kept + u"……\r"));
}

TEST_F(LongEntryTest, ACutNeverSplitsALineBreakOrACharacter) {
  // A cut text has 4992 - 10 ("【长文】" CR LF) - 6 ("……" CR LF) = 4976 bytes: here "a", 2487
  // characters and the CR of a line break, whose LF no longer fits.
  std::u16string text = u"a" + std::u16string(2487, u'字') + u"\r\n第二行继续。";
  bool was_cut = false;
  const std::string bytes = EntryBytes({u"长文", u"", text}, &was_cut);
  ASSERT_TRUE(was_cut);
  EXPECT_LE(bytes.size(), 4992u);
  const std::u16string decoded = engine::DecodeGbk(bytes);
  EXPECT_TRUE(decoded.ends_with(u"字……\r\n")) << Utf8(decoded.substr(decoded.size() - 6));
  size_t cut = 0;
  const std::u16string found = StoreAndLookUp({u"长文", u"", text}, &cut);
  EXPECT_TRUE(found.ends_with(u"……\r"));
}

}  // namespace
}  // namespace databuild
