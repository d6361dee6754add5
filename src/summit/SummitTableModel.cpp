/*
 * Serves the Summit page's listing rows to a Qt table view in four columns: call, frequency, need
 * and LoTW. The need and LoTW cells and the row colours are worked out on each request from the
 * rows and from the judge, LoTW list and colour table set from outside. Each of those setters
 * emits dataChanged over the whole table so views repaint. Reset fills the table with empty filler
 * rows and SetRows replaces them with parsed rows. Sort reorders the rows in place, keeping filler
 * rows at the bottom and moving persistent indexes with their rows.
 */
#include "SummitTableModel.h"

#include <QColor>
#include <algorithm>
#include <numeric>

#include "logbook/LogBookSettings.h"
#include "logbook/LotwList.h"
#include "platform/Text.h"
#include "spots/TableSortRule.h"

SummitTableModel::SummitTableModel(QObject* parent) : QAbstractTableModel(parent) {
    // Until SetNeedColours is called, each status's entry is kNoRowColour.
    needColours_.fill(kNoRowColour);
}

int SummitTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : DataRowCount();
}

int SummitTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant SummitTableModel::data(const QModelIndex& index, int role) const {
    // Rows past DataRowCount give no data in any role.
    if (!index.isValid() || index.row() >= DataRowCount()) return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return CellText(index.row(), index.column());
        case Qt::TextAlignmentRole:
            // Calls are left-aligned and frequencies right-aligned, as the listing columns are;
            // the need and LoTW cells are centred.
            return index.column() == kCallColumn ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                   : index.column() == kFrequencyColumn
                       ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                       : QVariant(Qt::AlignCenter);
        case Qt::BackgroundRole:
            // Background and text colour both come from the row's need, so every cell of a row is
            // coloured alike.
            return NeedColour(index.row(), false);
        case Qt::ForegroundRole:
            return NeedColour(index.row(), true);
        default:
            return {};
    }
}

QString SummitTableModel::CellText(int dataRow, int column) const {
    const ListingRow& row = Row(dataRow);
    switch (column) {
        case kCallColumn:
            return row.callsign;
        case kFrequencyColumn:
            return row.frequency;
        case kNeedColumn:
            return QString::fromLatin1(NeedStatusText(RowNeed(dataRow)));
        case kLotwColumn: {
            // The trimmed call is looked up as Latin-1 bytes; with no list set, or an empty call,
            // the cell is empty.
            const QByteArray call = row.callsign.trimmed().toLatin1();
            return lotw_ && !call.isEmpty() &&
                           lotw_->Uploads(std::string_view(call.constData(),
                                                           static_cast<std::size_t>(call.size())))
                       ? QStringLiteral("LoTW")
                       : QString();
        }
        default:
            return {};
    }
}

// The listing names no mode: the band plan's for the frequency stands in.
NeedStatus SummitTableModel::RowNeed(int dataRow) const {
    const ListingRow& row = Row(dataRow);
    const QByteArray call = row.callsign.trimmed().toLatin1();
    // Without a call or a log index the row has no need, and so no colour and the None text.
    if (call.isEmpty() || !judge_.HasIndex()) return NeedStatus::None;
    // The frequency's integer kHz value serves for the band and, through ModeFromFrequency, for
    // the mode.
    const long long kHz = platform::IntegerValue(row.frequency);
    return judge_.StatusOf(
        std::string_view(call.constData(), static_cast<std::size_t>(call.size())), kHz,
        ModeFromFrequency(kHz));
}

