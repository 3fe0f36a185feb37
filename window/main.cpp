// zelora: the desktop dictionary of Chinese word formation. The program folder is the
// current folder; the window's start-up runs as the first event of the event loop. SIGTERM,
// SIGINT and SIGHUP close the window as the user would, so its shut-down runs.
#include <QApplication>
#include <QIcon>
#include <QTimer>

#include "window/main_window.h"
#include "window/quit_signals.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Zelora"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/zelora/icon.png")));
  window::MainWindow main_window;
  const window::QuitSignals quit_signals([&main_window] {
    main_window.EndFromOutside();
    QApplication::exit(0);  // also when the window was never shown
  });
  QTimer::singleShot(0, &main_window, &window::MainWindow::Start);
  return application.exec();
}
