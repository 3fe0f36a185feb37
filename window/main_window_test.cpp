// The window on Qt's offscreen platform, with a recording host for the desktop services.
#include "window/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <filesystem>
#include <memory>

#include "app/layout.h"
#include "app/meter_view.h"
#include "app/publisher.h"
#include "app/side_commands.h"
#include "app/view_text.h"
#include "engine/text_rules.h"
#include "host/path_text.h"
#include "testing/test_support.h"
#include "window/folder_list.h"
#include "window/window_host.h"

namespace window {
namespace {

using engine::testing::Utf8;
namespace fs = std::filesystem;

// Adds a QString overload next to engine::testing::Utf8, so failures print readable UTF-8
// whichever string type a check compares.
std::string Utf8(const QString& text) { return text.toStdString(); }

// Each test gets a fresh window whose desktop is the fixture's recording host_ and whose folder
// list opens on root_; tests read host_.messages, opened, launched, browsed and programs_ended to
// see what the window asked the desktop for.
class MainWindowTest : public engine::testing::DiskFolderTest {
 protected:
  void SetUp() override {
    // A non-null desktop means the window builds no QtHost of its own, so nothing in a test
    // reaches the real desktop services.
    window_ =
        std::make_unique<MainWindow>(&host_, QString::fromStdU16String(host::FromPath(root_)));
  }
  void TearDown() override {
    // The window is destroyed before the base fixture's own teardown, so it never outlives the
    // folder and host it was given.
    window_.reset();
  }

  template <typename Widget>
  Widget* Control(const char* name) const {
    // findChild searches all descendants, so controls under the client area are found by the
    // object names BuildControls gives them. A missing name or a control of another type is
    // reported by name, and null is returned.
    Widget* widget = window_->findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  // The names match the object names set in MainWindow::BuildControls; renaming a control there
  // breaks these lookups.
  QPlainTextEdit* View() const { return Control<QPlainTextEdit>("Text1"); }
  QLineEdit* SearchBox() const { return Control<QLineEdit>("Text2"); }
  FolderList* Folders() const { return Control<FolderList>("Dir1"); }
  QLabel* Label(const char* name) const { return Control<QLabel>(name); }

  std::u16string Program(std::u16string_view name) const {
    // Program(u"Qov.dll") gives root_ in UTF-16 plus "/Qov.dll"; the program folder is root_
    // itself.
    return host::FromPath(root_) + u"/" + std::u16string(name);
  }
  // An installed program folder: the help article and the unpacker archive.
  void Install() const {
    WriteArticle(u"编写说明", u"【编写说明】\r\n查字请按查找。");
    WriteBytes(Program(u"Qov.dll"), "unpacker");
    // The about page is what the web label opens; LabelCommands expects this exact path in
    // host_.opened.
    WriteBytes(Program(app::kAboutPage), "<html></html>");
  }
  void ShowActive() {
    // Key and mouse tests need a shown, active window, so that QApplication::focusWidget() names a
    // widget in it and events arrive as from the window system.
    window_->show();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  }
  // Presses a key where the focus is, as the user would.
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    // With no focus widget the key goes to the window itself, the case the window's event filter
    // also counts as the key's first arrival.
    QTest::keyClick(focus != nullptr ? focus : window_.get(), key, modifiers);
  }
  void ClickEntry(const QString& path) {
    for (int row = 0; row < Folders()->count(); ++row) {
      // Entries are matched on their tooltip, which holds the full path. The click goes to the
      // viewport at the row's centre, because an item view takes mouse input on its viewport.
      if (Folders()->item(row)->toolTip() == path) {
        QTest::mouseClick(Folders()->viewport(), Qt::LeftButton, {},
                          Folders()->visualItemRect(Folders()->item(row)).center());
        return;
      }
    }
    // Reached only when no row carries the path; the test goes on, so later checks show what
    // followed.
    ADD_FAILURE() << "no entry " << Utf8(path);
  }
  // QPlainTextEdit joins its blocks with '\n', which is why expected views use '\n' where articles
  // hold "\r\n" or a lone CR.
  QString Shown() const { return View()->toPlainText(); }
  // Types text into a control as key presses carrying the characters (as an input method
  // delivers Chinese text).
  static void Type(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
      // Key code 0 makes KeyCodeOf return 0, so the window's filter ignores these presses and only
      // the control inserts the text. For example "秋" becomes one press and one release carrying
      // "秋".
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(widget, &press);
      QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(widget, &release);
    }
  }

