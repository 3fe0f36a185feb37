// The table of the 平水韵's groups and the 广韵 rhymes each merges.
#include "databuild/products/pingshui_table.h"

#include "databuild/products/rhyme_groups.h"
#include "databuild/text/pinyin.h"
#include "engine/rhyme.h"

namespace databuild {

// clang-format off
const std::array<PingshuiGroup, kPingshuiGroupCount> kPingshuiGroups = {{
    // 上平声
    {0, 1, u'东', u'东', u"東"},          {0, 2, u'冬', u'冬', u"冬鍾"},
    {0, 3, u'江', u'江', u"江"},          {0, 4, u'支', u'支', u"支脂之"},
    {0, 5, u'微', u'微', u"微"},          {0, 6, u'鱼', u'鱼', u"魚"},
    {0, 7, u'虞', u'虞', u"虞模"},        {0, 8, u'齐', u'齐', u"齊"},
    {0, 9, u'佳', u'佳', u"佳皆"},        {0, 10, u'灰', u'灰', u"灰咍"},
    {0, 11, u'真', u'真', u"真諄臻"},     {0, 12, u'文', u'文', u"文欣"},
    {0, 13, u'元', u'元', u"元魂痕"},     {0, 14, u'寒', u'寒', u"寒桓"},
    {0, 15, u'删', u'删', u"刪山"},
    // 下平声
    {1, 1, u'先', u'先', u"先仙"},        {1, 2, u'萧', u'萧', u"蕭宵"},
    {1, 3, u'肴', u'肴', u"肴"},          {1, 4, u'豪', u'豪', u"豪"},
    {1, 5, u'歌', u'歌', u"歌戈"},        {1, 6, u'麻', u'麻', u"麻"},
    {1, 7, u'阳', u'阳', u"陽唐"},        {1, 8, u'庚', u'庚', u"庚耕清"},
    {1, 9, u'青', u'青', u"青"},          {1, 10, u'蒸', u'蒸', u"蒸登"},
    {1, 11, u'尤', u'尤', u"尤侯幽"},     {1, 12, u'侵', u'侵', u"侵"},
    {1, 13, u'覃', u'覃', u"覃談"},       {1, 14, u'盐', u'盐', u"鹽添嚴"},
    {1, 15, u'咸', u'咸', u"咸銜凡"},
    // 上声
    {2, 1, u'董', u'董', u"董"},          {2, 2, u'肿', u'肿', u"腫"},
    {2, 3, u'讲', u'讲', u"講"},          {2, 4, u'纸', u'纸', u"紙旨止"},
    {2, 5, u'尾', u'尾', u"尾"},          {2, 6, u'语', u'语', u"語"},
    {2, 7, u'麌', u'姥', u"麌姥"},        {2, 8, u'荠', u'荠', u"薺"},
    {2, 9, u'蟹', u'蟹', u"蟹駭"},        {2, 10, u'贿', u'贿', u"賄海"},
    {2, 11, u'轸', u'轸', u"軫準"},       {2, 12, u'吻', u'吻', u"吻隱"},
    {2, 13, u'阮', u'阮', u"阮混很"},     {2, 14, u'旱', u'旱', u"旱緩"},
    {2, 15, u'潸', u'潸', u"潸產"},       {2, 16, u'铣', u'铣', u"銑獮"},
    {2, 17, u'筱', u'筱', u"篠小"},       {2, 18, u'巧', u'巧', u"巧"},
    {2, 19, u'皓', u'皓', u"晧"},         {2, 20, u'哿', u'哿', u"哿果"},
    {2, 21, u'马', u'马', u"馬"},         {2, 22, u'养', u'养', u"養蕩"},
    {2, 23, u'梗', u'梗', u"梗耿靜"},     {2, 24, u'迥', u'迥', u"迥拯等"},
    {2, 25, u'有', u'有', u"有厚黝"},     {2, 26, u'寝', u'寝', u"寑"},
    {2, 27, u'感', u'感', u"感敢"},       {2, 28, u'琰', u'琰', u"琰忝儼"},
    {2, 29, u'豏', u'豏', u"豏檻范"},
    // 去声
    {3, 1, u'送', u'送', u"送"},          {3, 2, u'宋', u'宋', u"宋用"},
    {3, 3, u'绛', u'绛', u"絳"},          {3, 4, u'寘', u'寘', u"寘至志"},
    {3, 5, u'未', u'未', u"未"},          {3, 6, u'御', u'御', u"御"},
    {3, 7, u'遇', u'遇', u"遇暮"},        {3, 8, u'霁', u'霁', u"霽祭"},
    {3, 9, u'泰', u'泰', u"泰"},          {3, 10, u'卦', u'卦', u"卦怪夬"},
    {3, 11, u'队', u'队', u"隊代廢"},     {3, 12, u'震', u'震', u"震稕"},
    {3, 13, u'问', u'问', u"問焮"},       {3, 14, u'愿', u'愿', u"願慁恨"},
    {3, 15, u'翰', u'翰', u"翰換"},       {3, 16, u'谏', u'谏', u"諫襇"},
    {3, 17, u'霰', u'霰', u"霰線"},       {3, 18, u'啸', u'啸', u"嘯笑"},
    {3, 19, u'效', u'效', u"效"},         {3, 20, u'号', u'号', u"号"},
    {3, 21, u'个', u'个', u"箇過"},       {3, 22, u'祃', u'祃', u"禡"},
    {3, 23, u'漾', u'漾', u"漾宕"},       {3, 24, u'敬', u'敬', u"映諍勁"},
    {3, 25, u'径', u'径', u"徑證嶝"},     {3, 26, u'宥', u'宥', u"宥候幼"},
    {3, 27, u'沁', u'沁', u"沁"},         {3, 28, u'勘', u'勘', u"勘闞"},
    {3, 29, u'艳', u'艳', u"豔㮇釅"},     {3, 30, u'陷', u'陷', u"陷鑑梵"},
    // 入声
    {4, 1, u'屋', u'屋', u"屋"},          {4, 2, u'沃', u'沃', u"沃燭"},
    {4, 3, u'觉', u'觉', u"覺"},          {4, 4, u'质', u'质', u"質術櫛"},
    {4, 5, u'物', u'物', u"物迄"},        {4, 6, u'月', u'月', u"月沒"},
    {4, 7, u'曷', u'曷', u"曷末"},        {4, 8, u'黠', u'黠', u"黠鎋"},
    {4, 9, u'屑', u'屑', u"屑薛"},        {4, 10, u'药', u'药', u"藥鐸"},
    {4, 11, u'陌', u'陌', u"陌麥昔"},     {4, 12, u'锡', u'锡', u"錫"},
    {4, 13, u'职', u'职', u"職德"},       {4, 14, u'缉', u'缉', u"緝"},
    {4, 15, u'合', u'合', u"合盍"},       {4, 16, u'叶', u'叶', u"葉怗業"},
    {4, 17, u'洽', u'洽', u"洽狎乏"},
}};
// clang-format on

size_t PingshuiGroupNamed(char16_t name) {
  // Looks a group up by its `name` field, not its `key`, with a linear scan over the table in the
  // book's order, so the first match wins.
  size_t group = 0;
  while (group < kPingshuiGroups.size() && kPingshuiGroups[group].name != name) ++group;
  // When no group bears this name the scan runs to the end and the result is
  // kPingshuiGroups.size(), so a caller must compare it with the size before indexing the table.
  return group;
}

// Collects every headword that names a rhyme group: the names of kRhymeGroupNames and the keys of
// the 平水韵's groups, each followed by kRhymeSuffix, and the sections of the 词林正韵.
std::unordered_set<std::u16string> RhymeHeadwords() {
  // A set, because a 平水韵 key can coincide with a name from kRhymeGroupNames, and the same headword
  // must then stand only once.
  std::unordered_set<std::u16string> headwords;
  for (char16_t name : kRhymeGroupNames) headwords.insert({name, kRhymeSuffix});
  // The key is used here rather than the name because the two can differ within a group, as they
  // do for the 上声 group written 麌 and 姥, and the headword follows the key.
  for (const PingshuiGroup& group : kPingshuiGroups) headwords.insert({group.key, kRhymeSuffix});
  // The 词林正韵's 部: 第一部 … 第十九部.
  for (int section = 1; section <= engine::kSectionCount; ++section) {
    // Sections are numbered from 1 to engine::kSectionCount inclusive, so for section 1 the start,
    // ChineseNumber(1) and the end are joined into the headword 第一部.
    headwords.insert(engine::kSectionHeadwordStart + ChineseNumber(section) +
                     engine::kSectionHeadwordEnd);
  }
  // The set's iteration order is unspecified, so a caller that needs a stable order must sort the
  // headwords itself.
  return headwords;
}

}  // namespace databuild
