// The program as a desktop user drives it: context menus from the mouse, the keyboard and a
// held press, the keys of the commands, Tab through every page, the window's place and size
// across runs, a name for every control, and the table appearance dialogs on both tables.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "app/CCePropertySheet.h"
#include "app/DesktopShortcuts.h"
#include "app/WindowState.h"
#include "cluster/CClustersDialog.h"
#include "cluster/CPageTelnet.h"
#include "dialogs/CColourPicker.h"
#include "dialogs/CTelnetColorsDialog.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "spots/BuiltinSounds.h"
#include "spots/CAlertsDialog.h"
#include "spots/CBandsDialog.h"
#include "spots/CPageTable.h"
#include "spots/CTableColorsDialog.h"
#include "spots/CTableFontDialog.h"
#include "spots/SpotTableModel.h"
#include "summit/CDetailsDialog.h"
#include "summit/CPageSummit.h"
#include "summit/SummitTableModel.h"
#include "support/Pump.h"
#include "support/TempHome.h"
#include "termview/TessaryApi.h"

using namespace platform;

namespace {

// One spot line in the cluster's text format, ending in CR LF as a line from the cluster
// connection does.
constexpr char kSpotLine[] =
    "DX de Q5AAA:     14025.0  JA1ABC       CW                             1200Z\r\n";

// Separators become "-", so two menus compare equal only when their items and separators match in
// order.
QStringList MenuTexts(const QMenu& menu) {
    QStringList texts;
    for (QAction* a : menu.actions()) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

// Builds a label to place a failure: the class name, "#" plus the object name if set, then " in "
// and the nearest ancestor's accessible name or, failing that, its window title. A button named ok
// inside a dialog titled Options gives "QPushButton#ok in Options".
QString Describe(const QWidget* w) {
    QString path = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty()) path += QLatin1Char('#') + w->objectName();
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        const QString name = p->accessibleName().isEmpty() ? p->windowTitle() : p->accessibleName();
        if (!name.isEmpty()) return path + QStringLiteral(" in ") + name;
    }
    return path;
}

// What a screen reader meets as something to use.
bool IsControl(const QWidget* w) {
    // Checked before the QAbstractScrollArea test below, which a header would otherwise pass.
    if (qobject_cast<const QHeaderView*>(w)) return false;  // part of its table
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QAbstractScrollArea*>(w) ||
           qobject_cast<const QMenuBar*>(w) || qobject_cast<const QToolBar*>(w) ||
           qobject_cast<const QTabBar*>(w);
}

// The controls below `root` (itself included) that a screen reader could not name. A combo
// box counts as named by its label: on Linux its own name is the item it shows.
QStringList Nameless(QWidget* root) {
    QStringList missing;
    QList<QWidget*> all = root->findChildren<QWidget*>();
    all.prepend(root);
    // Menus are checked on their own terms: a title or accessible name for the menu, and text for
    // each action that is neither a separator nor a submenu opener. Each action without text adds
    // one more entry naming the menu.
    for (QWidget* w : all) {
        if (auto* menu = qobject_cast<QMenu*>(w)) {
            if (menu->title().isEmpty() && menu->accessibleName().isEmpty()) missing << Describe(w);
            for (QAction* a : menu->actions())
                if (!a->isSeparator() && a->text().isEmpty() && !a->menu()) missing << Describe(w);
            continue;
        }
        if (!IsControl(w)) continue;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
        QString name;
        // A combo box's name is the text of every label related to it, joined together. A combo
        // box with no label relation therefore counts as nameless.
        if (face && qobject_cast<QComboBox*>(w)) {
            for (const auto& [label, relation] : face->relations(QAccessible::Label))
                if (label) name += label->text(QAccessible::Name);
        } else if (face) {
            name = face->text(QAccessible::Name);
        }
        // Whitespace alone counts as no name, and so does a widget for which Qt gives no
        // accessible interface.
        if (name.trimmed().isEmpty()) missing << Describe(w);
    }
    return missing;
}

