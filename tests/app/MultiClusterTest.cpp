// The window with several cluster connections at once, against fake nodes on loopback: each
// connection's terminal and tab, one merged spot list, alerts once per spot, the ignore
// lists, a node dropping while another floods, and the spot relay for logging programs.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>

#include "app/CCePropertySheet.h"
#include "app/CIconWnd.h"
#include "app/StatusIconController.h"
#include "cluster/CPageTelnet.h"
#include "cluster/ClusterFeeds.h"
#include "cluster/ClusterReplyWatch.h"
#include "cluster/SpotRelay.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "spots/CPageTable.h"
#include "spots/IgnoreLists.h"
#include "spots/LogFile.h"
#include "spots/SpotTableModel.h"
#include "station/StationSettings.h"
#include "support/FakeCluster.h"
#include "support/LoopbackServer.h"
#include "support/Pump.h"
#include "support/TempHome.h"

using namespace platform;

namespace {

using M = SpotTableModel;

// Builds a live spot line in fixed columns: the frequency ends at column 24, the call starts at
// column 26, the comment at 39 and the time at 70. For spotter DL1AA and 14025.0, "DX de DL1AA:"
// is 12 characters, so 5 spaces are inserted. A call running past column 39 is cut by the resize.
std::string Spot(const std::string& spotter, const std::string& freq, const std::string& call,
                 const std::string& time = "1200Z", const std::string& comment = "CW") {
    std::string line = "DX de " + spotter + ":";
    // The spotter prefix plus the frequency must fit in 24 characters for this padding count to
    // stay non-negative.
    line += std::string(24 - line.size() - freq.size(), ' ') + freq + "  " + call;
    line.resize(39, ' ');
    line += comment;
    line.resize(70, ' ');
    return line + time;
}

// Counts occurrences of `what` in `text`, including overlapping ones, because each search restarts
// one character after the last match: "aa" occurs twice in "aaa".
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A free port on loopback (for the relay, whose port is a setting).
unsigned FreePort() {
    // Binding to port 0 makes the kernel pick an unused port; getsockname reads it back. The
    // socket is closed again so the relay can bind the port itself.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t length = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
    ::close(fd);
    // sin_port is in network byte order, so it is converted before being returned.
    return ntohs(a.sin_port);
}

// Each test starts from reset settings, a program folder holding a cluster list that names the
// three fake nodes, and the callsign Q1TEST. The alert content Q1WATCH is the call the marker
// tests look for.
class MultiCluster : public testing::Test {
protected:
    void SetUp() override {
        TempHome::ResetSettings();
        // Message boxes never block. Their texts collect in `boxes` for the tests to check, and
        // every box is answered Ok.
        SetMessageBoxHook([this](const MessageBoxCall& call) {
            boxes << call.text;
            return BoxAnswer::Ok;
        });
        // The program folder is the temporary directory, with a link to the library found in the
        // directory that ORVALE_BIN_DIR names.
        QDir().mkpath(folder.path() + "/url");
        QFile::link(qEnvironmentVariable("ORVALE_BIN_DIR") + "/libTessary.so",
                    folder.path() + "/libTessary.so");
        QFile list(folder.path() + "/url/clusters.txt");
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        // Each entry is a name padded to 15 columns, the loopback address, and the port that this
        // fake node listens on, so ConnectTo("ANODE") reaches `a`.
        for (auto [name, node] : {std::pair{"ANODE", &a}, {"BNODE", &b}, {"CNODE", &c}})
            list.write(QString::fromLatin1(name).leftJustified(15).toLatin1() +
                       "127.0.0.1                " + QByteArray::number(node->Port()) + "\n");
        list.close();
        SetProgramFolder(folder.path());
        auto cluster = RegistryKey::Create(kClusterKey);
        cluster->WriteString("Callsign", "Q1TEST");
        // Q1WATCH is the call whose spot lines get a terminal marker.
        auto alerts = RegistryKey::Create(kAlertsKey);
        alerts->WriteDword("Spell", 0);
        alerts->WriteDword("EnableMarker", 1);
        alerts->WriteString("Content", "Q1WATCH");
    }
    void Open() {
        sheet = std::make_unique<CCePropertySheet>();
        sheet->AddStandardPages();
        sheet->show();
        // Spots is activated first and Cluster last, so the Cluster page is the one shown when a
        // test starts.
        sheet->SetActivePage(PageId::Spots);
        sheet->SetActivePage(PageId::Cluster);
        Pump(20);
    }
    void TearDown() override {
        // The sheet is destroyed while the hook is still set, so any box raised during shutdown is
        // still answered by the hook.
        sheet.reset();
        SetMessageBoxHook(nullptr);
    }
    CPageTelnet* Cluster() { return sheet->ClusterPage(); }
    CPageTable* Spots() { return sheet->SpotsPage(); }
    M& Model() { return *Spots()->Model(); }
    const SpotList& List() { return sheet->Feeds().Spots().Spots(); }
    // Returns the whole terminal text of the connection at this index; connection indexes follow
    // the order of connecting.
    std::string TerminalOf(std::size_t connection) {
        return Cluster()->Connection(connection).Terminal().Text();
    }
    // Connects and logs in; the new connection is the one shown.
    void ConnectAndLogIn(const char* name, FakeCluster& node) {
        // The sequence is: connect, wait until the node has accepted, send the node's "login: "
        // prompt, check that the callsign came back with a newline, then send a greeting ending in
        // a prompt, after which the session counts as logged in.
        Cluster()->ConnectTo(name);
        ASSERT_TRUE(node.WaitForClient());
        ASSERT_TRUE(PumpUntil([&] { return Cluster()->IsConnected(); }));
        ASSERT_EQ(Cluster()->ClusterName(), name);
        node.Send("login: ");
        ASSERT_TRUE(
            PumpUntil([&] { return node.Received().find("Q1TEST\n") != std::string::npos; }));
        node.Send(std::string("Hello\r\nQ1TEST de ") + name + " 13-Dec-2026 1015Z dxspider >\r\n");
        ASSERT_TRUE(PumpUntil([&] { return Cluster()->Feed().Session().LoggedIn(); }));
    }
    // Pumps events until the text appears in that connection's terminal; returns false if it never
    // does within PumpUntil's wait.
    bool Shows(std::size_t connection, const std::string& what) {
        return PumpUntil([&] { return TerminalOf(connection).find(what) != std::string::npos; });
    }
    // Returns the first data row whose call column equals `call`, or -1 when no row has it, for
    // example when the spot is hidden by filters.
    int RowOf(const char* call) {
        for (int r = 0; r < Model().DataRowCount(); ++r)
            if (Model().RowText(r, M::kCallColumn) == call) return r;
        return -1;
    }
    // Markers on the terminal line that holds `text`.
    unsigned MarkersOn(std::size_t connection, const std::string& text) {
        const std::string all = TerminalOf(connection);
        const auto at = all.find(text);
        if (at == std::string::npos) return 0;
        const long line = Count(all.substr(0, at), "\n");
        return Cluster()->Connection(connection).Terminal().MarkersOnLine(line);
    }

