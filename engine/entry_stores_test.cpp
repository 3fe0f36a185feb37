#include "engine/entry_stores.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/file_forms.h"
#include "engine/text_rules.h"
#include "testing/test_support.h"

namespace engine {
namespace {

using testing::Utf8;

// The store of the example «春风»/«春雨»: end markers at bytes 1, 31 and 67; headwords at 13
// and 43.
const std::vector<std::pair<std::u16string, std::u16string>> kSpringEntries = {
    {u"春风", u"吹面不寒。"}, {u"春雨", u"润物细无声，随风潜入夜。"}};

class EntryStoresTest : public testing::MemoryFolderTest {
 protected:
  EntryLookup Find(std::u16string_view word) { return FindEntry(files_, folders_.data, word); }
  // Empties the data folder.
  void ClearDataFolder() {
    memory_.RemoveAll(folders_.data);
    memory_.AddFolder(folders_.data);
  }

  // The catalog as a quoted article written from raw bytes (for bytes no text encodes to).
  void WriteCatalogBytes(std::u16string_view stem, std::string_view field) {
    WriteBytes(DataPath(std::u16string(stem) + u".mul"), "\"" + std::string(field) + "\"\r\n");
  }
};

TEST_F(EntryStoresTest, FindsTheEntryUpToTheCrBeforeTheNextEndMarker) {
  WriteStoreAndCatalog(u"a", kSpringEntries);
  const EntryLookup spring_wind = Find(u"春风");
  EXPECT_TRUE(spring_wind.cataloged);
  EXPECT_EQ(spring_wind.entry, u"【春风】吹面不寒。\r");
  // The last entry of the store ends at the store's last end marker.
  EXPECT_EQ(Find(u"春雨").entry, u"【春雨】润物细无声，随风潜入夜。\r");
}

TEST_F(EntryStoresTest, TheBracketsMustMatchOnBothSides) {
  WriteStoreAndCatalog(u"a", kSpringEntries);
  for (std::u16string_view word : {u"春", u"风", u"春风雨", u""}) {
    const EntryLookup lookup = Find(word);
    EXPECT_FALSE(lookup.cataloged) << Utf8(word);
    EXPECT_EQ(lookup.entry, u"") << Utf8(word);
  }
}

TEST_F(EntryStoresTest, StoresAreWalkedInFileListOrder) {
  WriteStoreAndCatalog(u"b", {{u"春风", u"乙库的解释"}, {u"秋月", u"只在乙库"}});
  WriteStoreAndCatalog(u"a", {{u"春风", u"甲库的解释"}});
  WriteStoreAndCatalog(u"0", {{u"春风", u"没有目录的库"}});
  ASSERT_TRUE(files_.Remove(DataPath(u"0.mul")));
  WriteStoreAndCatalog(u"A", {{u"春风", u"大写扩展名"}});
  std::string error;
  ASSERT_TRUE(files_.Rename(DataPath(u"A.ddl"), DataPath(u"A.DDL"), error)) << error;

  EXPECT_EQ(Find(u"春风").entry, u"【春风】甲库的解释\r") << "the first store with a catalog wins";
  EXPECT_EQ(Find(u"秋月").entry, u"【秋月】只在乙库\r");
}

// A catalog that is no regular file is passed over like a missing one: reading it would wait
// for ever (a FIFO without a writer) or never end (/dev/zero).
TEST_F(EntryStoresTest, ACatalogThatIsNoRegularFileIsPassedOver) {
  using host::testing::MemoryFiles;
  struct Case {
    const char* what;
    void (*make)(MemoryFiles& files, const std::u16string& catalog);
  } const cases[] = {
      {"a FIFO",
       [](MemoryFiles& files, const std::u16string& catalog) { files.AddSpecial(catalog); }},
      {"a link to /dev/zero",
       [](MemoryFiles& files, const std::u16string& catalog) {
         files.AddSpecial(u"/dev/zero");
         files.AddLink(catalog, u"/dev/zero");
       }},
      {"a link to a FIFO",
       [](MemoryFiles& files, const std::u16string& catalog) {
         files.AddSpecial(catalog + u".fifo");
         files.AddLink(catalog, catalog + u".fifo");
       }},
      {"a folder",
       [](MemoryFiles& files, const std::u16string& catalog) { files.AddFolder(catalog + u"/x"); }},
  };
  for (const Case& c : cases) {
    ClearDataFolder();
    WriteStoreAndCatalog(u"a", {{u"春风", u"甲库的解释"}});
    WriteStoreAndCatalog(u"b", {{u"春风", u"乙库的解释"}});
    ASSERT_TRUE(files_.Remove(DataPath(u"a.mul")));
    c.make(memory_, DataPath(u"a.mul"));
    EXPECT_EQ(Find(u"春风").entry, u"【春风】乙库的解释\r") << c.what;
    EXPECT_FALSE(Find(u"秋月").cataloged) << c.what;
  }
}

TEST_F(EntryStoresTest, WithoutAnyStoreNothingIsCataloged) {
  WriteArticle(u"春风", u"一篇文章，不是词库");
  const EntryLookup lookup = Find(u"春风");
  EXPECT_FALSE(lookup.cataloged);
  EXPECT_EQ(lookup.entry, u"");
}

TEST_F(EntryStoresTest, CatalogsAreReadAsArticles) {
  const std::string store = EncodeGbk(u"【结尾】\r\n【春风】吹面不寒。\r\n【结尾】\r\n");
  struct Case {
    const char* what;
    std::string file;      // the catalog file's bytes
    std::u16string entry;  // what the lookup of «春风» gives
  } const cases[] = {
      {"quoted", EncodeGbk(u"\"a.mul\r\n【春风】13\"\r\n"), u"【春风】吹面不寒。\r"},
      {"blank lines before the quote", EncodeGbk(u"\r\n  \"a.mul\r\n【春风】13\""),
       u"【春风】吹面不寒。\r"},
      {"no closing quote", EncodeGbk(u"\"a.mul\r\n【春风】13\r\n"), u"【春风】吹面不寒。\r"},
      {"the headword opens the field", EncodeGbk(u"\"【春风】13\""), u"【春风】吹面不寒。\r"},
      {"unquoted: only the first line is read", EncodeGbk(u"a.mul\r\n【春风】13"), u""},
      {"the field ends at its closing quote", EncodeGbk(u"\"a.mul\"\r\n【春风】13"), u""},
  };
  for (const Case& c : cases) {
    WriteBytes(DataPath(u"a.ddl"), store);
    WriteBytes(DataPath(u"a.mul"), c.file);
    EXPECT_EQ(Find(u"春风").entry, c.entry) << c.what;
  }
  // An empty catalog file holds no field: the store is passed over.
  WriteBytes(DataPath(u"a.mul"), "");
  EXPECT_FALSE(Find(u"春风").cataloged);
}

TEST_F(EntryStoresTest, TheNumberIsTheLeadingDecimalAfterTheHeadword) {
  const std::u16string entry = u"【春风】吹面不寒。\r";
  struct Case {
    const char* what;
    std::u16string catalog;
  } const cases[] = {
      {"digits then the next line", u"a.mul\r\n【春风】13\r\n【春雨】43"},
      {"leading spaces", u"a.mul\r\n【春风】  13\r\n"},
      {"digits straight before the next headword", u"a.mul\r\n【春风】13【春雨】43"},
      {"letters after the digits", u"a.mul\r\n【春风】13ab\r\n"},
      {"at the end of the catalog", u"a.mul\r\n【春风】13"},
      {"a number with leading zeros", u"a.mul\r\n【春风】0013"},
  };
  WriteStoreAndCatalog(u"a", kSpringEntries);
  for (const Case& c : cases) {
    WriteArticle(u"a.mul", c.catalog);
    EXPECT_EQ(Find(u"春风").entry, entry) << c.what;
  }
}

// A damaged catalog still ends the walk at its store: the later store's entry is not used.
TEST_F(EntryStoresTest, DamagedCatalogsGiveAnEmptyEntry) {
  struct Case {
    const char* what;
    std::u16string catalog;
  } const cases[] = {
      {"a number below 3", u"a.mul\r\n【春风】2\r\n"},
      {"the number 0", u"a.mul\r\n【春风】0\r\n"},
      {"no digits after the headword", u"a.mul\r\n【春风】x13\r\n"},
      {"a double-byte character after the headword", u"a.mul\r\n【春风】【春雨】43"},
      {"only spaces after the headword", u"a.mul\r\n【春风】   "},
      {"the headword ends the catalog", u"a.mul\r\n【春风】"},
      {"a number beyond the end of the store", u"a.mul\r\n【春风】99999\r\n"},
      {"a number beyond any integer", u"a.mul\r\n【春风】99999999999999999999999999\r\n"},
      {"the read starts on an end marker", u"a.mul\r\n【春风】3\r\n"},
      {"the end marker is the second character read", u"a.mul\r\n【春风】32\r\n"},
  };
  WriteStoreAndCatalog(u"a", kSpringEntries);
  WriteStoreAndCatalog(u"b", {{u"春风", u"乙库的解释"}});
  for (const Case& c : cases) {
    WriteArticle(u"a.mul", c.catalog);
    const EntryLookup lookup = Find(u"春风");
    EXPECT_TRUE(lookup.cataloged) << c.what;
    EXPECT_EQ(lookup.entry, u"") << c.what;
    EXPECT_EQ(lookup.catalog, c.catalog) << c.what;
  }
  // The read starting one character earlier gives the one-character entry CR.
  WriteArticle(u"a.mul", u"a.mul\r\n【春风】31\r\n");
  EXPECT_EQ(Find(u"春风").entry, u"\r");
}

TEST_F(EntryStoresTest, AnEntryMustEndWithinOneBoundedRead) {
  // The entry text from its "【" to the end marker takes 10 bytes besides its body; the
  // marker's 8 bytes must lie within the 5000 bytes read.
  for (size_t entry_bytes : {kEntryReadBytes - 8, kEntryReadBytes - 7}) {
    const std::u16string body(entry_bytes - 10, u'x');
    WriteStoreAndCatalog(u"a", {{u"春风", body}});
    const std::u16string expected =
        entry_bytes + 8 <= kEntryReadBytes ? u"【春风】" + body + u"\r" : u"";
    EXPECT_EQ(Find(u"春风").entry, expected) << entry_bytes;
  }
  // A store that ends without an end marker after its last entry.
  WriteBytes(DataPath(u"a.ddl"), EncodeGbk(u"【结尾】\r\n【春风】吹面不寒。\r\n"));
  EXPECT_EQ(Find(u"春风").entry, u"");
}

TEST_F(EntryStoresTest, HeadwordBytesInsideOtherCharactersAreNoHit) {
  WriteStoreAndCatalog(u"a", kSpringEntries);
  const std::string spring_wind = EncodeGbk(u"【春风】");
  // B0 A1 is «啊»: a lone B0 before the bracket swallows its first byte, so the bytes of
  // «【春风】» follow but the text holds no «【春风】» there.
  const std::string hidden = EncodeGbk(u"啊啊啊") + "\xB0" + spring_wind + "43";
  ASSERT_EQ(DecodeGbk(hidden).find(u"【春风】"), std::u16string::npos);

  WriteCatalogBytes(u"a", EncodeGbk(u"a.mul\r\n") + hidden + EncodeGbk(u"\r\n【春风】13"));
  EXPECT_EQ(Find(u"春风").entry, u"【春风】吹面不寒。\r") << "the real headword after it";
  WriteCatalogBytes(u"a", EncodeGbk(u"a.mul\r\n") + hidden);
  const EntryLookup lookup = Find(u"春风");
  EXPECT_FALSE(lookup.cataloged);
  EXPECT_EQ(lookup.entry, u"");
}

// Catalogs are searched in blocks of 64 KiB: the headword stands at every offset around the
// ends of blocks, right after a character or inside one, after fillers with and without
// bytes that mark a character start; fields and blanks run over block ends.
TEST_F(EntryStoresTest, LargeCatalogsAreSearchedAcrossBlocks) {
  constexpr size_t kBlock = size_t{64} << 10;
  WriteStoreAndCatalog(u"a", kSpringEntries);
  const std::string spring_wind = EncodeGbk(u"【春风】13");
  struct Case {
    std::string what;
    std::string file;  // the catalog file's bytes
    bool named;        // whether its text names «春风»
  };
  std::vector<Case> cases;
  for (size_t boundary : {kBlock, 2 * kBlock}) {
    for (const std::string& filler : {std::string("\xB0\xA1"), std::string("1\xB0\xA1")}) {
      for (size_t shift = 0; shift < 16; ++shift) {
        std::string file = "\"a.mul\r\n";
        const size_t target = boundary - 12 + shift;
        while (file.size() + filler.size() <= target) file += filler;
        file += std::string(target - file.size(), 'x');
        const std::string what =
            "filler " + std::to_string(filler.size()) + " at " + std::to_string(target);
        cases.push_back({what, file + spring_wind + "\"\r\n", true});
        // A lone lead byte before the bracket swallows the bracket's first byte.
        cases.push_back({what + " inside", file + "\xB0" + spring_wind + "\"\r\n", false});
      }
    }
  }
  const std::string hanzi(3 * kBlock, '\xB0');  // B0 B0 …: «癈» repeated
  cases.push_back(
      {"blanks over a block", std::string(kBlock + 5, '\n') + "\"a.mul" + spring_wind, true});
  cases.push_back({"the opening quote ends a block",
                   std::string(kBlock - 1, '\n') + "\"" + spring_wind + "\"", true});
  cases.push_back({"an unquoted field over a block", "a.mul" + hanzi + spring_wind + "\r\n", true});
  cases.push_back(
      {"the quote ends the field before it", "\"a.mul" + hanzi + "\"" + spring_wind, false});
  cases.push_back({"the line break ends an unquoted field before it",
                   "a.mul" + hanzi + "\r\n" + spring_wind, false});
  for (const Case& c : cases) {
    WriteBytes(DataPath(u"a.mul"), c.file);
    const std::u16string text = DecodeGbk(FieldBytes(c.file).value_or(""));
    ASSERT_EQ(text.find(u"【春风】13") != std::u16string::npos, c.named) << c.what;
    const EntryLookup lookup = Find(u"春风");
    EXPECT_EQ(lookup.cataloged, c.named) << c.what;
    EXPECT_EQ(lookup.entry, c.named ? u"【春风】吹面不寒。\r" : u"") << c.what;
  }
}

TEST_F(EntryStoresTest, WordsTheCodePageCannotHoldAreComparedAsText) {
  WriteStoreAndCatalog(u"a", kSpringEntries);
  struct Case {
    const char* what;
    std::string catalog_field;  // bytes
    std::u16string word;
    std::u16string entry;
  } const cases[] = {
      {"a character the code page lacks is not its substitute \"?\"",
       EncodeGbk(u"a.mul\r\n【?】13"), u"\U0001F600", u""},
      {"\"?\" itself is found", EncodeGbk(u"a.mul\r\n【?】13"), u"?", u"【春风】吹面不寒。\r"},
      {"a character dropped when encoded still counts", EncodeGbk(u"a.mul\r\n【春风】13"),
       u"春\u200B风", u""},
      {"U+FFFD decoded from a lead byte without its trail byte",
       EncodeGbk(u"a.mul\r\n【") + "\x81\x31" + EncodeGbk(u"】13"), u"\uFFFD1",
       u"【春风】吹面不寒。\r"},
  };
  for (const Case& c : cases) {
    WriteCatalogBytes(u"a", c.catalog_field);
    EXPECT_EQ(Find(c.word).entry, c.entry) << c.what;
  }
}

}  // namespace
}  // namespace engine