class DesktopTest : public testing::Test {
protected:
    void SetUp() override {
        TempHome::ResetSettings();
        // Every message box is recorded and answered with whatever `answer` holds at that moment,
        // so a test can change the answer between steps.
        SetMessageBoxHook([this](const MessageBoxCall& c) {
            boxes.push_back(c.text);
            return answer;
        });
        // Every modal dialog is recorded by its title, or its accessible name when the title is
        // empty. It is then driven by onModal if one is set, or rejected at once.
        SetModalHook([this](QDialog& d) {
            modals << (d.windowTitle().isEmpty() ? d.accessibleName() : d.windowTitle());
            return onModal ? onModal(d) : static_cast<int>(QDialog::Rejected);
        });
        SetProgramFolder(qEnvironmentVariable("ORVALE_BIN_DIR"));  // where libTessary.so is
        sheet = std::make_unique<CCePropertySheet>();
        sheet->AddStandardPages();
        sheet->resize(800, 600);
        sheet->show();
        // Each page is shown once before any test runs. The loop ends on the Cluster page, which
        // stays active.
        for (PageId page :
             {PageId::Spots, PageId::Send, PageId::Dxcc, PageId::Summit, PageId::Cluster})
            sheet->SetActivePage(page);
        // Key events only reach the focus widget of an active window, so the test waits for
        // activation before sending keys.
        QApplication::setActiveWindow(sheet.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
        Pump(20);
    }
    void TearDown() override {
        sheet.reset();
        SetMessageBoxHook(nullptr);
        SetModalHook(nullptr);
        SetOpenDocumentHook(nullptr);
    }

    CPageTelnet* Cluster() { return sheet->ClusterPage(); }
    CPageTable* Spots() { return sheet->SpotsPage(); }
    CPageSummit* Summit() { return sheet->SummitPage(); }
    // Where the keyboard's keys go now.
    QWidget* KeyTarget() {
        // Falls back to the sheet when no widget has focus, so a key press always has a target.
        QWidget* w = QApplication::focusWidget();
        return w ? w : sheet.get();
    }

    std::unique_ptr<CCePropertySheet> sheet;
    std::vector<QString> boxes;
    BoxAnswer answer = BoxAnswer::Ok;
    QStringList modals;
    std::function<int(QDialog&)> onModal;
};

}  // namespace

