#include "SpotTableModel.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>

#include "platform/Text.h"

namespace {

// A cell's 16 zero-padded bytes as two big-endian numbers: comparing the numbers compares
// the texts by character code, and sorting small contiguous keys beats chasing rows.
struct TextKey {
    std::uint64_t high;
    std::uint64_t low;
    std::uint32_t row;
};

std::uint64_t BigEndian(const char* bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[i]);
    return v;
}

struct NumberKey {
    long long value;
    std::uint32_t row;
};

}  // namespace

SpotTableModel::SpotTableModel(QObject* parent) : QAbstractTableModel(parent) {}

int SpotTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(announced_);
}

int SpotTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant SpotTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(announced_)) return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return platform::FromLatin1(Row(index.row()).Text(index.column()));
        case Qt::TextAlignmentRole:
            return index.column() == kCallColumn ? QVariant(Qt::AlignCenter)
                                                 : QVariant(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return {};
    }
}

QVariant SpotTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::DisplayRole) return ColumnTitle(section);
    if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags SpotTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QString SpotTableModel::ColumnTitle(int column) {
    if (column == kCallColumn) return QStringLiteral("DX");
    if (column == kFrequencyColumn) return QStringLiteral("KHz");
    return {};
}

bool SpotTableModel::IsNumericColumn(int column) const {
    const QString title = ColumnTitle(column).toLower();
    return title.contains(QLatin1String("freq")) || title.contains(QLatin1String("khz")) ||
           title.contains(QLatin1String("utc"));
}

void SpotTableModel::Reset(int fillerRows) {
    beginResetModel();
    rows_.assign(static_cast<std::size_t>(std::max(fillerRows, 0)), SpotRow{});
    announced_ = rows_.size();
    firstEmpty_ = 0;
    droppedRows_ = 0;
    endResetModel();
}

void SpotTableModel::EnsureDataRows(int count) {
    if (count > DataRowCount()) rows_.resize(static_cast<std::size_t>(count));
    AnnounceRows();
}

// A view pays for every change of the row count with a pass over all its rows. Appends
// therefore only grow the rows; the views hear of them in one go, as often as the page
// likes, so a replay of a million spots costs the views a pass per redraw, not per piece.
void SpotTableModel::AnnounceRows() {
    if (announced_ < rows_.size()) {
        beginInsertRows({}, static_cast<int>(announced_), DataRowCount() - 1);
        announced_ = rows_.size();
        endInsertRows();
    }
    RemoveDroppedRows();
}

void SpotTableModel::DropOldestRows(std::size_t count) {
    // Rows exist only for the spots before the first empty row; later spots of the list
    // may have left it before they ever got one.
    const std::size_t listed = firstEmpty_ - droppedRows_;
    droppedRows_ += std::min(count, listed);
    firstArrival_ += static_cast<std::uint32_t>(count);
}

// Removing rows costs the views a pass over all rows, so it is done in one go per view
// update. In arrival order the dropped rows are the first ones; after a sort they are first
// gathered at the end, keeping the order of the others.
void SpotTableModel::RemoveDroppedRows() {
    if (droppedRows_ == 0) return;
    const std::size_t count = droppedRows_;
    droppedRows_ = 0;
    bool onTop = true;
    for (std::size_t i = 0; i < count && onTop; ++i) onTop = Dropped(rows_[i]);
    if (onTop) {
        beginRemoveRows({}, 0, static_cast<int>(count) - 1);
        rows_.erase(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(count));
        announced_ -= count;
        endRemoveRows();
        firstEmpty_ -= count;
        return;
    }
    emit layoutAboutToBeChanged();
    const std::size_t total = rows_.size();
    std::vector<std::uint32_t> newPlace(total);
    std::deque<SpotRow> kept;
    std::vector<std::uint32_t> gone;
    for (std::size_t i = 0; i < total; ++i) {
        if (Dropped(rows_[i])) {
            gone.push_back(static_cast<std::uint32_t>(i));
        } else {
            newPlace[i] = static_cast<std::uint32_t>(kept.size());
            kept.push_back(rows_[i]);
        }
    }
    for (std::uint32_t i : gone) {
        newPlace[i] = static_cast<std::uint32_t>(kept.size());
        kept.push_back(rows_[i]);
    }
    rows_.swap(kept);
    const QModelIndexList persistent = persistentIndexList();
    QModelIndexList moved;
    moved.reserve(persistent.size());
    for (const QModelIndex& p : persistent)
        moved.append(index(static_cast<int>(newPlace[static_cast<std::size_t>(p.row())]), p.column()));
    changePersistentIndexList(persistent, moved);
    emit layoutChanged();
    const int first = static_cast<int>(total - gone.size());
    beginRemoveRows({}, first, static_cast<int>(total) - 1);
    rows_.resize(static_cast<std::size_t>(first));
    announced_ = rows_.size();
    endRemoveRows();
    FindFirstEmptyFrom(0);
}

void SpotTableModel::FindFirstEmptyFrom(std::size_t from) {
    firstEmpty_ = from;
    while (firstEmpty_ < rows_.size() && !rows_[firstEmpty_].Empty()) ++firstEmpty_;
}

