/*
 * Presents the file chooser's rows to a Qt view as three columns. It holds only a reference to the
 * chooser and one shared icon, and it reads every value from the chooser on each request instead
 * of keeping copies. So the chooser must outlive the model, and Reload must be called after the
 * chooser lists a folder again or re-sorts, before views see the change.
 */
#include "FileListModel.h"

#include <QColor>
#include <QFileIconProvider>

namespace dialogs {

FileListModel::FileListModel(const FileChooser& chooser, QObject* parent)
    : QAbstractTableModel(parent),
      chooser_(chooser),
      // One generic icon: looking up each file's type icon costs too much in large folders.
      fileIcon_(QFileIconProvider().icon(QFileIconProvider::File)) {}

void FileListModel::Reload() {
    // An empty reset makes attached views drop what they cached and call rowCount and data again,
    // which read the chooser's current list.
    beginResetModel();
    endResetModel();
}

int FileListModel::rowCount(const QModelIndex& parent) const {
    // Only the invisible root has rows; rows under an item would turn the table into a tree.
    return parent.isValid() ? 0 : chooser_.RowCount();
}

int FileListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    // An index at or past the chooser's current row count gives no data, which covers indexes a
    // view still holds from a longer list.
    if (!index.isValid() || index.row() >= chooser_.RowCount()) return {};
    const int column = index.column();
    // SortColumn is signed, negative for descending, and its magnitude is the 1-based sorted
    // column: -2 gives 2, which tints column 1, Size.
    const int sorted = chooser_.SortColumn() < 0 ? -chooser_.SortColumn() : chooser_.SortColumn();
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            if (column == 0) return chooser_.Row(index.row()).name;
            if (column == 1) return chooser_.SizeTextOf(index.row());
            // Column 2, and any column past it, shows the date text.
            return chooser_.DateTextOf(index.row());
        case Qt::DecorationRole:
            return column == 0 ? QVariant(fileIcon_) : QVariant();
        case Qt::TextAlignmentRole:
            return column == 1 ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                               : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            if (sorted == column + 1) return QColor(0xE0, 0xE0, 0xFF);
            return {};
        case Qt::ForegroundRole:
            // The tint is light: keep its text dark under a dark theme too.
            if (sorted == column + 1) return QColor(Qt::black);
            return {};
        default:
            return {};
    }
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::DisplayRole) {
        static const char* const kTitles[] = {"Name", "Size", "Date"};
        if (section >= 0 && section < 3) return QString::fromLatin1(kTitles[section]);
    }
    if (role == Qt::TextAlignmentRole) {
        // The Size header is right-aligned to line up with its cells.
        return section == 1 ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                            : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

}  // namespace dialogs
