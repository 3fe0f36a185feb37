// zelora: the desktop dictionary of Chinese word formation. The program folder is the current
// folder when it is one, else the folder of this executable (app/program_folder.h); with
// neither, a message says where it looked, and the program ends with status 1. The window's
// start-up runs as the first event of the event loop. SIGTERM, SIGINT and SIGHUP close the
// window as the user would, so its shut-down runs.
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QTimer>
#include <optional>
#include <string>

#include "app/program_folder.h"
#include "host/qt_host.h"
#include "window/main_window.h"
#include "window/quit_signals.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Zelora"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/zelora/icon.png")));
  const std::u16string current = QDir::currentPath().toStdU16String();
  const std::u16string own = QCoreApplication::applicationDirPath().toStdU16String();
  const std::optional<std::u16string> program =
      app::FindProgramFolder(host::DiskFiles(), current, own);
  if (!program) {
    host::QtHost desktop;
    desktop.ShowMessage(std::u16string(app::kNoProgramFolder) + u"\n" + current + u"\n" + own);
    return 1;
  }
  window::MainWindow main_window(nullptr, QString::fromStdU16String(*program));
  const window::QuitSignals quit_signals([&main_window] {
    main_window.EndFromOutside();
    QApplication::exit(0);  // also when the window was never shown
  });
  QTimer::singleShot(0, &main_window, &window::MainWindow::Start);
  return application.exec();
}
