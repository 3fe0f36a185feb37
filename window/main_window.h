// The main window: a folder list beside a large pink view, a search box and the "查找" button,
// with the function keys as the only menu. The window builds its controls, places them on
// every resize and hands each event to the plain procedures of the engine and app/.
//
// window/ holds only what needs Qt: this window, folder_list.h (folder_list_), window_host.h (the
// host over the controls) and quit_signals.h (the signals that close the window). What each
// event does is decided in app/: start-up and shut-down in app/startup.h, Find and folder
// selection in app/flows.h, keys in app/keys.h.
#pragma once
#include <QMainWindow>
#include <QString>
#include <memory>

#include "app/notes_lock.h"
#include "app/session.h"
#include "host/host.h"

class FolderList;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace host {
class QtHost;
}

namespace window {

class WindowHost;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // desktop: where message boxes, documents, programs and the file browser go (the Qt
  // desktop services when null). start_folder: the folder list's first folder (the process's
  // current folder when empty).
  explicit MainWindow(host::Host* desktop = nullptr, const QString& start_folder = {});
  ~MainWindow() override;

  void Start();  // start-up, the program's first event
  // Closes the window from outside (a signal to end the program) as the user would: a message
  // box still open is put away as if answered, the shut-down runs, and from then on nothing is
  // shown, opened or started, and a start-up still to come does not run.
  void EndFromOutside();
  const app::Session& session() const { return session_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Sees every key pressed in the window before the control with the focus does; also
  // places the controls when the client area changes size.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void PlaceControls();
  template <typename Handler>
  void HandleEvent(Handler handler);  // runs one event's work, then shows the view

  void OnFindClicked();
  void OnSaveClicked();
  void OnFolderClicked();
  void OnFolderEnter();
  void OnKeyDown(int key_code);

  QWidget* client_ = nullptr;           // the client area the controls stand in
  QPlainTextEdit* view_ = nullptr;      // the view: every lookup writes its result here
  QLineEdit* search_box_ = nullptr;     // the search box
  QPushButton* find_button_ = nullptr;  // "查找": looks up the search box (or the view)
  QPushButton* save_button_ = nullptr;  // "文本数据保存": saves the view as an article
  FolderList* folder_list_ = nullptr;   // the folder list: selecting a folder looks it up
  QListWidget* file_list_ = nullptr;    // a hidden helper, kept in the layout
  QLabel* title_label_ = nullptr;       // the title: opens the last selected folder
  QLabel* web_label_ = nullptr;            // the web label: opens the page about Zelora
  QLabel* prompt_label_ = nullptr;      // the prompt above the search box
  QLabel* support_label_ = nullptr;     // "支持作者": the support text and the banner
  QLabel* banner_ = nullptr;            // the banner
  QLabel* banner_holder_ = nullptr;     // hidden holder of the banner picture

  app::Session session_{host::DiskFiles()};             // the program folder, on the disk
  app::NotesFolderLock notes_lock_{host::DiskFiles()};  // held shared until the window closes
  bool ended_from_outside_ = false;  // EndFromOutside ran: a start-up still to come does not
  std::unique_ptr<host::QtHost> own_desktop_;
  std::unique_ptr<WindowHost> host_;
};

}  // namespace window
