// Lost opening quotes put back, held to lines taken from cnchar-data.
#include "databuild/text/opening_quotes.h"

#include <gtest/gtest.h>

#include "testing/test_support.h"

namespace databuild {
namespace {

using engine::testing::Utf8;

// Each case is traced through RestoreOpeningQuotes. In «别称沪”、申”» the lead 称 ends at index 2, so “
// goes there. The second ” starts its stretch right after "”、", which is the list rule. In
// «称之作某某”» the leads 称 and 作 give two places, so the mark is dropped. In «即…内热”» the 10 characters
// after 即 exceed kLongestQuote (8).
TEST(OpeningQuotesTest, LostOpeningQuotes) {
  struct Case {
    const char* what;
    std::u16string line;
    std::u16string repaired;
    size_t restored;
    size_t dropped;
  } const cases[] = {
      {"after a word that introduces a name, and in a list", u"别称沪”、申”。中央直辖市。",
       u"别称“沪”、“申”。中央直辖市。", 2, 0},
      {"after 参见, not after 见 inside it", u"参见党的基本路线”(1011页)。",
       u"参见“党的基本路线”(1011页)。", 1, 0},
      {"no lead word: the stray mark goes", u"丝双关语，思”的谐音。", u"丝双关语，思的谐音。", 0,
       1},
      {"two lead words: ambiguous, the mark goes", u"称之作某某”。", u"称之作某某。", 0, 1},
      {"too long a stretch", u"即中医所指的阴虚生内热”。", u"即中医所指的阴虚生内热。", 0, 1},
      {"a line with opening marks is left alone", u"“春”字，又称春”。", u"“春”字，又称春”。", 0,
       0},
  };
  // Each case gets a fresh RepairCounts because the function only increments it, so a shared one
  // would add up across lines.
  for (const Case& c : cases) {
    RepairCounts counts;
    EXPECT_EQ(Utf8(RestoreOpeningQuotes(c.line, counts)), Utf8(c.repaired)) << c.what;
    EXPECT_EQ(counts[kQuoteRestored], c.restored) << c.what;
    EXPECT_EQ(counts[kQuoteDropped], c.dropped) << c.what;
  }
}

}  // namespace
}  // namespace databuild
