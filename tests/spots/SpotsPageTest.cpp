/*
 * Drives one Spots page against a feed whose spot list the test fills itself. Spots reach the page
 * by appending lines to that list and calling SpotsAppended, and commands run through
 * TriggerCommand. The checks read the table's model, widgets and stored settings. Message boxes
 * are recorded and answered Ok, and the save-file chooser and popup menus are replaced by lambdas,
 * so no dialog blocks. Each test builds a fresh page at 240×300 with a 20-pixel button height.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "spots/CPageTable.h"
#include "spots/SoundAlerts.h"
#include "spots/SpotFileSaving.h"
#include "spots/SpotTableModel.h"
#include "spots/SpotTableSettings.h"
#include "support/RecordingRoutes.h"
#include "support/TempHome.h"

using namespace platform;

namespace {

// Runs events at least once, even for 0 ms, and keeps going until ms have passed.
void Pump(int ms = 0) {
    QElapsedTimer t;
    t.start();
    do QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    while (t.elapsed() < ms);
}

// Builds a spot line with its frequency ending at column 24 and the comment at 39. Past 39 it
// leaves a single space instead. For example, "DX de Q5AAA:" is 12 characters, so "14025.0" gets 5
// spaces and call "Q1XYZ" ends at column 31, leaving 8 spaces of padding.
std::string SpotLine(const std::string& freq, const std::string& call) {
    std::string line = "DX de Q5AAA:";
    line += std::string(24 - line.size() - freq.size(), ' ') + freq + "  " + call;
    line += std::string(line.size() < 39 ? 39 - line.size() : 1, ' ');
    return line + "CW                             1200Z";
}

// The cluster's feed as far as the Spots page asks: a list of the test's own, and the
// requests that reach it.
class FakeFeed : public SpotFeed {
public:
    const SpotList& Spots() const override { return spots; }
    // Counts the request, empties the list, then tells every observer, as the page expects after
    // Clear Table.
    void ClearSpotList() override {
        ++clears;
        spots.clear();
        for (SpotFeedObserver* o : observers) o->SpotListCleared();
    }
    // Hands the whole list, in arrival order, to each observer; the Time sort relies on this.
    void RefillSpots() override {
        ++refills;
        for (SpotFeedObserver* o : observers) o->SpotsRefilled(spots);
    }
    // The page registers itself here, so these notifications reach it.
    void AddSpotObserver(SpotFeedObserver* o) override { observers.push_back(o); }
    void RemoveSpotObserver(SpotFeedObserver* o) override { std::erase(observers, o); }

    SpotList spots;
    std::vector<SpotFeedObserver*> observers;
    int clears = 0;
    int refills = 0;
};

class SpotsPageTest : public testing::Test {
protected:
    // sheet.active is set before AttachToSheet, so the page starts as the active Spots page.
    void SetUp() override {
        TempHome::ResetSettings();
        SetMessageBoxHook([this](const MessageBoxCall& c) {
            boxes.push_back(c);
            return BoxAnswer::Ok;
        });
        page = std::make_unique<CPageTable>(&feed);
        sheet.active = PageId::Spots;
        page->AttachToSheet(&sheet, PageId::Spots);
        // A button height of 20 gives rows of 18.
        page->SetButtonHeight(20);
        page->resize(240, 300);
        // The size is set before EnsureCreated, so the first filler rows fit 240×300.
        page->EnsureCreated();
    }
    void TearDown() override {
        // The page goes before the hooks are removed, so boxes raised while it closes are still
        // answered.
        page.reset();
        SetMessageBoxHook(nullptr);
        SetSaveFileChooser(nullptr);
    }

    // Spots arriving in one piece of text.
    void Arrive(std::initializer_list<std::pair<const char*, const char*>> calls) {
        // Every spot is appended before the single SpotsAppended call, so the page sees them
        // arrive together.
        for (auto [freq, call] : calls) spots.AppendLine(SpotLine(freq, call));
        page->SpotsAppended(spots);
    }
    SpotTableModel& Model() { return *page->Model(); }
    // The data rows as "CALL freq", empty rows as "".
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (int r = 0; r < Model().DataRowCount(); ++r) {
            rows.push_back(Model().RowEmpty(r) ? std::string()
                                               : std::string(Model().RowText(r, 0)) + " " +
                                                     std::string(Model().RowText(r, 1)));
        }
        return rows;
    }
    // The filled rows only, in table order.
    std::vector<std::string> Filled() {
        std::vector<std::string> rows;
        for (auto& r : Rows())
            if (!r.empty()) rows.push_back(r);
        return rows;
    }
    // Gives −1 when every row is empty.
    int FirstFilled() {
        auto rows = Rows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (!rows[i].empty()) return static_cast<int>(i);
        return -1;
    }
    int ExpectedFillerRows() {
        // Whole rows fit in the table's contents height, less 2. The page's filler row count is
        // expected to equal this.
        return page->Table()->contentsRect().height() / page->RowHeight() - 2;
    }

    RecordingRoutes sheet;
    FakeFeed feed;
    SpotList& spots = feed.spots;
    std::unique_ptr<CPageTable> page;
    std::vector<MessageBoxCall> boxes;
};

using Texts = std::vector<std::string>;

}  // namespace

TEST_F(SpotsPageTest, FreshTableShowsHeaderAndEmptyRowsAndTheFirstSpotLandsInRowOne) {
    QTableView* table = page->Table();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->accessibleName(), QStringLiteral("Spots"));
    EXPECT_EQ(Model().headerData(0, Qt::Horizontal).toString(), QStringLiteral("DX"));
    EXPECT_EQ(Model().headerData(1, Qt::Horizontal).toString(), QStringLiteral("KHz"));
    // The margin on every side; below the whole rows, less than a row of it more.
    EXPECT_EQ(table->geometry().topLeft(), QPoint(2, 2));
    // 240 less the 2-pixel margin on each side gives 236.
    EXPECT_EQ(table->width(), 236);
    // The height is cut to whole 18-pixel rows, so it lies within one row of 296.
    EXPECT_GT(table->height(), 296 - page->RowHeight());
    EXPECT_LE(table->height(), 296);
    EXPECT_EQ(page->RowHeight(), 18);  // 90 % of the button
    EXPECT_EQ(table->verticalHeader()->defaultSectionSize(), 18);
    EXPECT_EQ(table->horizontalHeader()->height(), 18);
    EXPECT_GT(ExpectedFillerRows(), 5);
    EXPECT_EQ(Model().DataRowCount(), ExpectedFillerRows());
    EXPECT_EQ(FirstFilled(), -1);

    Arrive({{"14025.0", "Q1XYZ"}});
    EXPECT_EQ(Rows()[0], "Q1XYZ 14025.0");
    EXPECT_EQ(Model().DataRowCount(), ExpectedFillerRows());
    const QModelIndex call = Model().index(0, 0), freq = Model().index(0, 1);
    EXPECT_EQ(Model().data(call).toString(), QStringLiteral("Q1XYZ"));
    EXPECT_EQ(Model().data(call, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    EXPECT_EQ(Model().data(freq, Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_FALSE(Model().flags(call) & Qt::ItemIsEditable);

    // With every column shown the table is too narrow for them: each is as wide as its values
    // need and the table scrolls sideways.
    Pump();
    // 80 and 54 are the least widths for DX and KHz. "144174.0" is the widest frequency text KHz
    // must fit.
    EXPECT_GE(table->columnWidth(0), 80);
    EXPECT_GE(table->columnWidth(1), 54);
    EXPECT_GE(table->columnWidth(1), table->fontMetrics().horizontalAdvance("144174.0"));
    EXPECT_GT(table->horizontalScrollBar()->maximum(), 0);
    // DX and KHz alone share the free width, the odd pixel to the first.
    SpotTableSettings two;
    // Every column from kTimeColumn on is hidden, which leaves DX and KHz.
    two.hiddenColumns = ~0u << SpotTableModel::kTimeColumn;
    WriteSpotTableSettings(two);
    page->ApplyTableSettings();
    Pump();
    // 134 is the two least widths, 80 + 54. With free = 7, DX gets 80 + 4 = 84 and KHz gets 54 + 3
    // = 57.
    const int free = table->viewport()->width() - 134;
    EXPECT_EQ(table->columnWidth(0), 80 + free - free / 2);
    EXPECT_EQ(table->columnWidth(1), 54 + free / 2);
}

TEST_F(SpotsPageTest, FrequencySortsByNumberAndFlipsWithEveryCommand) {
    Arrive({{"7005.5", "A1A"}, {"10100.0", "B1B"}, {"7005.1", "C1C"}, {"14025.0", "D1D"}});
    const int rows = Model().DataRowCount();
    // The four spots are entered unsorted, so both directions show a change.
    page->TriggerCommand(CPageTable::ID_SORT_FREQUENCY);
    // Descending on a fresh table: the flag starts ascending and the command flips it.
    EXPECT_EQ(Filled(), (Texts{"D1D 14025.0", "B1B 10100.0", "A1A 7005.5", "C1C 7005.1"}));
    EXPECT_EQ(FirstFilled(), 0);
    EXPECT_FALSE(Model().SortAscending());
    page->TriggerCommand(CPageTable::ID_SORT_FREQUENCY);
    // Ascending: the empty rows stay below the spots; 7005.5 and 7005.1 are equal (they keep
    // their order), 10100 after them.
    EXPECT_EQ(FirstFilled(), 0);
    // A1A arrived before C1C, so that order stays for the equal pair.
    EXPECT_EQ(Filled(), (Texts{"A1A 7005.5", "C1C 7005.1", "B1B 10100.0", "D1D 14025.0"}));
    EXPECT_EQ(Model().DataRowCount(), rows);
    EXPECT_EQ(page->Table()->horizontalHeader()->sortIndicatorSection(), 1);

    // The next spot goes below the sorted block.
    Arrive({{"3510.0", "B0B"}});
    EXPECT_EQ(Rows()[0], "A1A 7005.5");
    EXPECT_EQ(Filled(),
              (Texts{"A1A 7005.5", "C1C 7005.1", "B1B 10100.0", "D1D 14025.0", "B0B 3510.0"}));
    EXPECT_EQ(Model().SortColumn(), 1);
    EXPECT_TRUE(Model().SortAscending());

    // "Time" asks the feed, which refills in arrival order; empty rows after.
    page->TriggerCommand(CPageTable::ID_SORT_TIME);
    ASSERT_EQ(feed.refills, 1);
    EXPECT_EQ(Filled(),
              (Texts{"A1A 7005.5", "B1B 10100.0", "C1C 7005.1", "D1D 14025.0", "B0B 3510.0"}));
    EXPECT_EQ(FirstFilled(), 0);
    EXPECT_EQ(Model().DataRowCount(), rows);
    EXPECT_EQ(Model().SortColumn(), 1);  // the sort state stays
}

TEST_F(SpotsPageTest, HeaderTapsSortAscendingFirstAndFlipTheSameColumn) {
    Arrive({{"7005.5", "b1B"}, {"10100.0", "B1B"}, {"7005.1", "A1A"}});
    QHeaderView* header = page->Table()->horizontalHeader();
    // Clicks 5 pixels into the column's section, as a finger tap would.
    auto tap = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, 5));
    };
    tap(0);
    EXPECT_TRUE(Model().SortAscending());
    // By character code: capitals before lower case; the empty rows stay below.
    EXPECT_EQ(Filled(), (Texts{"A1A 7005.1", "B1B 10100.0", "b1B 7005.5"}));
    EXPECT_EQ(FirstFilled(), 0);
    tap(0);
    EXPECT_FALSE(Model().SortAscending());
    EXPECT_EQ(Filled(), (Texts{"b1B 7005.5", "B1B 10100.0", "A1A 7005.1"}));
    EXPECT_EQ(FirstFilled(), 0);
    tap(1);  // another column: ascending again
    EXPECT_TRUE(Model().SortAscending());
    // The KHz sort starts from the descending call order, so the equal 7005.5 and 7005.1 keep b1B
    // before A1A.
    EXPECT_EQ(Filled(), (Texts{"b1B 7005.5", "A1A 7005.1", "B1B 10100.0"}));
    // A header tap selects no column.
    EXPECT_TRUE(page->Table()->selectionModel()->selectedIndexes().isEmpty());
    // "Callsign" flips whatever was sorted before.
    page->TriggerCommand(CPageTable::ID_SORT_CALLSIGN);
    EXPECT_FALSE(Model().SortAscending());
    // The sort was ascending on KHz. The command flips it to descending and applies it to the call
    // column.
    EXPECT_EQ(Filled(), (Texts{"b1B 7005.5", "B1B 10100.0", "A1A 7005.1"}));
}

TEST_F(SpotsPageTest, SpotsBeyondTheFillerRowsGrowTheTableOnlyByTheNewRows) {
    // The filler rows fill the table exactly. The 5 spots beyond them add 5 rows, not a fresh
    // screenful.
    const int filler = Model().DataRowCount();
    for (int i = 0; i < filler + 5; ++i)
        spots.AppendLine(SpotLine("14025.0", "K" + std::to_string(i)));
    page->SpotsAppended(spots);
    EXPECT_EQ(Model().DataRowCount(), filler + 5);
    EXPECT_EQ(Rows().back(), "K" + std::to_string(filler + 4) + " 14025.0");
    Arrive({{"7001.0", "LAST"}});
    EXPECT_EQ(Model().DataRowCount(), filler + 6);
    EXPECT_EQ(Rows().back(), "LAST 7001.0");
}

TEST_F(SpotsPageTest, AutoScrollFollowsNewRowsAndIsStoredForTheClusterPage) {
    // 200 rows are far more than fit, so the bar gets a maximum to follow.
    for (int i = 0; i < 200; ++i) spots.AppendLine(SpotLine("14025.0", "K" + std::to_string(i)));
    page->SpotsAppended(spots);
    Pump();
    QScrollBar* bar = page->Table()->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_TRUE(page->Command(CPageTable::ID_AUTO_SCROLL)->isEnabled());

    // Turning auto scroll off stores 1 under DisableGridScroll. The default of 9 passed to Dword
    // tells a missing value apart from 0 and 1.
    page->TriggerCommand(CPageTable::ID_AUTO_SCROLL);
    EXPECT_FALSE(page->AutoScroll());
    EXPECT_EQ(RegistryKey::Open(kClusterKey)->Dword(QStringLiteral("DisableGridScroll"), 9), 1u);
    // InitMenu refreshes the command's check mark from the page's state.
    page->InitMenu(page->PageMenu(), 0);
    EXPECT_FALSE(page->Command(CPageTable::ID_AUTO_SCROLL)->isChecked());
    // With the bar moved to the top, a new row must leave it there.
    bar->setValue(0);
    Arrive({{"7001.0", "MORE"}});
    Pump(100);
    EXPECT_EQ(page->Table()->model()->rowCount(), Model().DataRowCount());
    EXPECT_EQ(bar->value(), 0);

    // A page created later reads the stored switch.
    CPageTable second;
    second.EnsureCreated();
    EXPECT_FALSE(second.AutoScroll());
    page->TriggerCommand(CPageTable::ID_AUTO_SCROLL);
    page->InitMenu(page->PageMenu(), 0);
    EXPECT_TRUE(page->Command(CPageTable::ID_AUTO_SCROLL)->isChecked());
    EXPECT_EQ(RegistryKey::Open(kClusterKey)->Dword(QStringLiteral("DisableGridScroll"), 9), 0u);
}

TEST_F(SpotsPageTest, ClearTableEmptiesTheTableAndTheFeedsList) {
    Arrive({{"14025.0", "Q1XYZ"}, {"7005.0", "Q2XYZ"}});
    page->TriggerCommand(CPageTable::ID_SORT_FREQUENCY);
    // The hook answers Ok, so the clear goes ahead once asked.
    page->TriggerCommand(CPageTable::ID_CLEAR_TABLE);
    // Asked first, since the spot list goes too.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              QStringLiteral("Do you want to clear the table and the list of spots?"));
    boxes.clear();
    EXPECT_EQ(feed.clears, 1);
    EXPECT_TRUE(spots.empty());
    // After the clear, only the filler rows are left.
    EXPECT_EQ(Model().DataRowCount(), ExpectedFillerRows());
    EXPECT_EQ(FirstFilled(), -1);
    // Nothing is left to save.
    page->TriggerCommand(CPageTable::ID_SAVE_SPOTS);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Sorry, nothing to save..."));
    EXPECT_EQ(boxes[0].icon, BoxIcon::Information);
    // New spots start again in row 1.
    Arrive({{"21025.0", "Q3XYZ"}});
    EXPECT_EQ(Rows()[0], "Q3XYZ 21025.0");
}

TEST_F(SpotsPageTest, SaveSpotsWritesArrivalOrderWhileTheTableIsSorted) {
    QTemporaryDir dir;
    QString suggested;
    const QString path = dir.filePath(QStringLiteral("spots.txt"));
    // The chooser hook records the suggested name and answers with a path in the temporary folder.
    SetSaveFileChooser([&](QWidget*, const QString& s) {
        suggested = s;
        return path;
    });
    Arrive({{"14025.0", "Q1XYZ"}, {"7005.0", "Q2XYZ"}});
    // Sorting by frequency puts Q2XYZ first in the table, while the file must still start with
    // Q1XYZ.
    page->TriggerCommand(CPageTable::ID_SORT_FREQUENCY);
    page->TriggerCommand(CPageTable::ID_SAVE_SPOTS);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(QFileInfo(suggested).fileName().startsWith(QStringLiteral("DXSpots-")));
    EXPECT_TRUE(suggested.endsWith(QStringLiteral(".txt")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    // Each line ends in CR LF, so splitting on '\n' leaves a '\r' on every line and an empty last
    // part.
    ASSERT_EQ(lines.size(), 4);  // two spots, the footer, nothing after its CR LF
    EXPECT_EQ(lines[0], QByteArray::fromStdString(std::string(spots[0].line) + "\r"));
    EXPECT_EQ(lines[1], QByteArray::fromStdString(std::string(spots[1].line) + "\r"));
    EXPECT_TRUE(lines[2].startsWith("DX Spots saved: "));
    EXPECT_TRUE(lines[2].endsWith('\r'));
    EXPECT_TRUE(lines[3].isEmpty());
}

TEST_F(SpotsPageTest, SaveSpotsIntoAMissingFolderReportsTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/spots.txt"));
    // The chosen path's folder does not exist, so the write fails.
    SetSaveFileChooser([&](QWidget*, const QString&) { return path; });
    Arrive({{"14025.0", "Q1XYZ"}});
    page->TriggerCommand(CPageTable::ID_SAVE_SPOTS);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, BoxIcon::Error);
    EXPECT_TRUE(boxes[0].text.contains(path));
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(SpotsPageTest, ContextMenuHandsTheSelectedSpotToTheOtherPages) {
    Arrive({{"14025.0", "JA1ABC"}, {"7005.0", "Q2XYZ"}});
    QStringList shown;
    QString choice;
    // Stands in for running the menu: records each entry, with "-" for a separator, and returns
    // the entry named by choice, or nullptr for none.
    page->SetPopupRunner([&](QMenu& menu, const QPoint&) -> QAction* {
        for (QAction* a : menu.actions())
            shown << (a->isSeparator() ? QStringLiteral("-") : a->text());
        for (QAction* a : menu.actions())
            if (a->text() == choice) return a;
        return nullptr;
    });
    page->Table()->selectRow(0);

    choice = QStringLiteral("DXCC");
    page->ShowContextMenu();
    EXPECT_EQ(shown, (QStringList{"DXCC", "-", "Copy as text", "Find in the Log", "-", "Tune radio",
                                  "-", "Ignore spotter", "Ignore DX call"}));
    // The DXCC entry hands the selected row's call to the sheet's lookup.
    EXPECT_EQ(sheet.lookedUp, QStringList{"JA1ABC"});

    choice = QStringLiteral("Find in the Log");
    page->ShowContextMenu();
    // Find in the Log gets the frequency and call, joined by two spaces.
    EXPECT_EQ(sheet.found, QStringList{"14025.0  JA1ABC"});

    choice = QStringLiteral("Copy as text");
    // With row 1 selected, Copy as text puts that row's call, Q2XYZ, on the clipboard.
    page->Table()->selectRow(1);
    page->ShowContextMenu();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Q2XYZ"));
}

TEST_F(SpotsPageTest, PressAndHoldOpensTheMenuOnSpotRowsOnly) {
    Arrive({{"14025.0", "Q1XYZ"}});
    page->show();
    Pump(20);
    int menus = 0, columnMenus = 0;
    page->SetPopupRunner([&](QMenu& menu, const QPoint&) -> QAction* {
        // The spot menu is told apart by its first entry, DXCC; any other menu counts as the
        // column menu.
        ++(menu.actions().front()->text() == QStringLiteral("DXCC") ? menus : columnMenus);
        return nullptr;
    });
    QWidget* viewport = page->Table()->viewport();
    // Presses the row's first cell, holds it for 900 ms with events running, then releases.
    auto hold = [&](int row) {
        const QPoint at = page->Table()->visualRect(Model().index(row, 0)).center();
        QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        Pump(900);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    };
    // Row 3 has no spot, so holding it opens no menu.
    hold(3);  // an empty row
    EXPECT_EQ(menus, 0);
    hold(0);
    EXPECT_EQ(menus, 1);
    // The header row has no spot menu: holding it offers the columns, and sorts nothing.
    QHeaderView* header = page->Table()->horizontalHeader();
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    Pump(900);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(columnMenus, 1);
    // The hold's release on the header must not also count as a tap.
    EXPECT_EQ(Model().SortColumn(), -1);
    // The next tap sorts again.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(Model().SortColumn(), 0);
    // A right click asks too.
    const QPoint at = page->Table()->visualRect(Model().index(0, 0)).center();
    // The viewport's context-menu signal opens the same spot menu as a hold.
    emit viewport->customContextMenuRequested(at);
    EXPECT_EQ(menus, 2);
}

TEST_F(SpotsPageTest, ResizeKeepsTheMarginAndTellsTheWindow) {
    Arrive({{"14025.0", "Q1XYZ"}});
    QList<QSize> resized;  // the status icon follows every page's size
    // Records every size the page reports, for the window that follows it.
    QObject::connect(page.get(), &CPropertyPage::PageResized,
                     [&](int cx, int cy) { resized.append(QSize(cx, cy)); });
    page->show();
    page->resize(300, 400);
    Pump();
    EXPECT_EQ(page->Table()->geometry().topLeft(), QPoint(2, 2));
    // 300 less a 2-pixel margin on each side gives 296.
    EXPECT_EQ(page->Table()->width(), 296);
    EXPECT_GT(page->Table()->height(), 396 - page->RowHeight());
    EXPECT_LE(page->Table()->height(), 396);
    // The filler rows follow the taller table below the spots already shown.
    EXPECT_EQ(Model().DataRowCount(), ExpectedFillerRows());
    EXPECT_EQ(Rows()[0], "Q1XYZ 14025.0");
    ASSERT_FALSE(resized.empty());
    EXPECT_EQ(resized.back(), QSize(300, 400));
}

TEST_F(SpotsPageTest, StoredColoursAndFontApplyButRowsKeepTheirHeight) {
    QTableView* table = page->Table();
    // With nothing stored, the highlight is the table's own (240, 92, 92).
    EXPECT_EQ(table->palette().color(QPalette::Highlight), QColor(240, 92, 92));
    {
        auto key = RegistryKey::Create(kClusterKey);
        // The blanks around the face and the size are stripped when read.
        key->WriteString(QStringLiteral("GridFont"), QStringLiteral(" Courier New , 24"));
        // Colours store red in the low byte: 0x00332211 reads as (0x11, 0x22, 0x33).
        key->WriteDword(QStringLiteral("GridBackColor"), 0x00332211);
        key->WriteDword(QStringLiteral("GridSelectColor"), 0xFF000000);  // automatic
    }
    page->ApplyTableAppearance();
    EXPECT_EQ(table->font().family(), QStringLiteral("Courier New"));
    const int dpi = page->logicalDpiY();
    // Points become pixels, rounded to the nearest: at 96 dpi, (24·96 + 36)/72 = 32.
    EXPECT_EQ(table->font().pixelSize(), (24 * dpi + 36) / 72);
    EXPECT_EQ(table->palette().color(QPalette::Base), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(table->palette().color(QPalette::Highlight), QColor(240, 92, 92));
    // The 24-point font leaves the rows at 18, the height set by the button.
    EXPECT_EQ(table->verticalHeader()->defaultSectionSize(), 18);
    EXPECT_EQ(table->horizontalHeader()->height(), 18);
    // "Colors..." is offered once its dialog is given, and applies what its OK stored.
    EXPECT_FALSE(page->Command(CPageTable::ID_COLORS)->isEnabled());
    bool ok = false;
    // Only the colours dialog is given here; the font dialog stays null, so Font stays disabled.
    page->SetAppearanceDialogs(
        [&](QWidget*) {
            // The dialog stores red text, 0xFF, before it answers, so on Cancel the value is
            // stored but must not be applied.
            RegistryKey::Create(kClusterKey)->WriteDword(QStringLiteral("GridTextColor"), 0xFF);
            return ok;
        },
        nullptr);
    EXPECT_TRUE(page->Command(CPageTable::ID_COLORS)->isEnabled());
    EXPECT_FALSE(page->Command(CPageTable::ID_FONT)->isEnabled());
    page->TriggerCommand(CPageTable::ID_COLORS);  // Cancel: nothing applied
    EXPECT_NE(table->palette().color(QPalette::Text), QColor(255, 0, 0));
    ok = true;
    page->TriggerCommand(CPageTable::ID_COLORS);
    EXPECT_EQ(table->palette().color(QPalette::Text), QColor(255, 0, 0));
}

TEST_F(SpotsPageTest, SpotsBeforeThePageIsShownAreKept) {
    // Made without a feed, and fed before EnsureCreated builds its table.
    CPageTable late;
    late.resize(240, 300);
    spots.AppendLine(SpotLine("14025.0", "Q1XYZ"));
    late.SpotsAppended(spots);
    late.EnsureCreated();
    ASSERT_GT(late.Model()->DataRowCount(), 1);
    EXPECT_EQ(late.Model()->RowText(0, 0), "Q1XYZ");
    // The kept spot fills row 0 and filler rows follow it.
    EXPECT_TRUE(late.Model()->RowEmpty(1));
}

// The list as people type it, with a blank after each comma: every call on it is highlighted,
// as every one of them sounds, marks and notifies.
TEST_F(SpotsPageTest, EveryWatchedCallOfTheStoredListIsHighlighted) {
    {
        auto key = RegistryKey::Create(kAlertsKey);
        ASSERT_TRUE(key);
        // The blank after the comma must not become part of the second call.
        key->WriteString(QStringLiteral("Content"), QStringLiteral("VP8ABC, 3Y0X"));
        key->WriteDword(QStringLiteral("EnableSound"), 1);
    }
    // The page is shown before the spots arrive, so the list is read in time for them.
    page->show();  // the list is read whenever the page shows
    Arrive({{"14025.0", "VP8ABC"}, {"14026.0", "Q1XYZ"}, {"14027.0", "3Y0X"}});
    std::vector<std::string> highlighted;
    // A row counts as highlighted when its call cell has a background.
    for (int r = 0; r < Model().DataRowCount(); ++r)
        if (Model().data(Model().index(r, 0), Qt::BackgroundRole).isValid())
            highlighted.emplace_back(Model().RowText(r, 0));
    EXPECT_EQ(highlighted, (Texts{"VP8ABC", "3Y0X"}));

    // The alerts read the same stored list and match each call on its own line.
    SoundAlerts alerts;
    alerts.LoadAlertSettings();
    for (const char* call : {"VP8ABC", "3Y0X"})
        EXPECT_EQ(alerts.CustomCalls().Matches(SpotLine("14025.0", call)),
                  std::vector<std::string>{call});
}

// Scrolled to the newest spot, the table shows whole rows: the top one is not cut by the
// header, at heights that are no whole number of rows and with the sideways scroll bar.
TEST_F(SpotsPageTest, ScrolledToTheNewestSpotTheTopRowIsWhole) {
    page->show();
    for (int i = 0; i < 200; ++i) spots.AppendLine(SpotLine("14025.0", "K" + std::to_string(i)));
    page->SpotsAppended(spots);
    QTableView* table = page->Table();
    QScrollBar* bar = table->verticalScrollBar();
    // Heights that are no multiple of 18 (301, 309, 317) test the cut to whole rows.
    for (int height : {300, 301, 309, 317, 450}) {
        page->resize(240, height);
        // Waits until the resize has settled with the bar at its end.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return bar->maximum() > 0 && bar->value() == bar->maximum(); }));
        Pump(20);
        // The top visible row must start at the viewport's top edge, and the last row must end
        // exactly at its bottom.
        const int top = table->rowAt(0), last = Model().DataRowCount() - 1;
        EXPECT_EQ(table->rowViewportPosition(top), 0) << height;
        EXPECT_EQ(table->rowViewportPosition(last) + table->rowHeight(last),
                  table->viewport()->height())
            << height;
        // Every column is shown, so the table is too narrow and keeps its sideways bar.
        EXPECT_TRUE(table->horizontalScrollBar()->isVisible());
        // The table's bottom stays inside the 2-pixel margin.
        EXPECT_LE(table->geometry().bottom(), height - 2);
    }
}