TEST_F(DesktopTest, EveryWayOfAskingOpensTheSameMenuOnEveryPage) {
    Cluster()->Feed().ProcessText(kSpotLine);
    Spots()->Table()->selectRow(0);
    Summit()->Model()->SetRows({ListingRow{QStringLiteral("VK9DX"), QStringLiteral("14025.0")}});
    Summit()->Table()->setCurrentIndex(Summit()->Model()->index(0, 0));

    // Each surface's menu hook records the texts and returns no action, so nothing from the menu
    // runs.
    std::vector<QStringList> shown;
    auto record = [&](QMenu& menu) {
        shown.push_back(MenuTexts(menu));
        return static_cast<QAction*>(nullptr);
    };
    Cluster()->SetContextMenuHook(record);
    Spots()->SetPopupRunner([&](QMenu& menu, const QPoint&) { return record(menu); });
    Summit()->SetPopupRunner([&](QMenu& menu, const QPoint&) { return record(menu); });

    struct Surface {
        PageId page;
        QWidget* focus;    // the control with the keyboard focus
        QWidget* surface;  // where the pointer is
        QPoint at;
    };
    // The centre of the first row's first cell, where the row selected above lies.
    auto cell = [](QTableView* table) {
        return table->visualRect(table->model()->index(0, 0)).center();
    };
    QWidget* terminal = Cluster()->Terminal().View();
    ASSERT_TRUE(terminal);
    const Surface surfaces[] = {
        {PageId::Cluster, terminal, static_cast<QAbstractScrollArea*>(terminal)->viewport(),
         QPoint(20, 5)},
        {PageId::Spots, Spots()->Table(), Spots()->Table()->viewport(), cell(Spots()->Table())},
        {PageId::Summit, Summit()->Table(), Summit()->Table()->viewport(), cell(Summit()->Table())},
    };
    const struct {
        const char* way;
        std::function<void(const Surface&)> ask;
    } ways[] = {
        {"right click",
         [](const Surface& s) {
             QContextMenuEvent e(QContextMenuEvent::Mouse, s.at, s.surface->mapToGlobal(s.at));
             QApplication::sendEvent(s.surface, &e);
         }},
        {"Menu key", [](const Surface& s) { QTest::keyClick(s.focus, Qt::Key_Menu); }},
        {"Shift+F10",
         [](const Surface& s) { QTest::keyClick(s.focus, Qt::Key_F10, Qt::ShiftModifier); }},
        {"menu event of the keyboard",
         [](const Surface& s) {
             QContextMenuEvent e(QContextMenuEvent::Keyboard, QPoint(1, 1),
                                 s.focus->mapToGlobal(QPoint(1, 1)));
             QApplication::sendEvent(s.focus, &e);
         }},
        {"press and hold",
         [](const Surface& s) {
             // Press and hold: the left button stays down for 900 ms of event pumping before it is
             // released at the same point.
             QTest::mousePress(s.surface, Qt::LeftButton, {}, s.at);
             Pump(900);
             QTest::mouseRelease(s.surface, Qt::LeftButton, {}, s.at);
         }},
    };
    for (const Surface& s : surfaces) {
        sheet->SetActivePage(s.page);
        s.focus->setFocus();
        Pump(5);
        std::vector<QStringList> expected;
        for (const auto& w : ways) {
            shown.clear();
            // The keys ask about the caret's line: the spot's, as the pointer does.
            if (s.page == PageId::Cluster) Cluster()->Terminal().Send(tessary::SCI_GOTOPOS, 0);
            w.ask(s);
            Pump(350);  // one key press is one request, however it arrives
            // Exactly one menu per way. If one press reached both a key handler and a menu event,
            // two menus would be recorded and the test would fail here.
            ASSERT_EQ(shown.size(), 1u) << "page " << int(s.page) << ", " << w.way;
            EXPECT_FALSE(shown[0].isEmpty());
            // The first way sets the expected menu for this surface. `expected` is fresh for each
            // surface, so different pages may show different menus.
            if (expected.empty()) expected = shown;
            EXPECT_EQ(shown, expected) << "page " << int(s.page) << ", " << w.way;
        }
    }
}