  // Held by pointer so each test's window is made in SetUp and destroyed in TearDown.
  std::unique_ptr<MainWindow> window_;
};

TEST_F(MainWindowTest, ControlsPlacedOnEveryResize) {
  ShowActive();
  QWidget* client = window_->centralWidget();
  // The window is resized from the designed size in twips converted at the screen's DPI; with no
  // menu bar, the client area gets that whole size.
  EXPECT_EQ(client->width(), app::TwipsToPixels(app::kDesignedWidthTwips, window_->logicalDpiX()));
  EXPECT_EQ(client->height(),
            app::TwipsToPixels(app::kDesignedHeightTwips, window_->logicalDpiY()));
  // Same order as the widgets array in MainWindow::PlaceControls: both are indexed by
  // place.control, so the two lists must change together.
  const char* const kNames[app::kControlCount] = {"File1",    "Dir1",     "Label3", "Text2",
                                                  "Picture2", "Image1",   "Text1",  "Label1",
                                                  "Command1", "Command2", "Label4", "Label2"};
  for (const QSize size : {client->size(), QSize(200, 150), QSize(1600, 1000), QSize(530, 420)}) {
    window_->resize(size);
    // Lets the resize reach the client area, whose event filter places the controls again; the
    // ASSERT confirms the client took exactly the window's size.
    QApplication::processEvents();
    ASSERT_EQ(client->size(), size);
    for (const app::Placement& place : app::PlaceControls(
             size.width(), size.height(), window_->logicalDpiX(), window_->logicalDpiY())) {
      const char* name = kNames[static_cast<int>(place.control)];
      QWidget* widget = Control<QWidget>(name);
      EXPECT_EQ(widget->geometry(),
                QRect(place.rect.left, place.rect.top, place.rect.width, place.rect.height))
          << name << " at " << size.width() << "×" << size.height();
    }
    // The two helpers are kept hidden by being placed outside the client area, not by being
    // hidden, so at every size their rectangles must miss it.
    for (const char* helper : {"File1", "Picture2"}) {
      EXPECT_FALSE(client->rect().intersects(Control<QWidget>(helper)->geometry()))
          << helper << " is out of sight at " << size.width() << "×" << size.height();
    }
  }
}

TEST_F(MainWindowTest, CaptionsColoursAndFonts) {
  EXPECT_EQ(Utf8(window_->windowTitle()), "Zelora");
  struct Caption {
    const char* control;
    const char* text;
  };
  for (const Caption& c :
       {Caption{"Label1", "Zelora"}, Caption{"Label2", "【高级查找】双击鼠标或者回车"},
        Caption{"Label3", "请输入查找的内容：(最大14字节)"}, Caption{"Label4", "支持作者"}}) {
    EXPECT_EQ(Utf8(Label(c.control)->text()), c.text);
  }
  EXPECT_EQ(Utf8(Control<QPushButton>("Command1")->text()), "查找");
  EXPECT_EQ(Utf8(Control<QPushButton>("Command2")->text()), "文本数据保存");

  struct Colour {
    const char* control;
    QPalette::ColorRole role;
    QColor colour;
  };
  // Text1's colours come from app::kViewBackground and app::kViewText; these rows fix their
  // values.
  for (const Colour& c : {Colour{"Text1", QPalette::Base, QColor(0xFF, 0xC0, 0xFF)},
                          Colour{"Text1", QPalette::Text, QColor(0xFF, 0x00, 0x00)},
                          Colour{"Command1", QPalette::Button, QColor(0xFF, 0xFF, 0x00)},
                          Colour{"Label1", QPalette::WindowText, QColor(0x00, 0x00, 0xFF)},
                          Colour{"Label2", QPalette::WindowText, QColor(0xFF, 0x00, 0x00)},
                          Colour{"Label4", QPalette::Window, QColor(0xC0, 0xC0, 0x00)},
                          Colour{"Label4", QPalette::WindowText, QColor(0xFF, 0x00, 0x00)}}) {
    EXPECT_EQ(Control<QWidget>(c.control)->palette().color(c.role), c.colour)
        << c.control << " role " << c.role;
  }
  // No autofill means the title draws no background of its own, so the client area's colour shows
  // through it.
  EXPECT_FALSE(Label("Label1")->autoFillBackground()) << "the title is transparent";
  EXPECT_TRUE(Label("Label4")->autoFillBackground());

  struct Font {
    const char* control;
    const char* first_family;
    double points;
  };
  for (const Font& f :
       {Font{"Text1", "SimSun", 10.5}, Font{"Text2", "SimSun", 15}, Font{"Command1", "SimSun", 12},
        Font{"Label4", "SimSun", 12}, Font{"Label1", "STXingkai", 21.75}}) {
    const QFont font = Control<QWidget>(f.control)->font();
    // Only the first requested family is checked, not the one resolved, so the test passes on
    // desktops without SimSun or STXingkai.
    EXPECT_EQ(Utf8(font.families().value(0)), f.first_family) << f.control;
    EXPECT_DOUBLE_EQ(font.pointSizeF(), f.points) << f.control;
    // Whatever family the desktop has, the one chosen draws Chinese.
    EXPECT_TRUE(QFontMetrics(font).inFont(QChar(u'春')))
        << f.control << " resolved to " << Utf8(QFontInfo(font).family());
  }
}

TEST_F(MainWindowTest, TabOrderAndHiddenHelpersTakeNoFocus) {
  ShowActive();
  // Five Tabs from the folder list must come back to it. File1 has no focus policy and labels take
  // no focus, so neither appears; Tab leaves the view because of setTabChangesFocus.
  Folders()->setFocus();
  std::vector<std::string> order;
  for (int i = 0; i < 5; ++i) {
    Press(Qt::Key_Tab);
    order.push_back(Utf8(QApplication::focusWidget()->objectName()));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"Text1", "Command1", "Command2", "Text2", "Dir1"}));
}

