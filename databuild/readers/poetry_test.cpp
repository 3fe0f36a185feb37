// The poetry corpus reader: conversion to simplified characters, verse lines, and the
// corpus slice read as the builder reads the whole corpus.
#include "databuild/readers/poetry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "databuild/readers/sources.h"
#include "databuild/text/classical_text.h"
#include "databuild/text/source_text.h"

namespace databuild {
namespace {

namespace fs = std::filesystem;

fs::path Slice() { return fs::path(DATABUILD_SLICE); }

std::vector<std::pair<std::u16string, std::u16string>> Rows(
    std::initializer_list<std::pair<const char16_t*, const char16_t*>> rows) {
  std::vector<std::pair<std::u16string, std::u16string>> out;
  for (const auto& [a, b] : rows) out.emplace_back(a, b);
  return out;
}

// A few rows of a reviewed variant table.
const std::vector<ClassicalVariant> kVariants = {
    {u"疎", u"疏"}, {u"簷", u"檐"}, {u"鴈", u"雁"}, {u"劒", u"剑"}, {u"遶", u"绕"}};

TEST(ClassicalTextTest, ConvertsByPhraseThenCharacterThenVariantTable) {
  const auto phrases =
      Rows({{u"乾坤", u"乾坤"}, {u"壺裏乾坤", u"壶里乾坤"}, {u"龍鍾", u"龙钟 龙锺"}});
  const auto characters = Rows({{u"乾", u"干 乾"},
                                {u"壺", u"壶"},
                                {u"裏", u"里"},
                                {u"風", u"风"},
                                {u"東", u"东"},
                                {u"於", u"于 於"}});
  const ClassicalText text(phrases, characters, kVariants);
  const struct {
    std::u16string in, out;
  } cases[] = {
      {u"東風", u"东风"},              // characters
      {u"乾坤", u"乾坤"},              // a phrase keeps what the character would change
      {u"乾涸", u"干涸"},              // outside a phrase, the first form
      {u"壺裏乾坤大", u"壶里乾坤大"},  // the longest phrase wins
      {u"疎簷鴈劒遶", u"疏檐雁剑绕"},  // variants OpenCC leaves, by the reviewed table
      {u"寄於東風", u"寄于东风"},
      {u"老龍鍾", u"老龙钟"},          // a phrase with two forms: the first
      {u"春风", u"春风"},              // simplified text passes unchanged
      {u"𠀋風", u"𠀋风"},              // a character beyond the first plane is kept whole
      {u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8(text.Simplify(c.in)), Utf8(c.out)) << Utf8(c.in);
}

TEST(SplitVerseTest, TakesLinesApart) {
  const struct {
    std::u16string text;
    std::vector<std::u16string> lines;
    std::u16string ends;
    size_t lost;
  } cases[] = {
      {u"白日依山尽，黄河入海流。\n欲穷千里目，更上一层楼。\n",
       {u"白日依山尽", u"黄河入海流", u"欲穷千里目", u"更上一层楼"}, u"，。，。", 0},
      // An editor's note in brackets is dropped, with the marks inside it.
      {u"春草明年绿，王孙归不归？(明年 一作：年年)\n", {u"春草明年绿", u"王孙归不归"}, u"，？", 0},
      // A lost character empties its line, which keeps its place.
      {u"□□山下路，春风不度关。\n", {u"", u"春风不度关"}, u"，。", 1},
      {u"风起A云飞，江流去。\n", {u"", u"江流去"}, u"，。", 1},
      // Quotes go; two marks in a row end one line; a paragraph without a mark ends its line.
      {u"“何处去？”问东风。\n", {u"何处去", u"问东风"}, u"？。", 0},
      {u"直下小桥流水\n门前一树桃花\n", {u"直下小桥流水", u"门前一树桃花"},
       std::u16string(2, u'\0'), 0},
      {u"，。\n", {}, u"", 0},
  };
  for (const auto& c : cases) {
    const VerseLines verse = SplitVerse(c.text);
    std::vector<std::string> got, want;
    for (const auto& line : verse.lines) got.push_back(Utf8(line));
    for (const auto& line : c.lines) want.push_back(Utf8(line));
    EXPECT_EQ(got, want) << Utf8(c.text);
    EXPECT_EQ(Utf8(std::u16string(verse.ends.begin(), verse.ends.end())), Utf8(c.ends))
        << Utf8(c.text);
    EXPECT_EQ(verse.lost, c.lost) << Utf8(c.text);
  }
}

std::vector<Poem> ReadAll(const fs::path& root, const ClassicalText& text,
                          PoetryCounts* counts = nullptr) {
  PoetryCorpus corpus = ReadPoetry(root, text);
  if (counts) *counts = std::move(corpus.counts);
  return std::move(corpus.poems);
}

const Poem* Find(const std::vector<Poem>& poems, PoemSource source, std::u16string_view author,
                 std::u16string_view title) {
  for (const Poem& poem : poems) {
    if (poem.source == source && poem.author == author && poem.title == title) return &poem;
  }
  return nullptr;
}

TEST(ReadPoetryTest, SliceReadsEverySourceSimplified) {
  const Sources sources = ReadSources(Slice());
  PoetryCounts counts;
  const std::vector<Poem> poems =
      ReadAll(Slice(), ClassicalText(sources.opencc_phrases, sources.opencc_characters, kVariants),
              &counts);
  for (PoemSource source : {PoemSource::kTangShi, PoemSource::kSongShi, PoemSource::kSongCi,
                            PoemSource::kTang300, PoemSource::kQianjiashi, PoemSource::kSongCi300,
                            PoemSource::kWudaiCi}) {
    EXPECT_GT(counts.poems[source], 0u) << Utf8(PoemSourceName(source));
  }
  EXPECT_TRUE(counts.damaged.empty());
  EXPECT_GT(counts.lost_lines, 0u);
  EXPECT_GT(counts.ranked, 0u);

  // The anthology's own text; the large corpus's edition has 举头望山月.
  const Poem* anthology = Find(poems, PoemSource::kTang300, u"李白", u"静夜思");
  ASSERT_NE(anthology, nullptr);
  EXPECT_EQ(Utf8(anthology->lines[2]), "举头望明月");
  const Poem* corpus = Find(poems, PoemSource::kTangShi, u"李白", u"静夜思");
  ASSERT_NE(corpus, nullptr);
  EXPECT_EQ(Utf8(corpus->lines[2]), "举头望山月");
  EXPECT_GT(corpus->popularity, 0);
  // The anthology gives no figures: its poem takes its corpus copy's.
  EXPECT_EQ(anthology->popularity, corpus->popularity);

  // The ci: clause by clause with their marks; 李煜 from the 南唐 rulers, 宋词三百首's copy.
  const Poem* yumeiren = Find(poems, PoemSource::kWudaiCi, u"李煜", u"虞美人");
  ASSERT_NE(yumeiren, nullptr);
  EXPECT_EQ(Utf8(yumeiren->lines[0]), "春花秋月何时了");
  const Poem* moon = Find(poems, PoemSource::kSongCi300, u"苏轼", u"水调歌头");
  ASSERT_NE(moon, nullptr);
  EXPECT_EQ(Utf8(moon->lines.back()), "千里共婵娟");
  EXPECT_EQ(moon->ends[0], u'，');

  // 王之涣's poem: 凉州词 in the anthology, 出塞 with 黄砂直上 in the Tang corpus.
  const Poem* liangzhou = Find(poems, PoemSource::kTang300, u"王之涣", u"凉州词");
  ASSERT_NE(liangzhou, nullptr);
  EXPECT_EQ(Utf8(liangzhou->lines[0]), "黄河远上白云间");
  EXPECT_EQ(Utf8(liangzhou->lines[3]), "春风不度玉门关");
  EXPECT_EQ(liangzhou->ends[3], u'。');
  const Poem* chusai = Find(poems, PoemSource::kTangShi, u"王之涣", u"横吹曲辞 出塞");
  ASSERT_NE(chusai, nullptr);
  EXPECT_EQ(Utf8(chusai->lines[0]), "黄砂直上白云间");

  size_t lost = 0;
  for (const Poem& poem : poems) {
    EXPECT_EQ(poem.lines.size(), poem.ends.size());
    EXPECT_FALSE(poem.author.starts_with(u"（")) << Utf8(poem.author);
    for (const std::u16string& line : poem.lines) {
      if (line.empty()) ++lost;
      // No traditional form the slice's tables or the variant table know is left.
      for (std::u16string_view variant : {u"疎", u"簷", u"鴈", u"劒", u"遶", u"風", u"東"}) {
        EXPECT_EQ(line.find(variant), std::u16string::npos) << Utf8(line);
      }
    }
  }
  EXPECT_EQ(lost, counts.lost_lines);
}

// A corpus of one file per source, written by the test, and the conversion of its text.
class SmallCorpus {
 public:
  SmallCorpus() {
    root_ = fs::path(::testing::TempDir()) /
            ("zelora_poetry_" + std::to_string(std::random_device{}()));
    fs::remove_all(root_);
    const std::string poem =
        R"([{"author":"甲","title":"東風","paragraphs":["東風吹柳，春水生波。"]}])";
    Write("chinese-poetry/dist/quantangshi/poet.tang.0.json", poem);
    Write("chinese-poetry/dist/quantangshi/poet.song.0.json", poem);
    Write("chinese-poetry/dist/songci/ci.song.0.json",
          R"([{"author":"乙","rhythmic":"清平乐","paragraphs":["东风吹柳。"]}])");
    const std::string book =
        R"({"content":[{"type":"五言絕句","content":[{"chapter":"東風","author":"（唐）甲",)"
        R"("paragraphs":["東風吹柳，春水生波。"]}]}]})";
    Write("chinese-poetry/dist/mengxue/tangshisanbaishou.json", book);
    Write("chinese-poetry/dist/mengxue/qianjiashi.json", book);
    const std::string ci = R"([{"author":"丙","rhythmic":"浣溪沙","paragraphs":["东风吹柳。"]}])";
    Write("chinese-poetry/dist/songci/宋词三百首.json", ci);
    Write("chinese-poetry/dist/wudaishici/huajianji/huajianji-0-preface.json", "{}");
    Write("chinese-poetry/dist/wudaishici/huajianji/huajianji-1-juan.json", ci);
    Write("chinese-poetry/dist/wudaishici/nantang/poetrys.json", ci);
  }
  ~SmallCorpus() { fs::remove_all(root_); }
  void Write(const std::string& relative, const std::string& text) {
    const fs::path file = root_ / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  const fs::path& root() const { return root_; }
  const ClassicalText& text() const { return text_; }

 private:
  fs::path root_;
  const ClassicalText text_{Rows({{u"乾坤", u"乾坤"}}), Rows({{u"風", u"风"}, {u"東", u"东"}}), {}};
};

// A ci's lost characters are put back before its lines are taken apart; each row counts the
// ci it restored, and a shi is never touched.
TEST(ReadPoetryTest, CiAreRestoredByTheRepairRows) {
  const Sources sources = ReadSources(Slice());
  const std::vector<CiRepair> repairs = {
      {u"苏轼", u"水调歌头", u"千里共婵娟", u"千里同共婵娟"},
      {u"李白", u"静夜思", u"举头望明月", u"举头望望明月"},
  };
  const PoetryCorpus corpus = ReadPoetry(
      Slice(), ClassicalText(sources.opencc_phrases, sources.opencc_characters, kVariants),
      repairs);
  const Poem* moon = Find(corpus.poems, PoemSource::kSongCi300, u"苏轼", u"水调歌头");
  ASSERT_NE(moon, nullptr);
  EXPECT_EQ(Utf8(moon->lines.back()), "千里同共婵娟");
  EXPECT_EQ(corpus.counts.repairs, (std::vector<size_t>{1, 0}));
}

TEST(ReadPoetryTest, DamagedRecordsAreCountedAndLeftOut) {
  SmallCorpus corpus;
  corpus.Write("chinese-poetry/dist/quantangshi/poet.tang.0.json",
               R"([{"author":"甲","title":"一","paragraphs":["東風吹柳，春水生波。"]},)"
               R"( 7,)"
               R"( {"title":"无作者","paragraphs":["东风吹柳。"]},)"
               R"( {"author":"甲","title":"无诗句"},)"
               R"( {"author":"甲","title":"空","paragraphs":[]},)"
               R"( {"author":"甲","title":"非文字","paragraphs":["东风吹柳。", 3]},)"
               R"( {"author":"甲","title":"只有标点","paragraphs":["，。"]},)"
               R"( {"author":7,"title":"二","paragraphs":["东风吹柳。"]}])");
  PoetryCounts counts;
  const std::vector<Poem> poems = ReadAll(corpus.root(), corpus.text(), &counts);
  EXPECT_EQ(counts.damaged["chinese-poetry/dist/quantangshi/poet.tang.0.json"], 7u);
  EXPECT_EQ(counts.poems[PoemSource::kTangShi], 1u);
  ASSERT_FALSE(poems.empty());
  EXPECT_EQ(Utf8(poems.front().lines[0]), "东风吹柳");
  const auto qianjiashi = std::find_if(poems.begin(), poems.end(), [](const Poem& poem) {
    return poem.source == PoemSource::kQianjiashi;
  });
  ASSERT_NE(qianjiashi, poems.end());
  EXPECT_EQ(Utf8(qianjiashi->author), "甲");  // 千家诗's dynasty mark is taken off
}

TEST(ReadPoetryTest, MissingOrMalformedFilesStopTheRead) {
  const struct {
    std::string file, text;  // text "" removes the file
  } cases[] = {
      {"chinese-poetry/dist/quantangshi/poet.song.0.json", ""},
      {"chinese-poetry/dist/quantangshi/poet.song.0.json", "[{\"author\":"},
      {"chinese-poetry/dist/songci/ci.song.0.json", "{\"not\":\"a list\"}"},
      {"chinese-poetry/dist/mengxue/qianjiashi.json", ""},
      {"chinese-poetry/dist/mengxue/qianjiashi.json", "[]"},
      {"chinese-poetry/dist/songci/宋词三百首.json", ""},
      {"chinese-poetry/dist/wudaishici/nantang/poetrys.json", "{}"},
      {"chinese-poetry/dist/wudaishici/huajianji/huajianji-1-juan.json", ""},
  };
  for (const auto& c : cases) {
    SmallCorpus corpus;
    if (c.text.empty()) {
      fs::remove(corpus.root() / c.file);
    } else {
      corpus.Write(c.file, c.text);
    }
    EXPECT_THROW(ReadAll(corpus.root(), corpus.text()), SourceError) << c.file << " " << c.text;
  }
}

}  // namespace
}  // namespace databuild