TEST_F(DesktopTest, EachKeyRunsItsCommandAndTheMenusShowIt) {
    // The keys of the pages' commands: on the command itself, shown by the menu.
    for (const PageShortcut& s : PageShortcuts()) {
        // A shortcut with no page applies on each page that has its command, and pages without it
        // are skipped. A shortcut tied to a page must find its command there.
        for (int index = 0; index < sheet->PageCount(); ++index) {
            const auto page = static_cast<PageId>(index);
            if (s.page && *s.page != page) continue;
            QAction* action = sheet->Page(page)->Command(s.command);
            if (!s.page && !action) continue;
            ASSERT_TRUE(action) << index << " " << s.command;
            EXPECT_EQ(action->shortcut(), s.key) << index << " " << s.command;
            if (s.command == ID_APP_EXIT) continue;  // tried last: it ends the program
            sheet->SetActivePage(page);
            Pump(5);
            QSignalSpy triggered(action, &QAction::triggered);
            // The sequence goes to the current focus widget, as a real key press would. The spy
            // must see the command triggered exactly once.
            QTest::keySequence(KeyTarget(), s.key);
            Pump(5);
            EXPECT_EQ(triggered.count(), 1) << index << " " << s.key.toString().toStdString();
        }
    }
    EXPECT_TRUE(modals.contains(QStringLiteral("Select File")));      // Ctrl+O on the Cluster page
    EXPECT_TRUE(modals.contains(QStringLiteral("Database Search")));  // Ctrl+F on the Summit page
    // Turns the find bar off if a shortcut above left it on, so the F3 check below starts with it
    // closed.
    if (Cluster()->FindMode()) Cluster()->TriggerCommand(CPageTelnet::ID_EDIT_FIND);

    // The window's own keys.
    for (int i = 0; i < 5; ++i) {
        // Ctrl+1 to Ctrl+5 choose pages in PageId order; Ctrl+3, for example, must make
        // static_cast<PageId>(2) active.
        QTest::keySequence(KeyTarget(),
                           QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + i)));
        EXPECT_EQ(sheet->ActivePage(), static_cast<PageId>(i));
    }
    const struct {
        const char* how;
        std::function<void()> press;
    } openers[] = {
        {"F10", [&] { QTest::keyClick(KeyTarget(), Qt::Key_F10); }},
        {"Alt alone",
         [&] {
             // Alt alone is a press that carries the Alt modifier, then a release with no modifier
             // left.
             QTest::keyPress(KeyTarget(), Qt::Key_Alt, Qt::AltModifier);
             QTest::keyRelease(KeyTarget(), Qt::Key_Alt, Qt::NoModifier);
         }},
        {"Alt+M", [&] { QTest::keyClick(KeyTarget(), Qt::Key_M, Qt::AltModifier); }},
    };
    for (PageId page : {PageId::Cluster, PageId::Send, PageId::Summit}) {
        for (const auto& o : openers) {
            sheet->SetActivePage(page);
            Pump(5);
            // The menu is fetched before the key is pressed so its visibility can be polled
            // afterwards.
            QMenu* menu = sheet->Page(page)->PageMenu();
            o.press();
            EXPECT_TRUE(PumpUntil([&] { return menu->isVisible(); }, 1000))
                << int(page) << " " << o.how;
            menu->close();
            // Clearing the bar's active action stops the next opener from starting with a menu
            // already highlighted.
            if (QMenuBar* bar = sheet->Page(page)->MenuBar()) bar->setActiveAction(nullptr);
            Pump(20);
            // Offscreen, no window manager gives the window back its activation after a popup.
            QApplication::setActiveWindow(sheet.get());
            ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
        }
    }

    // F3 opens the find bar, then finds the next hit of its text.
    Cluster()->Feed().ProcessText(kSpotLine);
    sheet->SetActivePage(PageId::Spots);
    // From the Spots page, F3 must switch to the Cluster page and open the find bar there. The
    // second F3 must then select the next hit of "JA1ABC" in the terminal.
    QTest::keyClick(KeyTarget(), Qt::Key_F3);
    EXPECT_EQ(sheet->ActivePage(), PageId::Cluster);
    ASSERT_TRUE(Cluster()->FindMode());
    Cluster()->FindText()->setText(QStringLiteral("JA1ABC"));
    QTest::keyClick(KeyTarget(), Qt::Key_F3);
    EXPECT_EQ(Cluster()->Terminal().SelectedText(), "JA1ABC");

    // Ctrl+O away from the Cluster page opens the log there.
    modals.clear();
    sheet->SetActivePage(PageId::Dxcc);
    // Ctrl+O pressed on the DXCC page must switch pages and open exactly one dialog, the file
    // chooser.
    QTest::keySequence(KeyTarget(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(sheet->ActivePage(), PageId::Cluster);
    EXPECT_EQ(modals, QStringList{QStringLiteral("Select File")});

    // Ctrl+Q ends the program from a page without "Exit" as well.
    sheet->SetActivePage(PageId::Send);
    Pump(5);
    QTest::keySequence(KeyTarget(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_TRUE(sheet->ExitRequested());
}

TEST_F(DesktopTest, TabWalksEveryPagesControlsAndLeavesTheTables) {
    for (int index = 0; index < sheet->PageCount(); ++index) {
        const auto page = static_cast<PageId>(index);
        sheet->SetActivePage(page);
        Pump(5);
        QList<QWidget*> controls;
        // The candidates are the page's visible, enabled widgets that take focus from Tab. Scroll
        // bars are left out.
        for (QWidget* w : sheet->Page(page)->findChildren<QWidget*>())
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
                !qobject_cast<QScrollBar*>(w))
                controls << w;
        ASSERT_FALSE(controls.isEmpty()) << index;
        QWidget* start = controls.front();
        start->setFocus();
        Pump(1);
        ASSERT_EQ(QApplication::focusWidget(), start) << index;
        QList<QWidget*> visited{start};
        // Up to 40 presses. Each must move the focus, and reaching `start` again closes the cycle.
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            // A control that keeps Tab for itself, such as a table moving between cells, would
            // fail here.
            ASSERT_NE(now, visited.back()) << "Tab stays on " << Describe(now).toStdString();
            if (now == start) break;
            visited << now;
        }
        // Still off `start` after 40 presses means the cycle did not close, or some control
        // trapped the focus.
        EXPECT_EQ(QApplication::focusWidget(), start) << "no way back on page " << index;
        for (QWidget* w : controls)
            EXPECT_TRUE(visited.contains(w)) << Describe(w).toStdString() << " on page " << index;
    }

    // Ctrl+Tab leaves the Spots table for the next page.
    sheet->SetActivePage(PageId::Spots);
    Spots()->Table()->setFocus();
    // Ctrl+Tab must switch to the following page, Send, rather than move inside the table.
    QTest::keyClick(Spots()->Table(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(sheet->ActivePage(), PageId::Send);
}

TEST_F(DesktopTest, TheClustersEditorLetsTheKeyboardGoAndAsksBeforeDroppingRows) {
    int asked = 0;
    onModal = [&](QDialog& d) {
        auto* editor = dynamic_cast<CClustersDialog*>(&d);
        if (!editor) return static_cast<int>(QDialog::Rejected);
        d.show();
        QApplication::setActiveWindow(&d);
        QTableWidget* table = editor->Table();
        const int rows = table->rowCount();
        table->setFocus();
        table->setCurrentCell(0, 0);
        // Tab must leave the table rather than move to the next cell.
        QTest::keyClick(table, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), table);
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Tab, Qt::ControlModifier);
        // Return after Ctrl+Tab may open an inline editor on the cell, but it must neither add a
        // row nor mark the table as changed.
        QTest::keyClick(table, Qt::Key_Return);  // edits the cell, adds nothing
        EXPECT_EQ(table->rowCount(), rows);
        EXPECT_FALSE(editor->HasUnsavedChanges());
        // If Return opened an inline editor, it holds the focus; Escape closes it before the
        // unsaved-row check.
        if (QWidget* editorField = QApplication::focusWidget(); editorField != table)
            QTest::keyClick(editorField, Qt::Key_Escape);

        // Escape with a row not saved asks; No keeps the editor open, Yes closes it.
        editor->New();
        QSignalSpy rejected(&d, &QDialog::rejected);
        answer = BoxAnswer::No;
        QTest::keyClick(&d, Qt::Key_Escape);
        // Counts the boxes after the first Escape only. The outer test asserts that this count is
        // 1.
        asked = static_cast<int>(boxes.size());
        EXPECT_EQ(rejected.count(), 0);
        answer = BoxAnswer::Yes;
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_EQ(rejected.count(), 1);
        // The dialog's own result becomes the result of running it, as exec would return.
        return d.result();
    };
    Cluster()->TriggerCommand(CPageTelnet::ID_CLUSTERS);
    ASSERT_EQ(asked, 1);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("not saved")));
}