TEST_F(MainWindowTest, FindButtonAndEnterLookUpTheSearchBox) {
  Install();
  window_->Start();
  // The word list is written after Start, then searched for "春": 春风 and 春雨 contain it, 秋月 does
  // not.
  WriteGbk(NotesPath(u"二字词汇"), u"\"春风 春雨 秋月 \"\r\n");
  SearchBox()->setText(QStringLiteral("春"));
  QTest::mouseClick(Control<QPushButton>("Command1"), Qt::LeftButton);
  // The search box is emptied because OnFindClicked writes back the string RunFind leaves.
  EXPECT_EQ(Utf8(SearchBox()->text()), "");
  EXPECT_EQ(Utf8(Shown()), "春：\n【组词部分】\n春风 春雨 \n");

  ShowActive();
  SearchBox()->setFocus();
  Type(SearchBox(), QStringLiteral("秋"));
  // Return in the search box emits returnPressed, which runs the same handler as the button.
  Press(Qt::Key_Return);
  EXPECT_EQ(Utf8(SearchBox()->text()), "");
  EXPECT_EQ(Utf8(Shown()), "秋：\n【组词部分】\n秋月 \n") << "Enter in the search box runs Find";
}

TEST_F(MainWindowTest, FolderSelectionLooksTheFolderUp) {
  // The window's list was filled in SetUp before this folder existed, so Refresh below is needed
  // before it can be clicked.
  fs::create_directories(root_ / fs::path(u8"春风"));
  Install();
  window_->Start();
  Folders()->Refresh();
  WriteGbk(NotesPath(u"二字词汇"), u"\"春风 春雨 秋月 \"\r\n");
  ShowActive();
  ClickEntry(QString::fromStdU16String(Program(u"春风")));
  EXPECT_EQ(Utf8(Shown()),
            "词库查询结果：欲查下级项目可双击或回车！\n春：\n【组词部分】\n春风 春雨 \n");
  EXPECT_EQ(Utf8(window_->session().selected_path), Utf8(Program(u"春风")));
  // The parent folder is recorded with a trailing '/' after root_.
  EXPECT_EQ(Utf8(window_->session().parent_folder), Utf8(host::FromPath(root_) + u"/"));

  // Enter descends into the selected folder; no lookup runs.
  Press(Qt::Key_Return);
  // Return on the list reaches OnFolderEnter, and the list now shows the selected folder itself.
  EXPECT_EQ(Utf8(Folders()->Path()), Utf8(Program(u"春风")));
  EXPECT_EQ(Folders()->ListIndex(), -1);

  // Moving the selection up with the keyboard selects the program folder: refused, and the
  // list goes back to the program folder.
  Press(Qt::Key_Up);
  Press(Qt::Key_Up);
  EXPECT_EQ(Utf8(Shown()), "上述项目无效！");
  EXPECT_EQ(Utf8(Folders()->Path()), Utf8(host::FromPath(root_)));
}

