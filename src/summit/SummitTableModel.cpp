#include "SummitTableModel.h"

#include <algorithm>
#include <numeric>

#include "platform/Text.h"
#include "spots/TableSortRule.h"

SummitTableModel::SummitTableModel(QObject* parent) : QAbstractTableModel(parent) {}

int SummitTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : DataRowCount();
}

int SummitTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant SummitTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= DataRowCount()) return {};
    const ListingRow& row = Row(index.row());
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return index.column() == kCallColumn ? row.callsign : row.frequency;
        case Qt::TextAlignmentRole:
            return index.column() == kCallColumn ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                                 : QVariant(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return {};
    }
}

QVariant SummitTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::DisplayRole) return ColumnTitle(section);
    if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags SummitTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QString SummitTableModel::ColumnTitle(int column) {
    if (column == kCallColumn) return QStringLiteral("DX");
    if (column == kFrequencyColumn) return QStringLiteral("KHz");
    return {};
}

bool SummitTableModel::IsNumericColumn(int column) const {
    return table_sort::IsNumericTitle(ColumnTitle(column));
}

bool SummitTableModel::AllRowsEmpty() const {
    return std::all_of(rows_.begin(), rows_.end(), [](const ListingRow& r) {
        return r.callsign.isEmpty() && r.frequency.isEmpty();
    });
}

void SummitTableModel::Reset(int fillerRows) {
    beginResetModel();
    rows_.assign(static_cast<std::size_t>(std::max(fillerRows, 0)), ListingRow{});
    endResetModel();
}

void SummitTableModel::SetRows(std::vector<ListingRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void SummitTableModel::Sort(int column, bool ascending) {
    if (column < 0 || column >= kColumnCount) return;
    sortColumn_ = column;
    ascending_ = ascending;
    const std::size_t count = rows_.size();
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    auto text = [&](std::size_t i) -> const QString& {
        return column == kCallColumn ? rows_[i].callsign : rows_[i].frequency;
    };
    if (IsNumericColumn(column)) {
        std::vector<long long> keys(count);
        for (std::size_t i = 0; i < count; ++i) keys[i] = platform::IntegerValue(text(i));
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return ascending ? keys[a] < keys[b] : keys[a] > keys[b];
        });
    } else {
        // By character code, case-sensitive; an empty cell sorts before any text.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            const int c = QString::compare(text(a), text(b), Qt::CaseSensitive);
            return ascending ? c < 0 : c > 0;
        });
    }
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<ListingRow> sorted;
    sorted.reserve(count);
    for (std::size_t from : order) sorted.push_back(std::move(rows_[from]));
    rows_.swap(sorted);
    // The selected and current rows move with their spots.
    const QModelIndexList persistent = persistentIndexList();
    if (!persistent.isEmpty()) {
        std::vector<int> newPlace(count);
        for (std::size_t i = 0; i < count; ++i) newPlace[order[i]] = static_cast<int>(i);
        QModelIndexList moved;
        moved.reserve(persistent.size());
        for (const QModelIndex& p : persistent)
            moved.append(index(newPlace[static_cast<std::size_t>(p.row())], p.column()));
        changePersistentIndexList(persistent, moved);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void SummitTableModel::SortByHeaderTap(int column) {
    Sort(column, column == sortColumn_ ? !ascending_ : true);
}

void SummitTableModel::SortByCommand(int column) { Sort(column, !ascending_); }
