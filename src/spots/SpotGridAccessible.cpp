/*
 * Presents a SpotGrid to screen readers as a table whose columns are only the shown ones, while
 * its children keep the item-view numbering over every model column. Cell interfaces are made
 * lazily by child, registered with QAccessible and cached by child number in cells_; modelChange
 * and the destructor delete the cached ones whose numbers no longer name the same cell.
 * ShownColumn and ModelColumn translate between the two column numberings, and the selection
 * methods act directly on the grid's selection model.
 */
#include "SpotGridAccessible.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

#include "SpotGrid.h"
#include "SpotGridCellAccessible.h"

SpotGridAccessible::SpotGridAccessible(QTableView* grid)
    : QAccessibleWidget(grid, QAccessible::Table) {}

// -2 forgets every cached cell without consulting the model.
SpotGridAccessible::~SpotGridAccessible() { ForgetCells(-2); }

QAccessibleInterface* SpotGridAccessible::Create(const QString& className, QObject* object) {
    // Any other class name gets null, leaving that object to other interfaces.
    if (className != QLatin1String("SpotGrid")) return nullptr;
    auto* grid = qobject_cast<SpotGrid*>(object);
    return grid ? new SpotGridAccessible(grid) : nullptr;
}

QTableView* SpotGridAccessible::Grid() const { return static_cast<QTableView*>(widget()); }

QAbstractItemModel* SpotGridAccessible::Model() const {
    return widget() ? Grid()->model() : nullptr;
}

int SpotGridAccessible::ChildIndex(int row, int column) const {
    const int columns = Model() ? Model()->columnCount() : 0;
    // The header row is row -1 and the row-header column is column -1, so with 5 model columns,
    // cell (0, 2) is 1 * 6 + 3 = 9 and header (-1, 0) is 1.
    return (row + 1) * (columns + 1) + column + 1;
}

int SpotGridAccessible::ShownColumn(int column) const {
    if (!Model() || column < 0 || column >= Model()->columnCount() ||
        Grid()->isColumnHidden(column))
        return -1;
    int shown = 0;
    // Counts the shown columns before this one: with column 1 hidden, model column 3 is shown
    // column 2.
    for (int c = 0; c < column; ++c) shown += Grid()->isColumnHidden(c) ? 0 : 1;
    return shown;
}

int SpotGridAccessible::ModelColumn(int shown) const {
    if (!Model() || shown < 0) return -1;
    for (int c = 0; c < Model()->columnCount(); ++c) {
        if (Grid()->isColumnHidden(c)) continue;
        // Counts down through the shown columns only, so with column 1 hidden, shown column 2 maps
        // back to model column 3.
        if (shown-- == 0) return c;
    }
    return -1;
}

void* SpotGridAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::Role SpotGridAccessible::role() const { return QAccessible::Table; }

// The cells, the headers among them, are the children: the scroll bars and the header widget
// are parts of the grid a reader need not walk.
int SpotGridAccessible::childCount() const {
    if (!Model()) return 0;
    // The extra row and column are the header row and the row-header column; 10 rows by 5 columns
    // gives 11 * 6 = 66 children.
    return (Model()->rowCount() + 1) * (Model()->columnCount() + 1);
}

QAccessibleInterface* SpotGridAccessible::child(int index) const {
    if (!Model() || index < 0 || index >= childCount()) return nullptr;
    // A cached cell is looked up by its registered id so the same interface answers each time.
    if (auto known = cells_.find(index); known != cells_.end())
        return QAccessible::accessibleInterface(known->second);
    const int columns = Model()->columnCount() + 1;
    // The number is split back into row and column, each less one: child 9 with 6 per row is row
    // 0, column 2.
    auto* cell = new SpotGridCellAccessible(Grid(), index / columns - 1, index % columns - 1);
    cells_[index] = QAccessible::registerAccessibleInterface(cell);
    return cell;
}

int SpotGridAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* cell = dynamic_cast<const SpotGridCellAccessible*>(child);
    // Only cells whose parent is this table count as its children.
    if (!cell || cell->parent() != this) return -1;
    return ChildIndex(cell->Row(), cell->Column());
}

