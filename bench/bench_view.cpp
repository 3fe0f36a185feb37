// How long the window takes to show a view of several megabytes: a large catalog looked up
// as an article, and a long article without line breaks. Runs on Qt's offscreen platform.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/text_rules.h"
#include "host/path_text.h"
#include "testing/fake_host.h"
#include "window/main_window.h"

namespace {

namespace fs = std::filesystem;

void WriteArticle(const fs::path& path, const std::u16string& text) {
  std::ofstream out(path, std::ios::binary);
  out << '"' << engine::EncodeGbk(text) << "\"\r\n";
}

// Looks `word` up with the search box and the "查找" button and prints: how long the click
// took, how long until the whole view was in the text box, and the longest turn of the event loop
// in between (how long the window could not answer).
void TimeFind(window::MainWindow& main_window, const QString& word, const char* what) {
  auto* search_box = main_window.findChild<QLineEdit*>(QStringLiteral("Text2"));
  auto* find = main_window.findChild<QPushButton*>(QStringLiteral("Command1"));
  auto* view = main_window.findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
  search_box->setText(word);
  QElapsedTimer whole, turn;
  whole.start();
  QTest::mouseClick(find, Qt::LeftButton);
  const qint64 click = whole.elapsed();
  qint64 longest_turn = 0;
  do {
    turn.start();
    QApplication::processEvents();
    longest_turn = std::max(longest_turn, turn.elapsed());
  } while (view->isReadOnly());
  std::printf("%-42s %8lld characters  click %5lld ms  shown %5lld ms  longest turn %4lld ms\n",
              what, static_cast<long long>(view->document()->characterCount()),
              static_cast<long long>(click), static_cast<long long>(whole.elapsed()),
              static_cast<long long>(longest_turn));
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);

  const fs::path root = fs::temp_directory_path() / "zelora_bench_view";
  fs::remove_all(root);
  const fs::path data = root / fs::path(u8"数据文件");
  fs::create_directories(data);
  fs::create_directories(root / fs::path(u8"编写说明"));

  // A catalog of 400,000 entries, about 5 MB in code page 936.
  std::u16string catalog = u"大.mul";
  for (int i = 0; i < 400000; ++i) {
    catalog += u"\r\n【词";
    for (char c : std::to_string(i)) catalog.push_back(static_cast<char16_t>(u'甲' + (c - '0')));
    catalog += u"】";
    for (char c : std::to_string(i * 13 + 1)) catalog.push_back(static_cast<char16_t>(c));
  }
  WriteArticle(data / "大.mul", catalog);
  // One paragraph of 1,000,000 characters.
  std::u16string paragraph;
  for (int i = 0; i < 100000; ++i) paragraph += u"春风化雨，润物无声。";
  WriteArticle(data / fs::path(u8"长文"), paragraph);
  WriteArticle(data / fs::path(u8"编写说明"), u"【编写说明】\r\nbench");
  std::ofstream(root / "Qov.dll") << "unpacker";

  host::FakeHost desktop;
  window::MainWindow main_window(&desktop, QString::fromStdU16String(host::FromPath(root)));
  main_window.Start();
  QApplication::processEvents();
  std::printf("catalog article: %zu characters; paragraph: %zu characters\n", catalog.size(),
              paragraph.size());
  TimeFind(main_window, QStringLiteral("大.mul"), "a catalog of 400,000 lines as an article");
  TimeFind(main_window, QStringLiteral("春"), "a short view after it");
  TimeFind(main_window, QString::fromUtf8("长文"), "one paragraph of 1,000,000 characters");
  TimeFind(main_window, QStringLiteral("春"), "a short view after it");
  main_window.close();
  fs::remove_all(root);
  return 0;
}