    // Fake nodes, each on its own loopback port; SetUp writes these ports into clusters.txt.
    FakeCluster a, b, c;
    QTemporaryDir folder;
    std::unique_ptr<CCePropertySheet> sheet;
    // Texts of every message box raised so far, newest last.
    QStringList boxes;
};

}  // namespace

TEST_F(MultiCluster, TwoNodesShowInTheirOwnTerminalsAndTheirSpotsAreOneList) {
    Open();
    ConnectAndLogIn("ANODE", a);
    // With one connection the tab bar stays hidden.
    EXPECT_TRUE(Cluster()->ConnectionTabs()->isHidden());  // one connection looks as always
    ConnectAndLogIn("BNODE", b);
    ASSERT_EQ(Cluster()->ConnectionCount(), 2u);
    EXPECT_FALSE(Cluster()->ConnectionTabs()->isHidden());
    // Index 1 is the connection just made: a new connection becomes the shown one.
    EXPECT_EQ(Cluster()->ShownConnection(), 1u);
    EXPECT_EQ(Cluster()->ConnectionTabs()->tabText(0), "ANODE (logged in)");
    EXPECT_EQ(Cluster()->ConnectionTabs()->tabText(1), "BNODE (logged in)");
    // The terminals share the scrollback the settings allow.
    EXPECT_EQ(Cluster()->Connection(0).Terminal().LineLimit(), 25000);
    // Two connections get 25000 lines each; once one connection is left it gets 50000, as checked
    // at the end.
    EXPECT_EQ(Cluster()->Connection(1).Terminal().LineLimit(), 25000);
    CIconWnd* icon = sheet->StatusIcon()->Icon();
    EXPECT_EQ(icon->ConnectedCount(), 2);
    EXPECT_EQ(icon->accessibleDescription(), "2 connected");

    // s1 comes from both nodes, s2 only from A and s3 only from B, so the merged list must hold 3
    // spots, not 4.
    const std::string s1 = Spot("DL1AA", "14025.0", "JA1ABC");
    const std::string s2 = Spot("DL1AA", "7005.0", "R1FJ");
    const std::string s3 = Spot("G4XYZ", "21025.0", "VK2ABC");
    a.Send(s1 + "\r\n" + s2 + "\r\n");
    ASSERT_TRUE(Shows(0, s2));
    b.Send(s1 + "\r\n" + s3 + "\r\n");
    ASSERT_TRUE(Shows(1, s3));
    // Each terminal shows what its node sent; the list has each spot once.
    EXPECT_EQ(Count(TerminalOf(0), s3), 0);
    EXPECT_EQ(Count(TerminalOf(1), s1), 1);
    EXPECT_EQ(Count(TerminalOf(1), s2), 0);
    ASSERT_EQ(List().size(), 3u);
    // The saved spot content also lists the shared spot once.
    const QByteArray saved = log_file::SpotsContent(Cluster()->Feed().Spots());
    EXPECT_EQ(saved.count(QByteArray::fromStdString(s1)), 1);
    // Gives the table model time to take in the list before rows are looked up.
    Pump(100);
    ASSERT_GE(RowOf("JA1ABC"), 0);
    // The source column names every node that sent the spot, in the order the spot arrived from
    // them.
    EXPECT_EQ(Model().CellText(RowOf("JA1ABC"), M::kSourceColumn), "ANODE, BNODE");
    EXPECT_EQ(Model().CellText(RowOf("R1FJ"), M::kSourceColumn), "ANODE");
    EXPECT_EQ(Model().CellText(RowOf("VK2ABC"), M::kSourceColumn), "BNODE");

    // The command line goes to the connection shown.
    Cluster()->ShowConnection(0);
    EXPECT_EQ(sheet->Tabs()->tabText(0), "ANODE");
    Cluster()->SendTypedCommand("sh/dx 3");
    ASSERT_TRUE(PumpUntil([&] { return a.Received().find("sh/dx 3\n") != std::string::npos; }));
    EXPECT_EQ(b.Received().find("sh/dx 3"), std::string::npos);
    // A cluster that has a connection gets no second one.
    Cluster()->ConnectTo("BNODE");
    // Connecting again to a node that is already connected raises this box, and the node sees no
    // second client within 200 ms.
    EXPECT_EQ(boxes.last(), "Orvale is alredy connected");
    EXPECT_EQ(Cluster()->ConnectionCount(), 2u);
    EXPECT_FALSE(b.ClientPending(200));

    // Disconnect ends the shown one, Disconnect All the rest.
    Cluster()->Disconnect();
    // Disconnect sends "bye" to the shown connection A only. The tab reads "closed" once the node
    // itself closes the link.
    ASSERT_TRUE(PumpUntil([&] { return a.Received().find("bye\n") != std::string::npos; }));
    EXPECT_EQ(b.Received().find("bye"), std::string::npos);
    a.Close();
    ASSERT_TRUE(
        PumpUntil([&] { return Cluster()->ConnectionTabs()->tabText(0) == "ANODE (closed)"; }));
    EXPECT_EQ(icon->ConnectedCount(), 1);
    EXPECT_TRUE(Cluster()->Command(CPageTelnet::ID_DISCONNECT_ALL)->isEnabled());
    // Disconnect All is still enabled while B remains connected, and it says "bye" to B.
    Cluster()->TriggerCommand(CPageTelnet::ID_DISCONNECT_ALL);
    ASSERT_TRUE(PumpUntil([&] { return b.Received().find("bye\n") != std::string::npos; }));
    b.Close();
    ASSERT_TRUE(PumpUntil([&] { return sheet->Feeds().ConnectedCount() == 0; }));
    // The icon value asserted once no connection is left.
    EXPECT_EQ(icon->Icon(), 137);
    // A closed further connection goes with its tab; the first one stays.
    EXPECT_FALSE(Cluster()->CloseConnection(0));
    // Connection 0 cannot be closed; a closed later connection can be, and its tab goes with it.
    EXPECT_TRUE(Cluster()->CloseConnection(1));
    EXPECT_EQ(Cluster()->ConnectionCount(), 1u);
    EXPECT_TRUE(Cluster()->ConnectionTabs()->isHidden());
    EXPECT_EQ(Cluster()->Terminal().LineLimit(), 50000);  // all of them again
    EXPECT_EQ(List().size(), 3u);                         // the spots stay
}

