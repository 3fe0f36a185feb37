#include "verse/ci_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "testing/test_support.h"
#include "verse/meter_report.h"
#include "verse/test_tunes.h"

namespace verse {
namespace {

using engine::testing::Utf8;

// Ci checked against testing::TuneEntries and testing::CiRhymeEntries, where 平 and 仄 stand
// for their tones and rhyme in one group.
class CiCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    book_ = testing::BookOf(kCiBook, testing::CiRhymeEntries());
    tunes_ = testing::TunesOf(testing::TuneEntries());
    ASSERT_TRUE(book_);
    ASSERT_TRUE(tunes_);
  }

  static std::vector<std::u32string> Clauses(std::u16string_view text) {
    return SplitPoem(text).lines;
  }

  // The characters cut into clauses ending after each of `ends` characters.
  static std::vector<std::u32string> Cut(std::u16string_view characters,
                                         const std::vector<size_t>& ends) {
    std::vector<std::u32string> clauses;
    size_t at = 0;
    for (const size_t end : ends) {
      clauses.emplace_back(characters.begin() + at, characters.begin() + end);
      at = end;
    }
    return clauses;
  }

  CiResult Check(std::u16string_view tune, std::u16string_view text) const {
    const TunePattern* pattern = tunes_->Find(tune);
    EXPECT_NE(pattern, nullptr) << Utf8(tune);
    return CheckCi(*book_, *book_, *pattern, Clauses(text));
  }


  // The group each rhyme shares, in order: «第一部 第二部».
  std::string Groups(const CiResult& result) const {
    std::string groups;
    for (const CiRhyme& rhyme : result.rhymes) {
      if (!groups.empty()) groups += " ";
      groups += rhyme.group ? Utf8(book_->Groups()[*rhyme.group].headword) : "-";
    }
    return groups;
  }

  std::optional<ToneBook> book_;
  std::optional<TuneBook> tunes_;
};

constexpr std::u16string_view kHuanxisha =
    u"仄仄平平仄仄平，平平仄仄仄平东，平平仄仄仄平风。仄仄平平平仄仄，平平仄仄仄平平，平平仄仄仄平"
    u"东。";
constexpr std::u16string_view kPusaman =
    u"平平仄仄平平仄，平平仄仄平平董。仄仄仄平阳，平平仄仄香。"
    u"平平平仄屋，仄仄平平竹。仄仄仄平平，平平仄仄东。";

