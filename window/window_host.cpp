// The window's host: view, folder_list, file_list and the banner, plus the desktop services.
#include "window/window_host.h"

#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include "app/meter_view.h"
#include "app/view_text.h"
#include "window/folder_list.h"

namespace window {
namespace {

// Blocks the view cuts out of one long paragraph carry this state; ViewText joins them to the
// block above without a line break.
constexpr int kCutParagraph = 1;  // a block's user state: it continues the paragraph above

// The UTF-16 code units are copied as they are into QChars, so surrogate pairs pass through
// unchanged.
QString ToQString(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

}  // namespace

// textChanged fires for the host's own writes as well, so writing_view_ is set around them; only a
// change made while it is false counts as the user's edit.
WindowHost::WindowHost(const WindowControls& controls, host::Host& desktop)
    : controls_(controls), desktop_(desktop) {
  QObject::connect(controls_.view, &QPlainTextEdit::textChanged, controls_.view, [this] {
    if (!writing_view_) user_edited_ = true;
  });
}

// The text is rebuilt from the document only after an edit, and only once per batch of edits. For
// example, blocks "ab", "cd" (cut) and "ef" give "abcd\nef" before FromDisplayText.
const std::u16string& WindowHost::ViewText() const {
  if (user_edited_) {
    // Only the user's own edits are read back; the engine's text stays as it was written.
    // A block that only continues a long paragraph the view cut follows it without a break.
    QString shown;
    const QTextDocument* document = controls_.view->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
      if (block != document->begin() && block.userState() != kCutParagraph) shown += u'\n';
      shown += block.text();
    }
    view_text_ = app::FromDisplayText(shown.toStdU16String());
    user_edited_ = false;
  }
  return view_text_;
}

// The text is only stored here; view changes later, in ShowView. The new generation makes any
// queued piece of an older fill do nothing. The marks are cleared because they point into the old
// text.
void WindowHost::SetViewText(std::u16string_view text) {
  pieces_.reset();  // they read the text replaced here
  ++display_generation_;
  marks_.clear();
  view_text_ = text;
  user_edited_ = false;
  view_changed_ = true;
}

std::u16string WindowHost::ViewSelection() const {
  // A selection reaches across paragraphs with U+2029 between them.
  return app::FromDisplayText(controls_.view->textCursor().selectedText().toStdU16String());
}

// While the text is not in view yet, the runs are only stored; the last piece of AppendViewPiece
// shows them.
void WindowHost::MarkView(const std::vector<host::ViewRun>& runs) {
  marks_ = runs;
  if (!view_changed_ && !ViewLoading()) ShowMarks();  // the text is in view already
}

// Returns at once when nothing changed, so ShowMessage and ShowWindow can call it freely. Old
// marks are cleared because their positions belong to the old text.
void WindowHost::ShowView() {
  if (!view_changed_) return;
  view_changed_ = false;
  ++display_generation_;
  view_cut_ = false;
  controls_.view->setExtraSelections({});
  pieces_.emplace(view_text_);
  AppendViewPiece(true);
}

// A cut view gets an empty list, which also removes any earlier marks. Runs that reach past
// view_text_ are skipped, and offsets are turned into view positions by DisplayOffset.
void WindowHost::ShowMarks() {
  QList<QTextEdit::ExtraSelection> selections;
  if (!view_cut_) {
    QTextCharFormat marked;
    const auto colour = [](app::Colour c) { return QColor(c.red, c.green, c.blue); };
    marked.setBackground(colour(app::kBreachBackground));
    marked.setForeground(colour(app::kBreachText));
    QTextDocument* document = controls_.view->document();
    for (const host::ViewRun& run : marks_) {
      if (run.start + run.length > view_text_.size()) continue;
      QTextCursor cursor(document);
      cursor.setPosition(static_cast<int>(app::DisplayOffset(view_text_, run.start)));
      cursor.setPosition(static_cast<int>(app::DisplayOffset(view_text_, run.start + run.length)),
                         QTextCursor::KeepAnchor);
      selections.push_back({cursor, marked});
    }
  }
  controls_.view->setExtraSelections(selections);
}

void WindowHost::AppendViewPiece(bool first) {
  QPlainTextEdit* view = controls_.view;
  QTextDocument* document = view->document();
  const app::DisplayPiece piece = pieces_->Next(kViewPieceLength);
  // characterCount counts the document's closing paragraph separator, so the end of the text is
  // one less.
  const int start = first ? 0 : document->characterCount() - 1;  // where the piece goes
  writing_view_ = true;
  if (first) {
    view->setPlainText(ToQString(piece.text));  // the caret at the start, scrolled to the top
  } else {
    QTextCursor end(document);
    end.movePosition(QTextCursor::End);
    end.insertText(ToQString(piece.text));
  }
  // Each cut offset is relative to the piece; the block holding the next position is the
  // continuation.
  for (const size_t cut : piece.cuts) {
    document->findBlock(start + static_cast<int>(cut) + 1).setUserState(kCutParagraph);
  }
  if (!piece.cuts.empty()) view_cut_ = true;
  writing_view_ = false;
  // With pieces still left, view stays read-only and undo stays off, so the user cannot edit half
  // a text. A zero-delay timer lets the event loop turn before the next piece. The captured
  // generation drops the piece if a newer ShowView or SetViewText ran in between.
  if (ViewLoading()) {
    view->setReadOnly(true);
    document->setUndoRedoEnabled(false);
    const unsigned generation = display_generation_;
    QTimer::singleShot(0, view, [this, generation] {
      if (generation == display_generation_) AppendViewPiece(false);
    });
    return;
  }
  // Clearing pieces_ makes ViewLoading false, so MarkView paints at once from then on.
  pieces_.reset();
  document->setUndoRedoEnabled(true);
  view->setReadOnly(false);
  ShowMarks();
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

void WindowHost::ShowFolder(const std::u16string& folder) {
  controls_.folder_list->SetPath(ToQString(folder));
}

std::u16string WindowHost::SelectedFolder() const {
  return controls_.folder_list->SelectedPath().toStdU16String();
}

// The window is centred in its screen's available area; without a screen it stays where it is.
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
  // Set before close, so the close handling can ask Ending().
  ending_ = true;
  desktop_.EndProgram();
  controls_.window->close();
}

void WindowHost::FocusView() { controls_.view->setFocus(); }

void WindowHost::FocusFolderList() { controls_.folder_list->setFocus(); }

// The picture moves between banner and its hidden holder, so hiding keeps it for the next show.
// Hiding an empty banner does nothing, so the held picture is not replaced by an empty one.
void WindowHost::ShowBanner(bool shown) {
  if (shown) {
    controls_.banner->setPixmap(controls_.banner_holder->pixmap());
  } else if (!controls_.banner->pixmap().isNull()) {
    controls_.banner_holder->setPixmap(controls_.banner->pixmap());
    controls_.banner->clear();
  }
}

}  // namespace window
