// The main window's controls, their looks and places, and the wiring of its events.
#include "window/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>
#include <utility>

#include "app/flows.h"
#include "app/keys.h"
#include "app/layout.h"
#include "app/side_commands.h"
#include "app/startup.h"
#include "engine/articles.h"
#include "host/qt_host.h"
#include "window/folder_list.h"
#include "window/window_host.h"

namespace window {
namespace {

// The designed fonts: 宋体 and 华文行楷, each asked for by the names it goes by on the desktops
// the program runs on, then by the CJK fonts most often installed.
const QStringList kSongFamilies = {
    QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("Noto Serif CJK SC"),
    QStringLiteral("AR PL UMing CN"), QStringLiteral("WenQuanYi Zen Hei")};
const QStringList kXingkaiFamilies =
    QStringList{QStringLiteral("STXingkai"), QStringLiteral("华文行楷"),
                QStringLiteral("AR PL UKai CN")} +
    kSongFamilies;

constexpr double kWindowPoints = 9;  // every control without a font of its own

// Captions.
constexpr char16_t kWindowCaption[] = u"Zelora";                          // window and title
constexpr char16_t kWebLabelCaption[] = u"【高级查找】双击鼠标或者回车";  // opens the board
constexpr char16_t kPromptCaption[] = u"请输入查找的内容：(最大14字节)";  // above the search box
constexpr char16_t kSupportCaption[] = u"支持作者";                       // shows the support text
constexpr char16_t kFindCaption[] = u"查找";                              // looks up the search box
constexpr char16_t kSaveCaption[] = u"文本数据保存";  // saves the view as an article

QString Caption(const char16_t* text) { return QString::fromUtf16(text); }

QFont FontOf(const QStringList& families, double points) {
  QFont font;
  font.setFamilies(families);
  font.setPointSizeF(points);
  return font;
}

// A label that acts as a command: a click (press and release on it) runs on_click. A
// double-click is one gesture and acts once: its second press is not a second click.
class CommandLabel : public QLabel {
 public:
  CommandLabel(const QString& caption, QWidget* parent, std::function<void()> on_click)
      : QLabel(caption, parent), on_click_(std::move(on_click)) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    pressed_ = event->button() == Qt::LeftButton;
  }
  // QWidget's own handling would take the second press of a double-click as a new press.
  void mouseDoubleClickEvent(QMouseEvent*) override { pressed_ = false; }
  void mouseReleaseEvent(QMouseEvent* event) override {
    const bool clicked = pressed_ && event->button() == Qt::LeftButton &&
                         rect().contains(event->position().toPoint());
    pressed_ = false;
    if (clicked) on_click_();
  }

 private:
  std::function<void()> on_click_;
  bool pressed_ = false;
};

void SetColours(QWidget* widget, QPalette::ColorRole background_role, const QColor& background,
                QPalette::ColorRole text_role, const QColor& text) {
  QPalette palette = widget->palette();
  if (background.isValid()) palette.setColor(background_role, background);
  if (text.isValid()) palette.setColor(text_role, text);
  widget->setPalette(palette);
}

// The key code the key handling expects, or 0 for keys it has no use for.
int KeyCodeOf(const QKeyEvent& event) {
  const int key = event.key();
  if (key >= Qt::Key_F1 && key <= Qt::Key_F10) return app::kKeyF1 + (key - Qt::Key_F1);
  if (key == Qt::Key_Slash && (event.modifiers() & Qt::KeypadModifier)) return app::kKeyDivide;
  return 0;
}

}  // namespace

