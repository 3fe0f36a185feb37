// What the programs need of the window and the desktop: the view text, message boxes, opening
// documents, starting programs, the folder list and the window itself. Every file operation
// goes through host/files.h instead.
//
// host/ is these two seams and what they are made of: files.h, the file system, with
// disk_files.cpp on the disk; file_writes.h, replacing one file; file_set.h, replacing a set of
// files under a journal; path_text.h, paths to and from UTF-16; qt_host.h, the desktop services
// through Qt. The other hosts live with their program: window/window_host.h, cli/console_host.h;
// the recording host of the tests is testing/fake_host.h, the file system in memory
// testing/memory_files.h.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// A run of the view text: where it starts and how long it is, in UTF-16 code units.
struct ViewRun {
  size_t start;
  size_t length;
  bool operator==(const ViewRun&) const = default;
};

class Host {
 public:
  virtual ~Host() = default;
  // The view's text; the reference holds until the view is next set.
  virtual const std::u16string& ViewText() const = 0;
  virtual void SetViewText(std::u16string_view text) = 0;     // replaces the view's text
  // The part of the view the user selected, as view text (CR LF line breaks); "" when nothing
  // is selected. Hosts without a view answer "".
  virtual std::u16string ViewSelection() const { return {}; }
  // Makes runs of the view text stand out (a check's characters in breach) until the view is
  // next set. Hosts without a view ignore it.
  virtual void MarkView(const std::vector<ViewRun>& runs) { (void)runs; }
  virtual void ShowMessage(std::u16string_view text) = 0;     // modal, titled "Zelora", OK only
  virtual void OpenDocument(std::u16string_view target) = 0;  // a file or web address; never run
  // Starts a program detached, without waiting; the arguments are never joined into one
  // command string or passed through a shell. False when the program could not be started.
  virtual bool Launch(const std::u16string& program,
                      const std::vector<std::u16string>& arguments) = 0;
  // The folder list shows this folder and re-reads it from disk. Hosts without a
  // folder list ignore it.
  virtual void ShowFolder(const std::u16string& folder) { (void)folder; }
  // The full path of the folder list's selected entry, without a trailing separator (a root
  // keeps its own); the current folder itself when no other entry is selected. Hosts without
  // a folder list answer "".
  virtual std::u16string SelectedFolder() const { return {}; }
  // Opens the desktop's file browser on a folder ("" opens it at its own default place);
  // detached, never through a shell.
  virtual void OpenFileBrowser(const std::u16string& folder) { (void)folder; }

  // The window. Hosts without one ignore these.
  virtual void ShowWindow() {}       // shows the window, centred on the screen
  virtual void CloseWindow() {}      // closes the window; its shut-down runs
  virtual void EndProgram() {}       // ends at once, without the shut-down
  virtual void FocusView() {}        // the view takes the input focus
  virtual void FocusFolderList() {}  // the folder list takes the input focus
  // The banner is shown (true), or hidden while its holder keeps the picture (false).
  virtual void ShowBanner(bool shown) { (void)shown; }
};

}  // namespace host
