// The Cluster page against a fake cluster node on loopback, as an operator would use it.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <thread>

#include "cluster/CPageTelnet.h"
#include "cluster/ClusterSocket.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "platform/SoundOutput.h"
#include "support/ClusterPageOnItsOwn.h"
#include "support/FakeCluster.h"
#include "support/Pump.h"
#include "support/TempHome.h"

using namespace platform;

namespace {

// The test spot line; its DX callsign starts at column 26.
const std::string kSpot =
    "DX de Q5AAA:     14025.0  Q1XYZ        CW                             1200Z";

class ClusterPage : public testing::Test {
protected:
    // fake is constructed before SetUp runs, so its port is known here and is written into
    // clusters.txt as the FAKE entry on 127.0.0.1.
    void SetUp() override {
        TempHome::ResetSettings();
        QDir().mkpath(folder.path() + "/url");
        SetProgramFolder(folder.path());
        QFile f(folder.path() + "/url/clusters.txt");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("FAKE           127.0.0.1                %1\n")
                    .arg(fake.Port())
                    .toLatin1());
        f.close();
        auto key = RegistryKey::Create(kClusterKey);
        // Q1TEST is the callsign the login tests expect the page to send.
        key->WriteString("Callsign", "Q1TEST");
        // Every box is recorded and answered Yes, and every modal dialog is rejected, so nothing
        // waits for a user.
        SetMessageBoxHook([this](const MessageBoxCall& c) {
            boxes << c.text;
            return BoxAnswer::Yes;
        });
        SetModalHook([](QDialog&) { return int(QDialog::Rejected); });
    }
    void TearDown() override {
        // The page is destroyed first, while the hooks it may call are still in place.
        page.reset();
        SetMessageBoxHook(nullptr);
        SetModalHook(nullptr);
    }
    void Open() {
        page = std::make_unique<ClusterPageOnItsOwn>();
        (*page)->EnsureCreated();
        // Everything the page writes to its terminal is gathered in terminal for Shows to search.
        page->OnTerminalText([this](std::string_view t) { terminal += t; });
    }
    // The fake node must accept the client before the page, working on this thread, can see its
    // connect finish.
    void ConnectPage() {
        (*page)->ConnectTo("FAKE");
        ASSERT_TRUE(fake.WaitForClient());
        ASSERT_TRUE(PumpUntil([&] { return (*page)->IsConnected(); }));
    }
    // The page works on this thread: wait with the event loop running.
    static bool Got(const FakeCluster& cluster, const std::string& what) {
        return PumpUntil([&] { return cluster.Received().find(what) != std::string::npos; });
    }
    bool Shows(const std::string& what) {
        return PumpUntil([&] { return terminal.find(what) != std::string::npos; });
    }
    QString PasswordFile() { return folder.path() + "/url/pwl.txt"; }

    QTemporaryDir folder;
    FakeCluster fake;
    std::unique_ptr<ClusterPageOnItsOwn> page;
    std::string terminal;
    QStringList boxes;
};

}  // namespace

TEST_F(ClusterPage, LogsInAndShowsSpotsSplitOverPieces) {
    Open();
    ConnectPage();
    // The connect line names the cluster and its address, including the fake's port.
    EXPECT_TRUE(Shows("*** Successfully connected to FAKE (127.0.0.1:" +
                      std::to_string(fake.Port()) + ") ***\r\n"));
    // A line ending in GMT follows the connect line.
    EXPECT_NE(terminal.find(" GMT\r\n"), std::string::npos);
    EXPECT_EQ((*page)->ClusterName(), "FAKE");

    fake.Send("Welcome to the fake node\r\nlogin: ");
    // The login prompt is answered with the callsign and a bare LF, and the terminal shows the
    // prompt with the callsign after it.
    ASSERT_TRUE(Got(fake, "Q1TEST\n"));
    EXPECT_TRUE(Shows("login:Q1TEST \r\n")) << terminal;

    // A spot cut inside its callsign, then a CR LF cut between CR and LF, then BEL ends.
    std::string text = kSpot + "\r\n" + kSpot + "\r\nWWV de W0AAA: SFI=150\a\a";
    // The first cut at 28 falls inside the first callsign, which starts at 26. The second, at
    // kSpot.size() + 1, falls between that line's CR and LF.
    fake.SendPieces(text, {28, kSpot.size() + 1});
    ASSERT_TRUE(Shows("WWV de W0AAA: SFI=150\r\n"));
    EXPECT_EQ(page->Feed().Stream().Spots().size(), 2u);
    // No fragment of the cut spot is shown on a line of its own.
    EXPECT_EQ(terminal.find("\n" + kSpot.substr(0, 5) + "\n"), std::string::npos);
    // The double BEL ends the WWV line as CR LF, and no BEL reaches the terminal.
    EXPECT_EQ(terminal.find("\a"), std::string::npos);
    // The traffic count covers at least every byte sent.
    EXPECT_GE(page->Feed().TrafficCount(), text.size());
}

