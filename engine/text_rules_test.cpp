/*
 * Tests the code page 936 conversions, the double-byte test, the lookup key and the name check
 * declared in text_rules.h. Fixed cases pin exact results for edge inputs. Seeded random texts
 * compare DecodeGbk, DecodeGbkInto and EncodeGbk with the converter-backed DecodeWithIcu and
 * EncodeWithIcu, so each faster path must match the reference exactly. The later tests lean on
 * these conversions: the round-trip test decodes every two-byte code, and the signed-code test
 * derives its expected values from EncodeGbk's own bytes.
 */
#include "engine/text_rules.h"

#include <gtest/gtest.h>

#include <random>

#include "testing/test_support.h"

namespace engine {
namespace {

using testing::Utf8;

// One pairing of bytes and text that is read in either direction. Decode cases compare
// DecodeGbk(bytes) with text, and encode cases compare EncodeGbk(text) with bytes, since encoding
// is not reversible where characters become "?" or are dropped.
struct DecodeCase {
  const char* what;
  std::string bytes;
  std::u16string text;
};

TEST(CodePageTest, DecodesWithoutEverFailing) {
  // The broken-pair cases follow the header's rule: a lead byte without a trail byte yields U+FFFD
  // alone, and the next byte is decoded afresh, so a following space or CR LF survives unchanged.
  const DecodeCase cases[] = {
      {"ASCII", "ab,\r\n", u"ab,\r\n"},
      {"a hanzi", "\xD6\xD0", u"中"},
      {"0x80 is the euro sign", "\x80", u"€"},
      {"0xFF is private use", "\xFF", u"\uF8F5"},
      {"a lead byte cut off at the end", "a\xD6", u"a\uFFFD"},
      {"a lead byte before a non-trail byte", "\xD6 ", u"\uFFFD "},
      {"a lead byte before CR LF keeps the line break", "\xD6\r\n", u"\uFFFD\r\n"},
      {"the user-defined area maps to private use", "\xAA\xA1", u"\uE000"},
      {"nothing", "", u""},
  };
  for (const DecodeCase& c : cases) EXPECT_EQ(DecodeGbk(c.bytes), c.text) << c.what;
}

TEST(CodePageTest, TheFastDecoderDecodesAsTheConverterDoes) {
  // A fixed seed makes every run produce the same byte strings, so a failing size can be
  // reproduced.
  std::mt19937 random(936);
  // Bytes biased towards lead and trail bytes, so that cut and broken pairs are common.
  const unsigned char interesting[] = {0x00, 0x0D, 0x0A, 0x22, 0x3F, 0x40, 0x41, 0x7E, 0x7F,
                                       0x80, 0x81, 0xA1, 0xBE, 0xD6, 0xF7, 0xF8, 0xFE, 0xFF};
  // For each byte, coin chooses between any value and a value from the interesting list, so about
  // half the bytes come from that list.
  std::uniform_int_distribution<int> any(0, 255), pick(0, sizeof interesting - 1), coin(0, 1);
  // Texts of 64 KB and more go through the fast decoder; each ends differently.
  for (size_t size = 64 * 1024; size < 64 * 1024 + 40; ++size) {
    std::string bytes(size, '\0');
    for (char& b : bytes) b = static_cast<char>(coin(random) ? any(random) : interesting[pick(random)]);
    // ASSERT stops at the first mismatching size, which the message names, instead of reporting up
    // to 40 large strings.
    ASSERT_EQ(DecodeGbk(bytes), DecodeWithIcu(bytes)) << size;
  }
}

// Sizes from 1 to 299 bytes cover short pieces, many of which end on a lead byte.
TEST(CodePageTest, DecodingSmallPiecesDecodesAsTheConverterDoes) {
  std::mt19937 random(2000);
  const unsigned char interesting[] = {0x00, 0x0D, 0x3F, 0x40, 0x7F, 0x80, 0x81,
                                       0xA1, 0xBE, 0xD6, 0xFE, 0xFF};
  std::uniform_int_distribution<int> any(0, 255), pick(0, sizeof interesting - 1), coin(0, 1);
  for (size_t size = 1; size < 300; ++size) {
    std::string bytes(size, '\0');
    for (char& b : bytes) b = static_cast<char>(coin(random) ? any(random) : interesting[pick(random)]);
    // The buffer holds size characters, the most the header allows for size bytes. The resize then
    // keeps only the count that DecodeGbkInto returns, which is smaller wherever two bytes made
    // one character.
    std::u16string text(size, u'\0');
    text.resize(DecodeGbkInto(bytes, text.data()));
    ASSERT_EQ(text, DecodeWithIcu(bytes)) << size;
  }
}

TEST(CodePageTest, EncodesAsTheConverterDoes) {
  // Every unit alone, then texts mixing hanzi, ASCII, unrepresentable and default-ignorable
  // characters, surrogate pairs and lone surrogates.
  for (uint32_t unit = 0; unit < 65536; ++unit) {
    const char16_t c = static_cast<char16_t>(unit);
    ASSERT_EQ(EncodeGbk(std::u16string_view(&c, 1)), EncodeWithIcu(std::u16string_view(&c, 1)))
        << unit;
  }
  // When 0xD83D is followed by 0xDE00 they form one surrogate pair, while 0xD800 stays a lone
  // surrogate. Random units can also land beside them, giving both whole pairs and broken ones.
  const char16_t interesting[] = {u'中', u'a', u'\r', u'€', u'\u200B', u'\uFEFF', u'\uFE0F',
                                  u'\uE000', u'\u0E01', 0xD83D, 0xDE00, 0xD800, u'【'};
  std::mt19937 random(936);
  std::uniform_int_distribution<int> pick(0, sizeof interesting / sizeof interesting[0] - 1),
      any(0, 0xFFFF);
  for (size_t size = 1; size < 200; ++size) {
    std::u16string text;
    for (size_t i = 0; i < size; ++i) {
      // Every third character is a random unit and the rest come from the interesting list.
      text.push_back(i % 3 == 0 ? static_cast<char16_t>(any(random)) : interesting[pick(random)]);
    }
    ASSERT_EQ(EncodeGbk(text), EncodeWithIcu(text)) << size;
  }
}

TEST(CodePageTest, EncodesWithoutEverFailing) {
  // Here text is the input and bytes the expected output. An emoji and a lone surrogate each
  // become a single "?", and dropped characters leave nothing behind.
  const DecodeCase cases[] = {
      {"a hanzi and full-width comma", "\xD6\xD0\xA3\xAC", u"中，"},
      {"the euro sign", "\x80", u"€"},
      {"an unrepresentable character becomes ?", "a?b", u"a\U0001F600b"},
      {"a lone surrogate becomes ?", "a?", u"a\xD800"},
      {"zero-width space and BOM are dropped", "ab", u"a\u200B\uFEFFb"},
      {"a variation selector is dropped", "\xD6\xD0", u"中\uFE0F"},
  };
  for (const DecodeCase& c : cases) EXPECT_EQ(EncodeGbk(c.text), c.bytes) << c.what;
}

TEST(CodePageTest, NamesTheCharactersItCannotEncode) {
  using Characters = std::vector<std::u16string>;
  struct Case {
    const char* what;
    std::u16string text;
    size_t most;
    Characters lacking;
  } const cases[] = {
      {"hanzi, ASCII, a real ? and the euro sign", u"春风 a?€，", 5, {}},
      {"an emoji, a surrogate pair, named whole", u"\U0001F600笔记", 5, {u"\U0001F600"}},
      {"each character once, in the order met",
       u"\U0001F389한\U0001F389\U0001F600한", 5, {u"\U0001F389", u"한", u"\U0001F600"}},
      {"at most `most` of them", u"\U0001F389한\U0001F600", 2, {u"\U0001F389", u"한"}},
      {"a lone surrogate", u"a\xDC00" u"b", 5, {u"\xDC00"}},
      {"characters the encoding drops are not lacking", u"中\uFE0F\u200B\uFEFF", 5, {}},
  };
  // A literal "?" in the text is representable, so it is not reported. A repeated character is
  // reported once. With most = 2, the third lacking character is cut off.
  for (const Case& c : cases) {
    EXPECT_EQ(UnencodableCharacters(c.text, c.most), c.lacking) << c.what;
  }
}

// Every lead byte from 0x81 to 0xFE, paired with every trail byte from 0x40 to 0xFE except 0x7F,
// must decode to one character other than U+FFFD, so no valid two-byte code falls into the
// broken-pair path.
TEST(CodePageTest, EveryTwoByteCodeRoundTrips) {
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
      const std::u16string text = DecodeGbk(bytes);
      ASSERT_EQ(text.size(), 1u) << lead << " " << trail;
      EXPECT_NE(text[0], u'\uFFFD') << lead << " " << trail;
    }
  }
}

