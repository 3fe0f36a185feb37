// Reading the vocabulary with counts: traditional words to simplified ones, counts added up,
// damaged lines left out and counted.
#include "databuild/readers/vocabulary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "databuild/readers/sources.h"
#include "databuild/text/source_text.h"

namespace databuild {
namespace {

// The converter these cases rely on: 乾坤 as a phrase kept as it stands, single characters mapped
// one to one except 乾, which lists 干 before 乾, and 鴈 as a variant of 雁. The cases expect 乾淨 to
// read 干净, so the phrase is tried first and the first listed form of 乾 is taken when no phrase
// matches.
ClassicalText Converter() {
  return ClassicalText({{u"乾坤", u"乾坤"}},
                       {{u"風", u"风"}, {u"歸", u"归"}, {u"乾", u"干 乾"}, {u"淨", u"净"},
                        {u"黃", u"黄"}, {u"臺", u"台"}},
                       {{u"鴈", u"雁"}});
}

// Copies the counts into an ordered map keyed by UTF-8, so EXPECT_EQ compares them whatever the
// hash order and prints readable words when a case fails.
std::map<std::string, uint64_t> Sorted(const Vocabulary& vocabulary) {
  std::map<std::string, uint64_t> sorted;
  for (const auto& [word, count] : vocabulary.counts) sorted[Utf8(word)] = count;
  return sorted;
}

TEST(VocabularyTest, ReadsTraditionalWordsAsSimplifiedWithTheirCounts) {
  const ClassicalText converter = Converter();
  // Each case lists its expected counts and damaged lines. The damaged case holds eight bad lines:
  // a space for the tab, no word, a count in words, an empty count, a negative count, a third
  // field, a count past uint64_t and invalid UTF-8. Only 登高 survives. 椒蘭 stays traditional because
  // the converter knows neither character.
  const struct {
    const char* what;
    std::string text;
    std::map<std::string, uint64_t> counts;
    size_t damaged;
  } cases[] = {
      {"one word", "風吹\t1389\n", {{"风吹", 1389}}, 0},
      {"CR LF, a blank line, no last line end", "歸去\t892\r\n\r\n登高\t829",
       {{"归去", 892}, {"登高", 829}}, 0},
      {"three characters and a count of 0", "黃金臺\t465\n椒蘭\t0\n",
       {{"黄金台", 465}, {"椒蘭", 0}}, 0},
      {"two forms of one word add up, the reviewed variant too", "歸雁\t3\n歸鴈\t4\n",
       {{"归雁", 7}}, 0},
      {"the longest phrase first, else the usual character", "乾坤\t5\n乾淨\t2\n",
       {{"乾坤", 5}, {"干净", 2}}, 0},
      {"damaged lines", "風吹 1389\n\t5\n風吹\tmany\n風吹\t\n風吹\t-3\n風吹\t3\t4\n"
                        "歸去\t99999999999999999999999\n\xff\xfe\t3\n登高\t829\n",
       {{"登高", 829}}, 8},
  };
  for (const auto& c : cases) {
    const Vocabulary vocabulary = ReadVocabulary(c.text, converter);
    EXPECT_EQ(Sorted(vocabulary), c.counts) << c.what;
    EXPECT_EQ(vocabulary.damaged, c.damaged) << c.what;
  }
}

TEST(VocabularyTest, AFileWithoutWordsStopsTheBuild) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / "zelora-vocabulary-test";
  // The folder is removed first, so the first read meets a missing file.
  fs::remove_all(root);
  EXPECT_THROW(ReadVocabularyFile(root, Converter()), SourceError);  // missing
  fs::create_directories(root / "essay");
  // The only line has a space where the tab belongs, so it is damaged and the file holds no word.
  std::ofstream(root / "essay" / "essay.txt") << "風吹 1389\n";
  try {
    ReadVocabularyFile(root, Converter());
    ADD_FAILURE() << "a file of damaged lines was read";
  } catch (const SourceError& error) {
    EXPECT_STREQ(error.what(), "essay/essay.txt: holds no words");
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace databuild