TEST_F(MultiCluster, ANodesListingGoesInByTimeAndEverySpotKeepsItsSource) {
    Open();
    ConnectAndLogIn("ANODE", a);
    ConnectAndLogIn("BNODE", b);
    for (std::size_t i = 0; i < sheet->Feeds().Count(); ++i)
        sheet->Feeds().At(i).SetUtcClock([] { return std::int64_t{1797164100}; });  // 12:15Z
    // Every feed's clock is pinned to 12:15Z, so each spot time in this test, 1200Z to 1214Z, lies
    // shortly before now.
    a.Send(Spot("DL1AA", "14025.0", "JA1ABC", "1200Z") + "\r\n" +
           Spot("DL1AA", "7005.0", "R1FJ", "1210Z") + "\r\n");
    ASSERT_TRUE(Shows(0, "R1FJ"));
    // B's listing: one spot between A's two, one A brought already (one spot, two nodes).
    b.Send(
        "  10105.0 PY1OLD       13-Dec-2026 1205Z cw                   <G4ABC>\r\n"
        "   7005.0 R1FJ         13-Dec-2026 1210Z CW                   <DL1AA>\r\n");
    ASSERT_TRUE(Shows(1, "PY1OLD"));
    Pump(100);
    // PY1OLD at 1205Z goes between JA1ABC at 1200Z and R1FJ at 1210Z, hence index 1. B's listed
    // R1FJ merges with A's live one, so 3 spots.
    ASSERT_EQ(List().size(), 3u);
    EXPECT_EQ(List()[1].dxCall(), "PY1OLD");
    EXPECT_EQ(Model().CellText(RowOf("JA1ABC"), M::kSourceColumn), "ANODE");
    EXPECT_EQ(Model().CellText(RowOf("PY1OLD"), M::kSourceColumn), "BNODE");
    EXPECT_EQ(Model().CellText(RowOf("R1FJ"), M::kSourceColumn), "ANODE, BNODE");
    // Spots that come later from either node are still told apart and merged.
    b.Send(Spot("DL1AA", "14025.0", "JA1ABC", "1200Z") + "\r\n" +
           Spot("G4XYZ", "3505.0", "ZS1NEW", "1214Z") + "\r\n");
    ASSERT_TRUE(Shows(1, "ZS1NEW"));
    Pump(100);
    // B's JA1ABC merges with A's earlier spot; only ZS1NEW is new, giving 4.
    EXPECT_EQ(List().size(), 4u);
    EXPECT_EQ(Model().CellText(RowOf("JA1ABC"), M::kSourceColumn), "ANODE, BNODE");
    EXPECT_EQ(Model().CellText(RowOf("ZS1NEW"), M::kSourceColumn), "BNODE");
}

