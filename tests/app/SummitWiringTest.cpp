// The web client in the whole program: the traffic note of the status icon, "Connect to
// Internet" on the Cluster page, and --summit on the command line.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "app/CCePropertySheet.h"
#include "app/CIconToolTip.h"
#include "app/CIconWnd.h"
#include "app/StatusIconController.h"
#include "cluster/CPageTelnet.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"
#include "platform/ProgramFolder.h"
#include "summit/CHttpEngine.h"
#include "summit/CInternetDialog.h"
#include "summit/CPageSummit.h"
#include "support/HttpStatusRecorder.h"
#include "support/HttpTestServer.h"
#include "support/TempHome.h"

using namespace platform;

namespace {

// Each test starts from reset settings, message boxes answered Ok without showing, the program
// folder taken from ORVALE_BIN_DIR and a shown window with all standard pages.
class SummitWiring : public testing::Test {
protected:
    void SetUp() override {
        TempHome::ResetSettings();
        SetMessageBoxHook([](const MessageBoxCall&) { return BoxAnswer::Ok; });
        SetProgramFolder(qEnvironmentVariable("ORVALE_BIN_DIR"));
        sheet = std::make_unique<CCePropertySheet>();
        sheet->AddStandardPages();
        sheet->show();
        // Lets the events queued by show run before a test begins.
        PumpFor(20);
    }
    void TearDown() override {
        // The window goes before the hooks are cleared, so a box or dialog raised while it closes
        // still gets an answer; the modal hook set by the Connect to Internet test is cleared here
        // too.
        sheet.reset();
        SetMessageBoxHook(nullptr);
        SetModalHook(nullptr);
    }
    CIconWnd* Icon() { return sheet->StatusIcon()->Icon(); }
    std::unique_ptr<CCePropertySheet> sheet;
};

}  // namespace

TEST_F(SummitWiring, TheIconNoteShowsTheTrafficOfTheActivePage) {
    CIconWnd* icon = Icon();
    ASSERT_TRUE(icon);
    // A click opens the note. Its 120 by 20 box starts 100 px left of and 23 px above the icon's
    // top-left corner, in global coordinates.
    QTest::mouseClick(icon, Qt::LeftButton);
    ASSERT_TRUE(icon->TrafficNote());
    EXPECT_EQ(icon->TrafficNote()->Text(), "Traffic: 0.0 kb");
    EXPECT_TRUE(icon->TrafficNote()->isVisible());
    EXPECT_EQ(icon->TrafficNote()->geometry(),
              QRect(icon->mapToGlobal(QPoint(0, 0)) - QPoint(100, 23), QSize(120, 20)));
    QTest::mouseClick(icon, Qt::LeftButton);  // a second tap closes it at once
    EXPECT_FALSE(icon->TrafficNote());

    sheet->SetActivePage(PageId::Summit);
    // Reports 1536 received bytes to the Summit page, which the note shows as 1.5 kb;
    // ToggleTrafficNote opens and closes the note as the clicks did.
    SendMessage(sheet->SummitPage()->Handle(), WM_HTTP_STATUS, CHttpEngine::kReceived, 1536);
    icon->ToggleTrafficNote();
    ASSERT_TRUE(icon->TrafficNote());
    EXPECT_EQ(icon->TrafficNote()->Text(), "Traffic: 1.5 kb");
    icon->ToggleTrafficNote();

    // Once the cluster has sent text, the pages between show the cluster's count.
    sheet->Feed().ProcessText(std::string(3072, 'x') + "\r\n");
    for (PageId page : {PageId::Spots, PageId::Send, PageId::Dxcc}) {
        sheet->SetActivePage(page);
        icon->ToggleTrafficNote();
        ASSERT_TRUE(icon->TrafficNote());
        EXPECT_EQ(icon->TrafficNote()->Text(), "Traffic: 3.0 kb") << int(page);
        icon->ToggleTrafficNote();
    }
}

TEST_F(SummitWiring, ConnectToInternetOpensTheInternetDialog) {
    auto* cluster = sheet->ClusterPage();
    ASSERT_TRUE(cluster->Command(CPageTelnet::ID_CONNECT_INTERNET)->isEnabled());
    QString opened;
    // Keeps the probe URL of any Internet dialog and rejects the dialog at once, so the test never
    // waits on a modal window.
    SetModalHook([&](QDialog& d) {
        if (auto* internet = dynamic_cast<CInternetDialog*>(&d)) opened = internet->ProbeUrl();
        return int(QDialog::Rejected);
    });
    cluster->TriggerCommand(CPageTelnet::ID_CONNECT_INTERNET);
    EXPECT_FALSE(opened.isEmpty());  // the DX Summit listing's host is probed
}

namespace {

QString Program() { return qEnvironmentVariable("ORVALE_BIN_DIR") + "/Orvale"; }

// Runs the built program as a child process. home holds the XDG config and data folders, and
// folder is its program folder, with a url subfolder for link lists. The offscreen platform lets
// it run without a display. Start adds --program-folder to any arguments.
struct ProgramRun {
    QTemporaryDir home;
    QTemporaryDir folder;
    QProcess process;
    ProgramRun() {
        QDir().mkpath(folder.path() + "/url");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", home.path() + "/config");
        env.insert("XDG_DATA_HOME", home.path() + "/data");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(env);
    }
    void Start(QStringList args) {
        args << "--program-folder" << folder.path();
        process.start(Program(), args);
    }
};

}  // namespace

TEST(SummitCommandLine, ShowsTheNamedPageOrRefusesAnUnknownName) {
    HttpTestServer server(HttpTestServer::SupportFolder() + "/../summit/fixtures");
    ASSERT_TRUE(server.Running());
    ProgramRun run;
    QFile list(run.folder.path() + "/url/summit.txt");
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // Each line of url/summit.txt gives a link name, then =, then a URL; here the name JSON points
    // at the test server's spots listing.
    list.write(("JSON=" + server.Url("/api/v1/spots?limit=25") + "\n").toLatin1());
    list.close();
    QDir().mkpath(run.home.path() + "/config/Orvale");
    {
        // The program reads Orvale.conf under XDG_CONFIG_HOME, so this value must be written
        // before it starts.
        QSettings s(run.home.path() + "/config/Orvale/Orvale.conf", QSettings::IniFormat);
        s.setValue("DXSummit/AccessType", 1);
    }

    // An unknown link name ends the program with exit code 2 and a message on stderr that names
    // it.
    run.Start({"--summit", "Nothing like it"});
    ASSERT_TRUE(run.process.waitForFinished(20000));
    EXPECT_EQ(run.process.exitCode(), 2);
    EXPECT_TRUE(run.process.readAllStandardError().contains("Nothing like it"));

    // A known name keeps the program running. Spots stored under archive/spots in the program
    // folder show that the listing was fetched.
    run.Start({"--summit", "JSON"});
    ASSERT_TRUE(run.process.waitForStarted());
    const QString stored = run.folder.path() + "/archive/spots";
    EXPECT_TRUE(PumpUntil([&] { return QFileInfo(stored).size() > 0; }, 20000));
    PumpFor(300);
    ::kill(static_cast<pid_t>(run.process.processId()), SIGTERM);
    ASSERT_TRUE(run.process.waitForFinished(10000));
    EXPECT_EQ(run.process.exitCode(), 0);
    QSettings s(run.home.path() + "/config/Orvale/Orvale.conf", QSettings::IniFormat);
    EXPECT_EQ(s.value("DXSummit/LastSummitLink").toString(), "JSON");
}