QVariant SummitTableModel::NeedColour(int dataRow, bool text) const {
    const NeedStatus need = RowNeed(dataRow);
    if (need == NeedStatus::None) return {};
    // The status's number minus one indexes the colour table, so the status with value 1 uses
    // entry 0.
    const std::uint32_t value = needColours_[static_cast<std::size_t>(need) - 1];
    // Any bit in the top byte means the status has no colour; the low three bytes are red, green
    // and blue in that order, e.g. 0x0000FF is pure red.
    if (value & 0xFF000000u) return {};
    const QColor background(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    if (!text) return background;
    // Text is black on a background whose weighted brightness is over 140, white otherwise; e.g.
    // 0x00FFFF (yellow) gives about 226 and black text, while 0xFF0000 (blue) gives about 29 and
    // white text.
    const double luminance =
        0.299 * background.red() + 0.587 * background.green() + 0.114 * background.blue();
    return luminance > 140 ? QColor(0, 0, 0) : QColor(255, 255, 255);
}

void SummitTableModel::SetDatabase(std::shared_ptr<const CDxccDatabase> database) {
    judge_.SetDatabase(std::move(database));
    NeedsChanged();
}

void SummitTableModel::SetNeedIndex(std::shared_ptr<const LogIndex> index) {
    judge_.SetIndex(std::move(index));
    NeedsChanged();
}

void SummitTableModel::SetLotwList(std::shared_ptr<const LotwList> list) {
    lotw_ = std::move(list);
    NeedsChanged();
}

void SummitTableModel::SetNeedColours(const std::array<std::uint32_t, kNeedStatusCount>& colours) {
    needColours_ = colours;
    NeedsChanged();
}

void SummitTableModel::NeedsChanged() {
    // With no rows there is nothing to repaint; otherwise the whole table is marked, since any
    // setter can change every need and LoTW cell.
    if (!rows_.empty()) emit dataChanged(index(0, 0), index(DataRowCount() - 1, kColumnCount - 1));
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
    if (column == kNeedColumn) return QStringLiteral("Need");
    if (column == kLotwColumn) return QStringLiteral("LoTW");
    return {};
}

// Whether a column sorts by number is decided by its title through the shared sort rule.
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
    // A negative count gives no rows.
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
    // Cell texts are built once before sorting, since the need and LoTW cells are worked out on
    // each call.
    std::vector<QString> texts(count);
    for (std::size_t i = 0; i < count; ++i) texts[i] = CellText(static_cast<int>(i), column);
    auto text = [&](std::size_t i) -> const QString& { return texts[i]; };
    // The empty filler rows stay below the spots whichever way the spots are sorted.
    auto blank = [&](std::size_t i) {
        return rows_[i].callsign.isEmpty() && rows_[i].frequency.isEmpty();
    };
    if (IsNumericColumn(column)) {
        std::vector<long long> keys(count);
        // Numeric columns compare the texts' integer values.
        for (std::size_t i = 0; i < count; ++i) keys[i] = platform::IntegerValue(text(i));
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            // True only when b alone is blank, so blank rows come after every spot in both
            // directions; stable_sort keeps equal rows in their present order.
            if (blank(a) != blank(b)) return blank(b);
            return ascending ? keys[a] < keys[b] : keys[a] > keys[b];
        });
    } else {
        // By character code, case-sensitive; an empty cell sorts before any text.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            if (blank(a) != blank(b)) return blank(b);
            const int c = QString::compare(text(a), text(b), Qt::CaseSensitive);
            return ascending ? c < 0 : c > 0;
        });
    }
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<ListingRow> sorted;
    sorted.reserve(count);
    // order[i] is the old row that goes to place i; the rows are moved, not copied.
    for (std::size_t from : order) sorted.push_back(std::move(rows_[from]));
    rows_.swap(sorted);
    // The selected and current rows move with their spots.
    const QModelIndexList persistent = persistentIndexList();
    if (!persistent.isEmpty()) {
        std::vector<int> newPlace(count);
        // newPlace inverts order; e.g. order {2, 0, 1} gives newPlace {1, 2, 0}.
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
    // Tapping the sorted column again flips the direction; a different column starts ascending.
    Sort(column, column == sortColumn_ ? !ascending_ : true);
}

// Flips the direction of the last sort and applies it to the given column.
void SummitTableModel::SortByCommand(int column) { Sort(column, !ascending_); }