TEST_F(MultiCluster, TheSendPagesSpotIsAnsweredByTheConnectionItWentTo) {
    Open();
    ConnectAndLogIn("ANODE", a);
    ConnectAndLogIn("BNODE", b);
    // A long wait, so the watch can only end because of an answer, never a timeout.
    sheet->ReplyWatch().SetWaitMs(60000);
    // The command line sends to B, the connection shown; B's answer is the one awaited.
    const auto outcome = sheet->SendClusterCommand("DX 14025.0 JA1ABC tnx QSO");
    // The command goes to B because B connected last and is therefore the shown connection.
    EXPECT_EQ(outcome.node, "BNODE");
    ASSERT_TRUE(
        PumpUntil([&] { return b.Received().find("DX 14025.0 JA1ABC") != std::string::npos; }));
    EXPECT_TRUE(sheet->ReplyWatch().Waiting());
    a.Send(Spot("DL1AA", "7005.0", "R1FJ") + "\r\nHello from A\r\n");
    ASSERT_TRUE(Shows(0, "Hello from A"));
    EXPECT_TRUE(sheet->ReplyWatch().Waiting());  // A's lines are no answer
    // B echoes the spot with our own callsign as spotter and the same frequency, call and comment,
    // which ends the wait.
    b.Send(Spot("Q1TEST", "14025.0", "JA1ABC", "1200Z", "tnx QSO") + "\r\n");
    EXPECT_TRUE(PumpUntil([&] { return !sheet->ReplyWatch().Waiting(); }));
    // The wait set before the command is still in force.
    EXPECT_EQ(sheet->ReplyWatch().WaitMs(), 60000);  // the watch moved with its wait
}

