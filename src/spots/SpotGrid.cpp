/*
 * Sets up the shared spot table view and turns user gestures into its signals: header taps,
 * context-menu requests from right click or press-and-hold, and double click or Enter for tuning.
 * The row height is derived from a button's height and drives both the filler-row count and the
 * whole-rows height that pages use for layout. Viewport resizes are reported so the pages can
 * share out the column widths again.
 */
#include "SpotGrid.h"

#include <QAccessible>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "SpotGridAccessible.h"
#include "TableAppearance.h"
#include "platform/ContextMenu.h"

SpotGrid::SpotGrid(const Options& options, QWidget* parent) : QTableView(parent) {
    // Screen readers meet the shown columns only.
    static const bool accessible = [] {
        QAccessible::installFactory(&SpotGridAccessible::Create);
        return true;
    }();
    (void)accessible;
    setObjectName(options.objectName);
    setAccessibleName(options.accessibleName);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollBarPolicy(options.scrollsSideways ? Qt::ScrollBarAsNeeded
                                                         : Qt::ScrollBarAlwaysOff);
    verticalHeader()->hide();
    // Fixed section sizes keep every row at rowHeight_ instead of fitting it to the content.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* header = horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignCenter);
    connect(header, &QHeaderView::sectionClicked, this, &SpotGrid::HeaderTapped);
    platform::EnablePressAndHold(viewport());
    connect(viewport(), &QWidget::customContextMenuRequested, this,
            [this] { emit ContextMenuAsked(); });
    connect(this, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { emit TuneAsked(index.row()); });
    viewport()->installEventFilter(this);
}

void SpotGrid::ApplyRowHeight(int buttonHeight) {
    if (buttonHeight <= 0) {
        // Measured the way the Cluster page sizes its "Send" button.
        QPushButton probe(QStringLiteral("Send"));
        // A measured height below 24 pixels is raised to 24, so a 20-pixel hint yields rows of 21.
        buttonHeight = std::max(probe.sizeHint().height(), 24);
    }
    // Rows are nine tenths of the button in integer pixels: 30 gives 27, 24 gives 21.
    rowHeight_ = buttonHeight * 9 / 10;
    if (rowHeight_ < 10) {
        const QStyle* s = style();
        rowHeight_ = std::max(s->pixelMetric(QStyle::PM_ScrollBarExtent),
                              s->pixelMetric(QStyle::PM_SmallIconSize));
    }
    if (rowHeight_ < 10) rowHeight_ = 18;
    QHeaderView* rows = verticalHeader();
    // The minimum is lowered first so the header does not raise a small default size to its own
    // minimum.
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(rowHeight_);
    horizontalHeader()->setFixedHeight(rowHeight_);
}

int SpotGrid::FillerRows() const {
    if (rowHeight_ <= 0) return 0;
    // The rows, header included, are the height over the row height, less one.
    const int rows = contentsRect().height() / rowHeight_;
    // For example a 200-pixel contents height with 20-pixel rows holds 10 rows; less the header
    // and one more, that leaves 8 filler rows.
    return std::max(rows - 2, 0);
}

int SpotGrid::WholeRowsHeight(int available) const {
    if (rowHeight_ <= 0) return available;
    // What the height holds besides the rows: the frame, the header as the view places it,
    // and the sideways scroll bar while it shows.
    const QHeaderView* header = horizontalHeader();
    int besides = 2 * frameWidth();
    if (!header->isHidden())
        besides += std::max(header->minimumHeight(), header->sizeHint().height());
    if (horizontalScrollBar()->isVisibleTo(this))
        besides += horizontalScrollBar()->sizeHint().height();
    const int rows = available - besides;
    // Too little room for even one row: the height is left as given.
    if (rows < rowHeight_) return available;
    // For example 200 available, 30 besides and 18-pixel rows: 170 remain, 170 % 18 is 8, so 192
    // is returned.
    return available - rows % rowHeight_;
}

void SpotGrid::ApplyAppearance(int dpi) {
    ApplyTableAppearanceTo(this, dpi);
    viewport()->update();
}

void SpotGrid::ShowSortMark(bool shown, int column, bool ascending) {
    QHeaderView* header = horizontalHeader();
    header->setSortIndicatorShown(shown && column >= 0);
    if (shown && column >= 0)
        header->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

int SpotGrid::MenuRow() const {
    if (selectionModel()) {
        const QModelIndexList selected = selectionModel()->selectedRows();
        if (!selected.isEmpty()) {
            int row = selected.front().row();
            // The smallest row number among those selected is the menu's row.
            for (const QModelIndex& i : selected) row = std::min(row, i.row());
            return row;
        }
    }
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void SpotGrid::keyPressEvent(QKeyEvent* event) {
    // Enter tunes only when there is a current row; otherwise the key goes on to the base view.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        currentIndex().isValid()) {
        emit TuneAsked(currentIndex().row());
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

bool SpotGrid::eventFilter(QObject* watched, QEvent* event) {
    // The vertical scroll bar comes and goes with the rows; the columns fill what is left.
    if (watched == viewport() && event->type() == QEvent::Resize) emit WidthChanged();
    return QTableView::eventFilter(watched, event);
}
