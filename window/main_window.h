// The main window: a folder list beside a large pink view, a search box and the "查找" button,
// with the function keys as the only menu. The window builds its controls, places them on
// every resize and hands each event to the plain procedures of the engine and app/.
//
// window/ holds only what needs Qt: this window, folder_list.h (Dir1), window_host.h (the
// host over the controls) and quit_signals.h (the signals that close the window). What each
// event does is decided in app/: start-up and shut-down in app/startup.h, Find and folder
// selection in app/flows.h, keys in app/keys.h.
#pragma once
#include <QMainWindow>
#include <QString>
#include <memory>

#include "app/notes_lock.h"
#include "engine/app_state.h"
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
  const engine::AppState& state() const { return state_; }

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

  QWidget* client_ = nullptr;       // the client area the controls stand in
  QPlainTextEdit* Text1 = nullptr;  // the view: every lookup writes its result here
  QLineEdit* Text2 = nullptr;       // the search box
  QPushButton* Command1 = nullptr;  // "查找": looks up the search box (or the view)
  QPushButton* Command2 = nullptr;  // "文本数据保存": saves the view as an article
  FolderList* Dir1 = nullptr;       // the folder list: selecting a folder looks its name up
  QListWidget* File1 = nullptr;     // hidden file list of the data folder
  QLabel* Label1 = nullptr;         // the title: opens the last selected folder
  QLabel* Label2 = nullptr;         // the web label: opens the message board
  QLabel* Label3 = nullptr;         // the prompt above the search box
  QLabel* Label4 = nullptr;         // "支持作者": the support text and the banner
  QLabel* Image1 = nullptr;         // the banner
  QLabel* Picture2 = nullptr;       // hidden holder of the banner picture

  engine::AppState state_;
  app::NotesFolderLock notes_lock_;  // held shared from start-up until the window closes
  bool ended_from_outside_ = false;  // EndFromOutside ran: a start-up still to come does not
  std::unique_ptr<host::QtHost> own_desktop_;
  std::unique_ptr<WindowHost> host_;
};

}  // namespace window