TEST_F(MultiCluster, TheSameSpotWithinAndOutsideTheWindowAndItsAlertOnce) {
    Open();
    ConnectAndLogIn("ANODE", a);
    ConnectAndLogIn("BNODE", b);
    const std::string watched = Spot("DL1AA", "14025.0", "Q1WATCH");
    // A sends JA1ABC at 14025.0 1200Z and the watched spot.
    a.Send(Spot("DL1AA", "14025.0", "JA1ABC", "1200Z") + "\r\n" + watched + "\r\n");
    ASSERT_TRUE(Shows(0, watched));
    const std::string outside[] = {
        Spot("DL1AA", "14025.0", "JA1ABC", "1205Z"),  // five minutes later
        Spot("DL1AA", "14026.5", "JA1ABC", "1200Z"),  // 1.5 kHz up
        Spot("G4XYZ", "14025.1", "JA1ABC", "1201Z"),  // another spotter
    };
    // 14025.9 at 1202Z by the same spotter lies within 1 kHz and ten minutes, so it merges with
    // A's JA1ABC. The three lines in `outside` each stay separate spots.
    std::string text = Spot("DL1AA", "14025.9", "JA1ABC", "1202Z") + "\r\n" + watched + "\r\n";
    for (const std::string& line : outside) text += line + "\r\n";
    b.Send(text);
    ASSERT_TRUE(Shows(1, outside[2]));
    Pump(100);
    // The 5 spots are the merged JA1ABC, the watched spot and the three outside ones.
    EXPECT_EQ(List().size(), 5u);
    // Every JA1ABC spot on 20 m within ten minutes is one row: two spotters from two nodes.
    ASSERT_GE(RowOf("JA1ABC"), 0);
    // The 20 m JA1ABC spots form one row; its spotters are DL1AA and G4XYZ, counted as 2.
    EXPECT_EQ(Model().CellText(RowOf("JA1ABC"), M::kSpottersColumn), "2");
    // The watched spot is marked once: on the line of the node that brought it first.
    EXPECT_NE(MarkersOn(0, watched), 0u);
    EXPECT_EQ(MarkersOn(1, watched), 0u);
    EXPECT_EQ(Model().CellText(RowOf("Q1WATCH"), M::kSourceColumn), "ANODE, BNODE");
}

TEST_F(MultiCluster, ANodeDropsWhileAnotherFloodsAndTheThirdStaysQuiet) {
    Open();
    ConnectAndLogIn("ANODE", a);
    ConnectAndLogIn("BNODE", b);
    ConnectAndLogIn("CNODE", c);
    EXPECT_EQ(Cluster()->ConnectionCount(), 3u);
    // A skimmer node: thousands of spots as fast as they are taken.
    std::string flood;
    // 6000 distinct calls, K0X to K5999X, on 3500.0 to 3799.0 kHz from nine spotters, so no two
    // flood spots merge.
    for (int i = 0; i < 6000; ++i)
        flood += Spot("DL" + std::to_string(i % 9) + "ABC-#", std::to_string(3500 + i % 300) + ".0",
                      "K" + std::to_string(i) + "X", "1200Z", "CW 18 dB 25 WPM CQ") +
                 "\r\n";
    a.Flood(flood, 1, false);
    // B's spot must arrive before B's link is broken.
    b.Send(Spot("G4XYZ", "14025.0", "B1ONE") + "\r\n");
    ASSERT_TRUE(Shows(1, "B1ONE"));
    // B's connection is broken by a reset; its tab then waits to reconnect while A and C stay
    // connected, so the count is 2.
    b.Reset();  // the link to B breaks in the middle of A's flood
    ASSERT_TRUE(PumpUntil(
        [&] { return Cluster()->ConnectionTabs()->tabText(1) == "BNODE (waiting to reconnect)"; }));
    EXPECT_EQ(sheet->StatusIcon()->Icon()->ConnectedCount(), 2);
    c.Send(Spot("G4XYZ", "7025.0", "C1ONE") + "\r\n");
    // 6002 is the 6000 flood spots plus B1ONE and C1ONE. The wait is up to 60 s so the whole flood
    // can be taken in.
    ASSERT_TRUE(PumpUntil([&] { return List().size() == 6002u; }, 60000)) << List().size();
    EXPECT_EQ(Cluster()->ConnectionTabs()->tabText(0), "ANODE (logged in)");
    EXPECT_EQ(Cluster()->ConnectionTabs()->tabText(2), "CNODE (logged in)");
    EXPECT_EQ(Count(TerminalOf(2), "DX de"), 1);
    // None of A's flood reaches B's terminal.
    EXPECT_EQ(Count(TerminalOf(1), "K100X"), 0);
    EXPECT_GE(Count(TerminalOf(0), "DX de"), 6000);
    Pump(100);
    EXPECT_GE(RowOf("C1ONE"), 0);
    EXPECT_GE(RowOf("K5999X"), 0);
}

