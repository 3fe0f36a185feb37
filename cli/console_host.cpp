// Messages, documents and launches reported on standard error, one line each.
#include "cli/console_host.h"

#include "app/flows.h"
#include "host/path_text.h"

namespace cli {

// Backslash, CR and LF are escaped so each report stays on one line and can be read back
// unambiguously. For example, a CR LF becomes the four bytes \r\n, and a literal backslash becomes
// two.
std::string EscapeLine(std::u16string_view text) {
  const std::u8string utf8 = host::ToUtf8(text);
  std::string line;
  line.reserve(utf8.size());
  for (char8_t c : utf8) {
    switch (c) {
      case u8'\r': line += "\\r"; break;
      case u8'\n': line += "\\n"; break;
      case u8'\\': line += "\\\\"; break;
      // Bytes of multibyte UTF-8 sequences pass through unchanged.
      default: line.push_back(static_cast<char>(c));
    }
  }
  return line;
}

std::u16string TerminalText(std::u16string_view view) {
  // The guide is checked before the header, so a view starting with both loses both, each at most
  // once.
  for (const std::u16string_view guide : {app::kGuideText, app::kFolderHeader}) {
    if (view.starts_with(guide)) view.remove_prefix(guide.size());
  }
  while (view.starts_with(u"\r\n")) view.remove_prefix(2);  // after the folder's header
  std::u16string text;
  text.reserve(view.size() + 1);
  for (size_t i = 0; i < view.size(); ++i) {
    if (view[i] != u'\r') {
      text.push_back(view[i]);
    } else {
      text.push_back(u'\n');
      if (i + 1 < view.size() && view[i + 1] == u'\n') ++i;
    }
  }
  if (!text.empty() && text.back() != u'\n') text.push_back(u'\n');
  return text;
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
  // Only reports the launch; nothing is started, and success is always returned.
  return true;
}

}  // namespace cli