TEST_F(MainWindowTest, DoubleClickDescends) {
  // Neither Install nor Start is called: the list descends on a double-click with no start-up
  // having run.
  fs::create_directories(root_ / fs::path(u8"自定义词典") / fs::path(u8"新项"));
  Folders()->Refresh();
  ShowActive();
  const QString custom = QString::fromStdU16String(Program(u"自定义词典"));
  for (int row = 0; row < Folders()->count(); ++row) {
    if (Folders()->item(row)->toolTip() == custom) {
      QTest::mouseDClick(Folders()->viewport(), Qt::LeftButton, {},
                         Folders()->visualItemRect(Folders()->item(row)).center());
    }
  }
  EXPECT_EQ(Utf8(Folders()->Path()), Utf8(custom));
  // The new folder holds one subfolder, so the list shows exactly one entry, 新项.
  EXPECT_EQ(Folders()->ListCount(), 1);
  EXPECT_EQ(Utf8(Folders()->EntryPath(0)), Utf8(custom + QStringLiteral("/新项")));
}

// A folder's order file puts the subfolders it names first, in its order; the others follow
// in name order, as in a folder without one.
TEST_F(MainWindowTest, SubfoldersInTheOrderTheirFolderGives) {
  const fs::path book = root_ / fs::path(u8"平水韵");
  for (const char8_t* name : {u8"上声", u8"上平声", u8"下平声", u8"入声", u8"去声", u8"我加的"}) {
    fs::create_directories(book / fs::path(name));
  }
  const auto entries = [this] {
    std::string names;
    for (int index = 0; index < Folders()->ListCount(); ++index) {
      names += Utf8(QFileInfo(Folders()->EntryPath(index)).fileName()) + " ";
    }
    return names;
  };
  // SetPath reports whether it could open the folder; the checks below are meaningless if it
  // failed.
  ASSERT_TRUE(Folders()->SetPath(QString::fromStdU16String(Program(u"平水韵"))));
  EXPECT_EQ(entries(), "上声 上平声 下平声 入声 去声 我加的 ") << "no order file: name order";

  // The order file is GBK with CRLF line ends and leaves out 我加的, which therefore comes last.
  WriteGbk(Program(u"平水韵/.folder-order"), u"上平声\r\n下平声\r\n上声\r\n去声\r\n入声\r\n");
  Folders()->Refresh();
  EXPECT_EQ(entries(), "上平声 下平声 上声 去声 入声 我加的 ");
  for (int index = 0; index < Folders()->ListCount(); ++index) {  // each entry shows its folder
    // The entries sit directly below the list's current row, one row each, in EntryPath order.
    EXPECT_EQ(Folders()->item(Folders()->currentRow() + 1 + index)->text(),
              QFileInfo(Folders()->EntryPath(index)).fileName());
  }
}