TEST_F(MultiCluster, IgnoredSpotsLeaveTheTableAndTheAlertsButNotTheTerminal) {
    Open();
    ConnectAndLogIn("ANODE", a);
    a.Send(Spot("Q9BAD", "14025.0", "JA1ABC") + "\r\n" + Spot("DL1AA", "7005.0", "R1FJ") + "\r\n");
    ASSERT_TRUE(Shows(0, "R1FJ"));
    Pump(100);
    QString choice;
    // The context menu never opens; the runner picks the action whose text equals `choice`, or
    // none when no action matches.
    Spots()->SetPopupRunner([&](QMenu& menu, const QPoint&) -> QAction* {
        for (QAction* action : menu.actions())
            if (action->text() == choice) return action;
        return nullptr;
    });
    sheet->SetActivePage(PageId::Spots);
    choice = "Ignore spotter";
    // JA1ABC was spotted by Q9BAD, so "Ignore spotter" on its row ignores Q9BAD.
    Spots()->Table()->selectRow(RowOf("JA1ABC"));
    Spots()->ShowContextMenu();
    Pump(100);
    // The row leaves the table and the status line counts it as hidden.
    EXPECT_EQ(RowOf("JA1ABC"), -1);
    EXPECT_EQ(Spots()->StatusText(), "1 spot hidden by filters");
    choice = "Ignore DX call";
    Spots()->Table()->selectRow(RowOf("R1FJ"));
    Spots()->ShowContextMenu();
    Pump(100);
    EXPECT_EQ(RowOf("R1FJ"), -1);
    EXPECT_EQ(Spots()->StatusText(), "2 spots hidden by filters");
    // Both ignore entries were saved, each in its own list.
    const IgnoreLists stored = IgnoreLists::Load();
    EXPECT_EQ(stored.Entries(IgnoreLists::Field::Spotter), std::vector<std::string>{"Q9BAD"});
    EXPECT_EQ(stored.Entries(IgnoreLists::Field::DxCall), std::vector<std::string>{"R1FJ"});

    // A watched call spotted by the ignored spotter: shown, listed, neither marked nor in the
    // table.
    const std::string watched = Spot("Q9BAD", "14030.0", "Q1WATCH");
    // A spot of the watched call by the ignored spotter still reaches the terminal and the spot
    // list, making 3 listed spots, but gets no marker and no row.
    a.Send(watched + "\r\n");
    ASSERT_TRUE(Shows(0, watched));
    Pump(100);
    EXPECT_EQ(MarkersOn(0, watched), 0u);
    EXPECT_EQ(RowOf("Q1WATCH"), -1);
    EXPECT_EQ(Spots()->StatusText(), "3 spots hidden by filters");
    EXPECT_EQ(List().size(), 3u);

    // Emptied lists bring the rows back.
    ASSERT_TRUE(sheet->Feeds().Spots().SetIgnoreLists(IgnoreLists()));
    // Setting empty lists shows every spot again and clears the status text.
    Pump(100);
    EXPECT_GE(RowOf("Q1WATCH"), 0);
    EXPECT_GE(RowOf("R1FJ"), 0);
    EXPECT_EQ(Spots()->StatusText(), "");
}