TEST_F(ClusterPage, DisconnectSaysByeFirstAndClosesOnTheSecond) {
    Open();
    ConnectPage();
    (*page)->Disconnect();
    // The first Disconnect only sends bye and keeps the connection open.
    ASSERT_TRUE(Got(fake, "bye\n"));
    EXPECT_TRUE((*page)->IsConnected());
    fake.Close();  // the cluster ends the connection
    EXPECT_TRUE(Shows("*** Connection closed by server FAKE (127.0.0.1:" +
                      std::to_string(fake.Port()) + ") ***\r\n"));
    EXPECT_FALSE((*page)->IsConnected());
    EXPECT_EQ(page->Feed().Session().Socket()->State(), ClusterSocket::kClosed);
    EXPECT_FALSE(page->Feed().Session().ReconnectTimer().IsActive());  // the user said "bye"

    // A second fake on a new port; clusters.txt is rewritten so FAKE points at it.
    FakeCluster second;
    QFile f(folder.path() + "/url/clusters.txt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("FAKE           127.0.0.1                %1\n")
                .arg(second.Port())
                .toLatin1());
    f.close();
    (*page)->ConnectTo("FAKE");
    ASSERT_TRUE(second.WaitForClient());
    ASSERT_TRUE(PumpUntil([&] { return (*page)->IsConnected(); }));
    (*page)->Disconnect();  // "bye" again on a new connection
    ASSERT_TRUE(Got(second, "bye\n"));
    (*page)->Disconnect();  // and at once on the second
    // The second Disconnect closes the socket at once with this line, and the node sees the client
    // close.
    EXPECT_TRUE(Shows("*** Disconnected from the server FAKE (127.0.0.1:" +
                      std::to_string(second.Port()) + ") ***\r\n"));
    EXPECT_FALSE((*page)->IsConnected());
    EXPECT_TRUE(PumpUntil([&] { return second.WaitForClientClose(0); }));
}

TEST_F(ClusterPage, StoredPasswordIsOfferedMaskedAndNeverSentByItself) {
    // This first open creates an empty pwl.txt; the block below writes its lines.
    ASSERT_TRUE(QFile(PasswordFile()).open(QIODevice::WriteOnly));
    {
        QFile f(PasswordFile());
        f.open(QIODevice::WriteOnly);
        f.write("# passwords\r\nFAKEX:wrong\r\nFAKE:s3cret\r\n");
    }
    // With sending of the stored password off, the password is only placed in the command line.
    RegistryKey::Create(kClusterKey)->WriteDword("SendStoredPassword", 0);
    Open();
    ConnectPage();
    fake.Send("password: ");
    // FAKEX does not match FAKE, so s3cret is the password offered, and it is masked.
    ASSERT_TRUE(PumpUntil([&] { return (*page)->CommandLine()->text() == "s3cret"; }));
    EXPECT_EQ((*page)->CommandLine()->echoMode(), QLineEdit::Password);
    // After a wait of 200, nothing has been sent.
    Pump(200);
    EXPECT_EQ(fake.Received(), "");
    (*page)->SendCommand();
    ASSERT_TRUE(Got(fake, "s3cret\n"));
    EXPECT_EQ((*page)->CommandLine()->echoMode(), QLineEdit::Normal);
    QFile f(PasswordFile());
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll().count("s3cret"), 1);  // not stored a second time
}

TEST_F(ClusterPage, APasswordIsMaskedWhileTypedAndNeverShown) {
    Open();
    ConnectPage();
    fake.Send("Enter your password: ");
    // The prompt switches the command line to password mode before anything is typed.
    ASSERT_TRUE(PumpUntil([&] { return (*page)->PasswordPromptPending(); }));
    EXPECT_EQ((*page)->CommandLine()->echoMode(), QLineEdit::Password);
    QTest::keyClicks((*page)->CommandLine(), "typed-pw");
    EXPECT_EQ((*page)->CommandLine()->echoMode(), QLineEdit::Password);
    (*page)->SendCommand();
    ASSERT_TRUE(Got(fake, "typed-pw\n"));
    // After sending, the command line returns to normal echo.
    EXPECT_EQ((*page)->CommandLine()->echoMode(), QLineEdit::Normal);
    (*page)->CommandLine()->setText("sh/dx");
    (*page)->SendCommand();  // other commands are echoed; the password never was
    EXPECT_TRUE(Shows("sh/dx\r\n"));
    // The password never reached the terminal.
    EXPECT_EQ(terminal.find("typed-pw"), std::string::npos);
}