TEST_F(MainWindowTest, StartUpShowsTheHelpAndMovesTheBannerAside) {
  Install();
  // The banner is set in BuildControls, so it is there before start-up runs.
  EXPECT_FALSE(Label("Image1")->pixmap().isNull()) << "designed with the banner";
  window_->Start();
  EXPECT_TRUE(window_->isVisible());
  EXPECT_EQ(Utf8(Shown()), "查字请按查找。\n数据文件目录：");
  // Start-up moves the picture from Image1 to the hidden Picture2.
  EXPECT_TRUE(Label("Image1")->pixmap().isNull());
  EXPECT_FALSE(Label("Picture2")->pixmap().isNull());
  EXPECT_TRUE(Exists(NotesPath(u"data.exe")));
  ASSERT_EQ(host_.launched.size(), 1u);
  // data.exe is copied into the notes folder and launched once, with its own path as the first
  // argument.
  EXPECT_EQ(Utf8(host_.launched[0][0]), Utf8(NotesPath(u"data.exe")));

  // Closing the window empties the notes folder.
  WriteGbk(NotesPath(u"二字词汇"), u"春风 ");
  // close() goes through closeEvent, which runs the shut-down unless the host is ending.
  window_->close();
  EXPECT_FALSE(Exists(NotesPath(u"二字词汇")));
  EXPECT_FALSE(Exists(NotesPath(u"data.exe")));
}

TEST_F(MainWindowTest, StartUpFailureClosesTheWindowAndRunsTheShutDown) {
  WriteArticle(u"编写说明", u"help");  // installed, but no unpacker archive and no copy
  WriteGbk(NotesPath(u"二字词汇"), u"春风 ");
  window_->Start();
  // Start-up failed: the window is hidden with no message shown, and the notes file is gone, so
  // the shut-down ran.
  EXPECT_FALSE(window_->isVisible());
  EXPECT_TRUE(host_.messages.empty());
  EXPECT_FALSE(Exists(NotesPath(u"二字词汇")));
}

TEST_F(MainWindowTest, InstallerBranchEndsWithoutTheShutDown) {
  WriteGbk(NotesPath(u"二字词汇"), u"春风 ");
  window_->Start();
  EXPECT_FALSE(window_->isVisible());
  // With nothing installed, start-up shows this one message and ends the program once, and the
  // notes file stays, so no shut-down ran.
  EXPECT_EQ(host_.messages, std::vector<std::u16string>{u"安装完成以后，请重启动！"});
  EXPECT_EQ(host_.programs_ended, 1);
  EXPECT_TRUE(Exists(NotesPath(u"二字词汇")));
}

TEST_F(MainWindowTest, EndedFromOutsideItClosesAsTheUserWouldAndStaysQuiet) {
  Install();
  window_->Start();
  WriteGbk(NotesPath(u"二字词汇"), u"春风 ");
  // A dialog parented to the window is still a top-level widget, which is how EndFromOutside finds
  // and closes it.
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Zelora"), QStringLiteral("open"),
                  QMessageBox::Ok, window_.get());
  box.show();
  // Cleared so the final check sees only launches made after EndFromOutside.
  host_.launched.clear();

  window_->EndFromOutside();
  EXPECT_FALSE(box.isVisible()) << "the message box is put away";
  EXPECT_FALSE(window_->isVisible());
  EXPECT_FALSE(Exists(NotesPath(u"二字词汇"))) << "the shut-down ran";
  // The flow that was running goes on without showing, opening or starting anything.
  View()->setPlainText(QString());
  Control<QPushButton>("Command1")->click();  // an empty search: a message, then a web page
  EXPECT_TRUE(host_.messages.empty());
  EXPECT_TRUE(host_.opened.empty());
  // Start returns at once, because ended_from_outside_ is set.
  window_->Start();
  EXPECT_TRUE(host_.launched.empty()) << "a start-up still to come does not run";
  EXPECT_FALSE(window_->isVisible());
}

