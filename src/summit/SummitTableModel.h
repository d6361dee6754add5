// The rows of the Summit page's table (DX callsign, frequency, and what the spot is to the
// operator's log) with the sort rules the Spots table uses, as a Qt table model.
#pragma once

#include <QAbstractTableModel>
#include <array>
#include <memory>
#include <vector>

#include "ListingParser.h"
#include "spots/NeedJudge.h"

class CDxccDatabase;
class LotwList;

class SummitTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column : int {
        kCallColumn = 0,
        kFrequencyColumn = 1,
        kNeedColumn = 2,
        kLotwColumn = 3,
        kColumnCount = 4
    };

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
    QString CellText(int dataRow, int column) const;

    // The prefix data, the operator's logs and the LoTW list that give the Need and LoTW
    // columns; a row's status is judged when it is shown (a listing holds a few hundred).
    void SetDatabase(std::shared_ptr<const CDxccDatabase> database);
    void SetNeedIndex(std::shared_ptr<const LogIndex> index);
    void SetLotwList(std::shared_ptr<const LotwList> list);
    // Row backgrounds by need status (0x00BBGGRR, New first; kNoRowColour: none).
    void SetNeedColours(const std::array<std::uint32_t, kNeedStatusCount>& colours);
    NeedStatus RowNeed(int dataRow) const;

private:
    void NeedsChanged();
    QVariant NeedColour(int dataRow, bool text) const;

    NeedJudge judge_;
    std::shared_ptr<const LotwList> lotw_;
    std::array<std::uint32_t, kNeedStatusCount> needColours_{};
    std::vector<ListingRow> rows_;
    int sortColumn_ = -1;
    bool ascending_ = true;
};
