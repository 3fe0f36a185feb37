// The command-line host: the view is kept in memory and printed at the end; message boxes,
// opened documents and started programs become lines on standard error as they happen. Also
// the tool's one real program start, the word-list unpacker, which it waits for.
//
// cli/ is zelora-lookup: main.cpp parses the command line and runs app/'s flows (and the
// unpacking of app/word_list_unpacker.h) with this host.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "host/host.h"

namespace cli {

// One line for standard error: CR, LF and backslash written as \r, \n and \\.
std::string EscapeLine(std::u16string_view text);

// The view as a terminal shows an answer: without the window's guide lines above an entry or a
// folder's composition, every line break (CR LF, or a CR alone) one LF, and a LF at the end
// of a text that has any.
std::u16string TerminalText(std::u16string_view view);

class ConsoleHost : public host::Host {
 public:
  explicit ConsoleHost(std::FILE* log) : log_(log) {}
  const std::u16string& ViewText() const override { return view_; }
  void SetViewText(std::u16string_view text) override { view_ = text; }
  void ShowMessage(std::u16string_view text) override;
  void OpenDocument(std::u16string_view target) override;
  bool Launch(const std::u16string& program,
              const std::vector<std::u16string>& arguments) override;

 private:
  std::FILE* log_;
  std::u16string view_;
};

}  // namespace cli