// Rows [from, to) get the spots from the list's `first` on.
void SpotTableModel::WriteRows(const SpotList& spots, std::size_t first, std::size_t from,
                               std::size_t to) {
    if (from >= to) return;
    for (std::size_t j = from; j < to; ++j) {
        const std::size_t spot = first + (j - from);
        rows_[j] = SpotRow::FromSpot(spots[spot]);
        rows_[j].arrival = firstArrival_ + static_cast<std::uint32_t>(spot);
    }
    // Rows the views do not know yet are read when they are announced.
    const std::size_t known = std::min(to, announced_);
    if (from < known)
        emit dataChanged(index(static_cast<int>(from), 0), index(static_cast<int>(known - 1), 1));
}

// The table knows nothing of which spots it shows: it counts on the filled rows standing
// in one block on top, and takes the first empty row as the place of the next unseen spot.
void SpotTableModel::AppendSpotRows(const SpotList& spots) {
    // Rows of dropped spots still stand in the table until the views hear of it.
    const std::size_t n = std::min<std::size_t>(spots.size() + droppedRows_, INT32_MAX);
    if (n > rows_.size()) rows_.resize(n);
    // After an ascending sort the empty rows stand on top; a descending sort by callsign
    // moves them to the end again, so that the new spots go below the sorted block.
    if (!rows_.empty() && rows_.front().HasEmptyCell() && !rows_.back().Empty()) Sort(0, false);
    const std::size_t first = firstEmpty_;
    if (first < n) {
        WriteRows(spots, first - droppedRows_, first, n);
        FindFirstEmptyFrom(first);
    }
    if (announced_ < rows_.size() || droppedRows_ > 0) emit RowsPending();
}

void SpotTableModel::RefillInArrivalOrder(const SpotList& spots) {
    const std::size_t n = spots.size();
    EnsureDataRows(static_cast<int>(std::min<std::size_t>(n, INT32_MAX)));
    droppedRows_ = 0;  // rewritten from the list as it is now
    WriteRows(spots, 0, 0, std::min(n, rows_.size()));
    for (std::size_t j = n; j < rows_.size(); ++j) rows_[j] = SpotRow{};
    FindFirstEmptyFrom(n);
    if (!rows_.empty()) emit dataChanged(index(0, 0), index(DataRowCount() - 1, 1));
}

void SpotTableModel::Sort(int column, bool ascending) {
    if (column < 0 || column >= kColumnCount) return;
    AnnounceRows();
    sortColumn_ = column;
    ascending_ = ascending;
    const std::size_t count = rows_.size();
    std::vector<std::uint32_t> order(count);
    if (IsNumericColumn(column)) {
        std::vector<NumberKey> keys(count);
        for (std::size_t i = 0; i < count; ++i)
            keys[i] = {platform::IntegerValue(rows_[i].Text(column)),
                       static_cast<std::uint32_t>(i)};
        // Equal keys keep their order, so repeated sorts do not shuffle the table.
        std::sort(keys.begin(), keys.end(), [ascending](const NumberKey& a, const NumberKey& b) {
            if (a.value != b.value) return ascending ? a.value < b.value : a.value > b.value;
            return a.row < b.row;
        });
        for (std::size_t i = 0; i < count; ++i) order[i] = keys[i].row;
    } else {
        std::vector<TextKey> keys(count);
        for (std::size_t i = 0; i < count; ++i) {
            const char* cell = rows_[i].cells[column].data();
            keys[i] = {BigEndian(cell), BigEndian(cell + 8), static_cast<std::uint32_t>(i)};
        }
        std::sort(keys.begin(), keys.end(), [ascending](const TextKey& a, const TextKey& b) {
            if (a.high != b.high) return ascending ? a.high < b.high : a.high > b.high;
            if (a.low != b.low) return ascending ? a.low < b.low : a.low > b.low;
            return a.row < b.row;
        });
        for (std::size_t i = 0; i < count; ++i) order[i] = keys[i].row;
    }
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::deque<SpotRow> sorted;
    for (std::uint32_t from : order) sorted.push_back(rows_[from]);
    rows_.swap(sorted);
    // Selected and current rows move with their spots.
    const QModelIndexList persistent = persistentIndexList();
    if (!persistent.isEmpty()) {
        std::vector<std::uint32_t> newPlace(count);
        for (std::size_t i = 0; i < count; ++i) newPlace[order[i]] = static_cast<std::uint32_t>(i);
        QModelIndexList moved;
        moved.reserve(persistent.size());
        for (const QModelIndex& p : persistent)
            moved.append(
                index(static_cast<int>(newPlace[static_cast<std::size_t>(p.row())]), p.column()));
        changePersistentIndexList(persistent, moved);
    }
    FindFirstEmptyFrom(0);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

bool SpotTableModel::AllRowsEmpty() const {
    return std::all_of(rows_.begin(), rows_.end(), [](const SpotRow& r) { return r.Empty(); });
}

void SpotTableModel::SortByHeaderTap(int column) {
    Sort(column, column == sortColumn_ ? !ascending_ : true);
}

void SpotTableModel::SortByCommand(int column) { Sort(column, !ascending_); }
