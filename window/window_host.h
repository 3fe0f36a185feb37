// The host the window hands to the engine and the flows: the view text lives in view, the
// folder list is folder_list, the file list file_list; message boxes, documents, programs and the
// file browser go to the desktop services it is given (a recording host in tests).
#pragma once
#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/view_text.h"
#include "host/host.h"

class FolderList;
class QLabel;
class QMainWindow;
class QPlainTextEdit;

namespace window {

// The controls the host works on.
struct WindowControls {
  QMainWindow* window = nullptr;
  QPlainTextEdit* view = nullptr;     // the view
  FolderList* folder_list = nullptr;  // the folder list
  QLabel* banner = nullptr;           // the banner
  QLabel* banner_holder = nullptr;    // the hidden holder of the banner picture
};

// Characters put into view per turn of the event loop.
inline constexpr qsizetype kViewPieceLength = qsizetype{1} << 17;

class WindowHost : public host::Host {
 public:
  WindowHost(const WindowControls& controls, host::Host& desktop);

  // The view text is kept exactly as written (CR LF and lone CRs); view shows it with plain
  // line breaks once the event that wrote it is over (ShowView), a very long paragraph cut
  // into several (app::DisplayPieces). A text the user edited in view is read back with CR LF
  // line breaks, and without the cuts.
  const std::u16string& ViewText() const override;
  void SetViewText(std::u16string_view text) override;
  std::u16string ViewSelection() const override;
  // The runs are shown in the marked colours of app/meter_view.h once the text is in view,
  // unless a paragraph of it had to be cut (no check is that long).
  void MarkView(const std::vector<host::ViewRun>& runs) override;
  // Puts the latest view text into view, if it changed. A long text goes in piece by piece,
  // one piece per turn of the event loop, so the window keeps answering; view is read-only
  // until the last piece is in, and a newer view replaces it at once.
  void ShowView();
  bool ViewLoading() const { return pieces_ && !pieces_->Done(); }

  void ShowMessage(std::u16string_view text) override;
  void OpenDocument(std::u16string_view target) override;
  bool Launch(const std::u16string& program, const std::vector<std::u16string>& arguments) override;
  void OpenFileBrowser(const std::u16string& folder) override;

  void ShowFolder(const std::u16string& folder) override;
  std::u16string SelectedFolder() const override;

  void ShowWindow() override;
  void CloseWindow() override;
  void EndProgram() override;
  void FocusView() override;
  void FocusFolderList() override;
  void ShowBanner(bool shown) override;

  bool Ending() const { return ending_; }  // the program ends without its shut-down
  // From now on no message box is shown and nothing is opened or started (the program is
  // ending from outside); Launch answers false.
  void StopDesktop() { desktop_stopped_ = true; }

 private:
  void AppendViewPiece(bool first);  // the next piece of pieces_ into view
  void ShowMarks();                  // marks_ over the text in view

  WindowControls controls_;
  host::Host& desktop_;
  mutable std::u16string view_text_;          // the view text as the engine wrote it
  bool view_changed_ = false;                 // view_text_ is not in view yet
  mutable bool user_edited_ = false;          // view was edited since view_text_ was taken
  bool writing_view_ = false;                 // view is being filled by the host, not the user
  std::optional<app::DisplayPieces> pieces_;  // of view_text_, while it goes into view
  unsigned display_generation_ = 0;           // which ShowView the pending pieces belong to
  std::vector<host::ViewRun> marks_;          // runs of view_text_ to mark
  bool view_cut_ = false;                     // a paragraph of the text in view was cut
  bool ending_ = false;
  bool desktop_stopped_ = false;  // StopDesktop ran
};

}  // namespace window