TEST_F(DesktopTest, DestructiveCommandsAskFirstUnlessTurnedOff) {
    Summit()->Model()->SetRows({ListingRow{QStringLiteral("VK9DX"), QStringLiteral("14025.0")}});
    // No must leave the rows in place, and Yes must then clear them.
    answer = BoxAnswer::No;
    Summit()->TriggerCommand(CPageSummit::ID_CLEAR_TABLE);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], QStringLiteral("Do you want to clear the table?"));
    EXPECT_FALSE(Summit()->Model()->AllRowsEmpty());
    answer = BoxAnswer::Yes;
    Summit()->TriggerCommand(CPageSummit::ID_CLEAR_TABLE);
    EXPECT_TRUE(Summit()->Model()->AllRowsEmpty());
    // The old way: no question.
    RegistryKey::Create(kClusterKey)->WriteDword(QStringLiteral("AskBeforeClearTable"), 0);
    Summit()->Model()->SetRows({ListingRow{QStringLiteral("VK9DX"), QStringLiteral("14025.0")}});
    answer = BoxAnswer::No;
    Summit()->TriggerCommand(CPageSummit::ID_CLEAR_TABLE);
    EXPECT_TRUE(Summit()->Model()->AllRowsEmpty());
    EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(DesktopTest, SilentFailuresSayWhatHappened) {
    // "Test" beside a sound file that is not there.
    onModal = [&](QDialog& d) {
        if (auto* alerts = dynamic_cast<CAlertsDialog*>(&d)) {
            // The first line edit in the alerts dialog is taken as the sound file field, and its
            // "Test" button is pressed.
            auto* field = alerts->findChildren<QLineEdit*>().value(0);
            EXPECT_TRUE(field);
            if (field) field->setText(QStringLiteral("/no/such/sound.wav"));
            for (QPushButton* b : alerts->findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("Test")) {
                    b->click();
                    break;
                }
        }
        if (auto* bands = dynamic_cast<CBandsDialog*>(&d))
            if (auto* edit = bands->findChild<QPushButton*>(QStringLiteral("edit"))) edit->click();
        return static_cast<int>(QDialog::Rejected);
    };
    Cluster()->TriggerCommand(CPageTelnet::ID_ALERTS);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], QStringLiteral("The sound file /no/such/sound.wav was not found."));

    // Bands > "Edit" when no program opens the file.
    SetOpenDocumentHook([](const QString&) { return false; });
    Cluster()->TriggerCommand(CPageTelnet::ID_BANDS);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[1].contains(QStringLiteral("bogus.txt could not be opened")))
        << boxes[1].toStdString();

    // A log that cannot be read replays nothing and says so.
    Cluster()->ReplayLater(QStringLiteral("/no/such/log.txt"));
    Cluster()->ReplayLog();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_TRUE(boxes[2].contains(QStringLiteral("/no/such/log.txt could not be read")));
}

