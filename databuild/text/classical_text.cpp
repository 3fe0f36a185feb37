// Converting the poems' text and taking it apart into verse lines.
#include "databuild/text/classical_text.h"

#include <algorithm>

#include "databuild/text/source_text.h"

namespace databuild {
namespace {

// Forms OpenCC's tables leave as they are, found among the most frequent characters of the
// converted Tang and Song poems that the modern corpus hardly writes, each read against
// the lines it stands in. Every row is a pure variant of the standard form (the same word,
// written otherwise); characters of their own (樽, 觞, 杳, 祗, 閟 …) are not here.
const std::vector<ClassicalVariant> kVariants = {
    {u"隠", u"隐"}, {u"疎", u"疏"}, {u"踈", u"疏"}, {u"簷", u"檐"}, {u"鴈", u"雁"},
    {u"遶", u"绕"}, {u"鬰", u"郁"}, {u"髪", u"发"}, {u"頼", u"赖"}, {u"浄", u"净"},
    {u"徧", u"遍"}, {u"慙", u"惭"}, {u"鶑", u"莺"}, {u"谿", u"溪"}, {u"粧", u"妆"},
    {u"劒", u"剑"}, {u"劔", u"剑"}, {u"鬭", u"斗"}, {u"鬬", u"斗"}, {u"媿", u"愧"},
    {u"蘂", u"蕊"}, {u"臯", u"皋"}, {u"僊", u"仙"}, {u"猨", u"猿"}, {u"髙", u"高"},
    {u"珮", u"佩"}, {u"鼇", u"鳌"}, {u"巵", u"卮"}, {u"馿", u"驴"}, {u"櫂", u"棹"},
    {u"煖", u"暖"}, {u"嬾", u"懒"}, {u"賸", u"剩"}, {u"覩", u"睹"}, {u"牋", u"笺"},
    {u"歛", u"敛"}, {u"妬", u"妒"}, {u"隣", u"邻"}, {u"餠", u"饼"}, {u"罇", u"樽"},
    {u"閙", u"闹"}, {u"懽", u"欢"}, {u"寛", u"宽"}, {u"椀", u"碗"}, {u"懃", u"勤"},
    {u"鉏", u"锄"}, {u"筯", u"箸"}, {u"褭", u"袅"}, {u"幷", u"并"}, {u"鳯", u"凤"},
    {u"峩", u"峨"}, {u"怱", u"匆"}, {u"檝", u"楫"}, {u"缾", u"瓶"}, {u"堦", u"阶"},
    {u"髣", u"仿"}, {u"髴", u"佛"}, {u"畧", u"略"}, {u"燄", u"焰"}, {u"秪", u"只"},
    {u"潄", u"漱"}, {u"穉", u"稚"}, {u"虀", u"齑"}, {u"荅", u"答"},
    {u"牕", u"窗"}, {u"窻", u"窗"}, {u"窓", u"窗"}, {u"牎", u"窗"}, {u"皷", u"鼓"},
    {u"氷", u"冰"}, {u"栢", u"柏"}, {u"逺", u"远"},
};

bool IsLineEnd(char16_t c) {
  return c == u'，' || c == u'。' || c == u'？' || c == u'！' || c == u'；' || c == u'、' ||
         c == u'：' || c == u',' || c == u'.' || c == u'?' || c == u'!' || c == u';' ||
         c == u':';
}

bool IsOpenBracket(char16_t c) {
  return c == u'（' || c == u'(' || c == u'〔' || c == u'[' || c == u'【' || c == u'［';
}
bool IsCloseBracket(char16_t c) {
  return c == u'）' || c == u')' || c == u'〕' || c == u']' || c == u'】' || c == u'］';
}
// Quotes and title marks around words inside a line; they are dropped.
bool IsQuote(char16_t c) {
  return c == u'“' || c == u'”' || c == u'‘' || c == u'’' || c == u'「' || c == u'」' ||
         c == u'『' || c == u'』' || c == u'《' || c == u'》' || c == u'〈' || c == u'〉' ||
         c == u'"' || c == u' ' || c == u'　' || c == u'\t' || c == u'\r';
}

}  // namespace

const std::vector<ClassicalVariant>& ClassicalVariants() { return kVariants; }

bool IsHanUnit(char16_t c) {
  return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0xF900 && c <= 0xFAFF) || c == 0x3007 ||
         (c >= 0xD840 && c <= 0xD8BF);  // the lead unit of planes 2 and 3 (U+20000–U+3FFFF)
}

ClassicalText::ClassicalText(
    const std::vector<std::pair<std::u16string, std::u16string>>& phrases,
    const std::vector<std::pair<std::u16string, std::u16string>>& characters) {
  for (const auto& [traditional, simplified] : phrases) {
    if (traditional.empty() || simplified.empty()) continue;
    phrases_.insert_or_assign(traditional, simplified);
    longest_phrase_ = std::max(longest_phrase_, traditional.size());
    if (phrase_starts_.find(traditional[0]) == std::u16string::npos) {
      phrase_starts_ += traditional[0];
    }
  }
  for (const auto& [traditional, forms] : characters) {
    const std::vector<std::u16string_view> candidates = SplitSpaces(forms);
    if (traditional.empty() || candidates.empty()) continue;
    characters_.insert_or_assign(traditional, std::u16string(candidates.front()));
  }
  for (const ClassicalVariant& row : kVariants) {
    characters_.insert_or_assign(std::u16string(row.variant), std::u16string(row.standard));
  }
}

std::u16string ClassicalText::Simplify(std::u16string_view text) const {
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    // The longest phrase that starts here, as OpenCC's maximum forward match takes it.
    bool matched = false;
    const bool starts_phrase = phrase_starts_.find(text[i]) != std::u16string::npos;
    for (size_t length = starts_phrase ? std::min(longest_phrase_, text.size() - i) : 0;
         length >= 2; --length) {
      const auto phrase = phrases_.find(std::u16string(text.substr(i, length)));
      if (phrase == phrases_.end()) continue;
      out += phrase->second;
      i += length;
      matched = true;
      break;
    }
    if (matched) continue;
    const bool pair = text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() &&
                      text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    const std::u16string character(text.substr(i, pair ? 2 : 1));
    const auto simplified = characters_.find(character);
    out += simplified == characters_.end() ? character : simplified->second;
    i += character.size();
  }
  return out;
}

VerseLines SplitVerse(std::u16string_view text) {
  VerseLines verse;
  std::u16string line;
  bool damaged = false;
  int depth = 0;  // inside brackets: an editor's note, dropped
  auto close = [&](char16_t mark) {
    if (line.empty() && !damaged) return;  // two marks in a row ("？！"): the line ended
    if (damaged) {
      line.clear();
      ++verse.lost;
    }
    verse.lines.push_back(std::move(line));
    verse.ends.push_back(mark);
    line.clear();
    damaged = false;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (IsOpenBracket(c)) {
      ++depth;
      continue;
    }
    if (IsCloseBracket(c)) {
      if (depth > 0) --depth;
      continue;
    }
    if (depth > 0) continue;
    if (c == u'\n') {  // a paragraph without a closing mark still ends its line
      close(0);
      continue;
    }
    if (IsLineEnd(c)) {
      close(c);
      continue;
    }
    if (IsQuote(c)) continue;
    if (IsHanUnit(c)) {
      line += c;
      if (c >= 0xD800 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        line += text[++i];
      }
      continue;
    }
    damaged = true;  // □, a stray letter or digit: the line is not the poet's
  }
  if (!line.empty() || damaged) close(0);
  return verse;
}

}  // namespace databuild
