// How long the window takes to answer, on the shipped dictionary: from the click of "查找" (or
// of a folder in the folder list) to the view fully drawn, that is, the whole result in the view
// and the next paint of the view done. Measures Find of 水, 心 and 的 (the largest
// compositions), of 春风 (an entry), and the selection of the folder 平水韵/上平声/东韵 (a
// rhyme group expanded into some thousands of words).
// usage: xvfb-run bench_window_latency [PROGRAM_FOLDER]   (default: the build's program folder)
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/window_bench_setup.h"
#include "engine/word_lists.h"
#include "host/path_text.h"
#include "window/folder_list.h"
#include "window/main_window.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 15;
constexpr double kTargetMs = 50;  // a lookup's median from click to drawn view at most this

// Counts the paints of the view.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* viewport) { viewport->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

class LatencyBench {
 public:
  explicit LatencyBench(window::MainWindow& main_window)
      : search_box_(main_window.findChild<QLineEdit*>(QStringLiteral("Text2"))),
        find_(main_window.findChild<QPushButton*>(QStringLiteral("Command1"))),
        view_(main_window.findChild<QPlainTextEdit*>(QStringLiteral("Text1"))),
        folders_(main_window.findChild<FolderList*>(QStringLiteral("Dir1"))),
        paints_(view_->viewport()) {}

  // Median milliseconds of Find for `word`; prints a line and returns the median.
  double Find(const QString& word, const char* what) {
    return Measure(
        what, [&] { search_box_->setText(word); },
        [&] { QTest::mouseClick(find_, Qt::LeftButton); });
  }

  // Median milliseconds of selecting the subfolder `name` of `parent` with the mouse.
  double SelectFolder(const fs::path& parent, const QString& name, const char* what) {
    const QString parent_path = QString::fromStdU16String(host::FromPath(parent));
    const QString path = parent_path + u'/' + name;
    QPoint entry;
    return Measure(
        what,
        [&] {
          folders_->SetPath(parent_path);
          entry = QPoint();
          for (int row = 0; row < folders_->count(); ++row) {
            if (folders_->item(row)->toolTip() == path) {
              entry = folders_->visualItemRect(folders_->item(row)).center();
            }
          }
          if (entry.isNull()) std::fprintf(stderr, "no folder %s\n", qPrintable(path));
        },
        [&] { QTest::mouseClick(folders_->viewport(), Qt::LeftButton, {}, entry); });
  }

 private:
  // Runs `prepare`, then times `act` (one click), kRuns times after a first run that warms
  // the caches; each time from the click until the whole view is in and the view has been
  // painted after that.
  template <typename Prepare, typename Act>
  double Measure(const char* what, Prepare prepare, Act act) {
    std::vector<double> times;
    qint64 characters = 0;
    for (int run = 0; run <= kRuns; ++run) {
      view_->setPlainText(QString());  // each run starts from a short view, as after F3
      prepare();
      QApplication::processEvents();
      QElapsedTimer clock;
      clock.start();
      act();
      while (view_->isReadOnly()) QApplication::processEvents();  // a long view goes in piecewise
      const int paints_before = paints_.paints;
      view_->viewport()->update();
      while (paints_.paints == paints_before && clock.elapsed() < 10000) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
      }
      characters = view_->document()->characterCount();
      if (run > 0) times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf("%-36s %8lld characters  median %6.1f ms (least %6.1f, most %6.1f)  %s\n", what,
                static_cast<long long>(characters), median, times.front(), times.back(),
                median <= kTargetMs ? "met" : "MISSED");
    return median;
  }

  QLineEdit* search_box_;
  QPushButton* find_;
  QPlainTextEdit* view_;
  FolderList* folders_;
  PaintCounter paints_;
};

// Waits until the word-list unpacker that start-up launched has filled the notes folder.
bool WaitForWordLists(const fs::path& folder) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 30000) {
    bool all = true;
    for (const engine::WordList& list : engine::kWordLists) {
      all = all && fs::exists(folder / "编写说明" / host::ToPath(list.name));
    }
    if (all) return true;
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path folder =
      fs::absolute(argc > 1 ? fs::path(argv[1]) : fs::path(ZELORA_PROGRAM_FOLDER));
  if (!bench::ReadyToRunTheWindow(folder)) return 2;
  fs::current_path(folder);
  QApplication application(argc, argv);
  window::MainWindow main_window(nullptr, QString::fromStdU16String(host::FromPath(folder)));
  main_window.show();
  main_window.Start();
  if (!WaitForWordLists(folder)) {
    std::fprintf(stderr, "the word lists were not unpacked\n");
    return 1;
  }
  std::printf("window lookups from the click to the drawn view, %s, median of %d runs, "
              "target at most %.0f ms\n", folder.c_str(), kRuns, kTargetMs);
  LatencyBench bench(main_window);
  std::vector<double> medians = {
      bench.Find(QStringLiteral("水"), "查找 水 (composition)"),
      bench.Find(QStringLiteral("心"), "查找 心 (composition)"),
      bench.Find(QStringLiteral("的"), "查找 的 (composition)"),
      bench.Find(QStringLiteral("春风"), "查找 春风 (an entry)"),
      bench.SelectFolder(folder / "平水韵" / "上平声", QStringLiteral("东韵"),
                         "folder 平水韵/上平声/东韵"),
  };
  main_window.close();
  const bool met = std::all_of(medians.begin(), medians.end(),
                               [](double median) { return median <= kTargetMs; });
  return met ? 0 : 3;
}