MainWindow::MainWindow(host::Host* desktop, const QString& start_folder) {
  setWindowTitle(Caption(kWindowCaption));
  setWindowIcon(QIcon(QStringLiteral(":/zelora/icon.png")));
  setFont(FontOf(kSongFamilies, kWindowPoints));
  BuildControls();
  Dir1->SetPath(start_folder.isEmpty() ? QDir::currentPath() : start_folder);

  if (desktop == nullptr) {
    own_desktop_ = std::make_unique<host::QtHost>(this);
    desktop = own_desktop_.get();
  }
  host_ = std::make_unique<WindowHost>(WindowControls{this, Text1, Dir1, File1, Image1, Picture2},
                                       *desktop);

  resize(app::TwipsToPixels(app::kDesignedWidthTwips, logicalDpiX()),
         app::TwipsToPixels(app::kDesignedHeightTwips, logicalDpiY()));
  PlaceControls();
  client_->installEventFilter(this);
  qApp->installEventFilter(this);
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildControls() {
  client_ = new QWidget(this);
  client_->setAutoFillBackground(true);
  // The window's background is the desktop's light 3-D colour.
  SetColours(client_, QPalette::Window, palette().color(QPalette::Midlight), QPalette::WindowText,
             QColor());
  setCentralWidget(client_);

  // Labels and the banner are drawn beneath the other controls, so they are made first.
  Label1 = new CommandLabel(Caption(kWindowCaption), client_, [this] {
    HandleEvent([this] { app::OpenSelectedFolder(state_, *host_); });
  });
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setFont(FontOf(kXingkaiFamilies, 21.75));
  Label1->setAlignment(Qt::AlignCenter);
  SetColours(Label1, QPalette::Window, QColor(), QPalette::WindowText, QColor(0x00, 0x00, 0xFF));

  Label2 = new CommandLabel(Caption(kWebLabelCaption), client_,
                            [this] { HandleEvent([this] { app::OpenMessageBoard(*host_); }); });
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setAutoFillBackground(true);
  SetColours(Label2, QPalette::Window, palette().color(QPalette::Button), QPalette::WindowText,
             QColor(0xFF, 0x00, 0x00));

  Label3 = new QLabel(Caption(kPromptCaption), client_);
  Label3->setObjectName(QStringLiteral("Label3"));

  Label4 = new CommandLabel(Caption(kSupportCaption), client_,
                            [this] { HandleEvent([this] { app::ShowSupport(*host_); }); });
  Label4->setObjectName(QStringLiteral("Label4"));
  Label4->setFont(FontOf(kSongFamilies, 12));
  Label4->setAutoFillBackground(true);
  SetColours(Label4, QPalette::Window, QColor(0xC0, 0xC0, 0x00), QPalette::WindowText,
             QColor(0xFF, 0x00, 0x00));

  Image1 = new QLabel(client_);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setScaledContents(true);
  Image1->setPixmap(QPixmap(QStringLiteral(":/zelora/banner.png")));

  Dir1 = new FolderList(client_);
  Dir1->setObjectName(QStringLiteral("Dir1"));
  connect(Dir1, &FolderList::Clicked, this, &MainWindow::OnFolderClicked);
  connect(Dir1, &FolderList::EnterPressed, this, &MainWindow::OnFolderEnter);

  Text1 = new QPlainTextEdit(client_);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setFont(FontOf(kSongFamilies, 10.5));
  Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Text1->setTabChangesFocus(true);  // Tab moves on to the next control, as in every text box
  {
    QPalette view_palette = Text1->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      view_palette.setColor(group, QPalette::Base, QColor(0xFF, 0xC0, 0xFF));
      view_palette.setColor(group, QPalette::Text, QColor(0xFF, 0x00, 0x00));
      // The selection stays as visible when the view loses the focus.
      view_palette.setColor(group, QPalette::Highlight,
                            view_palette.color(QPalette::Active, QPalette::Highlight));
      view_palette.setColor(group, QPalette::HighlightedText,
                            view_palette.color(QPalette::Active, QPalette::HighlightedText));
    }
    Text1->setPalette(view_palette);
  }

  File1 = new QListWidget(client_);
  File1->setObjectName(QStringLiteral("File1"));
  File1->setFocusPolicy(Qt::NoFocus);  // a hidden helper never takes the focus

  Command1 = new QPushButton(Caption(kFindCaption), client_);
  Command1->setObjectName(QStringLiteral("Command1"));
  Command1->setFont(FontOf(kSongFamilies, 12));
  SetColours(Command1, QPalette::Button, QColor(0xFF, 0xFF, 0x00), QPalette::ButtonText, QColor());
  connect(Command1, &QPushButton::clicked, this, &MainWindow::OnFindClicked);

  Command2 = new QPushButton(Caption(kSaveCaption), client_);
  Command2->setObjectName(QStringLiteral("Command2"));
  connect(Command2, &QPushButton::clicked, this, &MainWindow::OnSaveClicked);

  Text2 = new QLineEdit(client_);
  Text2->setObjectName(QStringLiteral("Text2"));
  Text2->setFont(FontOf(kSongFamilies, 15));
  // Enter in the search box does what the button does.
  connect(Text2, &QLineEdit::returnPressed, this, &MainWindow::OnFindClicked);

  Picture2 = new QLabel(client_);
  Picture2->setObjectName(QStringLiteral("Picture2"));

  setTabOrder(Dir1, Text1);
  setTabOrder(Text1, Command1);
  setTabOrder(Command1, Command2);
  setTabOrder(Command2, Text2);
}

