// Window start-up on a program folder: the time from starting the process to the first
// drawn view. Each run starts this program again as the window program ("--window"), in the
// program folder, doing what the window program does (the application, the main window and
// start-up as its first event); that child prints the clock as soon as the view has been
// painted holding the help article, and ends. Between runs the notes folder is emptied, as
// closing the window does, after the word-list unpacker that start-up launched has ended,
// so that every run starts as a user's start does.
// usage: xvfb-run bench_startup [PROGRAM_FOLDER]   (default: the build's program folder)
#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QPlainTextEdit>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/window_bench_setup.h"
#include "window/main_window.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 11;
constexpr double kTargetMs = 300;  // start-up to the first drawn view at most this

int64_t Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Prints the clock once the view has been painted with text, then ends the event loop.
class FirstDrawnView : public QObject {
 public:
  explicit FirstDrawnView(QPlainTextEdit* view) : view_(view) {
    view_->viewport()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == view_->viewport() && event->type() == QEvent::Paint && !seen_ &&
        !view_->document()->isEmpty()) {
      seen_ = true;
      // Runs once this paint has been drawn and handed to the display.
      QTimer::singleShot(0, [] {
        std::printf("%lld\n", static_cast<long long>(Now()));
        std::fflush(stdout);
        QApplication::exit(0);
      });
    }
    return false;
  }

 private:
  QPlainTextEdit* view_;
  bool seen_ = false;
};

// The window program's start, as its main does, ended at the first drawn view.
int RunWindow(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Zelora"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/zelora/icon.png")));
  window::MainWindow main_window;
  FirstDrawnView watch(main_window.findChild<QPlainTextEdit*>(QStringLiteral("Text1")));
  QTimer::singleShot(0, &main_window, &window::MainWindow::Start);
  return application.exec();
}

// One start-up in `folder`, in milliseconds from starting the process to the first drawn
// view; waits for every process it started to end. Negative when it failed.
double TimeOneStart(const std::string& self, const fs::path& folder, const fs::path& output) {
  std::string mode = "--window";
  char* argv[] = {const_cast<char*>(self.c_str()), mode.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t pid = 0;
  const int64_t start = Now();
  const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return -1;
  int status = 0;
  bool ok = waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  // The unpacker that start-up launched is this process's child too (a subreaper's).
  while (waitpid(-1, nullptr, 0) > 0) {
  }
  long long drawn = 0;
  ok = ok && static_cast<bool>(std::ifstream(output) >> drawn);
  return ok ? static_cast<double>(drawn - start) / 1e6 : -1;
}

// Empties the notes folder of its files, as closing the window does.
void EmptyNotesFolder(const fs::path& folder) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder / "编写说明", error)) {
    if (entry.is_regular_file(error)) fs::remove(entry.path(), error);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--window") == 0) return RunWindow(argc, argv);
  const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::path(ZELORA_PROGRAM_FOLDER);
  if (!bench::ReadyToRunTheWindow(folder)) return 2;
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const fs::path output = fs::temp_directory_path() / ("zelora_bench_startup_" +
                                                       std::to_string(getpid()));
  std::vector<double> times;
  for (int run = 0; run <= kRuns; ++run) {  // the first run warms the caches up
    EmptyNotesFolder(folder);
    const double ms = TimeOneStart(self, folder, output);
    if (ms < 0) {
      std::fprintf(stderr, "the window did not start\n");
      return 1;
    }
    if (run > 0) times.push_back(ms);
  }
  EmptyNotesFolder(folder);
  std::error_code error;
  fs::remove(output, error);
  std::sort(times.begin(), times.end());
  const double median = times[times.size() / 2];
  std::printf("window start-up to the first drawn view, %s\n", folder.c_str());
  std::printf("median of %d runs %.0f ms (least %.0f, most %.0f): target at most %.0f ms: %s\n",
              kRuns, median, times.front(), times.back(), kTargetMs,
              median <= kTargetMs ? "met" : "MISSED");
  return median <= kTargetMs ? 0 : 3;
}
