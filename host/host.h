// What the engine and the window need of the toolkit and the shell: the view text,
// message boxes, opening documents, starting programs, listing a folder's files and the
// file writes.
//
// host/ is this interface and its implementations: qt_host.h, the desktop services through
// Qt; path_text.h, paths to and from UTF-16; file_writes.h, the writes that replace files;
// file_set.h, replacing a set of files under a journal; file_lock.h, locks with a time limit;
// regular_file.h, reading a file only when it is a regular one.
// The other hosts live with their program: window/window_host.h, cli/console_host.h, and the
// data builder's own in databuild/builder.cpp; the recording host of the tests is
// testing/fake_host.h.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace host {

class FileWrites;

#ifdef _WIN32
inline constexpr char16_t kSeparator = u'\\';  // the platform's folder separator
#else
inline constexpr char16_t kSeparator = u'/';  // the platform's folder separator
#endif

class Host {
 public:
  virtual ~Host() = default;
  // The text of Text1; the reference holds until the view is next set.
  virtual const std::u16string& ViewText() const = 0;
  virtual void SetViewText(std::u16string_view text) = 0;    // replaces the text of Text1
  virtual void ShowMessage(std::u16string_view text) = 0;    // modal, titled "Zelora", OK only
  virtual void OpenDocument(std::u16string_view target) = 0;  // a file or web address; never run
  // Starts a program detached, without waiting; the arguments are never joined into one
  // command string or passed through a shell. False when the program could not be started.
  virtual bool Launch(const std::u16string& program,
                      const std::vector<std::u16string>& arguments) = 0;
  // The ordinary files of a folder (regular files whose names do not start with "."), in
  // ascending code-point order of their names. A missing folder lists nothing.
  virtual std::vector<std::u16string> FileList(const std::u16string& folder) const;
  virtual char16_t Separator() const { return kSeparator; }
  // The folder list (Dir1) shows this folder and re-reads it from disk. Hosts without a
  // folder list ignore it.
  virtual void ShowFolder(const std::u16string& folder) { (void)folder; }
  // The full path of the folder list's selected entry, without a trailing separator (a root
  // keeps its own); the current folder itself when no other entry is selected. Hosts without
  // a folder list answer "".
  virtual std::u16string SelectedFolder() const { return {}; }
  // Opens the desktop's file browser on a folder ("" opens it at its own default place);
  // detached, never through a shell.
  virtual void OpenFileBrowser(const std::u16string& folder) { (void)folder; }

  // The writes that replace files (articles, catalogs); the disk's own unless a test's.
  virtual FileWrites& Writes();

  // The window. Hosts without one ignore these.
  virtual void ShowWindow() {}                   // shows the window, centred on the screen
  virtual void CloseWindow() {}                  // closes the window; its shut-down runs
  virtual void EndProgram() {}                   // ends at once, without the shut-down
  virtual void FocusView() {}                    // the view (Text1) takes the input focus
  virtual void FocusFolderList() {}              // the folder list (Dir1) takes the input focus
  // Image1 shows the banner picture (true), or is empty while Picture2 holds it (false).
  virtual void ShowBanner(bool shown) { (void)shown; }
};

// The file list every host uses unless it has its own: ordinary files, code-point order.
std::vector<std::u16string> ListOrdinaryFiles(const std::u16string& folder);

}  // namespace host