TEST_F(MainWindowTest, FunctionKeysWorkWhereverTheFocusIs) {
  Install();
  window_->Start();
  ShowActive();
  SearchBox()->setFocus();
  // F3 pressed in the search box still acts: the application-wide event filter sees the key first.
  // It empties the view and moves the focus there.
  Press(Qt::Key_F3);
  EXPECT_EQ(Utf8(Shown()), "");
  EXPECT_EQ(QApplication::focusWidget(), View());
  Press(Qt::Key_F2);
  EXPECT_EQ(QApplication::focusWidget(), Folders()) << "F2 gives the folder list the focus";
  Press(Qt::Key_F1);
  EXPECT_EQ(Utf8(Shown()), "【编写说明】\n查字请按查找。\n");

  // F5 with the custom folder selected makes a folder named by the view's first line.
  fs::create_directories(root_ / fs::path(u8"自定义词典"));
  Folders()->SetPath(QString::fromStdU16String(Program(u"自定义词典")));
  View()->setPlainText(QStringLiteral("新项"));
  Folders()->setFocus();
  // The view's first line, 新项, names the new folder under the selected custom folder.
  Press(Qt::Key_F5);
  EXPECT_TRUE(fs::is_directory(root_ / fs::path(u8"自定义词典") / fs::path(u8"新项")));
  EXPECT_EQ(Utf8(Shown()), "新项");
  // A key held down acts once: its repeats do nothing.
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier, QString(), /*autorep=*/true);
  // Sent with autorepeat set; the filter skips repeats, so no second folder is tried and the view
  // stays.
  QApplication::sendEvent(QApplication::focusWidget(), &repeat);
  EXPECT_EQ(Utf8(Shown()), "新项");
  // A second press fails: the folder exists.
  Press(Qt::Key_F5);
  EXPECT_EQ(Utf8(Shown()), "自定义词典项目，帮助按F1。");
}

// F4 checks the view's poem (or its selection), shows the check with the characters in breach
// marked, and F4 again brings the poem back.
TEST_F(MainWindowTest, F4ChecksThePoemInTheView) {
  Install();
  // The catalog lists 平 under a level rhyme and 仄 under an oblique one, so each character of the
  // poem marks its own tone.
  WriteStoreAndCatalog(u"平水韵", {{u"东韵", u"平声上平一东：平东"}, {u"董韵", u"仄声上声一董：仄"}});
  window_->Start();
  ShowActive();
  const QString poem = QStringLiteral("仄仄平平仄，平平仄仄平。\n平平平仄仄，仄仄平平平。");
  View()->setPlainText(poem);
  View()->setFocus();
  Press(Qt::Key_F4);
  const QString check = Shown();
  EXPECT_TRUE(check.startsWith(QStringLiteral("五言绝句　仄起首句不入韵\n仄仄平平仄　"))) << Utf8(check);
  EXPECT_TRUE(check.contains(QStringLiteral("\n出律\n　第4句三平尾"))) << Utf8(check);
  // The characters in breach stand out: white on navy.
  const QList<QTextEdit::ExtraSelection> marks = View()->extraSelections();
  ASSERT_EQ(marks.size(), 1);
  EXPECT_EQ(marks[0].cursor.selectedText(), QStringLiteral("平平平"));
  // "\n" is one character and "仄仄" two, so +3 lands on the first 平 of the last line's three level
  // tones.
  EXPECT_EQ(marks[0].cursor.selectionStart(), check.indexOf(QStringLiteral("\n仄仄平平平")) + 3);
  EXPECT_EQ(marks[0].format.background().color(), QColor(0x00, 0x00, 0x80));
  EXPECT_EQ(marks[0].format.foreground().color(), QColor(0xFF, 0xFF, 0xFF));

  // F4 on a checked view brings back the poem and clears the marks.
  Press(Qt::Key_F4);
  EXPECT_EQ(Shown(), poem);
  EXPECT_TRUE(View()->extraSelections().isEmpty());

  // With a selection, the selection is checked; the whole view comes back.
  const QString titled = QStringLiteral("题目\n") + poem + QStringLiteral("\n后记");
  View()->setPlainText(titled);
  QTextCursor selection = View()->textCursor();
  selection.setPosition(titled.indexOf(poem));
  // The selection covers just the poem, leaving the title and afterword out of the check.
  selection.setPosition(titled.indexOf(poem) + poem.size(), QTextCursor::KeepAnchor);
  View()->setTextCursor(selection);
  Press(Qt::Key_F4);
  EXPECT_TRUE(Shown().startsWith(QStringLiteral("五言绝句"))) << Utf8(Shown());
  Press(Qt::Key_F4);
  EXPECT_EQ(Shown(), titled);

  // Text that is no poem: a message, and the view stays.
  View()->setPlainText(QStringLiteral("春风得意"));
  Press(Qt::Key_F4);
  // The text is no poem: one message goes to the host and the view is left unchanged.
  EXPECT_EQ(host_.messages, std::vector<std::u16string>{std::u16string(app::kNotAPoem)});
  EXPECT_EQ(Utf8(Shown()), "春风得意");
}

