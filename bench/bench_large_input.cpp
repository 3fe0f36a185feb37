// How long the window stops answering while it opens very large input: a 20 MB article and a
// 200 MB entry store with its catalog. Each step is started from the event loop, as a click
// is; a timer beating every 5 ms in the same loop measures the longest time between two
// beats (the longest freeze) until the step's view is fully shown and a moment after.
// usage: xvfb-run bench_large_input [STEP...]   (or QT_QPA_PLATFORM=offscreen ...)
// With step numbers (1 is the start-up, which always runs) only those steps run.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "engine/folders.h"
#include "engine/text_rules.h"
#include "host/path_text.h"
#include "testing/fake_host.h"
#include "window/main_window.h"

namespace {

namespace fs = std::filesystem;

constexpr qint64 kBeatMs = 5;        // the heartbeat's interval
constexpr qint64 kSettleMs = 500;    // the loop keeps running this long after a step is shown
constexpr qint64 kGiveUpMs = 600000;  // a step that takes longer is reported as not done
constexpr double kFreezeTargetMs = 1000;  // no freeze longer than about a second

// A code page 936 character from an index: GB2312 level 1, rows 0xB0 to 0xD7.
std::string HanziBytes(unsigned index) {
  const unsigned row = 0xB0 + (index / 94) % 40;
  const unsigned cell = 0xA1 + index % 94;
  return {static_cast<char>(row), static_cast<char>(cell)};
}

// A headword of three characters unique to `index` (up to 40*94 cubed).
std::string Headword(unsigned index) {
  constexpr unsigned kCharacters = 40 * 94;
  return HanziBytes(index % kCharacters) + HanziBytes(index / kCharacters % kCharacters) +
         HanziBytes(index / kCharacters / kCharacters);
}

// The 20 MB article: lines of 40 characters, or one paragraph.
void WriteLongArticle(const fs::path& path, bool in_lines) {
  std::ofstream out(path, std::ios::binary);
  out << '"';
  constexpr size_t kBytes = size_t{20} << 20;
  std::string line;
  for (unsigned i = 0; i < 40; ++i) line += HanziBytes(i * 7);
  if (in_lines) line += "\r\n";
  for (size_t written = 0; written < kBytes; written += line.size()) out << line;
  out << "\"\r\n";
}

// The 200 MB store "巨.ddl" and its catalog "巨.mul" as the rebuild makes it. Returns the
// headword of the last entry.
std::string WriteLargeStore(const fs::path& data) {
  const std::string end_marker = engine::EncodeGbk(u"【结尾】") + "\r\n";
  const std::string open = engine::EncodeGbk(u"【"), close = engine::EncodeGbk(u"】");
  std::string body;  // about 70 bytes, as in the shipped stores
  body += "yi ding\r\n1.";
  for (unsigned i = 0; i < 26; ++i) body += HanziBytes(i * 13 + 5);
  body += "\r\n";
  std::ofstream store(data / fs::path(u8"巨.ddl"), std::ios::binary);
  std::ofstream catalog(data / fs::path(u8"巨.mul"), std::ios::binary);
  catalog << '"' << engine::EncodeGbk(u"巨.mul");
  constexpr uint64_t kBytes = uint64_t{200} << 20;
  uint64_t position = 0;
  std::string headword;
  store << end_marker;
  position += end_marker.size();
  for (unsigned index = 0; position < kBytes; ++index) {
    headword = Headword(index);
    const std::string entry = open + headword + close + body + end_marker;
    catalog << "\r\n" << open << headword << close << position + open.size() + 1;
    store << entry;
    position += entry.size();
  }
  catalog << "\"\r\n";
  return headword;
}

struct StepFigures {
  qint64 longest_freeze = 0;  // ms
  qint64 shown = -1;          // ms until the view was fully shown; -1 when it never was
};

// Starts `action` from the event loop and runs the loop until `shown` holds and kSettleMs
// more, measuring the longest gap between two heartbeats.
StepFigures RunStep(const std::function<void()>& action, const std::function<bool()>& shown) {
  StepFigures figures;
  QEventLoop loop;
  QElapsedTimer clock;
  clock.start();
  qint64 last_beat = 0;
  bool started = false;
  QTimer beat;
  beat.setTimerType(Qt::PreciseTimer);
  beat.setInterval(static_cast<int>(kBeatMs));
  QObject::connect(&beat, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    figures.longest_freeze = std::max(figures.longest_freeze, now - last_beat);
    last_beat = now;
    if (started && figures.shown < 0 && shown()) figures.shown = now;
    if ((figures.shown >= 0 && now - figures.shown >= kSettleMs) || now > kGiveUpMs) loop.quit();
  });
  beat.start();
  QTimer::singleShot(0, [&] {
    action();
    started = true;
  });
  loop.exec();
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("QT_QPA_PLATFORM") == nullptr) {
    std::fprintf(stderr, "no display: run under xvfb-run (or QT_QPA_PLATFORM=offscreen)\n");
    return 2;
  }
  QApplication application(argc, argv);

  const fs::path root = fs::temp_directory_path() / "zelora_bench_large_input";
  fs::remove_all(root);
  const fs::path data = root / host::ToPath(engine::kDataFolderName);
  fs::create_directories(data);
  fs::create_directories(root / host::ToPath(engine::kNotesFolderName));
  std::ofstream(data / host::ToPath(engine::kHelpArticle), std::ios::binary)
      << '"' << engine::EncodeGbk(u"【编写说明】\r\nbench") << "\"\r\n";
  std::ofstream(root / "Qov.dll") << "unpacker";
  std::printf("writing a 20 MB article twice and a 200 MB store with its catalog ...\n");
  std::fflush(stdout);
  WriteLongArticle(data / fs::path(u8"长文"), true);
  WriteLongArticle(data / fs::path(u8"长段"), false);
  const std::string last_headword = WriteLargeStore(data);
  std::printf("store %.0f MB, catalog %.0f MB\n",
              static_cast<double>(fs::file_size(data / fs::path(u8"巨.ddl"))) / (1 << 20),
              static_cast<double>(fs::file_size(data / fs::path(u8"巨.mul"))) / (1 << 20));

  host::FakeHost desktop;
  window::MainWindow main_window(&desktop, QString::fromStdU16String(host::FromPath(root)));
  auto* search_box = main_window.findChild<QLineEdit*>(QStringLiteral("Text2"));
  auto* find = main_window.findChild<QPushButton*>(QStringLiteral("Command1"));
  auto* view = main_window.findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
  const auto view_done = [view] { return !view->isReadOnly(); };
  const auto find_word = [&](const QString& word) {
    return [&, word] {
      search_box->setText(word);
      find->click();
    };
  };

  struct Step {
    const char* what;
    std::function<void()> action;
  };
  const Step steps[] = {
      {"start-up beside the 200 MB store", [&] { main_window.Start(); }},
      {"a 20 MB article in lines of 40 characters", find_word(QStringLiteral("长文"))},
      {"a 20 MB article as one paragraph", find_word(QStringLiteral("长段"))},
      {"an entry at the end of the 200 MB store",
       find_word(QString::fromStdU16String(engine::DecodeGbk(last_headword)))},
      {"a word no store has (every catalog searched)", find_word(QStringLiteral("乙甲"))},
      {"the 200 MB store's catalog shown as an article", find_word(QStringLiteral("巨.mul"))},
      {"F9: the catalog rebuilt from the 200 MB store",
       [&] {
         // The key goes where the focus is, or to the window when it has none.
         QWidget* focus = QApplication::focusWidget();
         if (focus == nullptr || focus->window() != &main_window) focus = &main_window;
         QKeyEvent press(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
         QApplication::sendEvent(focus, &press);
       }},
  };
  qint64 worst = 0;
  std::printf("%-48s %10s %12s\n", "step", "shown (ms)", "longest freeze (ms)");
  std::set<int> chosen;
  for (int i = 1; i < argc; ++i) chosen.insert(std::atoi(argv[i]));
  for (int number = 1; const Step& step : steps) {
    if (number++ > 1 && !chosen.empty() && !chosen.contains(number - 1)) continue;
    const StepFigures figures = RunStep(step.action, view_done);
    worst = std::max(worst, figures.longest_freeze);
    std::printf("%-48s %10lld %12lld  (%lld characters in the view)\n", step.what,
                static_cast<long long>(figures.shown),
                static_cast<long long>(figures.longest_freeze),
                static_cast<long long>(view->document()->characterCount()));
    std::fflush(stdout);
  }
  std::printf("longest freeze %lld ms: target at most %.0f ms: %s\n", static_cast<long long>(worst),
              kFreezeTargetMs, static_cast<double>(worst) <= kFreezeTargetMs ? "met" : "MISSED");
  main_window.close();
  fs::remove_all(root);
  return static_cast<double>(worst) <= kFreezeTargetMs ? 0 : 3;
}