QAccessibleInterface* SpotGridAccessible::childAt(int x, int y) const {
    if (!Model()) return nullptr;
    // Screen coordinates are mapped into the viewport; a point over the header or past the rows
    // gives no valid index and so no child.
    const QPoint at = Grid()->viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex index = Grid()->indexAt(at);
    return index.isValid() ? child(ChildIndex(index.row(), index.column())) : nullptr;
}

QString SpotGridAccessible::columnDescription(int column) const {
    const int c = ModelColumn(column);
    return c < 0 ? QString() : Model()->headerData(c, Qt::Horizontal).toString();
}

int SpotGridAccessible::columnCount() const {
    if (!Model()) return 0;
    int shown = 0;
    for (int c = 0; c < Model()->columnCount(); ++c) shown += Grid()->isColumnHidden(c) ? 0 : 1;
    return shown;
}

int SpotGridAccessible::rowCount() const { return Model() ? Model()->rowCount() : 0; }

QAccessibleInterface* SpotGridAccessible::cellAt(int row, int column) const {
    const int c = ModelColumn(column);
    // The row is checked against the model's rows; the column is a shown-column number and is
    // translated first.
    if (c < 0 || row < 0 || row >= rowCount()) return nullptr;
    return child(ChildIndex(row, c));
}

int SpotGridAccessible::selectedCellCount() const { return selectedCells().size(); }

int SpotGridAccessible::selectedRowCount() const { return selectedRows().size(); }

QList<QAccessibleInterface*> SpotGridAccessible::selectedCells() const {
    QList<QAccessibleInterface*> cells;
    if (!Model() || !Grid()->selectionModel()) return cells;
    for (const QModelIndex& index : Grid()->selectionModel()->selectedIndexes())
        if (!Grid()->isColumnHidden(index.column()))
            cells.append(child(ChildIndex(index.row(), index.column())));
    return cells;
}

QList<int> SpotGridAccessible::selectedRows() const {
    QList<int> rows;
    if (!Model() || !Grid()->selectionModel()) return rows;
    for (const QModelIndex& index : Grid()->selectionModel()->selectedRows())
        rows.append(index.row());
    return rows;
}

bool SpotGridAccessible::isRowSelected(int row) const {
    return Model() && Grid()->selectionModel() && Grid()->selectionModel()->isRowSelected(row, {});
}

bool SpotGridAccessible::selectRow(int row) {
    if (!Model() || !Grid()->selectionModel() || row < 0 || row >= rowCount()) return false;
    Grid()->selectionModel()->select(
        Model()->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return true;
}

bool SpotGridAccessible::unselectRow(int row) {
    if (!Model() || !Grid()->selectionModel() || row < 0 || row >= rowCount()) return false;
    Grid()->selectionModel()->select(Model()->index(row, 0),
                                     QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    return true;
}

void SpotGridAccessible::modelChange(QAccessibleTableModelChangeEvent* event) {
    switch (event->modelChangeType()) {
        case QAccessibleTableModelChangeEvent::DataChanged:
            return;  // cells read their texts when asked
        case QAccessibleTableModelChangeEvent::RowsInserted:
        case QAccessibleTableModelChangeEvent::RowsRemoved:
            // Rows appended at the end leave the numbers of the others as they are.
            ForgetCells(event->firstRow());
            return;
        default:
            // Any other change, such as a reset or a column change, drops every cached cell.
            ForgetCells(-2);
            return;
    }
}

void SpotGridAccessible::ForgetCells(int fromRow) const {
    // Forgetting all asks nothing of the table: it may be half destroyed already (this
    // interface goes when the table's destroyed signal comes, from QWidget's destructor).
    const int columns = fromRow == -2 ? 1 : (Model() ? Model()->columnCount() : 0) + 1;
    for (auto it = cells_.begin(); it != cells_.end();) {
        // The row is recovered from the child number as in child(): number / columns - 1.
        if (fromRow == -2 || it->first / columns - 1 >= fromRow) {
            QAccessible::deleteAccessibleInterface(it->second);
            it = cells_.erase(it);
        } else {
            ++it;
        }
    }
}