TEST_F(ClusterPage, LoginWithoutCallsignAsksAndDropsTheText) {
    // An empty stored callsign.
    RegistryKey::Create(kClusterKey)->WriteString("Callsign", "");
    Open();
    ConnectPage();
    fake.Send("login: ");
    // The login prompt brings up a box asking for the callsign. The prompt text is not shown, and
    // nothing is sent.
    ASSERT_TRUE(PumpUntil([&] { return boxes.contains("Please enter your callsign."); }));
    Pump(100);
    EXPECT_EQ(terminal.find("login:"), std::string::npos);
    EXPECT_EQ(fake.Received(), "");
}

TEST_F(ClusterPage, AuthenticationOffLeavesThePromptAlone) {
    // With Authentication off, the prompt is shown as a plain line and nothing is answered.
    RegistryKey::Create(kClusterKey)->WriteDword("Authentication", 0);
    Open();
    ConnectPage();
    fake.Send("login: ");
    EXPECT_TRUE(Shows("login: \r\n"));
    Pump(100);
    EXPECT_EQ(fake.Received(), "");
}

TEST_F(ClusterPage, KeepAliveSendsALineEndAndClearsTheCommandLine) {
    RegistryKey::Create(kClusterKey)->WriteDword("KeepAlive", 1);
    Open();
    ConnectPage();
    EXPECT_TRUE(page->Feed().Session().KeepAliveTimer().IsActive());
    // The interval is 10 times 60000 ms, the default period of 10 minutes.
    EXPECT_EQ(page->Feed().Session().KeepAliveTimer().Interval(), 10 * 60000);
    (*page)->CommandLine()->setText("half typed");
    page->Feed().Session().KeepAlive();  // what timer 6 does every period
    ASSERT_TRUE(Got(fake, "\n"));
    // The keep-alive sends only a line end, and clears whatever was typed in the command line.
    EXPECT_EQ(fake.Received(), "\n");
    EXPECT_TRUE((*page)->CommandLine()->text().isEmpty());
    // Turning keep-alive off and reloading stops it at once.
    RegistryKey::Create(kClusterKey)->WriteDword("KeepAlive", 0);
    (*page)->LoadClusterSettings();
    EXPECT_FALSE(page->Feed().Session().KeepAliveTimer().IsActive());
}

TEST_F(ClusterPage, ServerClosingMidLineAndAFailedConnect) {
    Open();
    ConnectPage();
    // Reconnect is turned off and the settings reloaded, so the close below starts no reconnect.
    RegistryKey::Create(kClusterKey)->WriteDword("Reconnect", 0);
    (*page)->LoadClusterSettings();
    // 30 characters of a spot, with no line end.
    fake.Send(kSpot.substr(0, 30));
    Pump(100);
    fake.Reset();
    const std::string closed =
        "*** Connection closed by server FAKE (127.0.0.1:" + std::to_string(fake.Port()) +
        ") ***\r\n";
    EXPECT_TRUE(Shows(closed));
    // The unfinished line was received: it is shown when the connection ends.
    EXPECT_NE(terminal.find(kSpot.substr(0, 30) + "\r\n\r\n"), std::string::npos);
    // The partial line comes before the closed message.
    EXPECT_LT(terminal.find(kSpot.substr(0, 30)), terminal.find(closed));
    EXPECT_FALSE(page->Feed().Session().ReconnectTimer().IsActive());  // turned off

    // A LoopbackServer created and destroyed at once leaves a port with no listener, so the
    // connect below is refused.
    unsigned deadPort;
    {
        LoopbackServer gone;
        deadPort = gone.Port();
    }
    QFile f(folder.path() + "/url/clusters.txt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        QStringLiteral("DEAD           127.0.0.1                %1\n").arg(deadPort).toLatin1());
    f.close();
    (*page)->ConnectTo("DEAD");
    EXPECT_TRUE(Shows("*** Telnet connection to DEAD (127.0.0.1:" + std::to_string(deadPort) +
                      ") failed: connection refused ***\r\n"));
    EXPECT_FALSE((*page)->IsConnected());
    EXPECT_EQ(page->Feed().Session().Socket()->State(), ClusterSocket::kClosed);

    (*page)->ConnectTo("NOWHERE");  // not in the list
    EXPECT_TRUE(boxes.contains(
        "Orvale has failed to continue because the URL and Port data was not found."));
    (*page)->CommandLine()->setText("sh/dx");
    (*page)->SendCommand();
    // Sending with no connection gives this box.
    EXPECT_TRUE(boxes.contains("Orvale is not connected"));
}

TEST_F(ClusterPage, APromptSentTheMomentTheConnectionOpensIsAnswered) {
    // Nodes greet at once: the text may be queued before the page has handled the outcome
    // of its connect, and must be answered all the same.
    for (int round = 0; round < 5; ++round) {
        // Each round gets a new fake node and clusters.txt entry; the page is opened only in the
        // first round.
        FakeCluster eager;
        QFile f(folder.path() + "/url/clusters.txt");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("EAGER          127.0.0.1                %1\n")
                    .arg(eager.Port())
                    .toLatin1());
        f.close();
        if (!page) Open();
        // The greeter thread sends the login prompt as soon as the node has accepted, racing the
        // page's handling of its connect.
        std::thread greeter([&] {
            if (eager.WaitForClient()) eager.Send("login: ");
        });
        (*page)->ConnectTo("EAGER");
        EXPECT_TRUE(Got(eager, "Q1TEST\n"));
        greeter.join();
        // The answer must come without a not-connected box. The two Disconnect calls then close
        // the connection, bye first, before the next round.
        EXPECT_FALSE(boxes.contains("Orvale is not connected"));
        (*page)->Disconnect();
        (*page)->Disconnect();
    }
}

