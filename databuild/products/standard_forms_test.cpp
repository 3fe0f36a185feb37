// Listed words in standard forms, over a small table of standard characters and variants.
#include "databuild/products/standard_forms.h"

#include <gtest/gtest.h>

#include <unordered_set>

#include "testing/test_support.h"

namespace databuild {
namespace {

using engine::testing::Utf8;

TEST(StandardFormsTest, VariantsFoldWhereTheStandardWordExists) {
  Unihan unihan;
  for (char16_t c : std::u16string_view(u"奖学金开绿灯五言绝句出群拔萃操你妈合伙人东西")) {
    unihan.standard.insert(c);
  }
  unihan.variants[U'奬'] = {U'奨'};  // two steps: 奬 → 奨 → 奖
  unihan.variants[U'奨'] = {U'奖'};
  unihan.variants[U'絶'] = {U'絕'};
  unihan.variants[U'絕'] = {U'绝'};
  Sources sources;
  sources.opencc_simplified[u"羣"] = u"群";
  const StandardForms forms(unihan, sources);

  const std::unordered_set<std::u16string> existing = {u"奖学金", u"五言绝句", u"出群拔萃"};
  const std::unordered_set<std::u16string> explained = {u"东西"};
  std::map<std::string, size_t> counts;
  const std::vector<std::u16string> listed = StandardListedWords(
      {u"奖学金", u"奬学金", u"五言絶句", u"出羣拔萃", u"开緑灯", u"π日", u"操你妈", u"东西"},
      forms, {u"操你妈"}, [&](const std::u16string& word) { return existing.contains(word); },
      [&](const std::u16string& word) { return explained.contains(word); }, counts);

  std::u16string joined;
  for (const std::u16string& word : listed) joined += word + u" ";
  // 奬学金 folds onto 奖学金, listed once; 五言絶句 and 出羣拔萃 take their standard forms; 緑
  // has no link and π is no character of the table; the obscenity has no Chinese entry.
  EXPECT_EQ(Utf8(joined), "奖学金 五言绝句 出群拔萃 东西 ");
  EXPECT_EQ(counts[kFolded], 3u);
  EXPECT_EQ(counts[kNonStandard], 2u);
  EXPECT_EQ(counts[kObscene], 1u);
}

TEST(StandardFormsTest, AnObscenityWithAChineseEntryStays) {
  Unihan unihan;
  for (char16_t c : std::u16string_view(u"他妈的")) unihan.standard.insert(c);
  const StandardForms forms(unihan, Sources{});
  std::map<std::string, size_t> counts;
  const auto listed = StandardListedWords(
      {u"他妈的"}, forms, {u"他妈的"}, [](const std::u16string&) { return true; },
      [](const std::u16string&) { return true; }, counts);
  EXPECT_EQ(listed.size(), 1u);
  EXPECT_EQ(counts[kObscene], 0u);
}

}  // namespace
}  // namespace databuild
