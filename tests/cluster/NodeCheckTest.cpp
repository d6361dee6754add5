// The reachability check of the Clusters editor against real sockets: each outcome it can
// report, no byte sent to a node, a few checks at once, and the editor's column.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <map>

#include "cluster/CClustersDialog.h"
#include "cluster/ClusterSettings.h"
#include "cluster/NodeCheck.h"
#include "platform/ProgramFolder.h"
#include "support/LoopbackServer.h"
#include "support/Pump.h"
#include "support/TempHome.h"

namespace {

// Used as the connect time-out of every check here; the silent node's targets each end only after
// it runs out, so it is kept short to keep the tests quick.
constexpr int kShortTimeoutMs = 400;

// A port on loopback that nobody listens on.
unsigned ClosedPort() {
    // Binding port 0 (left zero by a{}) lets the kernel pick a free loopback port; getsockname
    // reads back which one, and closing the socket leaves that port with no listener, so a connect
    // to it is refused.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t length = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
    ::close(fd);
    return ntohs(a.sin_port);
}

// A node that takes no more connections: its queue of connects is full, so a new one is
// never answered (as a node behind a dead link).
class SilentNode {
public:
    // The port is read with getsockname before the filler connects, because the filler needs it;
    // the listener never accepts, so the filler's connection stays in the queue of length 0 that
    // listen was given.
    SilentNode() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener_, 0);
        socklen_t length = sizeof a;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &length);
        port_ = ntohs(a.sin_port);
        // Fills the queue.
        filler_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ::connect(filler_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    // Closes the filler before the listener, which frees the queue only as the node goes away.
    ~SilentNode() {
        ::close(filler_);
        ::close(listener_);
    }
    unsigned Port() const { return port_; }

private:
    int listener_ = -1;
    int filler_ = -1;
    unsigned port_ = 0;
};

