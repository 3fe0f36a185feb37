// Message boxes, document opening and program launch through Qt.
#include "host/qt_host.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace host {
namespace {

// char16_t and QChar are both UTF-16 units, so the text is copied into the QString unit for unit,
// with no conversion.
QString ToQString(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

}  // namespace

QtHost::QtHost(QWidget* owner) : owner_(owner) {}

void QtHost::ShowMessage(std::u16string_view text) {
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Zelora"), ToQString(text), QMessageBox::Ok,
                  owner_);
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

void QtHost::OpenDocument(std::u16string_view target) {
  const QString text = ToQString(target);
  // A plain path parses too, but without one of the four schemes the text goes to fromLocalFile. A
  // file: URL or any other scheme is therefore opened as a local name, never as a URL.
  const QUrl url(text, QUrl::TolerantMode);
  static const QStringList kWebSchemes = {QStringLiteral("http"), QStringLiteral("https"),
                                          QStringLiteral("ftp"), QStringLiteral("mailto")};
  const bool web = url.isValid() && kWebSchemes.contains(url.scheme(), Qt::CaseInsensitive);
  // A failure of either the web or the local opening ends in the same message box.
  if (!QDesktopServices::openUrl(web ? url : QUrl::fromLocalFile(text))) {
    ShowMessage(u"打不开：" + std::u16string(target));
  }
}

bool QtHost::Launch(const std::u16string& program, const std::vector<std::u16string>& arguments) {
  QStringList argument_list;
  for (const std::u16string& argument : arguments) argument_list << ToQString(argument);
  // False only when the program cannot be started; its exit is never seen.
  return QProcess::startDetached(ToQString(program), argument_list);
}

void QtHost::OpenFileBrowser(const std::u16string& folder) {
#ifdef Q_OS_WIN
  QStringList arguments;
  // Explorer is given backslash separators; with no folder it starts without an argument.
  if (!folder.empty()) arguments << QDir::toNativeSeparators(ToQString(folder));
  QProcess::startDetached(QStringLiteral("explorer.exe"), arguments);
#else
  const QString place = folder.empty() ? QDir::homePath() : ToQString(folder);
  QDesktopServices::openUrl(QUrl::fromLocalFile(place));
#endif
}

void QtHost::EndProgram() { QCoreApplication::exit(0); }

}  // namespace host
