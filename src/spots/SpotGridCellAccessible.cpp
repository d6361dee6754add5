/*
 * Answers for one cell of a SpotGrid, identified by model row and column, with -1 standing for the
 * header row or the row-header column. It holds only a guarded pointer to the grid and reads
 * texts, geometry and selection from the grid and its model whenever asked, so model edits need no
 * update here. Table-level questions such as the shown column index and the header cells are
 * referred back to the parent SpotGridAccessible.
 */
#include "SpotGridCellAccessible.h"

#include <QHeaderView>
#include <QItemSelectionModel>

#include "SpotGridAccessible.h"

SpotGridCellAccessible::SpotGridCellAccessible(QTableView* grid, int row, int column)
    : grid_(grid), row_(row), column_(column) {}

bool SpotGridCellAccessible::isValid() const {
    if (!grid_ || !grid_->model()) return false;
    // Only the upper limits are compared, so the header row and row-header column with -1 pass
    // whenever the model exists.
    return row_ < grid_->model()->rowCount() && column_ < grid_->model()->columnCount();
}

QWindow* SpotGridCellAccessible::window() const {
    QAccessibleInterface* table = parent();
    return table ? table->window() : nullptr;
}

QAccessibleInterface* SpotGridCellAccessible::parent() const {
    // The parent is looked up through QAccessible each time rather than stored, so it is whatever
    // interface the grid currently has.
    return grid_ ? QAccessible::queryAccessibleInterface(grid_.data()) : nullptr;
}

QModelIndex SpotGridCellAccessible::Index() const {
    if (!grid_ || !grid_->model() || row_ < 0 || column_ < 0) return {};
    return grid_->model()->index(row_, column_);
}

bool SpotGridCellAccessible::Hidden() const {
    return !grid_ || column_ < 0 || grid_->isColumnHidden(column_);
}

QString SpotGridCellAccessible::text(QAccessible::Text t) const {
    if (!isValid() || column_ < 0) return {};
    QAbstractItemModel* model = grid_->model();
    if (row_ < 0) {
        // A column header has only a name, taken from the model's horizontal header data.
        return t == QAccessible::Name ? model->headerData(column_, Qt::Horizontal).toString()
                                      : QString();
    }
    const QModelIndex index = Index();
    if (t == QAccessible::Description)
        return model->data(index, Qt::AccessibleDescriptionRole).toString();
    if (t != QAccessible::Name) return {};
    const QVariant accessible = model->data(index, Qt::AccessibleTextRole);
    // The model's accessible text is preferred; without one, the display text is read.
    return accessible.isValid() ? accessible.toString() : model->data(index).toString();
}

QRect SpotGridCellAccessible::rect() const {
    if (!isValid() || Hidden()) return {};
    if (row_ < 0) {
        const QHeaderView* header = grid_->horizontalHeader();
        // The section is placed by its scrolled viewport position, so a column scrolled away gets
        // a rect outside the visible header.
        const QRect section(header->sectionViewportPosition(column_), 0,
                            header->sectionSize(column_), header->height());
        return QRect(header->viewport()->mapToGlobal(section.topLeft()), section.size());
    }
    const QRect cell = grid_->visualRect(Index());
    return QRect(grid_->viewport()->mapToGlobal(cell.topLeft()), cell.size());
}

QAccessible::Role SpotGridCellAccessible::role() const {
    // The row-header column is checked first, so cell (-1, -1) is a row header too.
    if (column_ < 0) return QAccessible::RowHeader;
    return row_ < 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
}

QAccessible::State SpotGridCellAccessible::state() const {
    QAccessible::State s;
    if (!isValid() || Hidden()) {
        s.invisible = true;
        return s;
    }
    if (row_ < 0) return s;
    const QRect cell = grid_->visualRect(Index());
    // A cell scrolled out of the viewport, or in a grid not shown, is marked offscreen but still
    // gives its text.
    if (!grid_->isVisible() || !grid_->viewport()->rect().intersects(cell)) s.offscreen = true;
    s.selectable = true;
    s.focusable = true;
    s.selected = isSelected();
    s.focused = grid_->hasFocus() && grid_->currentIndex() == Index();
    return s;
}

void* SpotGridCellAccessible::interface_cast(QAccessible::InterfaceType type) {
    // Header cells offer neither the table-cell nor the action interface.
    if (row_ < 0 || column_ < 0) return nullptr;
    if (type == QAccessible::TableCellInterface)
        return static_cast<QAccessibleTableCellInterface*>(this);
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

bool SpotGridCellAccessible::isSelected() const {
    return isValid() && row_ >= 0 && grid_->selectionModel() &&
           grid_->selectionModel()->isSelected(Index());
}

QList<QAccessibleInterface*> SpotGridCellAccessible::columnHeaderCells() const {
    auto* table = dynamic_cast<SpotGridAccessible*>(parent());
    if (!table || column_ < 0) return {};
    QAccessibleInterface* header = table->child(table->ChildIndex(-1, column_));
    return header ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
}

int SpotGridCellAccessible::columnIndex() const {
    auto* table = dynamic_cast<SpotGridAccessible*>(parent());
    return table ? table->ShownColumn(column_) : -1;
}

QStringList SpotGridCellAccessible::actionNames() const {
    return {QAccessibleActionInterface::toggleAction()};
}

void SpotGridCellAccessible::doAction(const QString& name) {
    if (name != QAccessibleActionInterface::toggleAction() || !isValid()) return;
    auto* table = dynamic_cast<SpotGridAccessible*>(parent());
    if (!table) return;
    // Toggling goes through the table's own row methods: a selected row is unselected, any other
    // row becomes the only selected one.
    if (isSelected())
        table->unselectRow(row_);
    else
        table->selectRow(row_);
}
