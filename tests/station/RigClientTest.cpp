// Tuning the radio through a real rigctld (Hamlib's dummy rig) on loopback: the frequency
// read back, the mode set, and the clear status of a daemon that is absent, killed, silent,
// resetting fresh connections or refusing.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <memory>
#include <thread>

#include "station/RigClient.h"
#include "support/LoopbackServer.h"
#include "support/Pump.h"
#include "support/Rigctld.h"

using station::RigClient;
using station::SpotMode;

namespace {

int FreePort() { return FreeLoopbackPort(); }
QByteArray Ask(int port, const QByteArray& command) { return Rigctld::Ask(port, command); }

struct Client {
    RigClient rig;
    QSignalSpy status{&rig, &RigClient::StatusMessage};
    QSignalSpy frequency{&rig, &RigClient::FrequencyRead};

    explicit Client(int daemonPort, bool poll = false) : port(daemonPort) {
        station::StationSettings s;
        s.rigControl = true;
        s.rigPort = daemonPort;
        s.pollFrequency = poll;
        rig.setObjectName("rig");
        rig.SetTimeout(std::chrono::milliseconds(700));
        rig.Configure(s);
    }
    RigClient::Outcome outcome = RigClient::Outcome::Done;  // of the last status taken

    // The next status text after a tune.
    QString Tune(qint64 hz, SpotMode mode) {
        status.clear();
        if (!rig.Tune(hz, mode)) return "<not sent>";
        return Next();
    }
    // The same for a spot's frequency text; a text that is no frequency is told at once.
    QString TuneTo(const QString& kilohertz, station::SpotModes modes) {
        status.clear();
        if (!rig.TuneTo(kilohertz, modes) && status.isEmpty()) return "<not sent>";
        return Next();
    }
    QString Next() {
        if (!PumpUntil([&] { return !status.isEmpty(); }, 5000)) return "<no status>";
        const QList<QVariant> arguments = status.takeFirst();
        outcome = arguments.at(1).value<RigClient::Outcome>();
        return arguments.at(0).toString();
    }
    void Set(bool keepRadioMode) {
        station::StationSettings s;
        s.rigControl = true;
        s.rigPort = port;
        s.keepRadioMode = keepRadioMode;
        rig.Configure(s);
    }
    int port = 0;
};

}  // namespace

