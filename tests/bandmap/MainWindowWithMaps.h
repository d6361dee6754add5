// The whole program window for the band map's tests: a program folder with the prefix data,
// the terminal library and a cluster FAKE on a loopback node, and the main window shown.
#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "SpotLines.h"
#include "app/CCePropertySheet.h"
#include "bandmap/BandMapView.h"
#include "bandmap/BandMapWindow.h"
#include "bandmap/BandMapWindows.h"
#include "cluster/CPageTelnet.h"
#include "cluster/ClusterFeed.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "spots/CPageTable.h"
#include "support/FakeCluster.h"
#include "support/Pump.h"
#include "support/TempHome.h"

class MainWindowWithMaps : public testing::Test {
protected:
    void SetUp() override {
        TempHome::ResetSettings();
        platform::SetMessageBoxHook(
            [](const platform::MessageBoxCall&) { return platform::BoxAnswer::Ok; });
        QDir().mkpath(folder.path() + "/url");
        QFile::link(qEnvironmentVariable("ORVALE_BIN_DIR") + "/libTessary.so",
                    folder.path() + "/libTessary.so");
        ASSERT_TRUE(QFile::copy(qEnvironmentVariable("ORVALE_SOURCE_DIR") + "/data/url/DXCC.dat",
                                folder.path() + "/url/DXCC.dat"));
        QFile list(folder.path() + "/url/clusters.txt");
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write(QStringLiteral("FAKE           127.0.0.1                %1\n")
                       .arg(node.Port())
                       .toLatin1());
        list.close();
        platform::SetProgramFolder(folder.path());
    }
    void TearDown() override {
        sheet.reset();
        platform::SetMessageBoxHook(nullptr);
    }
    // Settings the test wants are stored before this.
    void Open() {
        sheet = std::make_unique<CCePropertySheet>();
        sheet->AddStandardPages();
        sheet->resize(700, 600);
        sheet->show();
        sheet->SetActivePage(platform::PageId::Spots);
        sheet->SetActivePage(platform::PageId::Cluster);
        Activate(sheet.get());
    }
    static void Activate(QWidget* window) {
        // Offscreen, no window manager hands the activation back when a map closes.
        window->activateWindow();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    CPageTelnet* Cluster() { return sheet->ClusterPage(); }
    CPageTable* Spots() { return sheet->SpotsPage(); }
    ClusterFeed& Feed() { return sheet->Feed(); }
    BandMapWindows& Maps() { return sheet->BandMaps(); }
    // Ctrl+B in the main window.
    BandMapWindow* PressControlB() {
        const int before = Maps().OpenCount();
        Activate(sheet.get());
        QTest::keySequence(sheet.get(), QKeySequence(Qt::CTRL | Qt::Key_B));
        PumpUntil([&] { return Maps().OpenCount() > before; }, 1000);
        return Maps().OpenCount() > before ? Maps().Window(Maps().OpenCount() - 1) : nullptr;
    }
    // The spot labels as "CALL FREQ" in frequency order.
    static std::vector<std::string> Drawn(BandMapView* view) {
        std::vector<std::string> drawn;
        for (const BandMapSpot* s : view->Spots())
            drawn.push_back(s->call + " " + std::string(s->FrequencyText()));
        return drawn;
    }
    // The UTC minute of the day a few minutes ago: spots of then are current.
    static int MinutesAgo(int minutes) {
        const QTime now = QDateTime::currentDateTimeUtc().time();
        return ((now.hour() * 60 + now.minute() - minutes) % 1440 + 1440) % 1440;
    }

    FakeCluster node;
    QTemporaryDir folder;
    std::unique_ptr<CCePropertySheet> sheet;
};