// On a screen with room, the first start shows every column of the Spots table at once.
TEST_F(DesktopTest, AFirstStartOnAWideScreenShowsEverySpotsColumn) {
    TempHome::ResetSettings();
    CCePropertySheet first;
    first.AddStandardPages();
    // The size comes from the terminal font's line width on a 1920 by 1080 screen, as a first
    // start would compute it.
    first.resize(window_state::FirstStartSize(
        window_state::TerminalWidth(window_state::TerminalFont()), QRect(0, 0, 1920, 1080)));
    first.show();
    first.SetActivePage(PageId::Spots);
    first.Feed().ProcessText(kSpotLine);
    Pump(200);
    QTableView* table = first.SpotsPage()->Table();
    ASSERT_TRUE(table);
    // A horizontal scroll maximum of 0 means every column fits in the table's width.
    EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0) << first.width();
    for (int c = 0; c < table->model()->columnCount(); ++c)
        EXPECT_FALSE(table->isColumnHidden(c)) << c;
}

TEST_F(DesktopTest, WindowPlaceSizeAndPageComeBackAndAFirstStartShowsAWholeLine) {
    // A first start: a whole terminal line of 80 columns fits, and the window fits the screen.
    TempHome::ResetSettings();
    CCePropertySheet first;
    first.AddStandardPages();
    first.RestoreWindowState();
    const QRect available = first.screen()->availableGeometry();
    const int line = window_state::TerminalWidth(window_state::TerminalFont());
    // The window is at least one terminal line wide, or as wide as the screen when the line is
    // wider, and never larger than the screen.
    EXPECT_GE(first.width(), std::min(line, available.width()));
    EXPECT_LE(first.width(), available.width());
    EXPECT_LE(first.height(), available.height());
    first.show();
    Pump(20);
    if (line <= available.width()) {
        QWidget* terminal =
            static_cast<CPageTelnet*>(first.Page(PageId::Cluster))->Terminal().View();
        ASSERT_TRUE(terminal);
        // The terminal must be no more than 20 pixels narrower than one full line.
        EXPECT_GE(terminal->width(), line - 20);
    }

    // The cases checked: content 700 on a 1280 by 1024 screen and content 300 on a 1024 by 768
    // screen both get the full screen width and height 720. Content 1300 on a 1920 screen gets
    // 1300 by 720. Content 900 on a 640 by 480 screen is held to 640 by 480.
    const struct {
        int content;
        QRect screen;
        QSize size;
    } sizes[] = {{700, QRect(0, 0, 1280, 1024), QSize(1280, 720)},
                 {300, QRect(0, 0, 1024, 768), QSize(1024, 720)},
                 {1300, QRect(0, 0, 1920, 1080), QSize(1300, 720)},
                 {900, QRect(0, 0, 640, 480), QSize(640, 480)}};
    for (const auto& c : sizes)
        EXPECT_EQ(window_state::FirstStartSize(c.content, c.screen), c.size);

    // Position, size and page kept from one run to the next.
    sheet->setGeometry(QRect(40, 50, 640, 500));
    sheet->SetActivePage(PageId::Dxcc);
    Pump(20);
    const QRect left = sheet->geometry();
    // The exit request and the sheet's destruction come first, so that a new sheet restoring its
    // state sees this run's geometry and page.
    sheet->RequestExit();
    ASSERT_TRUE(sheet->ExitRequested());
    sheet.reset();
    CCePropertySheet again;
    again.AddStandardPages();
    again.RestoreWindowState();
    again.show();
    Pump(20);
    EXPECT_EQ(again.geometry(), left);
    EXPECT_EQ(again.ActivePage(), PageId::Dxcc);
    EXPECT_TRUE(
        again.Page(PageId::Cluster)->IsCreated());  // the Cluster page runs whatever page shows
}