TEST(DoubleByteTest, EveryCodeIsTheCharactersOwnEncoding) {
  for (uint32_t unit = 0; unit < 65536; ++unit) {
    if (unit >= 0xD800 && unit <= 0xDFFF) continue;
    const char16_t c = static_cast<char16_t>(unit);
    const std::string bytes = EncodeGbk(std::u16string_view(&c, 1));
    // The expected value applies the header's formula to EncodeGbk's bytes. For 中, the bytes D6 D0
    // give 214*256+208-65536 = -10544. An output that is neither one nor two bytes, as for a
    // dropped character, expects 0.
    const int expected =
        bytes.size() == 2 ? static_cast<unsigned char>(bytes[0]) * 256 +
                                static_cast<unsigned char>(bytes[1]) - 65536
        : bytes.size() == 1 ? static_cast<unsigned char>(bytes[0])
                            : 0;
    ASSERT_EQ(SignedCode(c), expected) << unit;
  }
}

TEST(DoubleByteTest, FollowsTheSignedCode) {
  struct Case {
    char16_t c;
    bool passes;
  } const cases[] = {
      {u'中', true}, {u'，', true}, {u'a', false}, {u'1', false}, {u'€', false},
  };
  // € encodes as the single byte 0x80, so its code is 128, well under the 2048 bound, and it
  // fails.
  for (const Case& c : cases) EXPECT_EQ(IsDoubleByte(c.c), c.passes) << Utf8({&c.c, 1});
  EXPECT_EQ(SignedCode(u'中'), 0xD6D0 - 65536);
  // GBK ideographs from 0xF840 up fail, although they are two-byte codes.
  for (int lead = 0xF8; lead <= 0xFE; ++lead) {
    const std::u16string c = DecodeGbk(std::string{static_cast<char>(lead), '\x40'});
    ASSERT_EQ(c.size(), 1u);
    // Lead 0xF8 with trail 0x40 gives 0xF840-65536 = -1984, whose magnitude is below 2048, so the
    // test fails. By contrast 0xF7FE gives -2050 and passes.
    EXPECT_EQ(SignedCode(c[0]), lead * 256 + 0x40 - 65536);
    EXPECT_FALSE(IsDoubleByte(c)) << lead;
  }
  EXPECT_TRUE(IsDoubleByte(DecodeGbk("\xF7\xFE")));
  EXPECT_FALSE(IsDoubleByte(std::u16string_view()));
}

