// The rows of the Summit page's table (DX callsign, frequency) with the sort rules the
// Spots table uses, as a Qt table model.
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "ListingParser.h"

class SummitTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column : int { kCallColumn = 0, kFrequencyColumn = 1, kColumnCount = 2 };

    explicit SummitTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Data rows only; the header is not a row here.
    int DataRowCount() const { return static_cast<int>(rows_.size()); }
    const ListingRow& Row(int dataRow) const { return rows_[static_cast<std::size_t>(dataRow)]; }
    bool AllRowsEmpty() const;

    // `fillerRows` empty rows (the table as it starts, and after "Clear Table").
    void Reset(int fillerRows);
    // Exactly these rows, in this order (a parsed listing).
    void SetRows(std::vector<ListingRow> rows);

    // Sorts the data rows and remembers column and direction. Equal keys keep their order.
    void Sort(int column, bool ascending);
    // A header tap: the sorted column flips its direction, another column sorts ascending.
    void SortByHeaderTap(int column);
    // "Callsign" / "Frequency": one direction for both columns, flipped by every command.
    void SortByCommand(int column);
    int SortColumn() const { return sortColumn_; }
    bool SortAscending() const { return ascending_; }
    bool IsNumericColumn(int column) const;

    static QString ColumnTitle(int column);

private:
    std::vector<ListingRow> rows_;
    int sortColumn_ = -1;
    bool ascending_ = true;
};
