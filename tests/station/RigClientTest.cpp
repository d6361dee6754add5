// Tuning the radio through a real rigctld (Hamlib's dummy rig) on loopback: the frequency
// read back, the mode set, and the clear status of a daemon that is absent, killed, silent,
// resetting fresh connections or refusing.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <memory>
#include <thread>

#include "station/RigClient.h"
#include "support/LoopbackServer.h"
#include "support/Rigctld.h"
#include "support/Pump.h"

using station::RigClient;
using station::SpotMode;

namespace {

int FreePort() { return FreeLoopbackPort(); }
QByteArray Ask(int port, const QByteArray& command) { return Rigctld::Ask(port, command); }

struct Client {
    RigClient rig;
    QSignalSpy status{&rig, &RigClient::StatusMessage};
    QSignalSpy frequency{&rig, &RigClient::FrequencyRead};

    explicit Client(int port, bool poll = false) {
        station::StationSettings s;
        s.rigControl = true;
        s.rigPort = port;
        s.pollFrequency = poll;
        rig.setObjectName("rig");
        rig.SetTimeout(std::chrono::milliseconds(700));
        rig.Configure(s);
    }
    // The next status text after a tune.
    QString Tune(qint64 hz, SpotMode mode) {
        status.clear();
        if (!rig.Tune(hz, mode)) return "<not sent>";
        if (!PumpUntil([&] { return !status.isEmpty(); }, 5000)) return "<no status>";
        return status.takeFirst().at(0).toString();
    }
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
    EXPECT_TRUE(PumpUntil([&] {
        return !client.frequency.isEmpty() &&
               client.frequency.last().at(0).toLongLong() == 18100000;
    }, 4000));
}

TEST(RigClient, FailuresGiveAClearStatus) {
    // No daemon at all.
    {
        Client client(FreePort());
        EXPECT_TRUE(client.Tune(14025000, SpotMode::Cw).contains("rigctld is not running at 127.0.0.1:"));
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
        EXPECT_TRUE(client.Tune(14025000, SpotMode::Unknown).contains("did not answer \"F 14025000\""));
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
            LoopbackServer::Receive(fd, 8, 2000);   // "+M CW 0\n"
            LoopbackServer::SendAll(fd, "set_mode: CW 0\nRPRT -9\n");
            LoopbackServer::ReceiveUntilClosed(fd, 1000);
            LoopbackServer::Close(fd);
        });
        EXPECT_EQ(client.Tune(14025000, SpotMode::Cw),
                  "Rig control: the radio refused \"M CW 0\" (RPRT -9, command rejected by the radio)");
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