TEST(RigClient, TunesTheDummyRigToTheSpotAndSetsItsMode) {
    const int port = FreePort();
    Rigctld daemon(port);
    ASSERT_TRUE(daemon.Ready()) << "rigctld (Debian libhamlib-utils) is needed";
    Client client(port);

    struct Case {
        qint64 hz;
        SpotMode mode;
        const char* rigMode;
        const char* status;
    } cases[] = {
        {14025000, SpotMode::Cw, "CW", "Radio tuned to 14025.0 kHz, CW"},
        {14195000, SpotMode::Phone, "USB", "Radio tuned to 14195.0 kHz, USB"},
        {3790000, SpotMode::Phone, "LSB", "Radio tuned to 3790.0 kHz, LSB"},
        {7074000, SpotMode::Digital, "PKTUSB", "Radio tuned to 7074.0 kHz, PKTUSB"},
        // An unknown mode leaves the radio's mode alone.
        {10136500, SpotMode::Unknown, "PKTUSB", "Radio tuned to 10136.5 kHz"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(client.Tune(c.hz, c.mode), QString(c.status));
        EXPECT_EQ(Ask(port, "f"), QByteArray::number(c.hz));
        EXPECT_EQ(Ask(port, "m").split('\n').first(), c.rigMode);
    }
}

TEST(RigClient, PollsTheFrequencyOnceASecondAndTellsWhenTheDaemonGoes) {
    const int port = FreePort();
    auto daemon = std::make_unique<Rigctld>(port);
    ASSERT_TRUE(daemon->Ready());
    ASSERT_EQ(Ask(port, "F 21074000"), "RPRT 0");
    Client client(port, true);
    ASSERT_TRUE(PumpUntil([&] { return client.frequency.size() >= 2; }, 4000));
    EXPECT_EQ(client.frequency.at(0).at(0).toLongLong(), 21074000);

    // Killed while in use: one clear message, not one a second, and no frequency shown.
    daemon.reset();
    ASSERT_TRUE(PumpUntil([&] { return !client.status.isEmpty(); }, 4000));
    Pump(2500);
    ASSERT_EQ(client.status.size(), 2) << "a closed connection, then a refused one";
    EXPECT_TRUE(client.status.at(0).at(0).toString().contains("closed the connection") ||
                client.status.at(0).at(0).toString().contains("not running"));
    EXPECT_TRUE(client.status.at(1).at(0).toString().contains("not running"));
    EXPECT_EQ(client.frequency.last().at(0).toLongLong(), 0);

    // Back again: the client finds it without being told.
    client.frequency.clear();
    Rigctld again(port);
    ASSERT_TRUE(again.Ready());
    ASSERT_EQ(Ask(port, "F 18100000"), "RPRT 0");
    EXPECT_TRUE(PumpUntil(
        [&] {
            return !client.frequency.isEmpty() &&
                   client.frequency.last().at(0).toLongLong() == 18100000;
        },
        4000));
}

TEST(RigClient, FailuresGiveAClearStatus) {
    // No daemon at all.
    {
        Client client(FreePort());
        EXPECT_TRUE(
            client.Tune(14025000, SpotMode::Cw).contains("rigctld is not running at 127.0.0.1:"));
        EXPECT_EQ(client.outcome, RigClient::Outcome::Unreachable);
    }
    // Killed between two tunes: the next tune says so, the one after reconnects.
    {
        const int port = FreePort();
        Client client(port);
        {
            Rigctld daemon(port);
            ASSERT_TRUE(daemon.Ready());
            EXPECT_EQ(client.Tune(7010000, SpotMode::Cw), "Radio tuned to 7010.0 kHz, CW");
        }
        EXPECT_TRUE(client.Tune(7020000, SpotMode::Cw).contains("closed the connection"));
        Rigctld daemon(port);
        ASSERT_TRUE(daemon.Ready());
        EXPECT_EQ(client.Tune(7030000, SpotMode::Cw), "Radio tuned to 7030.0 kHz, CW");
    }
    // A daemon that never answers: rigctld in VFO mode waits for a VFO argument first.
    {
        const int port = FreePort();
        Rigctld daemon(port, {"--vfo"});
        ASSERT_TRUE(daemon.Ready());
        Client client(port);
        EXPECT_TRUE(
            client.Tune(14025000, SpotMode::Unknown).contains("did not answer \"F 14025000\""));
    }
    // A daemon that resets fresh connections before answering: two resets are tried past,
    // a third is reported.
    for (const int resets : {2, 3}) {
        LoopbackServer server;
        Client client(static_cast<int>(server.Port()));
        std::thread peer([&] {
            for (int i = 0; i < resets; ++i) {
                int fd = server.Accept(5000);
                if (fd < 0) return;
                LoopbackServer::Receive(fd, 12, 2000);  // "+F 14025000\n"
                LoopbackServer::Reset(fd);
            }
            if (resets > 2) return;
            int fd = server.Accept(5000);
            if (fd < 0) return;
            LoopbackServer::Receive(fd, 12, 2000);
            LoopbackServer::SendAll(fd, "set_freq: 14025000\nRPRT 0\n");
            LoopbackServer::ReceiveUntilClosed(fd, 1000);
            LoopbackServer::Close(fd);
        });
        const QString status = client.Tune(14025000, SpotMode::Unknown);
        if (resets == 2)
            EXPECT_EQ(status, "Radio tuned to 14025.0 kHz");
        else
            EXPECT_TRUE(status.contains("closed the connection")) << status.toStdString();
        client.rig.Configure({});
        peer.join();
    }
    // An error code: the daemon's answer when its radio rejects a command.
    {
        LoopbackServer server;
        Client client(static_cast<int>(server.Port()));
        std::thread peer([&] {
            int fd = server.Accept(5000);
            if (fd < 0) return;
            LoopbackServer::Receive(fd, 12, 2000);  // "+F 14025000\n"
            LoopbackServer::SendAll(fd, "set_freq: 14025000\nRPRT 0\n");
            LoopbackServer::Receive(fd, 8, 2000);  // "+M CW 0\n"
            LoopbackServer::SendAll(fd, "set_mode: CW 0\nRPRT -9\n");
            LoopbackServer::ReceiveUntilClosed(fd, 1000);
            LoopbackServer::Close(fd);
        });
        EXPECT_EQ(
            client.Tune(14025000, SpotMode::Cw),
            "Rig control: the radio refused \"M CW 0\" (RPRT -9, command rejected by the radio)");
        EXPECT_EQ(client.outcome, RigClient::Outcome::Refused);
        client.rig.Configure({});
        peer.join();
    }
}

TEST(RigClient, SendsNothingWhileOff) {
    RigClient rig;
    EXPECT_FALSE(rig.Tune(14025000, SpotMode::Cw));
    station::StationSettings on;
    on.rigControl = true;
    rig.Configure(on);
    EXPECT_FALSE(rig.Tune(0, SpotMode::Cw));
}

// A spot frequency that is no frequency sends nothing and says so at once, so the status line
// never goes on showing the last tune; a good one is told exactly as sent.
TEST(RigClient, SpotTextsThatAreNoFrequencySendNothingAndSaySo) {
    const int port = FreePort();
    Rigctld daemon(port);
    ASSERT_TRUE(daemon.Ready());
    Client client(port);
    ASSERT_EQ(client.TuneTo("7010.0", {SpotMode::Cw, SpotMode::Unknown}),
              "Radio tuned to 7010.0 kHz, CW");
    EXPECT_EQ(client.outcome, RigClient::Outcome::Done);

    const struct {
        const char* text;
        const char* status;
    } refused[] = {
        {"0", "Cannot tune to 0 kHz: not a frequency"},
        {"0.0", "Cannot tune to 0.0 kHz: not a frequency"},
        {"-7000", "Cannot tune to -7000 kHz: not a frequency"},
        {"400000000", "Cannot tune to 400000000 kHz: above 300 GHz"},
        {"14025,5", "Cannot tune to 14025,5 kHz: not a frequency"},
        {"1e5", "Cannot tune to 1e5 kHz: not a frequency"},
        {" ", "Cannot tune: the spot gives no frequency"},
        {"\x1b[31m14025", "Cannot tune to ?[31m14025 kHz: not a frequency"},
        {"123456789012345678901234567890",
         "Cannot tune to 123456789012345678901234... kHz: above 300 GHz"},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(client.TuneTo(c.text, {SpotMode::Cw, SpotMode::Unknown}), c.status) << c.text;
        EXPECT_EQ(client.outcome, RigClient::Outcome::Refused);
    }
    Pump(100);
    EXPECT_TRUE(client.status.isEmpty()) << "nothing was sent, so nothing more is told";
    EXPECT_EQ(Ask(port, "f"), "7010000");

    EXPECT_EQ(client.TuneTo("14025.55", {}), "Radio tuned to 14025.55 kHz");
    EXPECT_EQ(Ask(port, "f"), "14025550");
    EXPECT_EQ(client.TuneTo("0.05", {}), "Radio tuned to 0.05 kHz");
    EXPECT_EQ(Ask(port, "f"), "50");

    // Off: nothing is sent and nothing is said, whatever the text.
    client.rig.Configure({});
    client.status.clear();
    EXPECT_FALSE(client.rig.TuneTo("14025,5", {}));
    EXPECT_FALSE(client.rig.TuneTo("14025.0", {}));
    EXPECT_TRUE(client.status.isEmpty());
}

// The mode the spot names wins; without one the band plan's is set, unless the settings keep
// the radio's mode.
TEST(RigClient, ASpotWithoutAModeGetsTheBandPlansUnlessTheRadiosIsKept) {
    const int port = FreePort();
    Rigctld daemon(port);
    ASSERT_TRUE(daemon.Ready());
    Client client(port);
    const struct {
        bool keep;
        const char* kilohertz;
        station::SpotModes modes;
        const char* status;
        const char* rigMode;
    } cases[] = {
        {false,
         "14195.0",
         {SpotMode::Unknown, SpotMode::Phone},
         "Radio tuned to 14195.0 kHz, USB",
         "USB"},
        {false,
         "14074.0",
         {SpotMode::Digital, SpotMode::Phone},
         "Radio tuned to 14074.0 kHz, PKTUSB",
         "PKTUSB"},
        {false, "3510.0", {SpotMode::Unknown, SpotMode::Cw}, "Radio tuned to 3510.0 kHz, CW", "CW"},
        {false, "145500.0", {}, "Radio tuned to 145500.0 kHz", "RTTY"},  // FM: the radio's stays
        {true,
         "14195.0",
         {SpotMode::Unknown, SpotMode::Phone},
         "Radio tuned to 14195.0 kHz",
         "RTTY"},
        {true,
         "7150.0",
         {SpotMode::Phone, SpotMode::Unknown},
         "Radio tuned to 7150.0 kHz, LSB",
         "LSB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kilohertz);
        client.Set(c.keep);
        ASSERT_EQ(Ask(port, "M RTTY 0"), "RPRT 0");
        EXPECT_EQ(client.TuneTo(c.kilohertz, c.modes), c.status);
        EXPECT_EQ(Ask(port, "m").split('\n').first(), c.rigMode);
    }
}

// Only a line that starts with RPRT ends a reply: the word inside a line is part of its text.
TEST(RigClient, RprtInsideALineIsNoReplyCode) {
    const struct {
        const char* reply;
        const char* status;
    } cases[] = {
        {"set_freq: 14025000 (RPRT -9 means rejected)\nRPRT 0\n", "Radio tuned to 14025.0 kHz"},
        {"note: xRPRT 0\nRPRT -9\n",
         "Rig control: the radio refused \"F 14025000\" (RPRT -9, command rejected by the radio)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        LoopbackServer server;
        Client client(static_cast<int>(server.Port()));
        std::thread peer([&] {
            int fd = server.Accept(5000);
            if (fd < 0) return;
            LoopbackServer::Receive(fd, 12, 2000);  // "+F 14025000\n"
            LoopbackServer::SendAll(fd, c.reply);
            LoopbackServer::ReceiveUntilClosed(fd, 1000);
            LoopbackServer::Close(fd);
        });
        EXPECT_EQ(client.Tune(14025000, SpotMode::Unknown), c.status);
        client.rig.Configure({});
        peer.join();
    }
}