TEST_F(MainWindowTest, LabelCommands) {
  Install();
  window_->Start();
  QTest::mouseClick(Label("Label1"), Qt::LeftButton);
  // No folder has been selected yet, so the title label asks to browse an empty path.
  EXPECT_EQ(host_.browsed, std::vector<std::u16string>{u""}) << "nothing selected yet";

  QTest::mouseClick(Label("Label2"), Qt::LeftButton);
  EXPECT_EQ(host_.opened, std::vector<std::u16string>{Program(app::kAboutPage)});

  // Start-up moved the banner aside; the support label must bring it back.
  ASSERT_TRUE(Label("Image1")->pixmap().isNull());
  QTest::mouseClick(Label("Label4"), Qt::LeftButton);
  EXPECT_EQ(Utf8(Shown()), Utf8(QString::fromStdU16String(app::ToDisplayText(app::SupportText(folders_)))));
  EXPECT_FALSE(Label("Image1")->pixmap().isNull()) << "the banner is back";
  QTest::mouseClick(Label("Label4"), Qt::LeftButton);
  // A second click keeps the banner shown; it does not toggle it off.
  EXPECT_FALSE(Label("Image1")->pixmap().isNull());
}

// A double-click through the window system (press, release, press, release in quick
// succession) is one gesture: each label acts once.
TEST_F(MainWindowTest, ADoubleClickOnALabelActsOnce) {
  Install();
  window_->Start();
  ShowActive();
  const auto double_click = [this](const char* name) {
    QLabel* label = Label(name);
    // Events go to the QWindow, so the label's centre is mapped to window coordinates. The second
    // press arrives as a double-click event, where CommandLabel clears its pressed flag, so the
    // last release does not act.
    QTest::mouseDClick(window_->windowHandle(), Qt::LeftButton, {},
                       label->mapTo(window_.get(), label->rect().center()));
  };
  double_click("Label2");
  EXPECT_EQ(host_.opened, std::vector<std::u16string>{Program(app::kAboutPage)});
  double_click("Label1");
  EXPECT_EQ(host_.browsed.size(), 1u);
  // Two clicks far enough apart are two gestures.
  QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {},
                    Label("Label2")->mapTo(window_.get(), Label("Label2")->rect().center()),
                    QTest::mouseDoubleClickInterval + 100);
  EXPECT_EQ(host_.opened.size(), 2u);
}

TEST_F(MainWindowTest, ViewKeepsTheEngineLineBreaksAndTheUsersEditsGetCrLf) {
  Install();
  WriteArticle(u"甲", u"甲\r乙");  // a lone CR, as an article may hold
  window_->Start();
  SearchBox()->setText(QStringLiteral("甲"));
  QTest::mouseClick(Control<QPushButton>("Command1"), Qt::LeftButton);
  // A lone CR is shown as a line break, and the article's closing "\r\n" gives the last '\n'.
  EXPECT_EQ(Utf8(Shown()), "甲\n乙\n");
  // Saving the unedited view stores the text exactly as the engine holds it.
  QTest::mouseClick(Control<QPushButton>("Command2"), Qt::LeftButton);
  // Saving the unedited view stores the engine's own text, lone CR included, quoted and in GBK.
  EXPECT_EQ(ReadBytesOf(DataPath(u"甲")), engine::EncodeGbk(u"\"甲\r乙\r\n\"\r\n"));

  // An edit by the user comes back with CR LF.
  ShowActive();
  View()->setFocus();
  View()->moveCursor(QTextCursor::End);
  Type(View(), QStringLiteral("丙"));
  QTest::mouseClick(Control<QPushButton>("Command2"), Qt::LeftButton);
  // Once the user has typed, every line break in the view is saved as CR LF, and 丙 follows the
  // last one.
  EXPECT_EQ(ReadBytesOf(DataPath(u"甲")), engine::EncodeGbk(u"\"甲\r\n乙\r\n丙\"\r\n"));
}

