// The sixteen tone patterns, their examples and their folders.
#include "databuild/products/meter_patterns.h"

#include "engine/text_rules.h"
#include "host/path_text.h"

namespace databuild {
namespace {

using engine::kLineBreak;
// Joins the form name and the pattern name in an entry's description, which gives «七言律诗，平起首句入韵»
// after the headword.
constexpr std::u16string_view kNameSeparator = u"，";  // between the form and the pattern
// The pattern marks are written two lines to a row, with this mark between them and kCoupletEnd
// after them, so they read like a couplet of the example poem.
constexpr std::u16string_view kCoupletMiddle = u"，";  // the marks of a couplet: «…，…。»
constexpr std::u16string_view kCoupletEnd = u"。";
// The poet comes directly after this label, then the title between kTitleOpen and kTitleClose:
// «例：<poet>《<title>》».
constexpr std::u16string_view kExampleLabel = u"例：";  // before the example's poet
constexpr std::u16string_view kTitleOpen = u"《";
constexpr std::u16string_view kTitleClose = u"》";

// A couplet per line: the poem's text is broken after each "。", "？" or "！".
std::u16string CoupletLines(std::u16string_view text) {
  std::u16string lines;
  // Copies the text unchanged and adds a line break after each sentence-ending mark, so a
  // four-line poem with four marks becomes two rows.
  for (char16_t c : text) {
    lines += c;
    if (c == u'。' || c == u'？' || c == u'！') lines += kLineBreak;
  }
  while (lines.ends_with(kLineBreak)) lines.resize(lines.size() - kLineBreak.size());
  return lines;
}

}  // namespace

// Built once on the first call and returned by reference. The order must match
// verse::StandardPatterns(), because the test pairs them by count and checks each poem against its
// own pattern. In each pattern the first two numbers are read as line_length and line_count.
const std::vector<PatternExample>& PatternExamples() {
  static const std::vector<PatternExample> examples = {
      {{5, 4, true, true}, u"苏颋", u"汾上惊秋",
       u"北风吹白云，万里渡河汾。心绪逢摇落，秋声不可闻。"},
      {{5, 4, true, false}, u"李端", u"听筝",
       u"鸣筝金粟柱，素手玉房前。欲得周郎顾，时时误拂弦。"},
      {{5, 4, false, true}, u"西鄙人", u"哥舒歌",
       u"北斗七星高，哥舒夜带刀。至今窥牧马，不敢过临洮。"},
      {{5, 4, false, false}, u"王之涣", u"登鹳雀楼",
       u"白日依山尽，黄河入海流。欲穷千里目，更上一层楼。"},
      {{7, 4, true, true}, u"杜牧", u"泊秦淮",
       u"烟笼寒水月笼沙，夜泊秦淮近酒家。商女不知亡国恨，隔江犹唱后庭花。"},
      {{7, 4, true, false}, u"赵师秀", u"约客",
       u"黄梅时节家家雨，青草池塘处处蛙。有约不来过夜半，闲敲棋子落灯花。"},
      {{7, 4, false, true}, u"张继", u"枫桥夜泊",
       u"月落乌啼霜满天，江枫渔火对愁眠。姑苏城外寒山寺，夜半钟声到客船。"},
      {{7, 4, false, false}, u"王维", u"九月九日忆山东兄弟",
       u"独在异乡为异客，每逢佳节倍思亲。遥知兄弟登高处，遍插茱萸少一人。"},
      {{5, 8, true, true}, u"李商隐", u"风雨",
       u"凄凉宝剑篇，羁泊欲穷年。黄叶仍风雨，青楼自管弦。"
       u"新知遭薄俗，旧好隔良缘。心断新丰酒，销愁斗几千。"},
      {{5, 8, true, false}, u"王维", u"山居秋暝",
       u"空山新雨后，天气晚来秋。明月松间照，清泉石上流。"
       u"竹喧归浣女，莲动下渔舟。随意春芳歇，王孙自可留。"},
      {{5, 8, false, true}, u"杜甫", u"月夜忆舍弟",
       u"戍鼓断人行，边秋一雁声。露从今夜白，月是故乡明。"
       u"有弟皆分散，无家问死生。寄书长不达，况乃未休兵。"},
      {{5, 8, false, false}, u"杜甫", u"春望",
       u"国破山河在，城春草木深。感时花溅泪，恨别鸟惊心。"
       u"烽火连三月，家书抵万金。白头搔更短，浑欲不胜簪。"},
      {{7, 8, true, true}, u"刘长卿", u"长沙过贾谊宅",
       u"三年谪宦此栖迟，万古惟留楚客悲。秋草独寻人去后，寒林空见日斜时。"
       u"汉文有道恩犹薄，湘水无情吊岂知。寂寂江山摇落处，怜君何事到天涯。"},
      {{7, 8, true, false}, u"杜甫", u"客至",
       u"舍南舍北皆春水，但见群鸥日日来。花径不曾缘客扫，蓬门今始为君开。"
       u"盘飧市远无兼味，樽酒家贫只旧醅。肯与邻翁相对饮，隔篱呼取尽余杯。"},
      {{7, 8, false, true}, u"李商隐", u"无题",
       u"相见时难别亦难，东风无力百花残。春蚕到死丝方尽，蜡炬成灰泪始干。"
       u"晓镜但愁云鬓改，夜吟应觉月光寒。蓬山此去无多路，青鸟殷勤为探看。"},
      {{7, 8, false, false}, u"杜甫", u"闻官军收河南河北",
       u"剑外忽传收蓟北，初闻涕泪满衣裳。却看妻子愁何在，漫卷诗书喜欲狂。"
       u"白日放歌须纵酒，青春作伴好还乡。即从巴峡穿巫峡，便下襄阳向洛阳。"},
  };
  return examples;
}

std::vector<StoreEntry> MeterPatternEntries() {
  std::vector<StoreEntry> entries;
  // One entry per example, so the store holds the entries in the examples' order.
  for (const PatternExample& example : PatternExamples()) {
    const verse::MeterPattern& pattern = example.pattern;
    // Headword is the short name, and the description is the form name plus the pattern name. The
    // text starts empty and is built in four parts: pattern rows, legend, example heading, then
    // the poem's couplets.
    StoreEntry entry{verse::PatternShortName(pattern),
                     verse::FormName(pattern.line_length, pattern.line_count) +
                         std::u16string(kNameSeparator) + verse::PatternName(pattern),
                     u""};
    const std::vector<std::u16string> marks = verse::PatternMarks(pattern);
    // Takes the marks two at a time. The `line + 1 <` bound leaves out an unpaired final mark, so
    // eight marks give four rows.
    for (size_t line = 0; line + 1 < marks.size(); line += 2) {
      entry.text += marks[line] + std::u16string(kCoupletMiddle) + marks[line + 1] +
                    std::u16string(kCoupletEnd) + std::u16string(kLineBreak);
    }
    entry.text += std::u16string(verse::kMarkLegend) + std::u16string(kLineBreak);
    entry.text += std::u16string(kExampleLabel) + std::u16string(example.poet) +
                  std::u16string(kTitleOpen) + std::u16string(example.title) +
                  std::u16string(kTitleClose) + std::u16string(kLineBreak);
    entry.text += CoupletLines(example.text);
    entries.push_back(std::move(entry));
  }
  return entries;
}

// Makes <parent>/格律/<form>/<short name> for each standard pattern. create_directories adds any
// missing parents, returns without error when the folder already exists, and throws if creation
// fails.
void MakeMeterPatternFolders(const std::filesystem::path& parent) {
  for (const verse::MeterPattern& pattern : verse::StandardPatterns()) {
    std::filesystem::create_directories(
        parent / host::ToPath(kMeterBook) /
        host::ToPath(verse::FormName(pattern.line_length, pattern.line_count)) /
        host::ToPath(verse::PatternShortName(pattern)));
  }
}

}  // namespace databuild
