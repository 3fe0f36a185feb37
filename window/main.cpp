// zelora: the desktop dictionary of Chinese word formation. The program folder is the current
// folder when it is one, else the folder of this executable, else, for an installed program,
// the user's own folder, set up on the first start (app/user_folder.h); with none, a message
// says where it looked or what failed, and the program ends with status 1. The window's
// start-up runs as the first event of the event loop. SIGTERM, SIGINT and SIGHUP close the
// window as the user would, so its shut-down runs.
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <vector>
#include <string>

#include "app/program_folder.h"
#include "app/user_folder.h"
#include "host/qt_host.h"
#include "host/run_program.h"
#include "window/main_window.h"
#include "window/quit_signals.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Zelora"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/zelora/icon.png")));
  const std::u16string current = QDir::currentPath().toStdU16String();
  const std::u16string own = QCoreApplication::applicationDirPath().toStdU16String();
  const app::ProgramFolderChoice choice = app::ChooseProgramFolder(
      host::DiskFiles(), current, own, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"),
      [](const std::u16string& program, const std::vector<std::u16string>& arguments) {
        return host::RunAndWait(program, arguments, host::ProgramOutput::kDiscarded);
      },
      std::chrono::minutes(2));
  const std::u16string message = app::UserFolderMessage(choice);
  if (!choice.folder) {
    host::QtHost desktop;
    desktop.ShowMessage(message.empty() ? std::u16string(app::kNoProgramFolder) + u"\n" +
                                              current + u"\n" + own
                                        : message);
    return 1;
  }
  if (!message.empty()) host::QtHost().ShowMessage(message);
  window::MainWindow main_window(nullptr, QString::fromStdU16String(*choice.folder));
  const window::QuitSignals quit_signals([&main_window] {
    main_window.EndFromOutside();
    QApplication::exit(0);  // also when the window was never shown
  });
  QTimer::singleShot(0, &main_window, &window::MainWindow::Start);
  return application.exec();
}