TEST_F(MultiCluster, TheRelayHandsALoggingProgramEachSpotOnceAndItsCommandsToTheChosenNode) {
    // The relay settings and the Q7* ignore pattern are saved before Open, so the relay starts
    // with them.
    station::StationSettings relay;
    relay.spotRelay = true;
    relay.spotRelayPort = static_cast<int>(FreePort());
    relay.spotRelayAnnouncements = true;
    relay.spotRelayForward = "BNODE";
    ASSERT_TRUE(relay.Save());
    IgnoreLists ignored;
    ignored.Add(IgnoreLists::Field::DxCall, "Q7*");
    ASSERT_TRUE(ignored.Save());
    Open();
    ASSERT_TRUE(sheet->Relay().Running());
    ConnectAndLogIn("ANODE", a);
    ConnectAndLogIn("BNODE", b);

    // The logging program is played by a plain socket on the relay port.
    const int program = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    at.sin_port = htons(static_cast<std::uint16_t>(relay.spotRelayPort));
    ASSERT_EQ(::connect(program, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    std::string got;
    // Drains everything pending without blocking (poll timeout 0) into `got`, then looks for
    // `what` in all text received so far. recv returning 0 or less ends the drain.
    auto read = [&](const std::string& what) {
        return PumpUntil([&] {
            pollfd p{program, POLLIN, 0};
            char buffer[4096];
            while (::poll(&p, 1, 0) > 0) {
                const ssize_t n = ::recv(program, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                got.append(buffer, static_cast<std::size_t>(n));
            }
            return got.find(what) != std::string::npos;
        });
    };
    ASSERT_TRUE(read("login: "));
    // The relay asks for a callsign, then answers with a prompt naming it.
    LoopbackServer::SendAll(program, "Q1LOG\r\n");
    ASSERT_TRUE(read("Q1LOG de ORVALE >\r\n"));

    const std::string s1 = Spot("DL1AA", "14025.0", "JA1ABC");
    const std::string s2 = Spot("DL1AA", "7005.0", "R1FJ");
    // Q7IGN matches the ignored Q7* pattern.
    const std::string skipped = Spot("DL1AA", "7006.0", "Q7IGN");
    // An announcement rather than a spot, relayed because announcements are enabled.
    const std::string note = "To ALL de Q1ABC: QRV on 160 m tonight";
    a.Send(s1 + "\r\n" + note + "\r\n");
    ASSERT_TRUE(Shows(0, note));
    b.Send(s1 + "\r\n" + skipped + "\r\n" + note + "\r\n" + s2 + "\r\n");
    // s2 is B's last line, so once it has arrived every earlier line from B has too.
    ASSERT_TRUE(read(s2 + "\r\n"));
    // s1 and the note came from both nodes but reach the program once each.
    EXPECT_EQ(Count(got, s1), 1);
    EXPECT_EQ(Count(got, note), 1);
    // The ignored spot is left out of the relay, though B's terminal still shows it.
    EXPECT_EQ(Count(got, "Q7IGN"), 0);
    EXPECT_EQ(Count(TerminalOf(1), "Q7IGN"), 1);  // the terminal shows what came

    // What the logging program sends goes to B, as the settings chose.
    LoopbackServer::SendAll(program, "sh/dx 5\r\n");
    // Commands from the program go to BNODE, the node named in the forward setting, and never to
    // A.
    ASSERT_TRUE(PumpUntil([&] { return b.Received().find("sh/dx 5\n") != std::string::npos; }));
    EXPECT_EQ(a.Received().find("sh/dx 5"), std::string::npos);

    // The node's listing comes with a live spot in one piece: the live spot goes on, the
    // listing's spots (old news, placed among the others by their times) do not.
    const std::string s3 = Spot("DL1AA", "21025.0", "VK2ABC", "1205Z");
    // Two listing lines surround a live spot in one send. Only the live spot s3 is relayed.
    b.Send("  18075.0 ZL1OLD       13-Dec-2026 1150Z cw                   <G4ABC>\r\n" + s3 +
           "\r\n  10105.0 PY1OLD       13-Dec-2026 1149Z cw                   <G4ABC>\r\n");
    ASSERT_TRUE(read(s3 + "\r\n"));
    ASSERT_TRUE(Shows(1, "PY1OLD"));
    Pump(100);
    // Searching for the empty string succeeds at once, so this only drains whatever has arrived
    // since the last read.
    read("");
    EXPECT_EQ(Count(got, "ZL1OLD"), 0);
    EXPECT_EQ(Count(got, "PY1OLD"), 0);
    ::close(program);
}
