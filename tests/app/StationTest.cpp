// The station features as the user meets them in the main window: a spot row, the Enter key
// and a terminal spot line tune the radio (a real rigctld), the status line tells the
// outcome, and a watched call raises a desktop notification (a private D-Bus bus).
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

#include "app/CCePropertySheet.h"
#include "cluster/CPageTelnet.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "spots/CPageTable.h"
#include "spots/SpotTableModel.h"
#include "station/DesktopNotifier.h"
#include "station/RigClient.h"
#include "station/Station.h"
#include "station/StationServices.h"
#include "station/StationSettings.h"
#include "support/PrivateBus.h"
#include "support/Pump.h"
#include "support/Rigctld.h"
#include "support/TempHome.h"
#include "termview/TessaryApi.h"

using platform::PageId;

namespace {

const std::string kCwSpot =
    "DX de Q5AAA:     14025.0  Q1XYZ        CW 599                         1200Z\r\n";
const std::string kFt8Spot =
    "DX de Q5BBB:      7074.0  Q2XYZ        FT8 -12 dB                     1201Z\r\n";
// Comments that name no mode: the table shows the band plan's.
const std::string kPhoneSegmentSpot =
    "DX de Q5CCC:     14195.0  Q3XYZ        tnx QSO                        1202Z\r\n";
const std::string kCwSegmentSpot =
    "DX de Q5DDD:     14010.0  Q4XYZ        up 1                           1203Z\r\n";

class Station : public testing::Test {
protected:
    void SetUp() override {
        TempHome::ResetSettings();
        platform::SetProgramFolder(qEnvironmentVariable("ORVALE_BIN_DIR"));  // libTessary.so
        platform::SetMessageBoxHook(
            [](const platform::MessageBoxCall&) { return platform::BoxAnswer::Ok; });
    }
    void TearDown() override {
        sheet.reset();
        platform::SetMessageBoxHook(nullptr);
    }
    void Open() {
        sheet = std::make_unique<CCePropertySheet>();
        sheet->AddStandardPages();
        sheet->show();
        Cluster()->EnsureCreated();
        Spots()->EnsureCreated();
    }
    CPageTelnet* Cluster() { return sheet->ClusterPage(); }
    CPageTable* Spots() { return sheet->SpotsPage(); }
    QString Status() { return sheet->statusBar()->currentMessage(); }
    // Double clicks the Spots row of the call.
    void TuneRow(const std::string& call) {
        SpotTableModel* model = Spots()->Model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->RowText(row, 0) == call)
                emit Spots()->Table()->doubleClicked(model->index(row, 1));
    }

    std::unique_ptr<CCePropertySheet> sheet;
};

}  // namespace