void MainWindow::PlaceControls() {
  QWidget* const widgets[app::kControlCount] = {File1,    Dir1,     Label3, Text2,
                                                Picture2, Image1,   Text1,  Label1,
                                                Command1, Command2, Label4, Label2};
  for (const app::Placement& place :
       app::PlaceControls(client_->width(), client_->height(), logicalDpiX(), logicalDpiY())) {
    const app::Rect& r = place.rect;
    widgets[static_cast<int>(place.control)]->setGeometry(r.left, r.top, r.width, r.height);
  }
}

template <typename Handler>
void MainWindow::HandleEvent(Handler handler) {
  handler();
  host_->ShowView();
}

void MainWindow::Start() {
  if (ended_from_outside_) return;
  HandleEvent([this] {
    if (app::RunStartup(state_, *host_, Dir1->Path().toStdU16String(), notes_lock_) ==
        app::StartupOutcome::kRunning) {
      Dir1->setFocus();
    }
  });
}

void MainWindow::OnFindClicked() {
  HandleEvent([this] {
    std::u16string search_box = Text2->text().toStdU16String();
    app::RunFind(state_, *host_, search_box);
    Text2->setText(QString::fromStdU16String(search_box));
  });
}

void MainWindow::OnSaveClicked() {
  HandleEvent([this] { engine::SaveView(state_, *host_); });
}

void MainWindow::OnFolderClicked() {
  HandleEvent(
      [this] { app::RunFolderSelection(state_, *host_, Dir1->SelectedPath().toStdU16String()); });
}

void MainWindow::OnFolderEnter() {
  HandleEvent([this] { app::HandleFolderListKeyPress(*host_, u'\r'); });
}

void MainWindow::OnKeyDown(int key_code) {
  HandleEvent([this, key_code] { app::HandleKeyDown(state_, *host_, key_code); });
}

void MainWindow::EndFromOutside() {
  ended_from_outside_ = true;
  host_->StopDesktop();
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget != this && widget->isVisible()) widget->close();  // a message box: as if OK
  }
  if (isVisible()) close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (!host_->Ending()) app::RunShutdown(state_, notes_lock_);
  event->accept();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == client_ && event->type() == QEvent::Resize) {
    PlaceControls();
    return false;
  }
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
  QWidget* receiver = static_cast<QWidget*>(watched);
  if (receiver->window() != this) return false;
  // A key goes first to the focus widget and then up through its parents while ignored:
  // handle it once, where it first arrives.
  QWidget* focus = QApplication::focusWidget();
  const bool first_arrival =
      receiver == focus || ((focus == nullptr || focus->window() != this) && receiver == this);
  const auto& key_event = static_cast<const QKeyEvent&>(*event);
  const int key_code = KeyCodeOf(key_event);
  // A key held down acts once, not once per repeat.
  if (first_arrival && key_code != 0 && !key_event.isAutoRepeat()) OnKeyDown(key_code);
  return false;  // the control still gets the key
}

}  // namespace window
