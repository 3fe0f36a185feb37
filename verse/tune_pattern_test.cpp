#include "verse/tune_pattern.h"

#include <gtest/gtest.h>

#include "testing/test_support.h"

namespace verse {
namespace {

using engine::testing::Utf8;

// One clause written as its marks: «⊙仄⊙平⊙仄平», the rhyme it keeps, whether a stanza ends.
struct ClauseMarks {
  std::u16string_view marks;
  uint8_t rhyme = 0;
  bool ends_stanza = false;
};

TuneForm FormOf(std::initializer_list<ClauseMarks> clauses) {
  TuneForm form;
  for (const ClauseMarks& c : clauses) {
    TuneClause clause{{}, c.rhyme, c.ends_stanza};
    for (const char16_t mark : c.marks) {
      clause.tones.push_back(mark == u'平'   ? Tone::kLevel
                             : mark == u'仄' ? Tone::kOblique
                                             : Tone::kEither);
    }
    form.clauses.push_back(std::move(clause));
  }
  return form;
}

// 浣溪沙: one level rhyme, two stanzas.
TuneForm Huanxisha() {
  return FormOf({{u"⊙仄⊙平⊙仄平", 1},
                 {u"⊙平⊙仄仄平平", 1},
                 {u"⊙平⊙仄仄平平", 1, true},
                 {u"⊙仄⊙平平仄仄", 0},
                 {u"⊙平⊙仄仄平平", 1},
                 {u"⊙平⊙仄仄平平", 1}});
}

// 菩萨蛮: four rhymes, oblique, level, oblique, level.
TuneForm Pusaman() {
  return FormOf({{u"⊙平⊙仄平平仄", 1},
                 {u"⊙平⊙仄平平仄", 1},
                 {u"⊙仄仄平平", 2},
                 {u"⊙平⊙仄平", 2, true},
                 {u"⊙平平仄仄", 3},
                 {u"⊙仄平平仄", 3},
                 {u"⊙仄仄平平", 4},
                 {u"⊙平⊙仄平", 4}});
}

// 西江月: level and oblique rhymes of one 部, both marked as the first rhyme.
TuneForm Xijiangyue() {
  return FormOf({{u"⊙仄⊙平⊙仄", 0},
                 {u"⊙平⊙仄平平", 1},
                 {u"⊙平⊙仄仄平平", 1},
                 {u"⊙仄⊙平⊙仄", 1, true},
                 {u"⊙仄⊙平⊙仄", 0},
                 {u"⊙平⊙仄平平", 1},
                 {u"⊙平⊙仄仄平平", 1},
                 {u"⊙仄⊙平⊙仄", 1}});
}

// The form with the rhymes of the clauses `optional` (0-based) marked as ones the poet may
// leave out.
TuneForm Optional(TuneForm form, std::initializer_list<size_t> optional) {
  for (const size_t i : optional) form.clauses[i].optional_rhyme = true;
  return form;
}

TEST(TunePatternTest, FormTextBreaksLinesAtRhymesAndMarksStanzas) {
  EXPECT_EQ(Utf8(FormText(Huanxisha())),
            "⊙仄⊙平⊙仄平（韵）\r\n⊙平⊙仄仄平平（韵）\r\n⊙平⊙仄仄平平（韵）\r\n"
            "／⊙仄⊙平平仄仄，⊙平⊙仄仄平平（韵）\r\n⊙平⊙仄仄平平（韵）");
  EXPECT_EQ(Utf8(FormText(Pusaman())),
            "⊙平⊙仄平平仄（韵）\r\n⊙平⊙仄平平仄（韵）\r\n⊙仄仄平平（换韵）\r\n⊙平⊙仄平（叶）\r\n"
            "／⊙平平仄仄（换韵）\r\n⊙仄平平仄（叶）\r\n⊙仄仄平平（换韵）\r\n⊙平⊙仄平（叶）");
  // A stanza that ends on a clause without rhyme still ends its line.
  EXPECT_EQ(Utf8(FormText(FormOf({{u"平仄", 1}, {u"仄平", 0, true}, {u"平平", 1}}))),
            "平仄（韵）\r\n仄平，\r\n／平平（韵）");
  // （可韵） carries the rhyme begun last: the first before any change.
  EXPECT_EQ(Utf8(FormText(Optional(Pusaman(), {1, 5}))),
            "⊙平⊙仄平平仄（韵）\r\n⊙平⊙仄平平仄（可韵）\r\n⊙仄仄平平（换韵）\r\n⊙平⊙仄平（叶）\r\n"
            "／⊙平平仄仄（换韵）\r\n⊙仄平平仄（可韵）\r\n⊙仄仄平平（换韵）\r\n⊙平⊙仄平（叶）");
  EXPECT_EQ(Huanxisha().Length(), 42u);
  EXPECT_EQ(Pusaman().Length(), 44u);
}

// The entry as the builder writes it reads back as the same tune, whatever its forms hold.
TEST(TunePatternTest, EntriesReadBackAsWritten) {
  struct Case {
    const char* name;
    std::vector<TuneForm> forms;
    std::vector<std::u16string> aliases;
    size_t learned_from;
    std::u16string_view explanation;
  };
  const Case cases[] = {
      {"one rhyme, two stanzas", {Huanxisha()}, {u"小庭花", u"满院春"}, 776, u"①词牌名。②曲牌名。"},
      {"rhyme changes", {Pusaman()}, {u"子夜歌"}, 598, u""},
      {"a level and oblique first rhyme", {Xijiangyue()}, {}, 490, u""},
      {"a second form",
       {Huanxisha(), FormOf({{u"仄平", 1}, {u"平平仄仄平", 1}})},
       {},
       105,
       u"词牌名。\r\n"},
      {"a tune of few ci", {FormOf({{u"平", 1}})}, {}, 10, u""},
      {"rhymes the poet may leave out", {Optional(Pusaman(), {1, 5}), Optional(Huanxisha(), {0})},
       {}, 598, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TunePattern pattern{u"浣溪沙", c.aliases, c.learned_from, c.forms};
    const std::u16string text =
        TuneEntryText(pattern, c.explanation, u"晏殊《浣溪沙·一曲新词酒一杯》",
                      u"一曲新词酒一杯，去年天气旧亭台。");
    // As the catalog read cuts it: the bracketed headword, the text, a CR.
    const std::optional<TunePattern> read = ParseTuneEntry(u"浣溪沙", u"【浣溪沙】" + text + u"\r");
    ASSERT_TRUE(read.has_value()) << Utf8(text);
    EXPECT_EQ(Utf8(read->name), "浣溪沙");
    EXPECT_EQ(read->aliases, c.aliases);
    EXPECT_EQ(read->learned_from, c.learned_from);
    ASSERT_EQ(read->forms.size(), c.forms.size());
    for (size_t i = 0; i < c.forms.size(); ++i) {
      EXPECT_TRUE(read->forms[i] == c.forms[i]) << Utf8(text);
    }
    // And without the headword.
    EXPECT_TRUE(ParseTuneEntry(u"浣溪沙", text).has_value());
  }
}

TEST(TunePatternTest, TheEntryShowsCountLengthsLegendAndExample) {
  const TunePattern pattern{u"浣溪沙", {u"小庭花"}, 776, {Huanxisha()}};
  EXPECT_EQ(Utf8(TuneEntryText(pattern, u"①词牌名。", u"晏殊《浣溪沙·一曲新词酒一杯》",
                               u"一曲新词酒一杯，")),
            "①词牌名。\r\n"
            "词谱：据宋词七百七十六首　别名：小庭花\r\n"
            "正体：四十二字\r\n" +
                Utf8(FormText(Huanxisha())) + "\r\n" + Utf8(kTuneLegend) +
                "\r\n例：晏殊《浣溪沙·一曲新词酒一杯》\r\n一曲新词酒一杯，");
  const TunePattern counts{u"某", {}, 105, {FormOf({{u"平", 1}})}};
  EXPECT_NE(Utf8(TuneEntryText(counts, u"", u"", u"")).find("据宋词一百零五首"), std::string::npos);
}

// An entry a user edited by hand: spaces and line breaks anywhere between marks.
TEST(TunePatternTest, LineBreaksAndSpacesBetweenMarksArePassedOver) {
  const std::optional<TunePattern> read =
      ParseTuneEntry(u"浣溪沙",
                     u"正体：\r\n⊙仄⊙平 ⊙仄平（韵）⊙平⊙仄仄平平（韵）⊙平⊙仄\n仄平平（韵）\r\n"
                     u"／　⊙仄⊙平平仄仄，⊙平⊙仄仄平平（韵）⊙平⊙仄仄平平（韵）\r\n");
  ASSERT_TRUE(read.has_value());
  ASSERT_EQ(read->forms.size(), 1u);
  EXPECT_TRUE(read->forms[0] == Huanxisha());
  EXPECT_EQ(read->learned_from, 0u);
}

// Entries written before the optional rhyme mark, with the old legend, read as they did.
TEST(TunePatternTest, EntriesWithTheOlderLegendRead) {
  const std::optional<TunePattern> read = ParseTuneEntry(
      u"浣溪沙", u"正体：四十二字\r\n" + FormText(Huanxisha()) +
                    u"\r\n平：平声　仄：仄声　⊙：可平可仄　（韵）：押韵　（换韵）：换韵　（叶）：叶前韵"
                    u"　／：分片\r\n例：晏殊《浣溪沙》");
  ASSERT_TRUE(read.has_value());
  ASSERT_EQ(read->forms.size(), 1u);
  EXPECT_TRUE(read->forms[0] == Huanxisha());
}

TEST(TunePatternTest, DamagedEntriesAreNotRead) {
  struct Case {
    const char* name;
    std::u16string_view text;
  };
  const Case cases[] = {
      {"no form", u"①词牌名。\r\n词谱：据宋词十首\r\n"},
      {"a label without a pattern", u"正体：四字\r\n例：某《某》\r\n"},
      {"an unknown mark", u"正体：四字\r\n平仄平平。\r\n"},
      {"an unknown rhyme mark", u"正体：四字\r\n平仄（句）平平（韵）\r\n"},
      {"（叶） before any （换韵）", u"正体：四字\r\n平仄（叶）平平（韵）\r\n"},
      {"a clause left open", u"正体：四字\r\n平仄（韵）平平\r\n"},
      {"a mark closing no clause", u"正体：四字\r\n平仄（韵）（韵）\r\n"},
      {"a stanza mark first", u"正体：四字\r\n／平仄（韵）\r\n"},
      {"a stanza mark last", u"正体：四字\r\n平仄（韵）／\r\n"},
      {"a stanza mark inside a clause", u"正体：四字\r\n平／仄（韵）\r\n"},
      {"a damaged second form", u"正体：二字\r\n平仄（韵）\r\n又一体：二字\r\n平仄仄\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(ParseTuneEntry(u"某", c.text).has_value()) << c.name;
  }
}

}  // namespace
}  // namespace verse
