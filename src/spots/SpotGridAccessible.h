// What screen readers see of a spot grid: a table of its rows and of the columns it shows.
// Qt's own interface counts every column of the model, so a column the user has hidden would
// still be read out as a header and as an empty cell of every row.
#pragma once

#include <QAccessibleWidget>
#include <map>

class QAbstractItemModel;
class QTableView;

class SpotGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit SpotGridAccessible(QTableView* grid);
    ~SpotGridAccessible() override;

    // For QAccessible::installFactory: an interface for every SpotGrid.
    static QAccessibleInterface* Create(const QString& className, QObject* object);

    // The children are numbered as Qt's item views number them in their accessibility events:
    // (row + 1) x (model columns + 1) + column + 1, the header as row -1. Hidden columns keep
    // their numbers; their cells say they are invisible.
    int ChildIndex(int row, int column) const;
    // A shown column's place among the shown ones, -1 for a hidden one; and back.
    int ShownColumn(int column) const;
    int ModelColumn(int shown) const;
    QTableView* Grid() const;

    // QAccessibleInterface
    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::Role role() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // QAccessibleTableInterface: columns are the shown ones.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QString columnDescription(int column) const override;
    QString rowDescription(int) const override { return {}; }
    int columnCount() const override;
    int rowCount() const override;
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    // Whole rows are selected, one at a time.
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override;
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

private:
    QAbstractItemModel* Model() const;
    // Forgets the cells from `row` on (their numbers now name other cells); -2: all.
    void ForgetCells(int fromRow) const;

    mutable std::map<int, QAccessible::Id> cells_;
};
