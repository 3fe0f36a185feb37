// The folder list: ancestors, current folder and subfolders of one path.
#include "window/folder_list.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <string>
#include <vector>

#include "engine/folder_order.h"
#include "host/files.h"

namespace {

constexpr int kDepthRole = Qt::UserRole;  // how far an entry is indented
constexpr int kIndentPerLevel = 10;       // pixels per level of the path

// Draws each entry indented by its depth, as a tree of the path would be.
class IndentDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem indented = option;
    indented.rect.adjust(index.data(kDepthRole).toInt() * kIndentPerLevel, 0, 0, 0);
    QStyledItemDelegate::paint(painter, indented, index);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.rwidth() += index.data(kDepthRole).toInt() * kIndentPerLevel;
    return size;
  }
};

}  // namespace

FolderList::FolderList(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setItemDelegate(new IndentDelegate(this));
}

bool FolderList::SetPath(const QString& folder) {
  const QString wanted = QDir::cleanPath(QDir(QDir::fromNativeSeparators(folder)).absolutePath());
  const bool found = QFileInfo(wanted).isDir();
  QString shown = found ? wanted : (paths_.empty() ? QString() : paths_[current_row_]);
  if (shown.isEmpty()) shown = QDir::rootPath();

  std::vector<QString> chain;  // root first
  for (QDir dir(shown);;) {
    chain.insert(chain.begin(), dir.absolutePath());
    if (!dir.cdUp()) break;
  }
  // Subfolders in name order, unless the folder's order file names them in another.
  std::vector<std::u16string> children;
  for (const QString& child : QDir(shown).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    children.push_back(child.toStdU16String());
  }
  children = engine::OrderFolders(
      std::move(children),
      engine::ReadFolderOrder(host::DiskFiles(),
                              host::WithSeparator(QDir::toNativeSeparators(shown).toStdU16String())));

  const QIcon open_icon = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closed_icon = style()->standardIcon(QStyle::SP_DirClosedIcon);
  clear();
  paths_.clear();
  auto add = [&](const QString& path, const QString& name, int depth, const QIcon& icon) {
    auto* item = new QListWidgetItem(icon, name, this);
    item->setData(kDepthRole, depth);
    item->setToolTip(QDir::toNativeSeparators(path));
    paths_.push_back(path);
  };
  for (size_t depth = 0; depth < chain.size(); ++depth) {
    const QString name =
        depth == 0 ? QDir::toNativeSeparators(chain[0]) : QFileInfo(chain[depth]).fileName();
    add(chain[depth], name, static_cast<int>(depth), open_icon);
  }
  current_row_ = static_cast<int>(chain.size()) - 1;
  const int child_depth = static_cast<int>(chain.size());
  for (const std::u16string& child : children) {
    const QString name = QString::fromStdU16String(child);
    add(QDir(shown).filePath(name), name, child_depth, closed_icon);
  }
  setCurrentRow(current_row_);
  reported_row_ = current_row_;
  scrollToItem(item(current_row_));
  return found;
}

QString FolderList::Path() const { return EntryPath(-1); }

void FolderList::Refresh() { SetPath(Path()); }

int FolderList::ListIndex() const {
  // Subfolder k stands at row current_row_ + 1 + k, the current folder (-1) at current_row_,
  // and its ancestors (-2, -3, …) above it.
  const int row = currentRow();
  return row < 0 ? -1 : row - current_row_ - 1;
}

int FolderList::ListCount() const { return static_cast<int>(paths_.size()) - current_row_ - 1; }

QString FolderList::EntryPath(int index) const {
  const int row = current_row_ + 1 + index;
  if (paths_.empty() || row < 0 || row >= static_cast<int>(paths_.size())) return {};
  return QDir::toNativeSeparators(paths_[row]);
}

void FolderList::ReportSelection() {
  const int row = currentRow();
  if (row < 0 || row == reported_row_) return;
  reported_row_ = row;
  emit Clicked();
}

void FolderList::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    emit EnterPressed();
    return;
  }
  QListWidget::keyPressEvent(event);
  ReportSelection();
}

void FolderList::mousePressEvent(QMouseEvent* event) {
  QListWidget::mousePressEvent(event);
  ReportSelection();
}

void FolderList::mouseMoveEvent(QMouseEvent* event) {
  QListWidget::mouseMoveEvent(event);
  ReportSelection();
}

void FolderList::mouseDoubleClickEvent(QMouseEvent* event) {
  QListWidget::mouseDoubleClickEvent(event);
  // The press before it selected the entry (and may have shown another folder since): descend
  // into whatever is selected now.
  if (currentRow() >= 0) SetPath(paths_[currentRow()]);
}
