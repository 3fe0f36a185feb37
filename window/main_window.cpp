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
#include "app/meter_view.h"
#include "app/side_commands.h"
#include "app/startup.h"
#include "host/files.h"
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
  folder_list_->SetPath(start_folder.isEmpty() ? QDir::currentPath() : start_folder);

  if (desktop == nullptr) {
    own_desktop_ = std::make_unique<host::QtHost>(this);
    desktop = own_desktop_.get();
  }
  host_ = std::make_unique<WindowHost>(
      WindowControls{this, view_, folder_list_, banner_, banner_holder_}, *desktop);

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
  title_label_ = new CommandLabel(Caption(kWindowCaption), client_, [this] {
    HandleEvent([this] { app::OpenSelectedFolder(session_, *host_); });
  });
  title_label_->setObjectName(QStringLiteral("Label1"));
  title_label_->setFont(FontOf(kXingkaiFamilies, 21.75));
  title_label_->setAlignment(Qt::AlignCenter);
  SetColours(title_label_, QPalette::Window, QColor(), QPalette::WindowText,
             QColor(0x00, 0x00, 0xFF));

  web_label_ = new CommandLabel(Caption(kWebLabelCaption), client_,
                                [this] { HandleEvent([this] { app::OpenAboutPage(session_, *host_); }); });
  web_label_->setObjectName(QStringLiteral("Label2"));
  web_label_->setAutoFillBackground(true);
  SetColours(web_label_, QPalette::Window, palette().color(QPalette::Button), QPalette::WindowText,
             QColor(0xFF, 0x00, 0x00));

  prompt_label_ = new QLabel(Caption(kPromptCaption), client_);
  prompt_label_->setObjectName(QStringLiteral("Label3"));

  support_label_ = new CommandLabel(Caption(kSupportCaption), client_,
                                    [this] { HandleEvent([this] { app::ShowSupport(session_, *host_); }); });
  support_label_->setObjectName(QStringLiteral("Label4"));
  support_label_->setFont(FontOf(kSongFamilies, 12));
  support_label_->setAutoFillBackground(true);
  SetColours(support_label_, QPalette::Window, QColor(0xC0, 0xC0, 0x00), QPalette::WindowText,
             QColor(0xFF, 0x00, 0x00));

  banner_ = new QLabel(client_);
  banner_->setObjectName(QStringLiteral("Image1"));
  banner_->setScaledContents(true);
  banner_->setPixmap(QPixmap(QStringLiteral(":/zelora/banner.png")));

  folder_list_ = new FolderList(client_);
  folder_list_->setObjectName(QStringLiteral("Dir1"));
  connect(folder_list_, &FolderList::Clicked, this, &MainWindow::OnFolderClicked);
  connect(folder_list_, &FolderList::EnterPressed, this, &MainWindow::OnFolderEnter);

  view_ = new QPlainTextEdit(client_);
  view_->setObjectName(QStringLiteral("Text1"));
  view_->setFont(FontOf(kSongFamilies, 10.5));
  view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view_->setTabChangesFocus(true);  // Tab moves on to the next control, as in every text box
  {
    QPalette view_palette = view_->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      view_palette.setColor(group, QPalette::Base,
                            QColor(app::kViewBackground.red, app::kViewBackground.green,
                                   app::kViewBackground.blue));
      view_palette.setColor(group, QPalette::Text,
                            QColor(app::kViewText.red, app::kViewText.green, app::kViewText.blue));
      // The selection stays as visible when the view loses the focus.
      view_palette.setColor(group, QPalette::Highlight,
                            view_palette.color(QPalette::Active, QPalette::Highlight));
      view_palette.setColor(group, QPalette::HighlightedText,
                            view_palette.color(QPalette::Active, QPalette::HighlightedText));
    }
    view_->setPalette(view_palette);
  }

  file_list_ = new QListWidget(client_);
  file_list_->setObjectName(QStringLiteral("File1"));
  file_list_->setFocusPolicy(Qt::NoFocus);  // a hidden helper never takes the focus

  find_button_ = new QPushButton(Caption(kFindCaption), client_);
  find_button_->setObjectName(QStringLiteral("Command1"));
  find_button_->setFont(FontOf(kSongFamilies, 12));
  SetColours(find_button_, QPalette::Button, QColor(0xFF, 0xFF, 0x00), QPalette::ButtonText,
             QColor());
  connect(find_button_, &QPushButton::clicked, this, &MainWindow::OnFindClicked);

  save_button_ = new QPushButton(Caption(kSaveCaption), client_);
  save_button_->setObjectName(QStringLiteral("Command2"));
  connect(save_button_, &QPushButton::clicked, this, &MainWindow::OnSaveClicked);

  search_box_ = new QLineEdit(client_);
  search_box_->setObjectName(QStringLiteral("Text2"));
  search_box_->setFont(FontOf(kSongFamilies, 15));
  // Enter in the search box does what the button does.
  connect(search_box_, &QLineEdit::returnPressed, this, &MainWindow::OnFindClicked);

  banner_holder_ = new QLabel(client_);
  banner_holder_->setObjectName(QStringLiteral("Picture2"));

  setTabOrder(folder_list_, view_);
  setTabOrder(view_, find_button_);
  setTabOrder(find_button_, save_button_);
  setTabOrder(save_button_, search_box_);
}

void MainWindow::PlaceControls() {
  QWidget* const widgets[app::kControlCount] = {
      file_list_, folder_list_, prompt_label_, search_box_,  banner_holder_, banner_,
      view_,      title_label_, find_button_,  save_button_, support_label_, web_label_};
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
    if (app::RunStartup(session_, *host_, folder_list_->Path().toStdU16String(), notes_lock_) ==
        app::StartupOutcome::kRunning) {
      folder_list_->setFocus();
    }
  });
}

void MainWindow::OnFindClicked() {
  HandleEvent([this] {
    std::u16string search_box = search_box_->text().toStdU16String();
    app::RunFind(session_, *host_, search_box);
    search_box_->setText(QString::fromStdU16String(search_box));
  });
}

void MainWindow::OnSaveClicked() {
  HandleEvent([this] { app::RunSave(session_, *host_); });
}

void MainWindow::OnFolderClicked() {
  HandleEvent([this] {
    app::RunFolderSelection(session_, *host_, folder_list_->SelectedPath().toStdU16String());
  });
}

void MainWindow::OnFolderEnter() {
  HandleEvent([this] { app::HandleFolderListKeyPress(*host_, u'\r'); });
}

void MainWindow::OnKeyDown(int key_code) {
  HandleEvent([this, key_code] { app::HandleKeyDown(session_, *host_, key_code); });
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
  if (!host_->Ending()) app::RunShutdown(session_, notes_lock_);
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