TEST(NodeCheck, TellsEachOutcomeAndSendsNothing) {
    LoopbackServer live;
    SilentNode silent;
    struct Case {
        const char* what;
        NodeCheck::Target target;
        NodeCheck::Outcome outcome;
        QString text;
    };
    // The blank host " " is expected to end as NameNotFound, the same as a name that does not
    // resolve.
    const Case cases[] = {
        {"a node that answers", {"127.0.0.1", live.Port()}, NodeCheck::Outcome::Reachable, {}},
        {"a port nobody listens on",
         {"127.0.0.1", ClosedPort()},
         NodeCheck::Outcome::Refused,
         "refused"},
        {"a node that never answers",
         {"127.0.0.1", silent.Port()},
         NodeCheck::Outcome::TimedOut,
         "time-out"},
        {"a name that does not exist",
         {"no-such-node.invalid", 23},
         NodeCheck::Outcome::NameNotFound,
         "name not found"},
        {"an empty host", {" ", 23}, NodeCheck::Outcome::NameNotFound, "name not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const NodeCheck::Result result = NodeCheck::Check(c.target, kShortTimeoutMs);
        EXPECT_EQ(result.outcome, c.outcome) << NodeCheck::Describe(result).toStdString();
        if (!c.text.isEmpty()) {
            EXPECT_EQ(NodeCheck::Describe(result), c.text);
        }
    }
    // "localhost" is checked by name, so the check resolves it before it connects; Describe puts
    // the measured connectMs into its text.
    const NodeCheck::Result reached = NodeCheck::Check({"localhost", live.Port()}, kShortTimeoutMs);
    EXPECT_EQ(reached.outcome, NodeCheck::Outcome::Reachable);
    EXPECT_EQ(NodeCheck::Describe(reached),
              QStringLiteral("reachable in %1 ms").arg(reached.connectMs));
    // The node saw connects and closes, never a byte.
    for (int i = 0; i < 2; ++i) {
        const int peer = live.Accept(1000);
        ASSERT_GE(peer, 0);
        EXPECT_EQ(LoopbackServer::ReceiveUntilClosed(peer, 2000), "");
        LoopbackServer::Close(peer);
    }
}

TEST(NodeCheck, ChecksAtMostFourAtOnceAndReportsEachOnce) {
    SilentNode silent;
    LoopbackServer live;
    std::vector<NodeCheck::Target> targets;
    // Indices 0, 3, 6 and 9 go to the live server and the other six to the silent node, so four
    // checks end Reachable and six end TimedOut.
    for (int i = 0; i < 10; ++i)
        targets.push_back({"127.0.0.1", i % 3 == 0 ? live.Port() : silent.Port()});
    std::map<std::size_t, NodeCheck::Outcome> outcomes;
    // The callback fails if an index is reported twice, and the map records each outcome by its
    // target's index.
    NodeCheck check(
        [&](std::size_t index, const NodeCheck::Result& result) {
            EXPECT_EQ(outcomes.count(index), 0u) << index;
            outcomes[index] = result.outcome;
        },
        kShortTimeoutMs);
    check.Start(targets);
    // Pending counts all ten targets as soon as Start returns, before any has been reported.
    EXPECT_EQ(check.Pending(), 10u);
    ASSERT_TRUE(PumpUntil([&] { return check.Pending() == 0; }, 20000));
    ASSERT_EQ(outcomes.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(outcomes[i],
                  i % 3 == 0 ? NodeCheck::Outcome::Reachable : NodeCheck::Outcome::TimedOut)
            << i;
    // MostAtOnce is the largest number of checks that ran together; it must be at least 1 and at
    // most kParallel.
    EXPECT_LE(check.MostAtOnce(), NodeCheck::kParallel);
    EXPECT_GE(check.MostAtOnce(), 1);

    // Stopped half way: nothing more is reported, and the workers are gone.
    outcomes.clear();
    // Stop follows Start at once; pumping for twice the time-out gives any check that had already
    // begun time to end, and the map must still be empty afterwards.
    check.Start(targets);
    check.Stop();
    Pump(kShortTimeoutMs * 2);
    EXPECT_TRUE(outcomes.empty());
    EXPECT_EQ(check.Pending(), 0u);
}

TEST(NodeCheck, TheClustersEditorMarksConnectAtStartAndShowsTheCheck) {
    TempHome::ResetSettings();
    QTemporaryDir folder;
    QDir().mkpath(folder.path() + "/url");
    platform::SetProgramFolder(folder.path());
    LoopbackServer live;
    const unsigned closed = ClosedPort();
    QFile list(folder.path() + "/url/clusters.txt");
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // The name is padded to 15 columns and the host to 25, as in the other tests that write
    // clusters.txt; "LIVE NODE" holds a blank inside its name.
    list.write(QStringLiteral("LIVE NODE      127.0.0.1                %1\n"
                              "DEAD           127.0.0.1                %2\n"
                              "NOWHERE        no-such-node.invalid     23\n")
                   .arg(live.Port())
                   .arg(closed)
                   .toLatin1());
    list.close();
    {
        CClustersDialog editor;
        // The check time-out is shortened so that the check of all three rows ends well within the
        // 10 s pump.
        editor.SetCheckTimeout(kShortTimeoutMs);
        QTableWidget* table = editor.Table();
        ASSERT_EQ(table->rowCount(), 3);
        EXPECT_EQ(table->horizontalHeaderItem(CClustersDialog::kStartColumn)->text(),
                  "Connect at start");
        editor.SetConnectsAtStart(0, true);  // "LIVE NODE": a name with a blank
        editor.SetConnectsAtStart(2, true);
        EXPECT_TRUE(editor.HasUnsavedChanges());
        editor.CheckButton()->click();
        // The check column reads "checking..." as soon as the button is clicked, before any result
        // has come in.
        EXPECT_EQ(table->item(0, CClustersDialog::kCheckColumn)->text(), "checking...");
        ASSERT_TRUE(PumpUntil([&] { return !editor.Checking(); }, 10000));
        EXPECT_TRUE(
            table->item(0, CClustersDialog::kCheckColumn)->text().startsWith("reachable in "));
        EXPECT_EQ(table->item(1, CClustersDialog::kCheckColumn)->text(), "refused");
        EXPECT_EQ(table->item(2, CClustersDialog::kCheckColumn)->text(), "name not found");
        ASSERT_TRUE(editor.Save());
        EXPECT_FALSE(editor.HasUnsavedChanges());
    }
    // Saving stored the names of the rows marked to connect at start, in the order the test
    // expects: "LIVE NODE", then "NOWHERE".
    ClusterSettings settings;
    settings.Load();
    EXPECT_EQ(settings.connectAtStart, (QStringList{"LIVE NODE", "NOWHERE"}));
    // Saved in name order: DEAD, LIVE NODE, NOWHERE.
    CClustersDialog again;
    EXPECT_FALSE(again.ConnectsAtStart(0));
    EXPECT_TRUE(again.ConnectsAtStart(1));
    EXPECT_TRUE(again.ConnectsAtStart(2));
}

}  // namespace
