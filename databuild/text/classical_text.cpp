// Converting the poems' text and taking it apart into verse lines.
#include "databuild/text/classical_text.h"

#include <algorithm>

#include "databuild/text/source_text.h"

namespace databuild {
namespace {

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

bool IsHanUnit(char16_t c) {
  return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0xF900 && c <= 0xFAFF) || c == 0x3007 ||
         (c >= 0xD840 && c <= 0xD8BF);  // the lead unit of planes 2 and 3 (U+20000–U+3FFFF)
}

ClassicalText::ClassicalText(
    const std::vector<std::pair<std::u16string, std::u16string>>& phrases,
    const std::vector<std::pair<std::u16string, std::u16string>>& characters,
    const std::vector<ClassicalVariant>& variants) {
  // "老態龍鍾\t老态龙钟 老态龙锺": the first form is the usual one. The conversion takes the
  // longest row at each place, as OpenCC's maximum forward match takes its phrases.
  for (const auto* table : {&phrases, &characters}) {
    for (const auto& [traditional, forms] : *table) {
      const std::vector<std::u16string_view> candidates = SplitSpaces(forms);
      if (!candidates.empty()) forms_.Add(traditional, candidates.front());
    }
  }
  for (const ClassicalVariant& row : variants) forms_.Add(row.variant, row.standard);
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
