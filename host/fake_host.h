// A host for tests: records what was asked of it; tests read the fields directly.
#pragma once
#include <string>
#include <vector>

#include "host/host.h"

namespace host {

class FakeHost : public Host {
 public:
  std::u16string view;                            // the view text
  std::vector<std::u16string> messages;           // message boxes, in order
  std::vector<std::u16string> opened;             // documents opened, in order
  std::vector<std::vector<std::u16string>> launched;  // program then arguments, in order
  std::vector<std::u16string> shown_folders;      // folders the folder list was set to
  bool launch_succeeds = true;                    // what Launch answers

  std::u16string ViewText() const override { return view; }
  void SetViewText(std::u16string_view text) override { view = text; }
  void ShowMessage(std::u16string_view text) override { messages.emplace_back(text); }
  void OpenDocument(std::u16string_view target) override { opened.emplace_back(target); }
  bool Launch(const std::u16string& program,
              const std::vector<std::u16string>& arguments) override {
    std::vector<std::u16string> call{program};
    call.insert(call.end(), arguments.begin(), arguments.end());
    launched.push_back(std::move(call));
    return launch_succeeds;
  }
  void ShowFolder(const std::u16string& folder) override { shown_folders.push_back(folder); }
};

}  // namespace host
