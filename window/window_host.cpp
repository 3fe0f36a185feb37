// The window's host: Text1, Dir1, File1 and the banner, plus the desktop services.
#include "window/window_host.h"

#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>

#include "app/view_text.h"
#include "window/folder_list.h"

namespace window {
namespace {

QString ToQString(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

}  // namespace

WindowHost::WindowHost(const WindowControls& controls, host::Host& desktop)
    : controls_(controls), desktop_(desktop) {
  QObject::connect(controls_.Text1, &QPlainTextEdit::textChanged, controls_.Text1, [this] {
    if (!writing_view_) user_edited_ = true;
  });
}

std::u16string WindowHost::ViewText() const {
  if (user_edited_) {
    // Only the user's own edits are read back; the engine's text stays as it was written.
    view_text_ = app::FromDisplayText(controls_.Text1->document()->toRawText().toStdU16String());
    user_edited_ = false;
  }
  return view_text_;
}

void WindowHost::SetViewText(std::u16string_view text) {
  view_text_ = text;
  user_edited_ = false;
  view_changed_ = true;
}

void WindowHost::ShowView() {
  if (!view_changed_) return;
  view_changed_ = false;
  ++display_generation_;
  display_text_ = ToQString(app::ToDisplayText(view_text_));
  display_offset_ = 0;
  AppendViewPiece();
}

void WindowHost::AppendViewPiece() {
  QPlainTextEdit* view = controls_.Text1;
  qsizetype length = std::min(kViewPieceLength, display_text_.size() - display_offset_);
  // A piece never ends between the two halves of a surrogate pair.
  if (display_offset_ + length < display_text_.size() &&
      display_text_.at(display_offset_ + length - 1).isHighSurrogate()) {
    ++length;
  }
  const QString piece = display_text_.mid(display_offset_, length);
  writing_view_ = true;
  if (display_offset_ == 0) {
    view->setPlainText(piece);  // the caret at the start, the view scrolled to the top
  } else {
    QTextCursor end(view->document());
    end.movePosition(QTextCursor::End);
    end.insertText(piece);
  }
  writing_view_ = false;
  display_offset_ += length;
  if (ViewLoading()) {
    view->setReadOnly(true);
    view->document()->setUndoRedoEnabled(false);
    const unsigned generation = display_generation_;
    QTimer::singleShot(0, view, [this, generation] {
      if (generation == display_generation_) AppendViewPiece();
    });
    return;
  }
  display_text_.clear();
  display_offset_ = 0;
  view->document()->setUndoRedoEnabled(true);
  view->setReadOnly(false);
}

void WindowHost::ShowMessage(std::u16string_view text) {
  if (desktop_stopped_) return;
  ShowView();  // the box is modal over the window: show the view as it stands
  desktop_.ShowMessage(text);
}

void WindowHost::OpenDocument(std::u16string_view target) {
  if (!desktop_stopped_) desktop_.OpenDocument(target);
}

bool WindowHost::Launch(const std::u16string& program,
                        const std::vector<std::u16string>& arguments) {
  return !desktop_stopped_ && desktop_.Launch(program, arguments);
}

void WindowHost::OpenFileBrowser(const std::u16string& folder) {
  if (!desktop_stopped_) desktop_.OpenFileBrowser(folder);
}

std::vector<std::u16string> WindowHost::FileList(const std::u16string& folder) const {
  std::vector<std::u16string> names = host::ListOrdinaryFiles(folder);
  controls_.File1->clear();
  for (const std::u16string& name : names) controls_.File1->addItem(ToQString(name));
  return names;
}

void WindowHost::ShowFolder(const std::u16string& folder) {
  controls_.Dir1->SetPath(ToQString(folder));
}

std::u16string WindowHost::SelectedFolder() const {
  return controls_.Dir1->SelectedPath().toStdU16String();
}

void WindowHost::ShowWindow() {
  QMainWindow* window = controls_.window;
  if (const QScreen* screen = window->screen()) {
    const QRect available = screen->availableGeometry();
    window->move(available.center() - window->rect().center());
  }
  ShowView();
  window->show();
}

void WindowHost::CloseWindow() { controls_.window->close(); }

void WindowHost::EndProgram() {
  ending_ = true;
  desktop_.EndProgram();
  controls_.window->close();
}

void WindowHost::FocusView() { controls_.Text1->setFocus(); }

void WindowHost::FocusFolderList() { controls_.Dir1->setFocus(); }

void WindowHost::ShowBanner(bool shown) {
  if (shown) {
    controls_.Image1->setPixmap(controls_.Picture2->pixmap());
  } else if (!controls_.Image1->pixmap().isNull()) {
    controls_.Picture2->setPixmap(controls_.Image1->pixmap());
    controls_.Image1->clear();
  }
}

}  // namespace window