TEST_F(DesktopTest, EveryControlOfEveryPageAndDialogHasAName) {
    Cluster()->Feed().ProcessText(kSpotLine);
    // The main window is checked first, then each dialog as the modal hook sees it.
    QStringList missing = Nameless(sheet.get());
    QStringList walked;
    onModal = [&](QDialog& d) {
        walked << (d.windowTitle().isEmpty() ? d.accessibleName() : d.windowTitle());
        missing << Nameless(&d);
        // The colour buttons' palettes are windows of their own.
        for (auto* picker : d.findChildren<dialogs::CColourPicker*>())
            missing << Nameless(picker->Palette());
        if (auto* editor = dynamic_cast<CClustersDialog*>(&d)) {
            editor->Table()->setCurrentCell(0, 0);
            // Opens the start-up commands dialog from inside the editor. It passes through the
            // same hook, so it is walked and checked too.
            editor->EditCommands();
        }
        // Escape closes every dialog.
        QSignalSpy rejected(&d, &QDialog::rejected);
        // Escape must reject each dialog exactly once.
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_EQ(rejected.count(), 1) << d.windowTitle().toStdString();
        return static_cast<int>(QDialog::Rejected);
    };
    constexpr PageId C = PageId::Cluster, T = PageId::Spots, S = PageId::Summit;
    const struct {
        PageId page;
        int command;
    } opening[] = {
        {C, CPageTelnet::ID_OPTIONS},
        {C, CPageTelnet::ID_BANDS},
        {C, CPageTelnet::ID_RANGES},
        {C, CPageTelnet::ID_ALERTS},
        {C, CPageTelnet::ID_VOICE},
        {C, CPageTelnet::ID_CUSTOM_ALERTS},
        {C, CPageTelnet::ID_FONT},
        {C, CPageTelnet::ID_COLORS},
        {C, CPageTelnet::ID_CLUSTERS},
        {C, CPageTelnet::ID_CONNECT},
        {C, CPageTelnet::ID_CONNECT_INTERNET},
        {C, CPageTelnet::ID_OPEN_LOG},
        {C, ID_APP_ABOUT},
        {T, CPageTable::ID_FONT},
        {T, CPageTable::ID_COLORS},
        {S, CPageSummit::ID_CONNECT},
        {S, CPageSummit::ID_SEARCH},
        {S, CPageSummit::ID_OPTIONS},
        {C, CPageTelnet::ID_STATION},
        {T, CPageTable::ID_TABLE_FILTER},
    };
    for (const auto& o : opening) {
        sheet->SetActivePage(o.page);
        const int before = static_cast<int>(walked.size());
        sheet->Page(o.page)->TriggerCommand(o.command);
        // Each command must open at least one dialog through the hook.
        EXPECT_GT(walked.size(), before) << int(o.page) << " " << o.command;
    }
    CDetailsDialog details(QStringLiteral("DX de Q5AAA: 14025.0 VK9DX\r\n"), false);
    // The details dialog is created here and run through RunModal, so it is walked by the same
    // hook.
    RunModal(details);
    // Either the nested start-up commands dialog was walked by title, or more dialogs were walked
    // than commands were triggered.
    EXPECT_TRUE(walked.contains(QStringLiteral("Start-up Commands")) ||
                walked.size() > static_cast<int>(std::size(opening)));
    // All nameless controls from every window are reported together, one per line.
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral("\n")).toStdString();
}

