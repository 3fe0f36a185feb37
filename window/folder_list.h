// The folder list: the folders along the current path, from the root down to the
// current folder, then the current folder's subfolders. Entries are numbered as the window's
// rules expect: the current folder is -1, its ancestors -2, -3, … upwards, and its
// subfolders 0, 1, … in name order, or in the order the folder's order file gives
// (engine/folder_order.h).
#pragma once
#include <QListWidget>
#include <QString>
#include <vector>

class FolderList : public QListWidget {
  Q_OBJECT

 public:
  explicit FolderList(QWidget* parent = nullptr);

  // Shows a folder (a trailing separator is allowed) and re-reads it from disk; the current
  // folder becomes the selected entry. A path that is not a folder leaves the current folder
  // shown, re-read, and returns false.
  bool SetPath(const QString& folder);
  QString Path() const;  // the current folder, native separators, no trailing separator
  void Refresh();        // re-reads the current folder's subfolders

  int ListIndex() const;               // the selected entry's number (-1: the current folder)
  int ListCount() const;               // how many subfolders are listed
  QString EntryPath(int index) const;  // an entry's full path; "" for a number not listed
  QString SelectedPath() const { return EntryPath(ListIndex()); }

 signals:
  void Clicked();       // the user selected another entry, with the mouse or the keyboard
  void EnterPressed();  // Enter was pressed in the list

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void ReportSelection();  // raises Clicked when the user moved the selection

  std::vector<QString> paths_;  // every row's full path, internal separators
  int current_row_ = -1;        // the row of the current folder
  int reported_row_ = -1;       // the selected row as last reported or set
};