TEST_F(MainWindowTest, AVeryLongParagraphIsShownCutAndComesBackWhole) {
  Install();
  const size_t kLength = app::kShownParagraphLength;
  const std::u16string paragraph(kLength + 100, u'春');
  WriteArticle(u"长", paragraph);
  window_->Start();
  SearchBox()->setText(QStringLiteral("长"));
  QTest::mouseClick(Control<QPushButton>("Command1"), Qt::LeftButton);
  // A paragraph of kLength + 100 characters is shown as kLength, then 100, then the empty block
  // after the article's final line break.
  ASSERT_EQ(View()->document()->blockCount(), 3) << "cut once, and the article's line break";
  // Saved unedited, as the engine holds it (named by its first 14 characters).
  const std::u16string name(14, u'春');
  QTest::mouseClick(Control<QPushButton>("Command2"), Qt::LeftButton);
  EXPECT_TRUE(ReadBytesOf(DataPath(name)) == engine::EncodeGbk(u"\"" + paragraph + u"\r\n\"\r\n"));

  // The user's own line break where the view cut the paragraph stays; the cut does not.
  ShowActive();
  View()->setFocus();
  QTextCursor cursor = View()->textCursor();
  cursor.setPosition(static_cast<int>(kLength) + 1);  // the start of the second block
  View()->setTextCursor(cursor);
  // Return here adds the user's empty line. On saving, the view's cut is dropped and the user's
  // break is kept as the one "\r\n" between the two parts.
  Press(Qt::Key_Return);
  View()->moveCursor(QTextCursor::End);
  // 丙 goes into the last, empty block, after the article's closing line break.
  Type(View(), QStringLiteral("丙"));
  QTest::mouseClick(Control<QPushButton>("Command2"), Qt::LeftButton);
  EXPECT_TRUE(ReadBytesOf(DataPath(name)) ==
              engine::EncodeGbk(u"\"" + paragraph.substr(0, kLength) + u"\r\n" +
                                paragraph.substr(kLength) + u"\r\n丙\"\r\n"));
}

TEST_F(MainWindowTest, ALongViewGoesInPieceByPieceAndANewerViewReplacesIt) {
  Install();
  std::u16string catalog = u"大.mul";
  // 40000 catalog lines make the shown text longer than three view pieces, as the ASSERT below
  // requires.
  for (int i = 0; i < 40000; ++i) catalog += u"\r\n【春风】123456";
  WriteArticle(u"大.mul", catalog);
  window_->Start();
  const QString whole = QString::fromStdU16String(app::ToDisplayText(catalog + u"\r\n"));
  ASSERT_GT(whole.size(), 3 * kViewPieceLength);

  SearchBox()->setText(QStringLiteral("大.mul"));
  QTest::mouseClick(Control<QPushButton>("Command1"), Qt::LeftButton);
  // While pieces are still going in, the view is read-only, and what is shown so far is a prefix
  // of the whole.
  EXPECT_TRUE(View()->isReadOnly()) << "no edits while the view is going in";
  EXPECT_LT(Shown().size(), whole.size());
  EXPECT_TRUE(whole.startsWith(Shown()));
  // Each turn of the event loop lets more pieces in; at most 100 turns are allowed before the
  // checks.
  for (int turn = 0; turn < 100 && View()->isReadOnly(); ++turn) QApplication::processEvents();
  EXPECT_FALSE(View()->isReadOnly());
  EXPECT_EQ(Shown(), whole);

  // A lookup while a long view is still going in replaces it at once.
  SearchBox()->setText(QStringLiteral("大.mul"));
  QTest::mouseClick(Control<QPushButton>("Command1"), Qt::LeftButton);
  QApplication::processEvents();
  // Finding 结尾 replaces the long view that is still going in, so later turns must not append its
  // old pieces.
  SearchBox()->setText(QStringLiteral("结尾"));
  QTest::mouseClick(Control<QPushButton>("Command1"), Qt::LeftButton);
  for (int turn = 0; turn < 20; ++turn) QApplication::processEvents();
  EXPECT_EQ(Utf8(Shown()), "");
  EXPECT_FALSE(View()->isReadOnly());
}

}  // namespace
}  // namespace window

int main(int argc, char** argv) {
  // Listing the tests at build time has no display either.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // QApplication must exist before any widget is made; it takes its own arguments out of argv
  // before Google Test reads the rest.
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
