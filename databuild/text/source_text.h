// The sources' text as the builder takes it apart: UTF-8 to and from UTF-16, tokens between
// spaces, characters as code points and hexadecimal digits; and lines put together with
// CR LF, as the entries hold them.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace databuild {

// Text of a UTF-8 string from a source.
std::u16string FromSourceText(std::string_view utf8);

// UTF-8 of a text, for messages and the report.
std::string Utf8(std::u16string_view text);

// The space-separated tokens of a text (a reading, a list of forms, a line of a word list);
// empty ones are skipped.
std::vector<std::u16string_view> SplitSpaces(std::u16string_view text);

// The characters of a text, each as one unit or a surrogate pair.
std::vector<std::u16string> Characters(std::u16string_view text);

// Whether the text holds a surrogate: a character beyond the first plane.
bool HasSurrogate(std::u16string_view text);

// The value of a hexadecimal digit (0-9, a-f, A-F); -1 for any other character.
int HexDigitValue(char16_t c);

// Adds `line` to `text` after a CR LF, or as the whole text when `text` is empty.
void AppendLine(std::u16string& text, std::u16string_view line);
// The lines put together by AppendLine, in order.
std::u16string JoinLines(const std::vector<std::u16string>& lines);

}  // namespace databuild
