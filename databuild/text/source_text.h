// The sources' text as the builder takes it apart: UTF-8 to and from UTF-16, tokens between
// spaces, and characters as code points.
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

}  // namespace databuild
