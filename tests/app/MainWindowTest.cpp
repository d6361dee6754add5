/*
 * Tests the main property sheet window in-process. Each test gets a freshly built sheet with its
 * standard pages shown, reset settings, and a message-box hook that records every box and returns
 * the fixture's current answer. Tests drive the sheet through its public calls and command
 * triggers, then pump the Qt event loop so timers, layouts and sockets can act before widgets,
 * stored settings or recorded boxes are checked. The program folder points at the build's binary
 * folder so the Cluster page can load its terminal library; the connected-exit test repoints it to
 * a temporary folder whose clusters list names a local fake cluster.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

#include "app/CCePropertySheet.h"
#include "app/CIconWnd.h"
#include "app/StatusIconController.h"
#include "cluster/CPageTelnet.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "support/TempHome.h"

using namespace platform;

namespace {

// Runs the event loop for at least ms milliseconds in slices of up to 10 ms, so queued events and
// timers fire while the test waits; a plain sleep would let none of them run.
void Pump(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Flattens a menu into its item texts with "-" for each separator, so a whole menu layout is
// compared as one list.
QStringList MenuTexts(QMenu* menu) {
    QStringList texts;
    for (QAction* a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

class MainWindowTest : public testing::Test {
protected:
    // Settings are reset and the hook installed before the sheet is built, so no earlier test's
    // stored values reach it and any box raised while building is recorded.
    void SetUp() override {
        TempHome::ResetSettings();
        // The lambda captures this, so it reads answer at the moment a box is raised; a test may
        // change answer between steps.
        SetMessageBoxHook([this](const MessageBoxCall& c) {
            boxes.push_back(c);
            return answer;
        });
        SetProgramFolder(qEnvironmentVariable("ORVALE_BIN_DIR"));  // where libTessary.so is
        sheet = std::make_unique<CCePropertySheet>();
        sheet->AddStandardPages();
        sheet->show();
        Pump(20);
    }
    // The sheet goes first while the hook is still set, so boxes raised during its destruction are
    // still recorded.
    void TearDown() override {
        sheet.reset();
        SetMessageBoxHook(nullptr);
    }
    CPageTelnet* Cluster() { return sheet->ClusterPage(); }

    std::unique_ptr<CCePropertySheet> sheet;
    std::vector<MessageBoxCall> boxes;
    BoxAnswer answer = BoxAnswer::No;
};

}  // namespace

TEST_F(MainWindowTest, FivePagesInOrderWithTheirCaptions) {
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Orvale"));
    ASSERT_EQ(sheet->PageCount(), 5);
    const QStringList captions{"Cluster", "Spots", " Send ", "DXCC", "Summit"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(sheet->Tabs()->tabText(i), captions[i]);
    // The Cluster page is the first tab, so renaming it changes tab 0.
    sheet->SetPageCaption(PageId::Cluster, QStringLiteral("DX0ABC"));
    EXPECT_EQ(sheet->Tabs()->tabText(0), QStringLiteral("DX0ABC"));
}

TEST_F(MainWindowTest, ClusterMenuAndToolBarAreComplete) {
    CPageTelnet* page = Cluster();
    ASSERT_TRUE(page->IsCreated());
    EXPECT_EQ(MenuTexts(page->PageMenu()),
              (QStringList{"Exit", "-", "Setup", "-", "Control", "-", "File", "Edit", "-",
                           "Auto Scroll", "-", "About..."}));
    // Indexes 2, 4 and 7 are Setup, Control and Edit in the list just checked, because separators
    // count as actions too.
    QMenu* setup = page->PageMenu()->actions()[2]->menu();
    EXPECT_EQ(MenuTexts(setup),
              (QStringList{"Options...", "-", "Filters", "Sounds", "-", "Font...", "Colors...",
                           "Clusters...", "Station...", "Log Book..."}));
    QMenu* control = page->PageMenu()->actions()[4]->menu();
    EXPECT_EQ(MenuTexts(control),
              (QStringList{"Connect", "Disconnect", "Disconnect All", "-", "Connect to Internet"}));
    QMenu* edit = page->PageMenu()->actions()[7]->menu();
    EXPECT_EQ(MenuTexts(edit),
              (QStringList{"Find", "-", "Clear Text", "Clear Bookmarks", "-", "Word Wrap"}));
    QStringList tools;
    for (QAction* a : page->ToolBar()->actions())
        tools << (a->isSeparator() ? QStringLiteral("-") : a->data().toString());
    // Toolbar actions carry numeric command ids in their data, compared here as strings.
    EXPECT_EQ(tools, (QStringList{"32777", "32778", "-", "32783", "32784", "-", "57636", "32773"}));
    EXPECT_FALSE(page->Command(CPageTelnet::ID_DISCONNECT)->isEnabled());

    // Menu state follows the modes.
    page->TriggerCommand(CPageTelnet::ID_WORD_WRAP);
    // InitMenuPopup refreshes the check states from the page's modes before they are read.
    sheet->InitMenuPopup(page->PageMenu(), 0);
    EXPECT_TRUE(page->Command(CPageTelnet::ID_WORD_WRAP)->isChecked());
    EXPECT_TRUE(page->Command(CPageTelnet::ID_AUTO_SCROLL)->isChecked());
}

TEST_F(MainWindowTest, PageControlsAreShownOnTheFirstActivation) {
    CPageTelnet* page = Cluster();
    EXPECT_TRUE(page->CommandLine()->isVisible());
    EXPECT_FALSE(page->FindText()->isVisible());
    ASSERT_TRUE(page->Terminal().IsLoaded());
    EXPECT_TRUE(page->Terminal().View()->isVisible());
    page->TriggerCommand(CPageTelnet::ID_EDIT_FIND);
    EXPECT_TRUE(page->FindText()->isVisible());
    EXPECT_FALSE(page->CommandLine()->isVisible());
    // A page counts as shown once at least one of its direct child widgets is visible after
    // activation.
    for (PageId i : {PageId::Spots, PageId::Dxcc}) {
        sheet->SetActivePage(i);
        int shown = 0;
        for (QWidget* w :
             sheet->Page(i)->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            shown += w->isVisible();
        EXPECT_GT(shown, 0) << int(i);
    }
}

TEST_F(MainWindowTest, EnterAndEscapeLeaveTheWindowOpen) {
    for (int index : {0, 1, 2, 3, 4}) {
        const auto i = static_cast<PageId>(index);
        sheet->SetActivePage(i);
        // Escape is sent to both the sheet and the page itself, since either could act on it.
        QTest::keyClick(sheet.get(), Qt::Key_Return);
        QTest::keyClick(sheet.get(), Qt::Key_Escape);
        QTest::keyClick(sheet->Page(i), Qt::Key_Escape);
        Pump(5);
        EXPECT_TRUE(sheet->isVisible()) << index;
    }
    EXPECT_FALSE(sheet->ExitRequested());
}

TEST_F(MainWindowTest, SpotsAndSummitPagesExistAfterThreeSeconds) {
    EXPECT_FALSE(sheet->Page(PageId::Spots)->IsCreated());
    EXPECT_FALSE(sheet->Page(PageId::Summit)->IsCreated());
    // 3300 ms leaves 300 ms past the three seconds for the delayed creation to run.
    Pump(3300);
    EXPECT_TRUE(sheet->Page(PageId::Spots)->IsCreated());
    EXPECT_TRUE(sheet->Page(PageId::Summit)->IsCreated());
    EXPECT_EQ(sheet->ActivePage(), PageId::Cluster);  // the user's page stays active
}

TEST_F(MainWindowTest, OnlyTheActivePagesCommandBarIsShown) {
    sheet->SetActivePage(PageId::Spots);
    Pump(5);
    EXPECT_TRUE(sheet->Page(PageId::Spots)->CommandBar()->isVisible());
    EXPECT_FALSE(Cluster()->CommandBar()->isVisible());
    sheet->SetActivePage(PageId::Cluster);
    Pump(5);
    EXPECT_TRUE(Cluster()->CommandBar()->isVisible());
    EXPECT_FALSE(sheet->Page(PageId::Spots)->CommandBar()->isVisible());
}

TEST_F(MainWindowTest, ExitWhileDisconnectedStoresSettingsAndEnds) {
    Cluster()->TriggerCommand(CPageTelnet::ID_WORD_WRAP);
    sheet->SetActivePage(PageId::Spots);  // Exit from the Spots page still asks the Cluster page
    sheet->Page(PageId::Spots)->TriggerCommand(ID_APP_EXIT);
    EXPECT_TRUE(sheet->ExitRequested());
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text.toStdString());
    QSettings raw(SettingsFilePath(), QSettings::IniFormat);
    // The single toggle above turned word wrap on, which is stored as the string 1.
    EXPECT_EQ(raw.value(QStringLiteral("DXCluster/WordWrap")).toString(), QStringLiteral("1"));
    for (const char* name : {"DisableTextScroll", "DisableGridScroll", "SendSpots", "SendTarget"})
        EXPECT_TRUE(raw.contains(QStringLiteral("DXCluster/") + name)) << name;
}

TEST_F(MainWindowTest, ResizeKeepsTheButtonCornerAndMovesTheStatusIcon) {
    CPageTelnet* page = Cluster();
    sheet->resize(480, 640);
    Pump(20);
    QSize button = page->ButtonSize();
    ASSERT_FALSE(button.isEmpty());
    auto* send = page->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    (void)send;
    sheet->resize(600, 500);
    Pump(20);
    EXPECT_EQ(page->ButtonSize(), button);
    QWidget* icon = sheet->StatusIcon()->Icon();
    ASSERT_TRUE(icon);
    QPoint origin = page->mapTo(sheet.get(), QPoint(0, 0));
    // The icon is placed 24 px left of the page's right edge and just below its bottom, in the
    // sheet's coordinates, with a fixed 22 by 21 size.
    EXPECT_EQ(icon->geometry(),
              QRect(origin.x() + page->width() - 24, origin.y() + page->height(), 22, 21));
    // Another page's resize moves the icon too.
    emit sheet->Page(PageId::Dxcc)->PageResized(300, 200);
    // For a reported size of 300 by 200 the icon lands at x = 300 - 24 = 276 and y = 200 from the
    // page origin, so it follows whichever page reports its size.
    EXPECT_EQ(icon->geometry(), QRect(origin.x() + 276, origin.y() + 200, 22, 21));
}

TEST_F(MainWindowTest, AnimateStartTwiceRunsOneAnimationAndStopEndsIt) {
    StatusIconController* icon = sheet->StatusIcon();
    // Two starts in a row must leave one animation running; after the stop, the 950 ms pump lets
    // it wind down to a fixed icon.
    sheet->NetworkActivity(true);
    sheet->NetworkActivity(true);
    EXPECT_TRUE(icon->AnimationRunning());
    Pump(700);
    EXPECT_TRUE(icon->AnimationRunning());
    sheet->NetworkActivity(false);
    Pump(950);
    EXPECT_FALSE(icon->AnimationRunning());
    EXPECT_EQ(icon->Icon()->Icon(), 137);

    // A Receive animation started directly ends by itself within a second and leaves a different
    // icon than the stopped network one.
    icon->StartAnimation(StatusIconController::Animation::Receive);
    Pump(1000);
    EXPECT_FALSE(icon->AnimationRunning());
    EXPECT_EQ(icon->Icon()->Icon(), 139);
}

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/ProgramFolder.h"
#include "support/FakeCluster.h"
#include "support/Pump.h"

// The clusters list is read from the program folder, so pointing that folder at a temporary copy
// makes the name FAKE resolve to the local fake server's port.
TEST_F(MainWindowTest, ExitWhileConnectedAsksAndNoKeepsTheConnection) {
    FakeCluster fake;
    QTemporaryDir folder;
    QDir().mkpath(folder.path() + "/url");
    SetProgramFolder(folder.path());
    QFile f(folder.path() + "/url/clusters.txt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        QStringLiteral("FAKE           127.0.0.1                %1\n").arg(fake.Port()).toLatin1());
    f.close();
    Cluster()->ConnectTo("FAKE");
    ASSERT_TRUE(fake.WaitForClient());
    ASSERT_TRUE(PumpUntil([&] { return Cluster()->IsConnected(); }));
    EXPECT_EQ(sheet->Tabs()->tabText(0), QStringLiteral("FAKE"));

    // With No, Exit raises exactly one question and keeps both the window and the connection, even
    // when triggered from another page.
    answer = BoxAnswer::No;
    sheet->SetActivePage(PageId::Summit);  // from the Summit page the Cluster page is still asked
    sheet->Page(PageId::Summit)->TriggerCommand(ID_APP_EXIT);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "Orvale is still connected.\r\nDo you want to close the program anyway?");
    EXPECT_EQ(boxes[0].icon, BoxIcon::Question);
    EXPECT_FALSE(sheet->ExitRequested());
    EXPECT_TRUE(Cluster()->IsConnected());
    QSettings raw(SettingsFilePath(), QSettings::IniFormat);
    EXPECT_TRUE(raw.contains("DXCluster/WordWrap"));  // stored even when refused

    // With Yes, RequestExit closes the connection: the fake cluster receives a bye line and then
    // sees the client close.
    answer = BoxAnswer::Yes;
    sheet->RequestExit();
    EXPECT_TRUE(sheet->ExitRequested());
    EXPECT_FALSE(Cluster()->IsConnected());
    EXPECT_TRUE(PumpUntil([&] { return fake.Received() == "bye\n"; }));
    EXPECT_TRUE(fake.WaitForClientClose());
}