TEST_F(CiCheckTest, TonesAndRhymesAgainstTheTune) {
  struct Case {
    const char* what;
    std::u16string_view tune;
    std::u16string_view text;
    std::vector<std::string> notes;
    std::string groups;
  } const cases[] = {
      {"浣溪沙 kept, free positions either way", u"浣溪沙", kHuanxisha, {}, "第一部"},
      {"a fixed position in the wrong tone",
       u"浣溪沙",
       u"仄仄平平仄仄平，平平仄平仄平东，平平仄仄仄平风。仄仄平平平仄仄，平平仄仄仄平平，平平仄仄仄"
       u"平东。",
       {"wrong 2:4"},
       "第一部"},
      {"a rhyme in another group",
       u"浣溪沙",
       u"仄仄平平仄仄平，平平仄仄仄平东，平平仄仄仄平阳。仄仄平平平仄仄，平平仄仄仄平平，平平仄仄仄"
       u"平东。",
       {"off-rhyme 3:7"},
       "第一部"},
      {"a rhyme in the wrong tone is that tone's breach alone",
       u"浣溪沙",
       u"仄仄平平仄仄平，平平仄仄仄平东，平平仄仄仄平仄。仄仄平平平仄仄，平平仄仄仄平平，平平仄仄仄"
       u"平东。",
       {"wrong 3:7"},
       "第一部"},
      {"a rhyme the book does not list fits",
       u"浣溪沙",
       u"仄仄平平仄仄平，平平仄仄仄平东，平平仄仄仄平风。仄仄平平平仄仄，平平仄仄仄平平，平平仄仄仄"
       u"平某。",
       {},
       "第一部"},
      {"如梦令: rising and departing rhymes of one group",
       u"如梦令",
       u"平仄平平仄仄，仄仄仄平平董。仄仄仄平平，仄仄平平平冻。平仄，平仄，平仄平平平董。",
       {},
       "第一部"},
      {"an entering rhyme among rising and departing ones",
       u"如梦令",
       u"平仄平平仄仄，仄仄仄平平董。仄仄仄平平，仄仄平平平冻。平仄，平仄，平仄平平平屋。",
       {"off-rhyme 7:6"},
       "第一部"},
      {"the tune named by an alias",
       u"忆仙姿",
       u"平仄平平仄仄，仄仄仄平平董。仄仄仄平平，仄仄平平平冻。平仄，平仄，平仄平平平董。",
       {},
       "第一部"},
      {"菩萨蛮: each change in a group of its own",
       u"菩萨蛮",
       kPusaman,
       {},
       "第一部 第二部 第十五部 第一部"},
      {"a change whose second rhyme strays",
       u"菩萨蛮",
       u"平平仄仄平平仄，平平仄仄平平董。仄仄仄平阳，平平仄仄东。"
       u"平平平仄屋，仄仄平平竹。仄仄仄平平，平平仄仄东。",
       {"off-rhyme 4:5"},
       "第一部 第二部 第十五部 第一部"},
      {"西江月: level and oblique rhymes of one group",
       u"西江月",
       u"平仄平平仄仄，平平仄仄平东。平平仄仄仄平风，平仄平平仄董。"
       u"仄仄平平平仄，仄平平仄平平。仄平平仄仄平东，平仄平平仄冻。",
       {},
       "第一部"},
      {"西江月 with an entering rhyme",
       u"西江月",
       u"平仄平平仄仄，平平仄仄平东。平平仄仄仄平风，平仄平平仄董。"
       u"仄仄平平平仄，仄平平仄平平。仄平平仄仄平东，平仄平平仄屋。",
       {"off-rhyme 8:6"},
       "第一部"},
      {"西江月 with its oblique rhyme in another group",
       u"西江月",
       u"平仄平平仄仄，平平仄仄平东。平平仄仄仄平风，平仄平平仄样。"
       u"仄仄平平平仄，仄平平仄平平。仄平平仄仄平东，平仄平平仄冻。",
       {"off-rhyme 4:6"},
       "第一部"},
      // The clause breaks within a line are free: the text's punctuation need not follow them.
      {"clauses broken elsewhere than the pattern's",
       u"浣溪沙",
       u"仄仄平平，仄仄平，平平仄仄仄平东，平平仄仄仄平风。仄仄平平平仄仄平平仄仄仄平平，平平仄仄仄"
       u"平东。",
       {},
       "第一部"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CiResult result = Check(c.tune, c.text);
    ASSERT_TRUE(result.length_fits);
    EXPECT_EQ(testing::BreachNotes(result), c.notes);
    EXPECT_EQ(Groups(result), c.groups);
    EXPECT_EQ(result.keeps, c.notes.empty());
  }
}

// A tune of three forms: the main one of ten characters rhyming at the end, another of ten
// rhyming after the fourth too, and one of twelve.
TEST_F(CiCheckTest, TheFormAsLongAsTheTextWhoseRhymesItsClausesKeep) {
  const std::optional<TuneBook> tunes =
      testing::TunesOf({{u"某调",
                         u"正体：十字\r\n平平仄仄，仄仄平平平平（韵）\r\n"
                         u"又一体：十字\r\n平平仄平（韵）仄仄平平平平（韵）\r\n"
                         u"又一体：十二字\r\n平平仄仄平平，仄仄平平平平（韵）"}});
  ASSERT_TRUE(tunes);
  const TunePattern& tune = *tunes->Find(u"某调");
  struct Case {
    std::u16string_view text;
    size_t form;
    std::vector<std::string> notes;
  } const cases[] = {
      {u"平平仄仄，仄仄平平平平。", 0, {}},
      // Both forms of ten keep the punctuation: the one the tones keep.
      {u"平平仄平。仄仄平平平平。", 1, {}},
      {u"平平仄仄平平，仄仄平平平平。", 2, {}},
      // The second form's first rhyme would fall inside a clause: the main form, though the
      // tones break it.
      {u"平平仄平仄仄平平平平。", 0, {"wrong 1:4"}},
  };
  for (const Case& c : cases) {
    const CiResult result = CheckCi(*book_, *book_, tune, Clauses(c.text));
    EXPECT_EQ(result.form, c.form) << Utf8(c.text);
    EXPECT_EQ(testing::BreachNotes(result), c.notes) << Utf8(c.text);
  }
}

TEST_F(CiCheckTest, ATextAsLongAsNoFormBreaksTheTune) {
  const CiResult result = Check(u"浣溪沙", u"仄仄平平仄仄平，平平仄仄仄平东。");
  EXPECT_FALSE(result.length_fits);
  EXPECT_FALSE(result.keeps);
  EXPECT_EQ(result.text_length, 14u);
  EXPECT_EQ(Utf8(FormatCi(*book_, result)),
            "浣溪沙\r\n字数不合：全文14字，浣溪沙正体42字\r\n"
            "与浣溪沙各体字数相去甚远，或为同名的另一词调\r\n出律\r\n");
}

// A rhyme the poet may leave out (（可韵）) is kept rhymed or not, and named when left out; the
// rhyme's 部 is the one its required places share.
TEST_F(CiCheckTest, ARhymeThePoetMayLeaveOut) {
  const std::optional<TuneBook> tunes = testing::TunesOf(
      {{u"浣溪沙",
        u"正体：四十二字\r\n⊙仄⊙平⊙仄平（韵）⊙平⊙仄仄平平（可韵）⊙平⊙仄仄平平（韵）\r\n"
        u"／⊙仄⊙平平仄仄，⊙平⊙仄仄平平（韵）⊙平⊙仄仄平平（韵）"}});
  ASSERT_TRUE(tunes);
  const TunePattern& tune = *tunes->Find(u"浣溪沙");
  struct Case {
    const char* name;
    std::u16string_view text;
    std::vector<std::string> breaches;
    std::vector<int> unrhymed;
  };
  const Case cases[] = {
      {"rhymed", kHuanxisha, {}, {}},
      {"left out",
       u"仄仄平平仄仄平，平平仄仄仄平阳，平平仄仄仄平风。仄仄平平平仄仄，平平仄仄仄平平，平平仄仄仄平东。",
       {},
       {2}},
      {"a required rhyme left out",
       u"仄仄平平仄仄平，平平仄仄仄平东，平平仄仄仄平阳。仄仄平平平仄仄，平平仄仄仄平平，平平仄仄仄平东。",
       {"off-rhyme 3:7"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CiResult result = CheckCi(*book_, *book_, tune, Clauses(c.text));
    EXPECT_EQ(testing::BreachNotes(result), c.breaches);
    EXPECT_EQ(result.unrhymed, c.unrhymed);
    EXPECT_EQ(Groups(result), "第一部");
    const std::string report = Utf8(FormatCi(*book_, result));
    EXPECT_NE(report.find("⊙平⊙仄仄平平（可韵）"), std::string::npos) << report;
    EXPECT_EQ(report.find("可韵未押：第2句“阳”") != std::string::npos, !c.unrhymed.empty())
        << report;
  }
}

// A text far longer or shorter than every form is another tune under the name (a 慢 form), not
// this tune's ci with a character lost.
TEST_F(CiCheckTest, ATextFarFromEveryFormIsAnotherTune) {
  const TunePattern& huanxisha = *tunes_->Find(u"浣溪沙");  // 42 characters
  const struct {
    size_t length;
    bool far;
  } cases[] = {{42, false}, {41, false}, {54, false}, {55, true}, {30, false}, {29, true}, {0, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(FarFromEveryForm(huanxisha, c.length), c.far) << c.length;
  }
  EXPECT_FALSE(FarFromEveryForm(TunePattern{u"某", {}, 0, {}}, 100));
}

TEST_F(CiCheckTest, TheTuneFoundFromTheTextsShape) {
  const auto names = [&](const std::vector<std::u32string>& clauses) {
    std::vector<std::string> fits;
    for (const FormFit& fit : FittingForms(*tunes_, *book_, *book_, clauses)) {
      fits.push_back(Utf8(fit.tune->name));
    }
    return fits;
  };
  EXPECT_EQ(names(Clauses(kHuanxisha)), std::vector<std::string>{"浣溪沙"});
  EXPECT_EQ(names(Clauses(kPusaman)), std::vector<std::string>{"菩萨蛮"});
  // 菩萨蛮's 44 characters broken at the clause ends of both 菩萨蛮 and 采桑子: each form
  // has five ends the other's text lacks; the one the tones keep comes first.
  std::u16string characters;
  for (const char16_t c : kPusaman) {
    if (c != u'，' && c != u'。') characters += c;
  }
  const std::vector<size_t> both = {7, 11, 14, 15, 19, 22, 24, 29, 33, 34, 37, 39, 44};
  EXPECT_EQ(names(Cut(characters, both)), (std::vector<std::string>{"菩萨蛮", "采桑子"}));
  // 采桑子's own clause ends: 菩萨蛮's rhymes fall inside them.
  EXPECT_EQ(names(Cut(characters, {7, 11, 15, 22, 29, 33, 37, 44})),
            std::vector<std::string>{"采桑子"});
  // 42 characters in clauses of six: 浣溪沙's rhymes fall inside them.
  EXPECT_EQ(names(Cut(characters.substr(0, 42), {6, 12, 18, 24, 30, 36, 42})),
            std::vector<std::string>{});
}

TEST_F(CiCheckTest, TheTunesByNameAliasAndShape) {
  std::vector<std::pair<std::u16string, std::u16string>> entries = testing::TuneEntries();
  entries.push_back({u"鹧鸪天", u"正体：五十五字\r\n平平仄仄。"});
  const std::optional<TuneBook> tunes = testing::TunesOf(entries);
  ASSERT_TRUE(tunes);
  EXPECT_EQ(tunes->Tunes().size(), 7u) << "the store's own entry is no tune";
  ASSERT_NE(tunes->Find(u"小庭花"), nullptr);
  EXPECT_EQ(Utf8(tunes->Find(u"小庭花")->name), "浣溪沙");
  EXPECT_EQ(tunes->Find(u"鹧鸪天"), nullptr);
  EXPECT_TRUE(tunes->IsDamaged(u"鹧鸪天"));
  EXPECT_FALSE(tunes->IsDamaged(u"词谱"));
  EXPECT_EQ(tunes->Find(u"词谱"), nullptr);

  struct Case {
    std::u16string_view name;
    std::vector<std::u16string> nearest;
  } const cases[] = {
      {u"浣纱溪", {u"浣溪沙"}},
      {u"菩萨", {u"菩萨蛮"}},
      {u"鹧鸪", {u"鹧鸪天"}},  // damaged, but its name is near
      {u"龙", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tunes->NearestNames(c.name, 2), c.nearest) << Utf8(c.name);
  }
  EXPECT_EQ(tunes->TunesShaped(8, 7), std::vector<std::u16string>{u"玉楼春"});
  EXPECT_EQ(tunes->TunesShaped(8, 5), std::vector<std::u16string>{u"生查子"});
  EXPECT_EQ(tunes->TunesShaped(4, 7), std::vector<std::u16string>{});
  EXPECT_FALSE(testing::TunesOf({{u"词谱", u"cí pǔ"}}).has_value());
}

// 部 the book's own entry names as rhymed together (通押) make no breach, and the report
// names the licence; without the line the same rhyme is off its 部, and 第一部 is not rhymed
// together with 第十五部 for being named in another set.
TEST_F(CiCheckTest, RhymesOfTwoPartsTheBookSaysAreRhymedTogether) {
  const std::u16string text =
      u"平平仄仄平平仄，平平仄仄平平董。仄仄仄平阳，平平仄仄东。"
      u"平平平仄屋，仄仄平平竹。仄仄仄平平，平平仄仄东。";
  testing::EntryList entries = testing::CiRhymeEntries();
  entries.front().second += u"\r\n通押：第一部第二部　第二部第十五部";
  const std::optional<ToneBook> shared = testing::BookOf(kCiBook, entries);
  ASSERT_TRUE(shared);
  const auto group = [&](std::u16string_view name) {
    for (size_t i = 0; i < shared->Groups().size(); ++i) {
      if (shared->Groups()[i].headword == name) return i;
    }
    return SIZE_MAX;
  };
  EXPECT_TRUE(shared->RhymeTogether(group(u"第一部"), group(u"第二部")));
  EXPECT_TRUE(shared->RhymeTogether(group(u"第二部"), group(u"第一部")));
  EXPECT_FALSE(shared->RhymeTogether(group(u"第一部"), group(u"第十五部")));
  EXPECT_FALSE(book_->RhymeTogether(group(u"第一部"), group(u"第二部")));

  const TunePattern& tune = *tunes_->Find(u"菩萨蛮");
  const CiResult licensed = CheckCi(*shared, *shared, tune, Clauses(text));
  EXPECT_TRUE(licensed.keeps) << Utf8(FormatCi(*shared, licensed));
  EXPECT_NE(FormatCi(*shared, licensed).find(u"换韵：阳、东（第一部）；押第二部平韵（平上去声第二）；通押第一部\r\n"),
            std::u16string::npos)
      << Utf8(FormatCi(*shared, licensed));
  const CiResult plain = CheckCi(*book_, *book_, tune, Clauses(text));
  EXPECT_EQ(testing::BreachNotes(plain), std::vector<std::string>{"off-rhyme 4:5"});
}

TEST_F(CiCheckTest, TheReport) {
  const CiResult result = Check(u"菩萨蛮",
                                u"平平仄仄平平仄，平平仄仄平平董。仄仄仄平阳，平平仄仄东。"
                                u"平平平仄屋，仄仄平平竹。仄仄某平平，平仄仄仄东。");
  EXPECT_EQ(Utf8(FormatCi(*book_, result)),
            Utf8(u"菩萨蛮　正体44字\r\n"
                 u"平平仄仄平平仄　平平仄仄平平仄　⊙平⊙仄平平仄（韵）\r\n"
                 u"平平仄仄平平董　平平仄仄平平仄　⊙平⊙仄平平仄（韵）\r\n"
                 u"仄仄仄平阳　仄仄仄平平　⊙仄仄平平（换韵）\r\n"
                 u"平平仄仄东　平平仄仄平　⊙平⊙仄平（叶）\r\n"
                 u"平平平仄屋　平平平仄仄　／⊙平平仄仄（换韵）\r\n"
                 u"仄仄平平竹　仄仄平平仄　⊙仄平平仄（叶）\r\n"
                 u"仄仄某平平　仄仄？平平　⊙仄仄平平（换韵）\r\n"
                 u"平仄仄仄东　平仄仄仄平　⊙平⊙仄平（叶）\r\n"
                 u"韵脚：仄、董；押第一部仄韵（平上去声第一）\r\n"
                 u"换韵：阳、东（第一部）；不同韵，主韵为第二部平韵（平上去声第二）\r\n"
                 u"换韵：屋、竹；押第十五部仄韵（仄声入声十五）\r\n"
                 u"换韵：平、东；押第一部平韵（平上去声第一）\r\n"
                 u"韵书未收：某\r\n"
                 u"出律\r\n"
                 u"　第4句第5字“东”出韵，不在第二部\r\n"
                 u"　第8句第2字“仄”应平而仄\r\n"));

  const std::vector<FormFit> fits = {{tunes_->Find(u"西江月"), 0, 0},
                                     {tunes_->Find(u"采桑子"), 0, 2},
                                     {tunes_->Find(u"菩萨蛮"), 1, 3}};
  const std::u16string found =
      FormatCi(*book_,
               Check(u"西江月",
                     u"平仄平平仄仄，平平仄仄平东。平平仄仄仄平风，平仄平平仄董。"
                     u"仄仄平平平仄，仄平平仄平平。仄平平仄仄平东，平仄平平仄冻。"),
               fits);
  EXPECT_EQ(
      Utf8(found.substr(0, found.find(u"平仄平平仄仄　"))),
      "西江月　正体50字\r\n未指定词调，据字数与韵位定为西江月；亦合：采桑子、菩萨蛮又一体\r\n");
  EXPECT_NE(
      found.find(u"\r\n韵脚：东、风、董、平、东、冻；押第一部平仄韵（平上去声第一）\r\n合律\r\n"),
      std::u16string::npos)
      << Utf8(found);
}

}  // namespace
}  // namespace verse
