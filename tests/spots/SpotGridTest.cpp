#include <gtest/gtest.h>

#include <QHeaderView>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include "spots/SpotGrid.h"

namespace {

struct Grid {
    QStandardItemModel model{4, 2};
    SpotGrid grid{{QStringLiteral("Spots"), QStringLiteral("grid"), false}, nullptr};
    Grid() {
        grid.setModel(&model);
        grid.resize(200, 160);
        grid.ApplyRowHeight(20);
    }
};

}  // namespace

// The Spots and Summit pages share the grid: what one page does with a row, the other does too.
TEST(SpotGrid, TheMenuIsForTheSelectedRowAndEnterTunesTheCurrentOne) {
    Grid g;
    EXPECT_EQ(g.grid.MenuRow(), -1);  // nothing chosen yet
    g.grid.setCurrentIndex(g.model.index(2, 0));
    EXPECT_EQ(g.grid.MenuRow(), 2);
    // The highlighted row is the one a menu is for, even when the keyboard's place moved on
    // without selecting (the Summit page used to take the keyboard's place).
    g.grid.selectionModel()->setCurrentIndex(g.model.index(3, 0), QItemSelectionModel::NoUpdate);
    EXPECT_EQ(g.grid.MenuRow(), 2);

    QSignalSpy tune(&g.grid, &SpotGrid::TuneAsked);
    QTest::keyClick(&g.grid, Qt::Key_Return);
    ASSERT_EQ(tune.count(), 1);
    EXPECT_EQ(tune[0][0].toInt(), 3);

    QSignalSpy tapped(&g.grid, &SpotGrid::HeaderTapped);
    emit g.grid.horizontalHeader()->sectionClicked(1);
    ASSERT_EQ(tapped.count(), 1);
    EXPECT_EQ(tapped[0][0].toInt(), 1);
}

TEST(SpotGrid, RowsFollowTheButtonHeightAndFillTheHeight) {
    Grid g;
    EXPECT_EQ(g.grid.RowHeight(), 18);  // nine tenths of a 20-pixel button
    EXPECT_EQ(g.grid.horizontalHeader()->height(), 18);
    EXPECT_EQ(g.grid.FillerRows(), g.grid.contentsRect().height() / 18 - 2);
    g.grid.ShowSortMark(true, 1, false);
    EXPECT_TRUE(g.grid.horizontalHeader()->isSortIndicatorShown());
    EXPECT_EQ(g.grid.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    g.grid.ShowSortMark(true, -1, true);  // no column sorted: no mark
    EXPECT_FALSE(g.grid.horizontalHeader()->isSortIndicatorShown());
}
