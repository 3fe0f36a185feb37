// The window's host: Text1, Dir1, File1 and the banner, plus the desktop services.
#include "window/window_host.h"

#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QScreen>

#include "window/folder_list.h"
#include "window/view_text.h"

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
    view_text_ = FromDisplayText(controls_.Text1->document()->toRawText().toStdU16String());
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
  writing_view_ = true;
  controls_.Text1->setPlainText(ToQString(ToDisplayText(view_text_)));
  writing_view_ = false;
  view_changed_ = false;
}

void WindowHost::ShowMessage(std::u16string_view text) {
  ShowView();  // the box is modal over the window: show the view as it stands
  desktop_.ShowMessage(text);
}

void WindowHost::OpenDocument(std::u16string_view target) { desktop_.OpenDocument(target); }

bool WindowHost::Launch(const std::u16string& program,
                        const std::vector<std::u16string>& arguments) {
  return desktop_.Launch(program, arguments);
}

void WindowHost::OpenFileBrowser(const std::u16string& folder) { desktop_.OpenFileBrowser(folder); }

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
