// A host for tests: records what was asked of it; tests read the fields directly.
#pragma once
#include <string>
#include <vector>

#include "host/files.h"
#include "host/host.h"

namespace host {

class FakeHost : public Host {
 public:
  std::u16string view;                                // the view text
  std::u16string selection;                           // what ViewSelection answers
  std::vector<ViewRun> marks;                         // the runs marked since the view was set
  std::vector<std::u16string> messages;               // message boxes, in order
  std::vector<std::u16string> opened;                 // documents opened, in order
  std::vector<std::vector<std::u16string>> launched;  // program then arguments, in order
  std::vector<std::u16string> shown_folders;          // folders the folder list was set to
  bool launch_succeeds = true;                        // what Launch answers
  std::u16string selected_folder;                     // what SelectedFolder answers
  std::vector<std::u16string> browsed;                // folders the file browser was opened on
  int windows_shown = 0;                              // ShowWindow calls
  int windows_closed = 0;                             // CloseWindow calls
  int programs_ended = 0;                             // EndProgram calls
  std::vector<std::u16string> focused;                // u"view" / u"folder list", in order
  bool banner_shown = true;  // the window is designed with the banner shown

  const std::u16string& ViewText() const override { return view; }
  void SetViewText(std::u16string_view text) override {
    view = text;
    selection.clear();
    marks.clear();
  }
  std::u16string ViewSelection() const override { return selection; }
  void MarkView(const std::vector<ViewRun>& runs) override { marks = runs; }
  void ShowMessage(std::u16string_view text) override { messages.emplace_back(text); }
  void OpenDocument(std::u16string_view target) override { opened.emplace_back(target); }
  bool Launch(const std::u16string& program,
              const std::vector<std::u16string>& arguments) override {
    std::vector<std::u16string> call{program};
    call.insert(call.end(), arguments.begin(), arguments.end());
    launched.push_back(std::move(call));
    return launch_succeeds;
  }
  // Like a folder list, showing a folder selects it: its path without a trailing separator.
  void ShowFolder(const std::u16string& folder) override {
    shown_folders.push_back(folder);
    selected_folder = folder;
    while (selected_folder.size() > 1 && selected_folder.back() == kSeparator) {
      selected_folder.pop_back();
    }
  }
  std::u16string SelectedFolder() const override { return selected_folder; }
  void OpenFileBrowser(const std::u16string& folder) override { browsed.push_back(folder); }
  void ShowWindow() override { ++windows_shown; }
  void CloseWindow() override { ++windows_closed; }
  void EndProgram() override { ++programs_ended; }
  void FocusView() override { focused.push_back(u"view"); }
  void FocusFolderList() override { focused.push_back(u"folder list"); }
  void ShowBanner(bool shown) override { banner_shown = shown; }
};

}  // namespace host