TEST_F(Station, SpotRowsAndTerminalLinesTuneTheRadio) {
    Rigctld daemon(FreeLoopbackPort());
    ASSERT_TRUE(daemon.Ready()) << "rigctld (Debian libhamlib-utils) is needed";
    station::StationSettings settings;
    settings.rigControl = true;
    settings.rigPort = daemon.Port();
    ASSERT_TRUE(settings.Save());
    Open();
    Cluster()->Feed().ProcessText(kCwSpot + kFt8Spot);
    QTableView* table = Spots()->Table();
    ASSERT_TRUE(PumpUntil([&] { return Spots()->Model()->RowText(1, 0) == "Q2XYZ"; }));

    // Double click on the CW spot's row.
    sheet->SetActivePage(PageId::Spots);
    Pump(50);
    emit table->doubleClicked(Spots()->Model()->index(0, 1));
    ASSERT_TRUE(PumpUntil([&] { return Status() == "Radio tuned to 14025.0 kHz, CW"; }))
        << Status().toStdString();
    EXPECT_EQ(Rigctld::Ask(daemon.Port(), "f"), "14025000");
    EXPECT_EQ(Rigctld::Ask(daemon.Port(), "m").split('\n').first(), "CW");

    // Enter on the FT8 spot's row.
    table->setCurrentIndex(Spots()->Model()->index(1, 0));
    QTest::keyClick(table, Qt::Key_Return);
    ASSERT_TRUE(PumpUntil([&] { return Status() == "Radio tuned to 7074.0 kHz, PKTUSB"; }))
        << Status().toStdString();
    EXPECT_EQ(Rigctld::Ask(daemon.Port(), "f"), "7074000");

    // "Tune radio" in the terminal's menu, on the first spot line.
    sheet->SetActivePage(PageId::Cluster);
    Pump(50);
    TerminalView& terminal = Cluster()->Terminal();
    ASSERT_TRUE(terminal.IsLoaded());
    const long start = static_cast<long>(terminal.Send(tessary::SCI_POSITIONFROMLINE, 0));
    // SCI_POINTXFROMPOSITION and SCI_POINTYFROMPOSITION: where that line is drawn.
    const int x = static_cast<int>(terminal.Send(2164, 0, start + 5));
    const int y = static_cast<int>(terminal.Send(2165, 0, start + 5));
    auto* area = qobject_cast<QAbstractScrollArea*>(terminal.View());
    QWidget* surface = area ? area->viewport() : terminal.View();
    const QPoint at = surface->mapToGlobal(QPoint(x + 2, y + 4));
    ASSERT_EQ(terminal.LineAt(at), kCwSpot.substr(0, kCwSpot.size() - 2));
    QStringList offered;
    Cluster()->SetContextMenuHook([&](QMenu& menu) -> QAction* {
        for (QAction* a : menu.actions())
            if (!a->isSeparator()) offered << a->text();
        for (QAction* a : menu.actions())
            if (a->text() == "Tune radio" && a->isEnabled()) return a;
        return nullptr;
    });
    Rigctld::Ask(daemon.Port(), "F 3500000");
    emit terminal.ContextMenuRequested(at);
    EXPECT_TRUE(offered.contains("Tune radio")) << offered.join(", ").toStdString();
    ASSERT_TRUE(PumpUntil([&] { return Rigctld::Ask(daemon.Port(), "f") == "14025000"; }));

    // A double click on the FT8 spot's line.
    const long second = static_cast<long>(terminal.Send(tessary::SCI_POSITIONFROMLINE, 1));
    const QPoint onSecond(static_cast<int>(terminal.Send(2164, 0, second + 5)) + 2,
                          static_cast<int>(terminal.Send(2165, 0, second + 5)) + 4);
    QTest::mouseDClick(surface, Qt::LeftButton, {}, onSecond);
    EXPECT_TRUE(PumpUntil([&] { return Rigctld::Ask(daemon.Port(), "f") == "7074000"; }));

    // Rig control off: the entry is there but greyed, and a double click sends nothing.
    settings.rigControl = false;
    ASSERT_TRUE(settings.Save());
    station::Rig()->Configure(settings);
    offered.clear();
    bool enabled = true;
    Cluster()->SetContextMenuHook([&](QMenu& menu) -> QAction* {
        for (QAction* a : menu.actions())
            if (a->text() == "Tune radio") enabled = a->isEnabled();
        return nullptr;
    });
    emit terminal.ContextMenuRequested(at);
    EXPECT_FALSE(enabled);
    Cluster()->SetContextMenuHook(nullptr);
}

TEST_F(Station, AWatchedCallRaisesADesktopNotificationWhileTheWindowIsInactive) {
    PrivateBus bus;
    ASSERT_TRUE(bus.Up()) << "dbus-daemon is needed";
    QDBusConnection service = bus.Connect("service");
    RecordingNotifications recorder;
    ASSERT_TRUE(recorder.Register(service));
    {
        auto alerts = platform::RegistryKey::Create(platform::kAlertsKey);
        alerts->WriteString("Content", "Q1XYZ");
    }
    Open();
    station::Notifier()->SetBus(bus.Connect("client"));
    // Another window has the focus, as when the operator works in a logger.
    QWidget other;
    other.show();
    other.activateWindow();
    PumpUntil([&] { return !sheet->isActiveWindow(); }, 2000);
    ASSERT_FALSE(sheet->isActiveWindow());

    Cluster()->Feed().ProcessText(kFt8Spot + kCwSpot);
    ASSERT_TRUE(PumpUntil([&] { return !recorder.calls.isEmpty(); }, 5000));
    Pump(200);
    ASSERT_EQ(recorder.calls.size(), 1) << "only the watched call's spot";
    EXPECT_EQ(recorder.calls.front().body,
              QString::fromStdString(kCwSpot.substr(0, kCwSpot.size() - 2)).trimmed());
}