TEST_F(DesktopTest, TableAppearanceDialogsAreOfferedAndApplyToBothTables) {
    for (CPropertyPage* page :
         {static_cast<CPropertyPage*>(Spots()), static_cast<CPropertyPage*>(Summit())}) {
        // The same two command numbers must be enabled on both pages.
        EXPECT_TRUE(page->Command(CPageTable::ID_COLORS)->isEnabled());
        EXPECT_TRUE(page->Command(CPageTable::ID_FONT)->isEnabled());
    }
    CTableFontDialog::SetModalHook([](CTableFontDialog& dialog) {
        dialog.FaceBox()->setEditText(QStringLiteral("Courier New"));
        dialog.SizeBox()->setEditText(QStringLiteral("13"));
        dialog.PressOk();
    });
    Spots()->TriggerCommand(CPageTable::ID_FONT);
    CTableFontDialog::SetModalHook(nullptr);
    const int dpi = Spots()->logicalDpiY();
    for (QTableView* table : {Spots()->Table(), Summit()->Table()}) {
        EXPECT_EQ(table->font().family(), QStringLiteral("Courier New"));
        // Points become pixels rounded to nearest: 13 pt at 96 dpi gives (1248 + 36) / 72 = 17.
        EXPECT_EQ(table->font().pixelSize(), (13 * dpi + 36) / 72);
    }
    CTableColorsDialog::SetModalHook([](CTableColorsDialog& dialog) {
        // One colour is set in the dialog opened from the Summit page. Both tables must take it as
        // their highlight colour.
        dialog.Picker(2)->SetColour(0x00FF00);
        dialog.PressOk();
    });
    Summit()->TriggerCommand(CPageSummit::ID_COLORS);
    CTableColorsDialog::SetModalHook(nullptr);
    for (QTableView* table : {Spots()->Table(), Summit()->Table()})
        EXPECT_EQ(table->palette().color(QPalette::Highlight), QColor(0, 255, 0));
}
