// Messages, documents and launches reported on standard error, one line each.
#include "cli/console_host.h"

#include "host/path_text.h"

namespace cli {

std::string EscapeLine(std::u16string_view text) {
  const std::u8string utf8 = host::ToUtf8(text);
  std::string line;
  line.reserve(utf8.size());
  for (char8_t c : utf8) {
    switch (c) {
      case u8'\r': line += "\\r"; break;
      case u8'\n': line += "\\n"; break;
      case u8'\\': line += "\\\\"; break;
      default: line.push_back(static_cast<char>(c));
    }
  }
  return line;
}

void ConsoleHost::ShowMessage(std::u16string_view text) {
  std::fprintf(log_, "message: %s\n", EscapeLine(text).c_str());
}

void ConsoleHost::OpenDocument(std::u16string_view target) {
  std::fprintf(log_, "open: %s\n", EscapeLine(target).c_str());
}

bool ConsoleHost::Launch(const std::u16string& program,
                         const std::vector<std::u16string>& arguments) {
  std::string line = "launch: " + EscapeLine(program);
  for (const std::u16string& argument : arguments) line += " " + EscapeLine(argument);
  std::fprintf(log_, "%s\n", line.c_str());
  return true;
}

}  // namespace cli