// A spot whose comment names no mode tunes to the mode the Mode column shows; the Station
// setting keeps the radio's mode for such spots instead.
TEST_F(Station, ASpotWithoutAModeTunesToTheModeTheTableShows) {
    Rigctld daemon(FreeLoopbackPort());
    ASSERT_TRUE(daemon.Ready());
    station::StationSettings settings;
    settings.rigControl = true;
    settings.rigPort = daemon.Port();
    ASSERT_TRUE(settings.Save());
    Open();
    Cluster()->Feed().ProcessText(kPhoneSegmentSpot + kCwSegmentSpot);
    SpotTableModel* model = Spots()->Model();
    ASSERT_TRUE(PumpUntil([&] { return model->rowCount() >= 2 && !model->RowEmpty(1); }));
    sheet->SetActivePage(PageId::Spots);
    Pump(50);

    const struct {
        const char* call;
        const char* column;  // what the table shows
        const char* status;
        const char* rigMode;
    } cases[] = {
        {"Q3XYZ", "SSB", "Radio tuned to 14195.0 kHz, USB", "USB"},
        {"Q4XYZ", "CW", "Radio tuned to 14010.0 kHz, CW", "CW"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->RowText(row, 0) == c.call) {
                EXPECT_EQ(model->CellText(row, SpotTableModel::kModeColumn), c.column);
            }
        }
        ASSERT_EQ(Rigctld::Ask(daemon.Port(), "M RTTY 0"), "RPRT 0");
        TuneRow(c.call);
        ASSERT_TRUE(PumpUntil([&] { return Status() == c.status; })) << Status().toStdString();
        EXPECT_EQ(Rigctld::Ask(daemon.Port(), "m").split('\n').first(), c.rigMode);
    }

    settings.keepRadioMode = true;
    ASSERT_TRUE(settings.Save());
    station::Services()->Reload();
    ASSERT_EQ(Rigctld::Ask(daemon.Port(), "M RTTY 0"), "RPRT 0");
    TuneRow("Q3XYZ");
    ASSERT_TRUE(PumpUntil([&] { return Status() == "Radio tuned to 14195.0 kHz"; }))
        << Status().toStdString();
    EXPECT_EQ(Rigctld::Ask(daemon.Port(), "m").split('\n').first(), "RTTY");
}

// Good news fades; a failure stays until the radio works again: a successful tune ends any, a
// frequency read ends one of reaching rigctld, but not a refused tune.
TEST_F(Station, RigFailuresStayUntilTheRadioWorksAgain) {
    const int port = FreeLoopbackPort();
    station::StationSettings settings;
    settings.rigControl = true;
    settings.rigPort = port;
    settings.pollFrequency = true;
    ASSERT_TRUE(settings.Save());
    Open();
    station::Services()->SetNewsDuration(std::chrono::milliseconds(100));

    ASSERT_TRUE(PumpUntil([&] { return Status().contains("rigctld is not running"); }, 5000))
        << Status().toStdString();
    const QString unreachable = Status();
    Pump(600);
    EXPECT_EQ(Status(), unreachable) << "still there long after good news would have gone";

    // rigctld comes: the first reading ends that failure.
    Rigctld daemon(port);
    ASSERT_TRUE(daemon.Ready());
    ASSERT_TRUE(PumpUntil([&] { return Status().isEmpty(); }, 5000)) << Status().toStdString();

    // A tune that did nothing outlives the readings that follow it.
    ASSERT_EQ(Rigctld::Ask(port, "F 7010000"), "RPRT 0");
    EXPECT_FALSE(station::TuneToSpot("14025,5", {}));
    EXPECT_EQ(Status(), "Cannot tune to 14025,5 kHz: not a frequency");
    Pump(2200);
    EXPECT_EQ(Status(), "Cannot tune to 14025,5 kHz: not a frequency");
    EXPECT_EQ(Rigctld::Ask(port, "f"), "7010000");

    // A successful tune ends it, and its own news fades.
    EXPECT_TRUE(station::TuneToSpot("14025.5", {}));
    ASSERT_TRUE(PumpUntil([&] { return Status() == "Radio tuned to 14025.5 kHz"; }))
        << Status().toStdString();
    EXPECT_TRUE(PumpUntil([&] { return Status().isEmpty(); }, 3000));
}

// The status line's frequency is read out by screen readers as the text it shows.
TEST_F(Station, ScreenReadersReadTheRadiosFrequency) {
    Rigctld daemon(FreeLoopbackPort());
    ASSERT_TRUE(daemon.Ready()) << "rigctld (Debian libhamlib-utils) is needed";
    station::StationSettings settings;
    settings.rigControl = true;
    settings.rigPort = daemon.Port();
    settings.pollFrequency = true;
    ASSERT_TRUE(settings.Save());
    Rigctld::Ask(daemon.Port(), "F 14025000");
    Open();
    QLabel* frequency = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        for (QLabel* label : sheet->statusBar()->findChildren<QLabel*>())
            if (label->text().startsWith(QStringLiteral("Radio "))) frequency = label;
        return frequency != nullptr;
    }));
    ASSERT_TRUE(PumpUntil([&] { return frequency->text() == QStringLiteral("Radio 14025.0 kHz"); }))
        << frequency->text().toStdString();
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(frequency);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text(QAccessible::Name), QStringLiteral("Radio 14025.0 kHz"));
}
