// The conversation with a cluster against a fake node on loopback, without a page: login,
// passwords, keep-alive, reconnection and start-up commands, with time moved by hand.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <thread>

#include "cluster/ClusterSession.h"
#include "cluster/ClusterSocket.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "support/FakeCluster.h"
#include "support/ManualClock.h"
#include "support/Pump.h"
#include "support/TempHome.h"

using namespace platform;

namespace {

const std::string kSpot =
    "DX de Q5AAA:     14025.0  Q1XYZ        CW                             1200Z";
const std::string kNodePrompt = "Q1TEST de FAKE 13-Dec-2026 1015Z dxspider >";

// The page as the conversation sees it: a terminal, a command line and the answers.
struct Screen : StreamSink, ClusterSessionOwner {
    std::string terminal;
    QString commandLine;
    bool secret = false;
    int questions = 0;
    std::function<void()> onCallsignNeeded;
    void AppendToTerminal(std::string_view t) override { terminal.append(t); }
    void ShowSessionText(std::string_view t) override { terminal.append(t); }
    void SessionStateChanged() override {}
    void CallsignNeeded() override {
        ++questions;
        if (onCallsignNeeded) onCallsignNeeded();
    }
    void SetCommandLine(const QString& text, bool masked) override {
        commandLine = text;
        secret = masked;
    }
    void KeepAliveSent() override { commandLine.clear(); }
    // Clusters another connection of the program talks to.
    QStringList inUse;
    bool ClusterInUse(const QString& name) override { return inUse.contains(name); }
};

class Session : public testing::Test {
protected:
    void SetUp() override {
        TempHome::ResetSettings();
        QDir().mkpath(folder.path() + "/url");
        SetProgramFolder(folder.path());
        WriteFile("clusters.txt", Entry("FAKE", fake.Port()));
        settings.callsign = "Q1TEST";
    }
    static QByteArray Entry(const char* name, unsigned port) {
        return QString::fromLatin1(name).leftJustified(15).toLatin1() +
               "127.0.0.1                " + QByteArray::number(port) + "\n";
    }
    void WriteFile(const char* name, const QByteArray& bytes) {
        QFile f(folder.path() + "/url/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray ReadFile(const char* name) {
        QFile f(folder.path() + "/url/" + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void Start() {
        session = std::make_unique<ClusterSession>(screen, stream, clock);
        session->SetRandomSource([] { return 0.5; });  // waits without their spread
        session->ApplySettings(settings);
    }
    // Connects to the fake node and waits until the session has the outcome.
    void Open(FakeCluster& node, const char* name = "FAKE") {
        if (!session) Start();
        ASSERT_TRUE(session->Connect(name, "127.0.0.1", node.Port()));
        ASSERT_TRUE(node.WaitForClient());
        ASSERT_TRUE(PumpUntil([&] { return session->IsConnected(); }));
    }
    // The node's login: its prompt answered with the callsign, then its command prompt.
    // The node keeps what it received over its connections: the answer is a new one.
    void LogIn(FakeCluster& node) {
        const int before = Count(node.Received(), "Q1TEST\n");
        node.Send("login: ");
        ASSERT_TRUE(PumpUntil([&] { return Count(node.Received(), "Q1TEST\n") > before; }));
        node.Send("Hello Q1TEST\r\n" + kNodePrompt);
        ASSERT_TRUE(PumpUntil([&] { return session->LoggedIn(); }));
    }
    static bool Got(const FakeCluster& node, const std::string& what) {
        return PumpUntil([&] { return node.Received().find(what) != std::string::npos; });
    }
    static int Count(const std::string& text, const std::string& what) {
        int found = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++found;
        return found;
    }
    // The reconnection timer runs out and the session is connected to the node again.
    void Reconnects(FakeCluster& node) {
        ASSERT_TRUE(session->ReconnectTimer().IsActive());
        clock.Advance(session->ReconnectTimer().DueMs() - clock.NowMs());
        ASSERT_TRUE(node.WaitForClient());
        ASSERT_TRUE(PumpUntil([&] { return session->IsConnected(); }));
    }
    // The node closes; the session waits to reconnect, this long.
    std::int64_t DroppedWaits(FakeCluster& node) {
        node.Close();
        if (!PumpUntil(
                [&] { return session->GetState() == ClusterSession::State::WaitingToReconnect; }))
            return -1;
        return clock.NextDueIn();
    }
    bool Shows(const std::string& what, int times = 1) {
        return PumpUntil([&] { return Count(screen.terminal, what) >= times; });
    }
    std::string Where(const char* name, unsigned port) {
        return std::string(name) + " (127.0.0.1:" + std::to_string(port) + ")";
    }

    QTemporaryDir folder;
    FakeCluster fake;
    Screen screen;
    StreamProcessor stream{screen};
    ManualClock clock;
    ClusterSettings settings;
    std::unique_ptr<ClusterSession> session;
};

}  // namespace

TEST_F(Session, PromptsAreAnsweredOnlyWhileLoggingInAndOnlyTheNodes) {
    Open(fake);
    // Before the login: other users' lines with prompt words ask nothing and stay as sent.
    const std::string others =
        "To ALL de Q2ABC: new node login:\r\n"
        "Q1TEST de Q2ABC: try it, login:\r\n"
        "Try the new node login:Q1ABC use your call\r\n";
    fake.Send(others);
    ASSERT_TRUE(Shows("use your call\r\n"));
    EXPECT_NE(screen.terminal.find(others.substr(others.find("Q1TEST de"))), std::string::npos);
    fake.Send("login: ");
    ASSERT_TRUE(Got(fake, "Q1TEST\n"));
    EXPECT_TRUE(Shows("login:Q1TEST \r\n"));  // the node's own prompt shows the answer
    fake.Send("Hello\r\n" + kNodePrompt);
    ASSERT_TRUE(PumpUntil([&] { return session->LoggedIn(); }));

    // Logged in: a prompt word from anyone, even a bare one, is shown and never answered.
    fake.Send("\r\nTo ALL de Q2ABC: QRV, login:\r\nlogin: \r\npassword: ");
    ASSERT_TRUE(Shows("password: \r\n"));
    Pump(100);
    EXPECT_EQ(fake.Received(), "Q1TEST\n");
    EXPECT_TRUE(screen.commandLine.isEmpty());
    EXPECT_FALSE(session->PasswordPromptPending());

    // The login window also closes after a while without any prompt.
    FakeCluster quiet;
    session->Disconnect();
    session->Disconnect();
    Open(quiet);
    clock.Advance(ClusterSession::kLoginWindowMs);
    quiet.Send("login: ");
    EXPECT_TRUE(Shows("login: \r\n"));
    Pump(100);
    EXPECT_EQ(quiet.Received(), "");
}

TEST_F(Session, APasswordIsStoredOnlyOnceTheNodeTookIt) {
    settings.sendStoredPassword = false;  // the stored one is offered, as it always was
    Open(fake);
    fake.Send("login: ");
    ASSERT_TRUE(Got(fake, "Q1TEST\n"));
    fake.Send("password: ");
    ASSERT_TRUE(PumpUntil([&] { return session->PasswordPromptPending(); }));
    EXPECT_TRUE(screen.secret);  // masked as it is typed
    session->SendCommand("wrong");
    ASSERT_TRUE(Got(fake, "wrong\n"));
    EXPECT_EQ(screen.terminal.find("wrong"), std::string::npos);  // never echoed
    EXPECT_FALSE(QFile::exists(folder.path() + "/url/pwl.txt"));
    fake.Send("Sorry\r\npassword: ");
    ASSERT_TRUE(Shows("asks for the password again"));
    session->SendCommand("right");
    ASSERT_TRUE(Got(fake, "right\n"));
    fake.Send(kNodePrompt);
    ASSERT_TRUE(PumpUntil([&] { return session->LoggedIn(); }));
    EXPECT_EQ(ReadFile("pwl.txt"), QByteArray("FAKE:right\r\n"));

    // Next time the stored one is offered once; asked again, it is not filled in again, and
    // the password typed then replaces it once the login went through.
    WriteFile("pwl.txt", "# kept\r\nFAKE:stale\r\nOTHER:x\r\n");
    ::chmod(QFile::encodeName(folder.path() + "/url/pwl.txt").constData(), 0644);
    FakeCluster second;
    session->Disconnect();
    session->Disconnect();
    Open(second);
    second.Send("login: ");
    ASSERT_TRUE(Got(second, "Q1TEST\n"));
    second.Send("password: ");
    ASSERT_TRUE(PumpUntil([&] { return screen.commandLine == "stale"; }));
    EXPECT_TRUE(screen.secret);
    Pump(100);
    EXPECT_EQ(second.Received(), "Q1TEST\n");  // never sent by itself
    session->SendCommand(screen.commandLine);
    ASSERT_TRUE(Got(second, "stale\n"));
    screen.commandLine = "untouched";
    second.Send("Wrong password\r\npassword: ");
    ASSERT_TRUE(Shows("asks for the password again", 2));
    EXPECT_TRUE(screen.commandLine.isEmpty());
    session->SendCommand("fresh");
    second.Send(kNodePrompt);
    ASSERT_TRUE(PumpUntil([&] { return session->LoggedIn(); }));
    EXPECT_EQ(ReadFile("pwl.txt"), QByteArray("# kept\r\nFAKE:fresh\r\nOTHER:x\r\n"));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(folder.path() + "/url/pwl.txt").constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(Session, AMissingCallsignIsAskedOutsideTheProcessingAndTheTextWaitsInOrder) {
    settings.callsign.clear();
    Open(fake);
    screen.onCallsignNeeded = [&] {
        // The page's modal box runs its own event loop: the node goes on sending meanwhile.
        EXPECT_TRUE(stream.Held());
        fake.Send("one\r\ntw");
        Pump(150);
        fake.Send("o\r\nthr");
        Pump(150);
        EXPECT_EQ(screen.terminal.find("one"), std::string::npos);  // nothing jumps ahead
        settings.callsign = "Q1TEST";
        session->ApplySettings(settings);
        session->CallsignAnswered();
    };
    fake.Send("Welcome\r\nlogin: ");
    ASSERT_TRUE(Got(fake, "Q1TEST\n"));
    EXPECT_EQ(screen.questions, 1);
    fake.Send("ee\r\n");
    ASSERT_TRUE(Shows("three\r\n"));
    EXPECT_NE(screen.terminal.find("Welcome\r\nlogin:Q1TEST \r\none\r\ntwo\r\nthree\r\n"),
              std::string::npos)
        << screen.terminal;

    // Asked again without an answer: the rest of that text is dropped, as it always was.
    FakeCluster second;
    session->Disconnect();
    session->Disconnect();
    settings.callsign.clear();
    session->ApplySettings(settings);
    screen.onCallsignNeeded = [&] { session->CallsignAnswered(); };
    Open(second);
    second.Send("login: \r\nhidden\r\n");
    ASSERT_TRUE(PumpUntil([&] { return screen.questions == 2; }));
    second.Send("later\r\n");
    ASSERT_TRUE(Shows("later\r\n"));
    EXPECT_EQ(screen.terminal.find("hidden"), std::string::npos);
    EXPECT_EQ(second.Received(), "");
}

TEST_F(Session, KeepAliveRunsOnTheClockInSixtyFourBits) {
    settings.reconnect = false;  // no dead-link watch: this node never answers a line end
    settings.keepAlive = true;
    settings.keepAlivePeriod = 5;
    Open(fake);
    ASSERT_TRUE(session->KeepAliveTimer().IsActive());
    EXPECT_EQ(session->KeepAliveTimer().Interval(), 300000);
    screen.commandLine = "half typed";
    clock.Advance(300000 - 1);
    Pump(50);
    EXPECT_EQ(fake.Received(), "");
    clock.Advance(1);
    ASSERT_TRUE(Got(fake, "\n"));
    EXPECT_EQ(fake.Received(), "\n");
    EXPECT_TRUE(screen.commandLine.isEmpty());
    clock.Advance(300000);
    ASSERT_TRUE(Got(fake, "\n\n"));

    // A period that once wrapped round in 32 bits waits as long as it says.
    settings.keepAlivePeriod = 71583;
    session->ApplySettings(settings);
    EXPECT_EQ(session->KeepAliveTimer().Interval(), 71583LL * 60000);
    settings.keepAlive = false;  // turned off: stops at once
    session->ApplySettings(settings);
    EXPECT_FALSE(session->KeepAliveTimer().IsActive());
}

TEST_F(Session, NulBytesAreDroppedAloneAndFailuresSayWhy) {
    Open(fake);
    fake.Send(std::string("Wel\0come\r\nlog\0in: ", 18));
    ASSERT_TRUE(Got(fake, "Q1TEST\n"));
    EXPECT_TRUE(Shows("Welcome\r\n"));

    session->Disconnect();
    session->Disconnect();
    unsigned deadPort;
    {
        LoopbackServer gone;
        deadPort = gone.Port();
    }
    ASSERT_TRUE(session->Connect("DEAD", "127.0.0.1", deadPort));
    // Stamped with the time, as the other connection lines are.
    EXPECT_TRUE(Shows(" GMT\r\n*** Telnet connection to " + Where("DEAD", deadPort) +
                      " failed: connection refused ***\r\n"));
    ASSERT_TRUE(PumpUntil([&] { return !session->IsBusy(); }));
    ASSERT_TRUE(session->Connect("NOWHERE", "no-such-host.invalid", 7300));
    EXPECT_TRUE(
        Shows("*** Telnet connection to NOWHERE (no-such-host.invalid:7300) failed: "
              "host name not found ***\r\n"));

    // A node whose queue is full never answers the connect: the session gives up in time.
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    socklen_t len = sizeof a;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    const unsigned busyPort = ntohs(a.sin_port);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {  // fill the accept queue; later connects hang
        int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
        fillers.push_back(c);
    }
    ASSERT_TRUE(PumpUntil([&] { return !session->IsBusy(); }));
    ASSERT_TRUE(session->Connect("BUSY", "127.0.0.1", busyPort));
    Pump(300);
    ASSERT_TRUE(session->IsConnecting());
    clock.Advance(ClusterSession::kConnectTimeoutMs);
    EXPECT_TRUE(Shows(" GMT\r\n*** Telnet connection to " + Where("BUSY", busyPort) +
                      " failed: timed out ***\r\n"));
    EXPECT_FALSE(session->IsConnected());
    EXPECT_TRUE(PumpUntil([&] { return !session->IsBusy(); }));
    for (int c : fillers) ::close(c);
    ::close(listener);
}

TEST_F(Session, AnUnfinishedLineIsShownAtTheEndAndNeverGluedToTheNext) {
    Open(fake);
    fake.Send(kSpot.substr(0, 30));
    Pump(100);
    fake.Close();
    const std::string closed = "*** Connection closed by server " + Where("FAKE", fake.Port());
    ASSERT_TRUE(Shows(closed));
    EXPECT_LT(screen.terminal.find(kSpot.substr(0, 30) + "\r\n"), screen.terminal.find(closed));

    FakeCluster other;
    session->Disconnect();  // stops the reconnection; the next cluster is the user's choice
    Open(other, "OTHER");
    other.Send("Hello\r\n");
    ASSERT_TRUE(Shows("Hello\r\n"));
    EXPECT_NE(screen.terminal.find("\r\nHello\r\n"), std::string::npos);
    EXPECT_TRUE(stream.Spots().empty());
}

// What the node gets of start-up commands: a colon inside one belongs to the command; a
// line holding a CR (or any control character) is never sent, since the node would take what
// follows the CR as a command of its own.
TEST_F(Session, StartUpCommandsGoOutWholeAndNeverWithAControlCharacter) {
    const char commands[] =
        "FAKE:announce 12:00 QRT\r\nFAKE:sh/dx 5\rbye\r\nFAKE:set/\0nul\r\nFAKE:sh/dx 3\r\n";
    WriteFile("startup.txt", QByteArray(commands, sizeof commands - 1));
    QStringList boxes;
    SetMessageBoxHook([&](const MessageBoxCall& call) {
        boxes << call.text;
        return BoxAnswer::Ok;
    });
    Open(fake);
    LogIn(fake);
    ASSERT_TRUE(Got(fake, "Q1TEST\nannounce 12:00 QRT\nsh/dx 3\n"));
    fake.Send("\r\n" + kNodePrompt);
    Pump(100);
    SetMessageBoxHook(nullptr);
    EXPECT_EQ(fake.Received(), "Q1TEST\nannounce 12:00 QRT\nsh/dx 3\n");
    // The user learns which lines were not sent.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("Lines 2, 3 of " + folder.path() + "/url/startup.txt hold"))
        << boxes[0].toStdString();
}

TEST_F(Session, ACloseMidFloodShowsEverythingThenReconnectsAndLogsInAgain) {
    WriteFile("startup.txt", "FAKE:sh/dx 2\r\nFAKE:set/skimmer\r\n");
    Open(fake);
    LogIn(fake);
    ASSERT_TRUE(Got(fake, "Q1TEST\nsh/dx 2\nset/skimmer\n"));
    // Echoed after the node's command prompt, in the order sent.
    EXPECT_NE(screen.terminal.find(kNodePrompt + "\r\nsh/dx 2\r\nset/skimmer\r\n"),
              std::string::npos)
        << screen.terminal;
    // The node's answer to sh/dx fills the spot list, oldest first.
    fake.Send(
        "\r\n  14025.0 K1ABC       13-Dec-2026 1353Z cw 599 test                   <G4ABC>\r\n"
        "   7003.5 JA1XYZ      13-Dec-2026 1350Z                               <DL1ABC>\r\n");
    ASSERT_TRUE(PumpUntil([&] { return stream.Spots().size() == 2; }));
    EXPECT_EQ(stream.Spots()[0].dxCall(), "JA1XYZ");
    EXPECT_EQ(stream.Spots()[1].freqText(), "14025.0");

    std::string block;
    for (int i = 0; i < 50; ++i) block += kSpot + "\r\n";
    fake.Flood(block, 40, true);  // 2000 spots, and the node goes away in the middle of them
    const std::string closed = "*** Connection closed by server " + Where("FAKE", fake.Port());
    ASSERT_TRUE(Shows(closed));
    EXPECT_EQ(stream.Spots().size(), 2002u);
    EXPECT_GT(screen.terminal.find(closed), screen.terminal.rfind(kSpot));
    EXPECT_TRUE(Shows("*** Reconnecting to " + Where("FAKE", fake.Port()) + " in 5 s ***"));
    EXPECT_EQ(session->GetState(), ClusterSession::State::WaitingToReconnect);
    EXPECT_FALSE(fake.ClientPending(100));
    clock.Advance(5000);
    ASSERT_TRUE(fake.WaitForClient());
    ASSERT_TRUE(PumpUntil([&] { return session->IsConnected(); }));
    fake.Send("login: ");
    ASSERT_TRUE(Got(fake, "set/skimmer\nQ1TEST\n"));
    fake.Send(kNodePrompt);
    ASSERT_TRUE(Got(fake, "set/skimmer\nQ1TEST\nsh/dx 2\nset/skimmer\n"));
}

TEST_F(Session, ReconnectionWaitsGrowThenMovesToTheFallbacksInOrder) {
    // The series alone: 5 s doubling to 5 minutes, a tenth either way.
    const std::int64_t series[] = {5000, 10000, 20000, 40000, 80000, 160000, 300000, 300000};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(ClusterSession::BackoffMs(i, 0.5), series[i]) << i;
    EXPECT_EQ(ClusterSession::BackoffMs(0, 0.0), 4500);
    EXPECT_EQ(ClusterSession::BackoffMs(0, 0.999999), 5499);
    EXPECT_EQ(ClusterSession::BackoffMs(12, 0.999999), 300000);

    FakeCluster second;
    FakeCluster third;
    WriteFile("clusters.txt", Entry("FAKE", fake.Port()) + Entry("SECOND", second.Port()) +
                                  Entry("THIRD", third.Port()));
    WriteFile("startup.txt", "SECOND:sh/dx 5\r\n");
    settings.fallbackClusters = {"MISSING", "SECOND", "THIRD"};
    Open(fake);
    LogIn(fake);
    fake.StopListening();  // the node is gone for good: its port refuses
    fake.Close();
    ASSERT_TRUE(Shows("in 5 s ***"));
    EXPECT_NE(screen.terminal.find("*** The fallback cluster MISSING is not in clusters.txt ***"),
              std::string::npos);
    // Each refused attempt doubles the wait; after three, the first fallback in the list.
    for (std::int64_t wait : {5000, 10000, 20000}) {
        ASSERT_EQ(clock.NextDueIn(), wait);
        clock.Advance(wait);
        ASSERT_TRUE(PumpUntil(
            [&] { return session->GetState() == ClusterSession::State::WaitingToReconnect; }));
    }
    EXPECT_TRUE(Shows("failed: connection refused ***", 3));
    EXPECT_TRUE(
        Shows("*** Trying the fallback cluster " + Where("SECOND", second.Port()) + " in 40 s ***"))
        << screen.terminal;
    clock.Advance(40000);
    ASSERT_TRUE(second.WaitForClient());
    ASSERT_TRUE(PumpUntil([&] { return session->IsConnected(); }));
    EXPECT_EQ(session->ClusterName(), "SECOND");
    LogIn(second);
    ASSERT_TRUE(Got(second, "Q1TEST\nsh/dx 5\n"));  // that cluster's own start-up commands

    // Dropped there after a while, it comes back there first, with the waits started afresh.
    clock.Advance(ClusterSession::kLastingMs);
    second.Close();
    ASSERT_TRUE(Shows("*** Reconnecting to " + Where("SECOND", second.Port()) + " in 5 s ***"));
    EXPECT_EQ(clock.NextDueIn(), 5000);
}

TEST_F(Session, AFallbackAnotherConnectionTalksToIsPassedOver) {
    FakeCluster second;
    FakeCluster third;
    WriteFile("clusters.txt", Entry("FAKE", fake.Port()) + Entry("SECOND", second.Port()) +
                                  Entry("THIRD", third.Port()));
    settings.fallbackClusters = {"SECOND", "THIRD"};
    screen.inUse = {"SECOND"};  // the same call logged in there twice would push one off
    Open(fake);
    LogIn(fake);
    fake.StopListening();
    fake.Close();
    ASSERT_TRUE(Shows("in 5 s ***"));
    for (std::int64_t wait : {5000, 10000, 20000}) {
        ASSERT_EQ(clock.NextDueIn(), wait);
        clock.Advance(wait);
        ASSERT_TRUE(PumpUntil(
            [&] { return session->GetState() == ClusterSession::State::WaitingToReconnect; }));
    }
    EXPECT_TRUE(
        Shows("*** Trying the fallback cluster " + Where("THIRD", third.Port()) + " in 40 s ***"))
        << screen.terminal;
    EXPECT_EQ(screen.terminal.find("SECOND"), std::string::npos);

    // With every fallback in use, the cluster the user chose is tried again.
    screen.inUse = {"SECOND", "THIRD"};
    third.StopListening();
    for (std::int64_t wait : {40000, 80000, 160000}) {
        ASSERT_EQ(clock.NextDueIn(), wait);
        clock.Advance(wait);
        ASSERT_TRUE(PumpUntil(
            [&] { return session->GetState() == ClusterSession::State::WaitingToReconnect; }));
    }
    EXPECT_TRUE(
        Shows("*** Trying the fallback cluster " + Where("FAKE", fake.Port()) + " in 300 s ***"))
        << screen.terminal;
}

TEST_F(Session, NothingReconnectsAfterTheUsersDisconnectByeOrExit) {
    Open(fake);
    session->Disconnect();  // "bye": the node closes, as asked
    ASSERT_TRUE(Got(fake, "bye\n"));
    EXPECT_TRUE(Shows("*** Logging out of " + Where("FAKE", fake.Port()) +
                      ": \"bye\" sent; Disconnect again closes the connection at once ***"));
    fake.Close();
    ASSERT_TRUE(PumpUntil([&] { return !session->IsConnected(); }));
    EXPECT_FALSE(session->ReconnectTimer().IsActive());

    Open(fake);
    session->SendCommand("bye");  // typed by the user
    ASSERT_TRUE(Got(fake, "bye\nbye\n"));
    fake.Close();
    ASSERT_TRUE(PumpUntil([&] { return !session->IsConnected(); }));
    EXPECT_FALSE(session->ReconnectTimer().IsActive());

    Open(fake);
    session->EndForExit();
    EXPECT_FALSE(session->IsConnected());
    EXPECT_FALSE(session->ReconnectTimer().IsActive());
    EXPECT_TRUE(Got(fake, "bye\nbye\nbye\n"));

    // A drop while reconnection is turned off leaves it closed; a waiting reconnection
    // ends with Disconnect.
    settings.reconnect = false;
    session->ApplySettings(settings);
    Open(fake);
    fake.Close();
    ASSERT_TRUE(PumpUntil([&] { return !session->IsConnected(); }));
    EXPECT_FALSE(session->ReconnectTimer().IsActive());
    settings.reconnect = true;
    session->ApplySettings(settings);
    Open(fake);
    fake.Close();
    ASSERT_TRUE(PumpUntil([&] { return session->ReconnectTimer().IsActive(); }));
    session->Disconnect();
    EXPECT_FALSE(session->ReconnectTimer().IsActive());
    EXPECT_EQ(session->GetState(), ClusterSession::State::Closed);
    clock.Advance(60000);
    EXPECT_FALSE(fake.ClientPending(200));
}

TEST_F(Session, ASilentLinkAfterAKeepAliveCountsAsADrop) {
    settings.keepAlive = true;
    settings.keepAlivePeriod = 5;
    Open(fake);
    LogIn(fake);
    clock.Advance(300000);
    ASSERT_TRUE(Got(fake, "\n\n"));   // wait: "Q1TEST\n" then the keep-alive
    fake.Send(kNodePrompt + "\r\n");  // the node answers: alive
    Pump(100);
    clock.Advance(ClusterSession::kDeadLinkMs);
    EXPECT_TRUE(session->IsConnected());

    clock.Advance(300000 - ClusterSession::kDeadLinkMs);  // the next keep-alive, unanswered
    ASSERT_TRUE(
        PumpUntil([&] { return fake.Received().size() > std::string("Q1TEST\n\n").size(); }));
    clock.Advance(ClusterSession::kDeadLinkMs);
    EXPECT_FALSE(session->IsConnected());
    EXPECT_TRUE(Shows("since the keep-alive: the connection is lost ***"));
    EXPECT_TRUE(session->ReconnectTimer().IsActive());
}

TEST_F(Session, TypedCommandsAreEchoedAfterTheNodesPrompt) {
    Open(fake);
    LogIn(fake);
    session->SendCommand("sh/dx");
    ASSERT_TRUE(Got(fake, "sh/dx\n"));
    EXPECT_NE(screen.terminal.find(kNodePrompt + "\r\nsh/dx\r\n"), std::string::npos);
    settings.echoCommands = false;
    session->ApplySettings(settings);
    session->SendCommand("sh/wwv");
    ASSERT_TRUE(Got(fake, "sh/wwv\n"));
    EXPECT_EQ(screen.terminal.find("sh/wwv"), std::string::npos);
}

TEST_F(Session, ALoginWithoutTheNodesPromptEndsWithTheQuietTime) {
    WriteFile("startup.txt", "FAKE:sh/dx 5\r\n");
    Open(fake);
    fake.Send("Welcome\r\nlogin: ");
    ASSERT_TRUE(Got(fake, "Q1TEST\n"));
    fake.Send("Hello Q1TEST, no prompt follows\r\n");
    ASSERT_TRUE(Shows("no prompt follows\r\n"));
    clock.Advance(ClusterSession::kLoginQuietMs - 1);
    Pump(50);
    EXPECT_FALSE(session->LoggedIn());
    clock.Advance(1);
    EXPECT_TRUE(session->LoggedIn());
    EXPECT_TRUE(Got(fake, "Q1TEST\nsh/dx 5\n"));
}

TEST_F(Session, AConnectionEndingBeforeItsLoginIsAFailedAttempt) {
    // Whether the node closes at once, after the callsign or at the password, the attempt
    // failed: after three of them the fallback is tried.
    FakeCluster second;
    WriteFile("clusters.txt", Entry("FAKE", fake.Port()) + Entry("SECOND", second.Port()));
    settings.fallbackClusters = {"SECOND"};
    Open(fake);
    EXPECT_EQ(DroppedWaits(fake), 5000);  // accepted and closed at once
    Reconnects(fake);
    fake.Send("login: ");
    ASSERT_TRUE(Got(fake, "Q1TEST\n"));
    EXPECT_EQ(DroppedWaits(fake), 10000);
    Reconnects(fake);
    fake.Send("login: ");
    ASSERT_TRUE(Got(fake, "Q1TEST\nQ1TEST\n"));
    fake.Send("password: ");
    ASSERT_TRUE(PumpUntil([&] { return session->PasswordPromptPending(); }));
    EXPECT_EQ(DroppedWaits(fake), 20000);
    EXPECT_TRUE(
        Shows("*** Trying the fallback cluster " + Where("SECOND", second.Port()) + " in 20 s ***"))
        << screen.terminal;
    Reconnects(second);
    EXPECT_EQ(session->ClusterName(), "SECOND");
}

TEST_F(Session, TheWaitsStartAfreshOnlyOnceAConnectionHasLasted) {
    // A node that lets the user in and drops him soon after: the waits keep growing, and
    // after three closes within 30 s of the login it is tried once every 5 minutes.
    Open(fake);
    LogIn(fake);
    EXPECT_EQ(DroppedWaits(fake), 5000);
    Reconnects(fake);
    LogIn(fake);
    EXPECT_EQ(DroppedWaits(fake), 10000);
    Reconnects(fake);
    LogIn(fake);
    EXPECT_EQ(DroppedWaits(fake), ClusterSession::kLongestWaitMs);
    EXPECT_TRUE(Shows("*** " + Where("FAKE", fake.Port()) +
                      " closed the connection within 30 s of the login 3 times running; it is "
                      "tried once every 5 minutes ***"));
    // Past 30 s the run is broken, but the waits still grow until one lasts 5 minutes.
    Reconnects(fake);
    LogIn(fake);
    clock.Advance(ClusterSession::kQuickCloseMs);
    EXPECT_EQ(DroppedWaits(fake), 40000);
    Reconnects(fake);
    LogIn(fake);
    clock.Advance(ClusterSession::kLastingMs - 1);
    EXPECT_EQ(DroppedWaits(fake), 80000);
    Reconnects(fake);
    LogIn(fake);
    clock.Advance(ClusterSession::kLastingMs);
    EXPECT_EQ(DroppedWaits(fake), 5000);
    EXPECT_EQ(Count(screen.terminal, "3 times running"), 1);
}

TEST_F(Session, AConnectionThatLastedClearsTheFailedAttempts) {
    FakeCluster second;
    WriteFile("clusters.txt", Entry("FAKE", fake.Port()) + Entry("SECOND", second.Port()));
    settings.fallbackClusters = {"SECOND"};
    Open(fake);
    LogIn(fake);
    clock.Advance(ClusterSession::kLastingMs);
    fake.StopListening();
    EXPECT_EQ(DroppedWaits(fake), 5000);
    for (int refused = 1; refused <= 2; ++refused) {
        clock.Advance(session->ReconnectTimer().DueMs() - clock.NowMs());
        ASSERT_TRUE(Shows("failed: connection refused ***", refused));
        ASSERT_TRUE(PumpUntil(
            [&] { return session->GetState() == ClusterSession::State::WaitingToReconnect; }));
    }
    ASSERT_TRUE(fake.ListenAgain());
    Reconnects(fake);
    LogIn(fake);
    clock.Advance(ClusterSession::kLastingMs);
    fake.StopListening();
    EXPECT_EQ(DroppedWaits(fake), 5000);
    clock.Advance(5000);
    ASSERT_TRUE(Shows("failed: connection refused ***", 3));
    // One failure since the connection that lasted: still the same node.
    EXPECT_TRUE(Shows("*** Reconnecting to " + Where("FAKE", fake.Port()) + " in 10 s ***", 2));
    EXPECT_EQ(screen.terminal.find("fallback"), std::string::npos);
}

TEST_F(Session, EachPromptKindIsAnsweredAtMostThreeTimesPerConnection) {
    WriteFile("startup.txt", "FAKE:sh/dx 5\r\n");
    WriteFile("pwl.txt", "FAKE:s3cret\r\n");
    Open(fake);
    for (int i = 0; i < 6; ++i) {
        fake.Send("login: ");
        ASSERT_TRUE(Shows("login:", i + 1));
    }
    Pump(100);
    EXPECT_EQ(fake.Received(), "Q1TEST\nQ1TEST\nQ1TEST\n");
    EXPECT_EQ(Count(screen.terminal,
                    "*** FAKE keeps asking to log in: it got the callsign 3 "
                    "times, and Orvale answers no more ***"),
              1);
    // A prompt that goes unanswered keeps the login open no longer: it ends 30 s after the
    // last answer, and the start-up commands go out.
    clock.Advance(ClusterSession::kLoginQuietMs - 1);
    fake.Send("login: ");
    ASSERT_TRUE(Shows("login:", 7));
    clock.Advance(1);
    EXPECT_TRUE(Got(fake, "Q1TEST\nQ1TEST\nQ1TEST\nsh/dx 5\n"));

    // The password likewise: sent once, asked for from the user twice, then left alone.
    FakeCluster second;
    WriteFile("pwl.txt", "SECOND:s3cret\r\n");
    session->Disconnect();
    session->Disconnect();
    Open(second, "SECOND");
    for (int i = 0; i < 6; ++i) {
        second.Send("password: ");
        ASSERT_TRUE(Shows("password:", i + 1));
    }
    Pump(100);
    EXPECT_EQ(second.Received(), "s3cret\n");
    EXPECT_EQ(Count(screen.terminal, "asks for the password again: please type it"), 2);
    EXPECT_EQ(Count(screen.terminal,
                    "*** SECOND keeps asking for the password; Orvale answers "
                    "it no more ***"),
              1);
}

TEST_F(Session, WithoutACallsignTheUserIsAskedOncePerConnection) {
    settings.callsign.clear();
    screen.onCallsignNeeded = [&] { session->CallsignAnswered(); };  // Cancel
    Open(fake);
    fake.Send("login: \r\n");
    ASSERT_TRUE(PumpUntil([&] { return screen.questions == 1; }));
    EXPECT_TRUE(Shows("*** No callsign set: Orvale does not answer the login of " +
                      Where("FAKE", fake.Port())));
    for (int i = 0; i < 3; ++i) fake.Send("login: \r\n");
    ASSERT_TRUE(Shows("login:", 3));  // the later prompts are shown as they came
    Pump(100);
    EXPECT_EQ(screen.questions, 1);
    // The user can still leave.
    session->Disconnect();
    ASSERT_TRUE(Got(fake, "bye\n"));
    session->Disconnect();
    EXPECT_FALSE(session->IsConnected());

    FakeCluster second;
    Open(second);
    second.Send("login: \r\n");
    EXPECT_TRUE(PumpUntil([&] { return screen.questions == 2; }));
}

TEST_F(Session, WithTheDefaultSettingsADeadLinkIsFound) {
    ClusterSettings defaults;
    defaults.callsign = settings.callsign;
    settings = defaults;
    Open(fake);
    LogIn(fake);
    ASSERT_TRUE(session->KeepAliveTimer().IsActive());
    EXPECT_EQ(session->KeepAliveTimer().Interval(), 10 * 60000);
    clock.Advance(10 * 60000);
    ASSERT_TRUE(Got(fake, "Q1TEST\n\n"));
    clock.Advance(ClusterSession::kDeadLinkMs);  // the node stays silent
    EXPECT_FALSE(session->IsConnected());
    EXPECT_TRUE(Shows("since the keep-alive: the connection is lost ***"));
    EXPECT_TRUE(session->ReconnectTimer().IsActive());
}

TEST_F(Session, AStoredPasswordIsSentOnceByItselfAndNeverShown) {
    WriteFile("pwl.txt", "FAKE:s3cret\r\n");
    Open(fake);
    fake.Send("login: ");
    ASSERT_TRUE(Got(fake, "Q1TEST\n"));
    // Only the node's own prompt at the end of its text: never a user's line, never the
    // word inside a sentence.
    fake.Send(
        "Q1TEST de Q2ABC: password:\r\nTo ALL de Q2ABC: your password:\r\n"
        "Your password: is it safe?\r\n");
    ASSERT_TRUE(Shows("is it safe?\r\n"));
    Pump(100);
    EXPECT_EQ(fake.Received(), "Q1TEST\n");
    fake.Send("password: ");
    ASSERT_TRUE(Got(fake, "Q1TEST\ns3cret\n"));
    EXPECT_TRUE(Shows("*** The stored password for FAKE was sent ***"));
    EXPECT_FALSE(session->PasswordPromptPending());
    fake.Send(kNodePrompt);
    ASSERT_TRUE(PumpUntil([&] { return session->LoggedIn(); }));
    EXPECT_EQ(ReadFile("pwl.txt"), QByteArray("FAKE:s3cret\r\n"));  // not stored again

    // After a drop the reconnection logs in again by itself.
    EXPECT_EQ(DroppedWaits(fake), 5000);
    Reconnects(fake);
    fake.Send("login: ");
    ASSERT_TRUE(Got(fake, "Q1TEST\ns3cret\nQ1TEST\n"));
    fake.Send("password: ");
    ASSERT_TRUE(Got(fake, "Q1TEST\ns3cret\nQ1TEST\ns3cret\n"));
    // Asked again, it is not sent again: the user types it, and that one is stored.
    fake.Send("Sorry\r\npassword: ");
    ASSERT_TRUE(Shows("asks for the password again: please type it"));
    EXPECT_TRUE(session->PasswordPromptPending());
    EXPECT_TRUE(screen.commandLine.isEmpty());
    EXPECT_TRUE(screen.secret);
    session->SendCommand("fresh");
    fake.Send(kNodePrompt);
    ASSERT_TRUE(PumpUntil([&] { return session->LoggedIn(); }));
    EXPECT_EQ(Count(fake.Received(), "s3cret\n"), 2);
    EXPECT_EQ(ReadFile("pwl.txt"), QByteArray("FAKE:fresh\r\n"));
    EXPECT_EQ(screen.terminal.find("s3cret"), std::string::npos);
    EXPECT_EQ(screen.terminal.find("fresh"), std::string::npos);
}

TEST_F(Session, StoredPasswordsAreNeitherSentNorWrittenWhenStoringIsOff) {
    struct Case {
        const char* name;
        QByteArray stored;  // pwl.txt before
        bool storePasswords;
    } cases[] = {
        // The file holds a password, but storing and filling in are off.
        {"storing off", "FAKE:s3cret\r\n", false},
        // A password that is more than one line never goes out by itself.
        {"control character", "FAKE:s3c\rbye\r\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("pwl.txt", c.stored);
        settings.storePasswords = c.storePasswords;
        if (session) {
            session->Disconnect();
            session->Disconnect();
            session->ApplySettings(settings);
        }
        FakeCluster node;
        Open(node);
        node.Send("login: ");
        ASSERT_TRUE(Got(node, "Q1TEST\n"));
        node.Send("password: ");
        ASSERT_TRUE(PumpUntil([&] { return session->PasswordPromptPending(); }));
        Pump(100);
        EXPECT_EQ(node.Received(), "Q1TEST\n");
        if (!c.storePasswords) {
            session->SendCommand("typed");
            ASSERT_TRUE(Got(node, "Q1TEST\ntyped\n"));
        }
        node.Send(kNodePrompt);
        ASSERT_TRUE(PumpUntil([&] { return session->LoggedIn(); }));
        EXPECT_EQ(ReadFile("pwl.txt"), c.stored);
    }
}

TEST_F(Session, ALoginElsewhereEndsTheConversationWithoutReconnecting) {
    struct Case {
        const char* name;
        std::string lastWords;
        bool reconnects;
    } cases[] = {
        {"login elsewhere",
         "Reconnected as Q1TEST at 13-Dec-2026 1015Z, this instance is disconnected\r\n", false},
        {"someone quoting it",
         "Q1TEST de Q2ABC: Reconnected as Q1TEST, this instance is "
         "disconnected\r\n",
         true},
        {"not the last line",
         "Reconnected as Q1TEST at 1015Z, this instance is disconnected\r\nbye\r\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeCluster node;
        Open(node);
        LogIn(node);
        const std::size_t before = screen.terminal.size();
        node.Send(c.lastWords);
        node.Close();
        ASSERT_TRUE(PumpUntil([&] { return !session->IsConnected(); }));
        EXPECT_EQ(session->ReconnectTimer().IsActive(), c.reconnects);
        const bool said = screen.terminal.find(
                              "give this one another SSID (e.g. Q1TEST-2) as the Callsign in "
                              "\"Setup\" > \"Options...\" ***",
                              before) != std::string::npos;
        EXPECT_EQ(said, !c.reconnects) << screen.terminal.substr(before);
        if (!c.reconnects) {
            EXPECT_EQ(session->GetState(), ClusterSession::State::Closed);
            clock.Advance(10 * 60000);
            EXPECT_FALSE(node.ClientPending(200));
        }
        session->Disconnect();
    }
}

TEST_F(Session, TheCloseNoticeOfAnEndedConnectionLeavesTheNextOneAlone) {
    Open(fake);
    fake.Close();
    // The socket's worker has seen the close and sent its notice, which waits; the user
    // ends the connection and starts the next before the notice is handled.
    for (int i = 0; i < 200 && session->Socket()->State() != ClusterSocket::kClosed; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(session->Socket()->State(), ClusterSocket::kClosed);
    session->Disconnect();
    session->Disconnect();
    FakeCluster second;
    Open(second);
    Pump(100);
    EXPECT_TRUE(session->IsConnected());
    second.Send("login: ");
    EXPECT_TRUE(Got(second, "Q1TEST\n"));
}
