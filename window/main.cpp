// zelora: the desktop dictionary of Chinese word formation. The program folder is the
// current folder; the window's start-up runs as the first event of the event loop.
#include <QApplication>
#include <QIcon>
#include <QTimer>

#include "window/main_window.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Zelora"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/zelora/icon.png")));
  window::MainWindow main_window;
  QTimer::singleShot(0, &main_window, &window::MainWindow::Start);
  return application.exec();
}
