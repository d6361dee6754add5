// The rows of the spots table with their fill, refill and sort rules, as a Qt table model.
#pragma once

#include <QAbstractTableModel>
#include <deque>
#include <vector>

#include "DxSpot.h"
#include "SpotRow.h"

class SpotTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column : int { kCallColumn = 0, kFrequencyColumn = 1, kColumnCount = 2 };

    explicit SpotTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Data rows only; the header is not a row here (the grid's row r is data row r - 1).
    // Rows appended by AppendSpotRows count at once, but views learn of them only with
    // AnnounceRows (see RowsPending).
    int DataRowCount() const { return static_cast<int>(rows_.size()); }
    // Tells the views of every row they do not know yet.
    void AnnounceRows();
    const SpotRow& Row(int dataRow) const { return rows_[static_cast<std::size_t>(dataRow)]; }

    // All rows empty, `fillerRows` of them (layout and Clear Table).
    void Reset(int fillerRows);
    bool AllRowsEmpty() const;
    // Grows the table with empty rows; never shrinks it.
    void EnsureDataRows(int count);
    // Gives every spot without a row a row below the filled block; see the .cpp for the rules.
    void AppendSpotRows(const SpotList& spots);
    // Rows in arrival order, empty rows after them; the sort state stays.
    void RefillInArrivalOrder(const SpotList& spots);
    // The oldest `count` spots have left the spot list (its limit): their rows go, wherever
    // a sort has put them. The views learn of it with the next AnnounceRows; until then the
    // rows stay and later spots are written after them.
    void DropOldestRows(std::size_t count);

    // Sorts every data row, empty ones included, and remembers column and direction.
    void Sort(int column, bool ascending);
    // A header tap: the sorted column flips its direction, another column sorts ascending.
    void SortByHeaderTap(int column);
    // "Callsign" / "Frequency": always flip the direction, whichever column was sorted.
    void SortByCommand(int column);
    int SortColumn() const { return sortColumn_; }
    bool SortAscending() const { return ascending_; }
    // Columns whose title mentions "freq", "khz" or "utc" sort by number.
    bool IsNumericColumn(int column) const;

    static QString ColumnTitle(int column);

signals:
    // AppendSpotRows added rows that views do not know of yet; call AnnounceRows soon.
    void RowsPending();

private:
    void WriteRows(const SpotList& spots, std::size_t first, std::size_t from, std::size_t to);
    void FindFirstEmptyFrom(std::size_t from);
    void RemoveDroppedRows();
    bool Dropped(const SpotRow& row) const {
        return !row.Empty() && static_cast<std::int32_t>(row.arrival - firstArrival_) < 0;
    }

    std::deque<SpotRow> rows_;
    // Arrival number of the spot list's first spot; rows of older spots are to be removed.
    std::uint32_t firstArrival_ = 0;
    // Rows of spots that left the list and are not removed yet (all filled rows).
    std::size_t droppedRows_ = 0;
    // How many rows the views know of (rowCount); never more than rows_.
    std::size_t announced_ = 0;
    // Rows before it are all non-empty; it is the first empty row (or the row count).
    std::size_t firstEmpty_ = 0;
    int sortColumn_ = -1;
    bool ascending_ = true;
};