struct KeyCase {
  const char* what;
  std::u16string view;
  std::u16string key;
};

TEST(LookupKeyTest, TurnsViewTextIntoKey) {
  // In the surrogate case, 13 hanzi are followed by a pair whose high half would be unit 14, so
  // the cut drops the whole pair. In the spacing case, x falls past the 14th character, and the
  // spaces left at the end are trimmed.
  const KeyCase cases[] = {
      {"a line break inside the first 14 joins the lines", u"新词\r\n解释", u"新词解释"},
      {"only the first 14 characters count", u"一二三四五六七八九十一二三四五六",
       u"一二三四五六七八九十一二三四"},
      {"spaces around are trimmed", u"  春风  ", u"春风"},
      {"ASCII colon, backslash and quote are removed", u"a:b\\c\"d", u"abcd"},
      {"the full-width colon stays", u"甲：乙", u"甲：乙"},
      {"the cut never keeps half a surrogate pair", u"一二三四五六七八九十一二三\U00020000",
       u"一二三四五六七八九十一二三"},
      {"spaces after the 14th character do not matter", u"春风            x", u"春风"},
      {"an empty view", u"", u""},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(LookupKey(c.view), c.key) << c.what;
}

TEST(SafeNameTest, RejectsNamesThatLeaveTheirFolder) {
  EXPECT_TRUE(IsSafeName(u"春风"));
  EXPECT_TRUE(IsSafeName(u"a.mul"));
  EXPECT_TRUE(IsSafeName(u"..."));
  for (std::u16string_view bad : {u"", u".", u"..", u"a/b", u"../x", u"/"}) {
    EXPECT_FALSE(IsSafeName(bad)) << Utf8(bad);
  }
  // The string is built with an explicit length of 3, because constructing it from the bare
  // literal would stop at the NUL.
  EXPECT_FALSE(IsSafeName(std::u16string(u"a\0b", 3)));
}

}  // namespace
}  // namespace engine
