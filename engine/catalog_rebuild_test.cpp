#include "engine/catalog_rebuild.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/articles.h"
#include "engine/entry_stores.h"
#include "engine/file_forms.h"
#include "engine/text_rules.h"
#include "testing/catalog_reference.h"
#include "testing/test_support.h"
#include "testing/write_faults.h"

namespace engine {
namespace {

using testing::Utf8;

const std::string kMarker = "\xA1\xBE\xBD\xE1\xCE\xB2\xA1\xBF";  // «【结尾】» in code page 936

class CatalogRebuildTest : public testing::MemoryFolderTest {
 protected:
  std::vector<std::u16string> Rebuild() { return RebuildCatalogs(files_, folders_.data).messages; }
  // The text of a catalog file as the lookup reads it; nullopt when there is none.
  std::optional<std::u16string> CatalogText(std::u16string_view stem) {
    return ReadOneField(files_, DataPath(std::u16string(stem) + u".mul"));
  }
  // The bytes of the catalog file that the rebuild saves for the store `stem`: its name line
  // and `catalog`, quoted, in code page 936 (a U+FFFD of a cut character is stored as "?").
  static std::string SavedCatalog(std::u16string_view stem, std::u16string_view catalog) {
    return EncodeGbk(u"\"" + std::u16string(stem) + u".mul" + std::u16string(catalog) + u"\"\r\n");
  }
  std::u16string EntryOf(std::u16string_view word) {
    return FindEntry(files_, folders_.data, word).entry;
  }
  // Empties the data folder.
  void ClearDataFolder() {
    memory_.RemoveAll(folders_.data);
    memory_.AddFolder(folders_.data);
  }
};

TEST_F(CatalogRebuildTest, CatalogsAStoreAndTheLookupUsesIt) {
  WriteGbk(DataPath(u"a.ddl"),
           u"【结尾】\r\n【春风】吹面不寒。\r\n【结尾】\r\n【春雨】润物细无声。\r\n【结尾】\r\n");
  WriteArticle(u"a.mul", u"a.mul\r\n【旧的】99");
  EXPECT_TRUE(Rebuild().empty());
  // The store's last end marker is followed by CR LF only: they stay in the catalog.
  const std::u16string catalog = u"\r\n【春风】13\r\n【春雨】43\r\n";
  EXPECT_EQ(ReadBytesOf(DataPath(u"a.mul")), SavedCatalog(u"a", catalog));
  EXPECT_EQ(EntryOf(u"春风"), u"【春风】吹面不寒。\r");
  EXPECT_EQ(EntryOf(u"春雨"), u"【春雨】润物细无声。\r");
}

TEST_F(CatalogRebuildTest, AHeadwordOfMoreThanEightCharactersCannotBeFound) {
  WriteStoreAndCatalog(u"a", {{u"春风", u"吹面不寒。"},
                              {u"一二三四五六七八九", u"九个字的词头"},
                              {u"一二三四五六七八", u"八个字的词头"},
                              {u"春雨", u"润物细无声。"}});
  Rebuild();
  EXPECT_EQ(ReadBytesOf(DataPath(u"a.mul")),
            SavedCatalog(u"a",
                         u"\r\n【春风】13\r\n【一二三四五六七八九\r\n【一二三四五六七八】89\r\n"
                         u"【春雨】133\r\n"));
  EXPECT_FALSE(FindEntry(files_, folders_.data, u"一二三四五六七八九").cataloged)
      << "no catalog names it";
  EXPECT_EQ(EntryOf(u"一二三四五六七八"), u"【一二三四五六七八】八个字的词头\r");
  EXPECT_EQ(EntryOf(u"春雨"), u"【春雨】润物细无声。\r");
}

TEST_F(CatalogRebuildTest, EachEndMarkerGivesTheCharactersAfterIt) {
  const std::string cr_lf_bracket = "\r\n\xA1\xBE";
  struct Case {
    const char* what;
    std::string store;
    std::u16string catalog;
  } const cases[] = {
      {"a marker at an odd byte", "x" + kMarker + EncodeGbk(u"\r\n【春风】"), u"\r\n【春风】14"},
      {"a marker inside the bytes of other characters",  // B0 A1 is «啊» when read in line
       EncodeGbk(u"啊") + "\xB0" + kMarker + EncodeGbk(u"\r\n【春风】"), u"\r\n【春风】16"},
      {"a headword of eight characters fits the window",
       kMarker + EncodeGbk(u"\r\n【一二三四五六七八】"), u"\r\n【一二三四五六七八】13"},
      {"a longer headword has neither bracket nor number",
       kMarker + EncodeGbk(u"\r\n【一二三四五六七八九】正文"), u"\r\n【一二三四五六七八九"},
      {"the window cuts the closing bracket in half",
       kMarker + EncodeGbk(u"\r\n【a一二三四五六七八】"), u"\r\n【a一二三四五六七八\uFFFD"},
      {"bytes after the marker are taken as they decode", kMarker + "abcdefghijklmnopqrstuvwxyz",
       u"abcdefghijklmnopqrstuv"},
      {"the number is the marker's position plus 12 whatever follows",
       kMarker + EncodeGbk(u"【春风】"), u"【春风】13"},
      {"a marker right after a marker", kMarker + kMarker + EncodeGbk(u"\r\n【春风】"),
       u"【结尾】13\r\n【春风】21"},
      {"a marker at the end of the store", EncodeGbk(u"正文") + kMarker, u""},
      {"a marker cut off at the end", EncodeGbk(u"正文") + kMarker.substr(0, 7), u""},
      {"no marker at all", EncodeGbk(u"【春风】吹面不寒。\r\n"), u""},
      {"an empty store", "", u""},
  };
  for (const Case& c : cases) {
    WriteBytes(DataPath(u"a.ddl"), c.store);
    EXPECT_TRUE(Rebuild().empty()) << c.what;
    EXPECT_EQ(ReferenceCatalog(c.store), c.catalog) << c.what;
    // The file holds the catalog in code page 936: a U+FFFD of a cut character becomes "?".
    EXPECT_EQ(CatalogText(u"a"), DecodeGbk(EncodeGbk(u"a.mul" + c.catalog))) << c.what;
  }
}

// The store is read in blocks of 256 KiB: markers stand at every offset around the ends of
// the first two blocks, so that a window is split there at every one of its bytes. One store
// ends exactly at a block's end, with an entry cut short.
TEST_F(CatalogRebuildTest, MarkersAcrossBlockBoundaries) {
  constexpr size_t kBlock = size_t{256} << 10;
  const std::string entry = kMarker + EncodeGbk(u"\r\n【春风】");
  std::mt19937 random(7);
  for (size_t shift = 0; shift < 8; ++shift) {
    std::string store(2 * kBlock + (shift == 0 ? 0 : 100), '\0');
    // Random bytes, but no double quote, which would make the save refuse the catalog.
    for (char& byte : store) {
      byte = static_cast<char>(random() % 256);
      if (byte == '"') byte = '\'';
    }
    for (size_t boundary : {kBlock, 2 * kBlock}) {
      for (size_t at = boundary - 40 + shift;
           at + kMarker.size() <= std::min(boundary + 8, store.size()); at += kMarker.size()) {
        store.replace(at, kMarker.size(), kMarker);
      }
    }
    store.replace(kBlock / 2, entry.size(), entry);
    store.replace(store.size() - 12, 12, entry.substr(0, 12));
    WriteBytes(DataPath(u"a.ddl"), store);
    EXPECT_TRUE(Rebuild().empty()) << shift;
    const std::u16string reference = ReferenceCatalog(store);
    EXPECT_EQ(ReadBytesOf(DataPath(u"a.mul")), SavedCatalog(u"a", reference)) << shift;
    EXPECT_NE(reference.find(u"\r\n【春风】"), std::u16string::npos) << shift;
  }
}

TEST_F(CatalogRebuildTest, EveryStoreInFileListOrderAndOnlyExactDdl) {
  WriteStoreAndCatalog(u"b", {{u"秋月", u"乙库"}});
  WriteStoreAndCatalog(u"a", {{u"春风", u"甲库"}});
  WriteGbk(DataPath(u"C.DDL"), u"【结尾】\r\n【夏雨】大写\r\n【结尾】\r\n");
  WriteGbk(DataPath(u"d.Ddl"), u"【结尾】\r\n【冬雪】混写\r\n【结尾】\r\n");
  WriteGbk(DataPath(u"e.ddl.bak"), u"【结尾】\r\n【冬雪】备份\r\n【结尾】\r\n");
  ASSERT_TRUE(files_.Remove(DataPath(u"b.mul")));
  EXPECT_TRUE(Rebuild().empty());
  EXPECT_EQ(CatalogText(u"a"), u"a.mul\r\n【春风】13\r\n");
  EXPECT_EQ(CatalogText(u"b"), u"b.mul\r\n【秋月】13\r\n");
  for (std::u16string_view other : {u"C", u"d", u"e.ddl", u"C.DDL", u"d.Ddl"}) {
    EXPECT_FALSE(Exists(DataPath(std::u16string(other) + u".mul"))) << Utf8(other);
  }
}

TEST_F(CatalogRebuildTest, WithoutStoresNothingIsWritten) {
  WriteArticle(u"春风", u"一篇文章");
  EXPECT_TRUE(Rebuild().empty());
  EXPECT_EQ(files_.List(folders_.data), std::vector<std::u16string>{u"春风"});
}

TEST_F(CatalogRebuildTest, ALongStemKeepsItsWholeCatalogName) {
  const std::u16string stem = u"一二三四五六七八九十一";  // the name line has 15 characters
  WriteStoreAndCatalog(stem, {{u"春风", u"吹面不寒。"}});
  ASSERT_TRUE(files_.Remove(DataPath(stem + u".mul")));
  EXPECT_TRUE(Rebuild().empty());
  EXPECT_EQ(CatalogText(stem), stem + u".mul\r\n【春风】13\r\n");
  EXPECT_EQ(files_.List(folders_.data),
            (std::vector<std::u16string>{stem + u".ddl", stem + u".mul"}))
      << "nothing is saved under the first 14 characters of the name line";
  EXPECT_EQ(EntryOf(u"春风"), u"【春风】吹面不寒。\r");
}

// A catalog a save would refuse is skipped with the save's message and named among those not
// made; the others are made.
TEST_F(CatalogRebuildTest, ARefusedCatalogIsSkippedAndNamed) {
  const std::u16string store = u"【结尾】\r\n【春风】吹面不寒。\r\n【结尾】\r\n";
  WriteGbk(DataPath(u"【甲】.ddl"), store);
  WriteGbk(DataPath(u"乙：.ddl"), store);
  WriteGbk(DataPath(u"丙.ddl"), u"【结尾】\r\n【\"引号\"】正文\r\n【结尾】\r\n");
  WriteArticle(u"丙.mul", u"丙.mul\r\n【旧的】13");
  WriteGbk(DataPath(u"戊.ddl"), store);
  // File-list order is code-point order: 【 丙 乙 戊.
  const RebuildOutcome outcome = RebuildCatalogs(files_, folders_.data);
  EXPECT_EQ(outcome.messages,
            (std::vector<std::u16string>{std::u16string(kAlreadyThere),
                                         std::u16string(kNoDoubleQuote),
                                         std::u16string(kAlreadyThere)}));
  EXPECT_EQ(outcome.not_made, (std::vector<std::u16string>{u"【甲】.mul", u"丙.mul", u"乙：.mul"}));
  EXPECT_EQ(Utf8(outcome.Summary()), Utf8(u"以下词库文件没有修复：【甲】.mul、丙.mul、乙：.mul"));
  EXPECT_EQ(CatalogText(u"丙"), u"丙.mul\r\n【旧的】13") << "the old catalog is kept whole";
  EXPECT_EQ(CatalogText(u"戊"), u"戊.mul\r\n【春风】13\r\n");
  EXPECT_FALSE(Exists(DataPath(u"【甲】.mul")));
  EXPECT_FALSE(Exists(DataPath(u"乙：.mul")));
}

// A store that cannot be read (unreadable, a FIFO, a folder) is named among the catalogs not
// made; the others are made.
TEST_F(CatalogRebuildTest, AStoreThatCannotBeReadIsNamed) {
  class Unreadable : public host::testing::ForwardingFiles {
   public:
    using ForwardingFiles::ForwardingFiles;
    std::unique_ptr<host::FileReader> Open(const std::u16string& file) const override {
      return file.ends_with(u"/a.ddl") ? nullptr : inner_.Open(file);
    }
  } files(memory_);
  WriteGbk(DataPath(u"a.ddl"), u"【结尾】\r\n【春风】吹面不寒。\r\n【结尾】\r\n");
  WriteArticle(u"a.mul", u"a.mul\r\n【旧的】99");
  WriteGbk(DataPath(u"b.ddl"), u"【结尾】\r\n【秋月】照人还。\r\n【结尾】\r\n");
  memory_.AddSpecial(DataPath(u"c.ddl"));
  WriteArticle(u"c.mul", u"c.mul\r\n【旧的】99");
  ASSERT_TRUE(memory_.MakeFolder(DataPath(u"d.ddl")));
  memory_.AddSpecial(DataPath(u".zelora-part-7-e.ddl"));  // the program's own: no store
  const RebuildOutcome outcome = RebuildCatalogs(files, folders_.data);
  EXPECT_TRUE(outcome.messages.empty());
  EXPECT_EQ(outcome.not_made, (std::vector<std::u16string>{u"a.mul", u"c.mul", u"d.mul"}));
  EXPECT_EQ(Utf8(outcome.Summary()), Utf8(u"以下词库文件没有修复：a.mul、c.mul、d.mul"));
  EXPECT_EQ(CatalogText(u"a"), u"a.mul\r\n【旧的】99");
  EXPECT_EQ(CatalogText(u"c"), u"c.mul\r\n【旧的】99");
  EXPECT_EQ(CatalogText(u"b"), u"b.mul\r\n【秋月】13\r\n");
}

// The catalogs are replaced together: a write failing at any step, or a folder standing where a
// catalog goes, leaves every old catalog as it was, and every catalog is named as not made.
TEST_F(CatalogRebuildTest, AFailedWriteLeavesEveryOldCatalog) {
  using host::testing::WriteStep;
  auto lay_out = [&] {
    ClearDataFolder();
    WriteGbk(DataPath(u"a.ddl"), u"【结尾】\r\n【春风】吹面不寒。\r\n【结尾】\r\n");
    WriteArticle(u"a.mul", u"a.mul\r\n【旧的】99");
    WriteGbk(DataPath(u"b.ddl"), u"【结尾】\r\n【秋月】照人还。\r\n【结尾】\r\n");
    WriteArticle(u"b.mul", u"b.mul\r\n【旧的】99");
  };
  lay_out();
  const auto before = memory_.Snapshot(folders_.data);
  ASSERT_TRUE(RebuildCatalogs(files_, folders_.data).AllMade());
  const auto rebuilt = memory_.Snapshot(folders_.data);
  ASSERT_NE(rebuilt.at(u"a.mul"), before.at(u"a.mul"));
  ASSERT_NE(rebuilt.at(u"b.mul"), before.at(u"b.mul"));
  const auto failed = [&](const RebuildOutcome& outcome, const std::string& what) {
    EXPECT_EQ(outcome.messages, std::vector<std::u16string>{std::u16string(kSaveFailed)}) << what;
    EXPECT_EQ(outcome.not_made, (std::vector<std::u16string>{u"a.mul", u"b.mul"})) << what;
    EXPECT_FALSE(outcome.failure.empty()) << what;
  };

  host::testing::ForEachWriteFault(
      memory_,
      {WriteStep::kOpen, WriteStep::kWrite, WriteStep::kSync, WriteStep::kRename, WriteStep::kLink},
      [&](host::testing::FaultyFiles& files, const std::string& what) {
        lay_out();
        const RebuildOutcome outcome = RebuildCatalogs(files, folders_.data);
        if (!files.fired()) {
          EXPECT_EQ(memory_.Snapshot(folders_.data), rebuilt) << what;
          EXPECT_TRUE(outcome.AllMade()) << what;
          return;
        }
        failed(outcome, what);
        EXPECT_EQ(memory_.Snapshot(folders_.data), before) << what;
      });

  lay_out();
  files_.Remove(DataPath(u"b.mul"));
  ASSERT_TRUE(files_.MakeFolder(DataPath(u"b.mul")));
  const auto with_folder = memory_.Snapshot(folders_.data);
  failed(RebuildCatalogs(files_, folders_.data), "a folder where b.mul goes");
  EXPECT_EQ(memory_.Snapshot(folders_.data), with_folder);
}

// A generated store of a few thousand entries: every headword is found again through the
// rebuilt catalog, with the entry of its first occurrence.
TEST_F(CatalogRebuildTest, RebuiltCatalogFindsEveryEntryOfAGeneratedStore) {
  std::mt19937 random(20240611);
  auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
  // GB2312 hanzi: lead bytes B0 to D7, trail bytes A1 to FE.
  auto hanzi = [&] {
    const char bytes[2] = {static_cast<char>(0xB0 + pick(0xD8 - 0xB0)),
                           static_cast<char>(0xA1 + pick(0xFF - 0xA1))};
    return DecodeGbk(std::string_view(bytes, 2));
  };
  const std::u16string punctuation[] = {u"，", u"。", u"、",   u"；", u"：", u"“",  u"”",
                                        u"（", u"）", u"！",   u"？", u"【", u"】", u"《",
                                        u"》", u",",  u"\r\n", u" ",  u"1",  u"a"};
  std::string store = kMarker + "\r\n";
  std::map<std::u16string, std::u16string> first_entry;
  std::vector<std::u16string> headwords;
  for (int i = 0; i < 3000; ++i) {
    std::u16string headword;
    for (size_t n = 1 + pick(8); n > 0; --n) headword += hanzi();
    std::u16string body;
    for (size_t n = pick(200); n > 0; --n) body += pick(3) == 0 ? punctuation[pick(20)] : hanzi();
    store += EncodeGbk(u"【" + headword + u"】" + body + u"\r\n") + kMarker + "\r\n";
    first_entry.emplace(headword, u"【" + headword + u"】" + body + u"\r");
    headwords.push_back(headword);
  }
  WriteBytes(DataPath(u"词库.ddl"), store);
  ASSERT_TRUE(Rebuild().empty());
  ASSERT_EQ(ReadBytesOf(DataPath(u"词库.mul")), SavedCatalog(u"词库", ReferenceCatalog(store)));
  for (const std::u16string& headword : headwords) {
    ASSERT_EQ(EntryOf(headword), first_entry[headword]) << Utf8(headword);
  }
}

}  // namespace
}  // namespace engine
