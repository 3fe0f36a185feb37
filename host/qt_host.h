// The desktop services through Qt: modal message boxes, opening documents and web addresses,
// starting programs detached, the file browser and ending the program. It has no view or
// folder list of its own (the window adds those); without a window the view text is kept in
// memory.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"

class QWidget;

namespace host {

class QtHost : public Host {
 public:
  explicit QtHost(QWidget* owner = nullptr);  // message boxes are modal over owner

  const std::u16string& ViewText() const override { return view_; }
  void SetViewText(std::u16string_view text) override { view_ = text; }
  // A modal box titled "Zelora" with the text (never read as rich text) and an OK button.
  void ShowMessage(std::u16string_view text) override;
  // A web address (http, https, ftp, mailto) opens in the browser; anything else is taken as
  // a local file and opened with the desktop's application for it. Nothing is executed. When
  // the desktop cannot open it, a message box says so ("打不开：" and the target).
  void OpenDocument(std::u16string_view target) override;
  // QProcess::startDetached: program and arguments apart, no shell, no waiting.
  bool Launch(const std::u16string& program, const std::vector<std::u16string>& arguments) override;
  // "explorer.exe" with the folder on Windows; elsewhere the desktop's file manager on the
  // folder, or on the home folder when none is given.
  void OpenFileBrowser(const std::u16string& folder) override;
  void EndProgram() override;  // leaves the event loop at once

 private:
  QWidget* owner_;
  std::u16string view_;
};

}  // namespace host