// A long flood past the scrollback and spot limits: the newest lines and spots stay, the
// oldest went, and the counts are the limits.
TEST_F(ClusterPage, AFloodPastTheLimitsKeepsTheNewestLinesAndSpots) {
    {
        // Both limits are 100, while 3000 spots are sent.
        auto key = RegistryKey::Create(kClusterKey);
        key->WriteDword("TerminalLines", 100);
        key->WriteDword("SpotRows", 100);
    }
    // With its terminal view, as the program has it.
    ASSERT_TRUE(QFile::link(qEnvironmentVariable("ORVALE_BIN_DIR") + "/libTessary.so",
                            folder.path() + "/libTessary.so"));
    Open();
    ASSERT_TRUE((*page)->Terminal().IsLoaded());
    ConnectPage();
    // Each spot gets a distinct call such as Q0A0000 written at column 26, so any kept line shows
    // which spot it was.
    auto spotLine = [](int i) {
        char call[16];
        std::snprintf(call, sizeof call, "Q%dA%04d", i % 10, i);
        std::string line = kSpot;
        line.replace(26, std::strlen(call), call);
        return line;
    };
    constexpr int kCount = 3000;
    std::string flood;
    for (int i = 0; i < kCount; ++i) flood += spotLine(i) + "\r\n";
    fake.Send(flood);
    // Waits, with 20000 as the limit, until the traffic count has taken in the whole flood.
    ASSERT_TRUE(
        PumpUntil([&] { return page->Feed().Stream().TrafficCount() >= flood.size(); }, 20000));

    const SpotList& spots = page->Feed().Stream().Spots();
    // The list holds the newest 100, spots 2900 to 2999.
    ASSERT_EQ(spots.size(), 100u);
    EXPECT_EQ(spots.front().line, spotLine(kCount - 100));
    EXPECT_EQ(spots.back().line, spotLine(kCount - 1));
    // While text streams in, the terminal may run a little past its limit; once it has come
    // to rest (timer 1) it holds the limit exactly.
    TerminalView& view = (*page)->Terminal();
    EXPECT_LE(view.TextLines(), 110);
    ASSERT_TRUE(PumpUntil([&] { return !view.ScrollTimerActive(); }, 5000));
    ASSERT_EQ(view.TextLines(), 100);
    const std::string text = view.Text();
    // The terminal starts with spot 2900 and ends with spot 2999 and its CR LF.
    EXPECT_EQ(text.substr(0, kSpot.size()), spotLine(kCount - 100));
    EXPECT_EQ(text.substr(text.size() - kSpot.size() - 2), spotLine(kCount - 1) + "\r\n");
}

// Alerts of one received block sound once, not once per line.
TEST_F(ClusterPage, ABurstOfSpotAlertsPlaysOnce) {
    {
        // DX spot alerts are on, and Spell is 0.
        auto key = RegistryKey::Create(kAlertsKey);
        key->WriteDword("DXSpots", 1);
        key->WriteDword("Spell", 0);
    }
    std::vector<int> played;
    // The hook records each sound request instead of playing it.
    SetSoundHook([&](const SoundRequest& r) { played.push_back(r.soundId); });
    Open();
    std::string burst;
    for (int i = 0; i < 12; ++i) burst += kSpot + "\r\n";
    page->Feed().ProcessText(burst);
    EXPECT_EQ(page->Feed().Stream().Spots().size(), 12u);
    // Twelve spots in one block give a single request.
    EXPECT_EQ(played, std::vector<int>{145});
    page->Feed().ProcessText(burst + "WWV de W0AAA: SFI=150\r\n");
    // The last alert of the block is the one heard.
    EXPECT_EQ(played, (std::vector<int>{145, 143}));
    // The hook is cleared here because TearDown does not clear it.
    SetSoundHook(nullptr);
}
