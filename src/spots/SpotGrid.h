// The table of spot rows that the Spots and Summit pages show: one look and one way of being
// used for both (row height, filler rows, header taps, the sort mark, the stored colours and
// font, the context menu by every way of asking, tuning by double click or Enter). The pages
// own their models and decide what a tap sorts and how the width is shared.
#pragma once

#include <QTableView>

class SpotGrid : public QTableView {
    Q_OBJECT
public:
    struct Options {
        QString accessibleName;
        QString objectName;
        // Whether the columns may be wider than the view (then it scrolls sideways).
        bool scrollsSideways = false;
    };

    SpotGrid(const Options& options, QWidget* parent);

    // The row height follows a "Send" button of `buttonHeight` pixels (measured when 0), as
    // the Cluster page sizes its own; the header row is as high.
    void ApplyRowHeight(int buttonHeight = 0);
    int RowHeight() const { return rowHeight_; }
    // How many empty rows fill the visible height.
    int FillerRows() const;
    // The largest height up to `available` whose rows are all whole: scrolled to its end, the
    // grid shows its last row at the bottom, and a part row would be left at the top, half
    // under the header.
    int WholeRowsHeight(int available) const;
    // The stored table colours and font; the rows keep their height.
    void ApplyAppearance(int dpi);
    // The sort mark in the header (hidden when `column` is negative or `shown` is false).
    void ShowSortMark(bool shown, int column, bool ascending);
    // The row a context menu is for: the selected one, else the current one; -1 for none.
    int MenuRow() const;

signals:
    // A tap on a column header (not the release of a press held for the header's menu).
    void HeaderTapped(int column);
    // The user asks for the row's context menu (right click, Menu key, Shift+F10, a hold).
    void ContextMenuAsked();
    // A double click or Enter on a row.
    void TuneAsked(int row);
    // The visible width changed (the vertical scroll bar came or went, a resize).
    void WidthChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int rowHeight_ = 18;
};
