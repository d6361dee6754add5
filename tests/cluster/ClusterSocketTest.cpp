/*
 * Checks ClusterSocket against a loopback server, with an Owner that counts the receive and close
 * notices the socket sends to its handle. Pump and PumpUntil run the Qt event loop so those
 * notices reach OnMessage before a count is checked. Each test follows Create, then Connect, then
 * Send, Read or Close, and checks State, Pending and LastError along the way. Some tests run a
 * second thread (a sender, a flooder or a blocked Connect) to check the queue limit, a Close
 * during a flood and a Close during a connect that hangs.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <thread>

#include "cluster/ClusterSocket.h"
#include "platform/Messages.h"
#include "support/LoopbackServer.h"

using namespace platform;

namespace {

// Counts only the two socket notices; any other message is ignored and answered with 0.
struct Owner : MessageTarget {
    int receives = 0;
    int closes = 0;
    std::intptr_t OnMessage(unsigned m, std::uintptr_t, std::intptr_t) override {
        if (m == WM_SOCKET_RECEIVE) ++receives;
        if (m == WM_SOCKET_CLOSE) ++closes;
        return 0;
    }
};

// Runs events for the whole time given, even when nothing arrives, so a late second notice would
// still show before a count is checked.
void Pump(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Checks done() once more after the loop, so a condition met in the last slice still passes; false
// means the 3 s default ran out.
template <typename F>
bool PumpUntil(F done, int ms = 3000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

}  // namespace

TEST(ClusterSocket, BurstReadsBackInOrderThrough1024BytePieces) {
    LoopbackServer server;
    Owner owner;
    ClusterSocket socket(owner.Handle());
    ASSERT_TRUE(socket.Create());
    EXPECT_EQ(socket.State(), ClusterSocket::kCreated);
    ASSERT_TRUE(socket.Connect(QStringLiteral("127.0.0.1"), server.Port()));
    EXPECT_EQ(socket.State(), ClusterSocket::kConnected);
    int peer = server.Accept();
    ASSERT_GE(peer, 0);

    std::string burst;
    // Each 26-byte run is shifted by 0, 1 or 2 in turn (i=26 gives 'B', i=52 gives 'C', i=78 gives
    // 'A' again), so a piece read at the wrong offset would not match.
    for (int i = 0; i < 3000; ++i) burst.push_back(static_cast<char>('A' + i % 26 + (i / 26) % 3));
    ASSERT_TRUE(LoopbackServer::SendAll(peer, burst));
    // 3000 bytes in 1024-byte pieces is three pieces (1024, 1024, 952), hence at least three
    // receive notices.
    ASSERT_TRUE(PumpUntil([&] { return socket.Pending() >= 3000 && owner.receives >= 3; }));

    std::string read;
    char piece[1024];
    // An odd first capacity splits a chunk; the rest must follow without loss or repeat.
    int n = socket.Read(piece, 700);
    read.append(piece, n);
    while ((n = socket.Read(piece, sizeof piece)) > 0) read.append(piece, n);
    EXPECT_EQ(read, burst);
    EXPECT_EQ(socket.Pending(), 0);
    // Zero capacity reads nothing and returns 0.
    EXPECT_EQ(socket.Read(piece, 0), 0);
    LoopbackServer::Close(peer);
}

// A window that does not read holds the node back through TCP itself: the worker stops
// receiving once the limit is queued (a block in flight may still land), and reading lets the
// rest of the flood arrive, in order.
TEST(ClusterSocket, AnOwnerThatDoesNotReadHoldsTheQueueAtItsLimit) {
    LoopbackServer server;
    Owner owner;
    ClusterSocket socket(owner.Handle());
    ASSERT_TRUE(socket.Create());
    ASSERT_TRUE(socket.Connect(QStringLiteral("127.0.0.1"), server.Port()));
    const int peer = server.Accept();
    ASSERT_GE(peer, 0);
    // The i/1000 term shifts the 90-byte cycle every 1000 bytes, so a dropped or repeated block
    // changes what is compared.
    std::string flood(1024 * 1024, '\0');
    for (std::size_t i = 0; i < flood.size(); ++i)
        flood[i] = static_cast<char>('!' + (i * 7 + i / 1000) % 90);
    std::thread sender([&] { LoopbackServer::SendAll(peer, flood); });

    // The limit plus one block that may land while the worker is already receiving.
    const int most = ClusterSocket::kMaxQueuedBytes + ClusterSocket::kBlockSize;
    int highest = 0;
    auto watch = [&] { highest = std::max(highest, socket.Pending()); };
    // Waits at most about 10 s (10000 × 1 ms) for the queue to reach the limit, recording the
    // highest Pending seen.
    for (int i = 0; i < 10000 && socket.Pending() < ClusterSocket::kMaxQueuedBytes; ++i) {
        watch();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_GE(socket.Pending(), ClusterSocket::kMaxQueuedBytes);
    // The rest of the megabyte is on its way: the kernel's buffers take part of it, the
    // queue no more.
    for (int i = 0; i < 300; ++i) {
        // Keeps sampling for about 300 ms while the sender keeps pushing, so any growth past the
        // bound is caught.
        watch();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_LE(highest, most);

    std::string read;
    char piece[4096];
    // Gives up only after 20000 empty reads in a row (about 20 s); each read that returns bytes
    // resets the count.
    for (int idle = 0; read.size() < flood.size() && idle < 20000;) {
        watch();
        const int n = socket.Read(piece, sizeof piece);
        if (n > 0) {
            read.append(piece, static_cast<std::size_t>(n));
            idle = 0;
        } else {
            ++idle;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ::shutdown(peer, SHUT_RDWR);  // lets a sender that is still held back go
    sender.join();
    EXPECT_LE(highest, most);
    ASSERT_EQ(read.size(), flood.size());
    // Compared with == so a failure does not print two megabyte strings.
    EXPECT_TRUE(read == flood);
    LoopbackServer::Close(peer);
}

TEST(ClusterSocket, ServerCloseGivesExactlyOneCloseNoticeAndUserCloseNone) {
    LoopbackServer server;
    Owner owner;
    ClusterSocket socket(owner.Handle());
    ASSERT_TRUE(socket.Create());
    // A name rather than an address, so the name has to be resolved.
    ASSERT_TRUE(socket.Connect(QStringLiteral("localhost"), server.Port()));
    int peer = server.Accept();
    LoopbackServer::Close(peer);
    ASSERT_TRUE(PumpUntil([&] { return owner.closes > 0; }));
    // Gives a second close notice time to arrive; there must be none.
    Pump(100);
    EXPECT_EQ(owner.closes, 1);
    EXPECT_EQ(socket.State(), ClusterSocket::kClosed);

    // The same object serves the next connection; the user closes this one.
    ASSERT_TRUE(socket.Create());
    ASSERT_TRUE(socket.Connect(QStringLiteral("127.0.0.1"), server.Port()));
    peer = server.Accept();
    // SendText returns the number of bytes sent, 4 here.
    EXPECT_EQ(socket.SendText(QStringLiteral("bye\n")), 4);
    EXPECT_EQ(LoopbackServer::Receive(peer, 4), "bye\n");
    socket.Close();
    socket.Close();  // idempotent
    Pump(200);
    // Still 1 from the server's close: a close by the user sends no notice.
    EXPECT_EQ(owner.closes, 1);
    EXPECT_EQ(socket.State(), ClusterSocket::kClosed);
    LoopbackServer::Close(peer);
}

// The order matters: Send before Create gives not connected, Connect before Create gives not a
// socket, and a second Create gives access denied. Port 70000 is above 65535, so it is rejected
// while the socket stays created, and the Connect below then succeeds.
TEST(ClusterSocket, ErrorCodes) {
    Owner owner;
    ClusterSocket socket(owner.Handle());
    EXPECT_EQ(socket.Send("x", 1), -1);
    EXPECT_EQ(socket.LastError(), ClusterSocket::kNotConnected);
    EXPECT_FALSE(socket.Connect(QStringLiteral("127.0.0.1"), 23));
    EXPECT_EQ(socket.LastError(), ClusterSocket::kNotASocket);
    ASSERT_TRUE(socket.Create());
    EXPECT_FALSE(socket.Create());
    EXPECT_EQ(socket.LastError(), ClusterSocket::kAccessDenied);
    EXPECT_FALSE(socket.Connect(QStringLiteral("127.0.0.1"), 70000));
    EXPECT_EQ(socket.LastError(), ClusterSocket::kInvalidArgument);

    LoopbackServer server;
    ASSERT_TRUE(socket.Connect(QStringLiteral("127.0.0.1"), server.Port()));
    EXPECT_FALSE(socket.Connect(QStringLiteral("127.0.0.1"), server.Port()));
    EXPECT_EQ(socket.LastError(), ClusterSocket::kAlreadyConnected);
    // A zero length is refused as a bad address, whether the pointer is null or not.
    EXPECT_EQ(socket.Send(nullptr, 0), -1);
    EXPECT_EQ(socket.LastError(), ClusterSocket::kBadAddress);
    EXPECT_EQ(socket.Send("x", 0), -1);
    EXPECT_EQ(socket.LastError(), ClusterSocket::kBadAddress);
    socket.Close();
    // Close resets LastError to 0.
    EXPECT_EQ(socket.LastError(), 0);
}

TEST(ClusterSocket, UnresolvableNameLeavesTheSocketCreated) {
    Owner owner;
    ClusterSocket socket(owner.Handle());
    ASSERT_TRUE(socket.Create());
    // The .invalid domain never resolves.
    EXPECT_FALSE(socket.Connect(QStringLiteral("no-such-host.invalid"), 23));
    EXPECT_EQ(socket.LastError(), ClusterSocket::kHostNotFound);
    EXPECT_EQ(socket.State(), ClusterSocket::kCreated);
    socket.Close();
    EXPECT_EQ(socket.State(), ClusterSocket::kClosed);
}

TEST(ClusterSocket, RefusedConnectReportsThePlatformError) {
    Owner owner;
    ClusterSocket socket(owner.Handle());
    unsigned port;
    {
        LoopbackServer closed;  // a port that nobody listens on once this goes
        port = closed.Port();
    }
    ASSERT_TRUE(socket.Create());
    EXPECT_FALSE(socket.Connect(QStringLiteral("127.0.0.1"), port));
    // Only nonzero is checked, because the code comes from the platform.
    EXPECT_NE(socket.LastError(), 0);
    // A failed connect leaves the socket Created, so Connect can be tried again without a new
    // Create.
    EXPECT_EQ(socket.State(), ClusterSocket::kCreated);
}

TEST(ClusterSocket, DestroyingWhileTheWorkerBlocksReturnsQuickly) {
    LoopbackServer server;
    Owner owner;
    auto socket = std::make_unique<ClusterSocket>(owner.Handle());
    ASSERT_TRUE(socket->Create());
    ASSERT_TRUE(socket->Connect(QStringLiteral("127.0.0.1"), server.Port()));
    int peer = server.Accept();
    auto start = std::chrono::steady_clock::now();
    // The worker is blocked in a receive with no data coming; destroying the socket must still end
    // within a second.
    socket.reset();
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::milliseconds(1000));
    Pump(50);
    // Destroying the socket sends no close notice.
    EXPECT_EQ(owner.closes, 0);
    LoopbackServer::Close(peer);
}

TEST(ClusterSocket, SendToAPeerThatClosedFailsWithoutKillingTheProgram) {
    LoopbackServer server;
    Owner owner;
    ClusterSocket socket(owner.Handle());
    ASSERT_TRUE(socket.Create());
    ASSERT_TRUE(socket.Connect(QStringLiteral("127.0.0.1"), server.Port()));
    LoopbackServer::Reset(server.Accept());
    std::string big(1 << 20, 'x');
    int result = 0;
    // Stops at the first negative result; up to 20 MiB gives the kernel buffers time to fill, so a
    // later send meets the closed peer. On POSIX that write raises SIGPIPE unless it is
    // suppressed, and the test passes only if the process lives.
    for (int i = 0; i < 20 && result >= 0; ++i)
        result = socket.Send(big.data(), static_cast<int>(big.size()));
    EXPECT_EQ(result, -1);
}

// A worker between two receives must not live on past Close: the descriptor number that Close
// frees is the next one handed out (here to a socket pair), and an old worker still looping
// would read that socket's bytes.
TEST(ClusterSocket, CloseDuringAFloodStopsTheWorkerBeforeTheNumberIsReused) {
    LoopbackServer server;
    Owner owner;
    ClusterSocket socket(owner.Handle());
    const std::string flood(64 * 1024, 'f');
    const std::string marker = "the new socket's own bytes";
    // A hundred rounds raise the chance of closing while the worker is between two receives.
    for (int round = 0; round < 100; ++round) {
        ASSERT_TRUE(socket.Create());
        ASSERT_TRUE(socket.Connect(QStringLiteral("127.0.0.1"), server.Port()));
        int peer = server.Accept();
        ASSERT_GE(peer, 0);
        std::atomic<bool> stop{false};
        std::thread flooder([&] {
            while (!stop && LoopbackServer::SendAll(peer, flood)) {
            }
        });
        while (socket.Pending() < 4096) std::this_thread::yield();

        socket.Close();
        // After Close nothing may join the queue, so Pending must stay at this value.
        const int pendingAfterClose = socket.Pending();
        int pair[2];
        // POSIX hands out the lowest free descriptor, so the pair is likely to get the number
        // Close just freed.
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
        ASSERT_TRUE(LoopbackServer::SendAll(pair[1], marker));
        // An old worker still reading that number would take the marker, and this receive would
        // time out after 1000 ms.
        EXPECT_EQ(LoopbackServer::Receive(pair[0], marker.size(), 1000), marker)
            << "round " << round;
        EXPECT_EQ(socket.Pending(), pendingAfterClose) << "round " << round;
        ::close(pair[0]);
        ::close(pair[1]);

        // Together with the shutdown, this ends the flooder's SendAll loop so the join below
        // returns.
        stop = true;
        ::shutdown(peer, SHUT_RDWR);
        flooder.join();
        LoopbackServer::Close(peer);
        char drain[4096];
        // Empties what is still queued, so the next round starts with an empty queue.
        while (socket.Read(drain, sizeof drain) > 0) {
        }
    }
    Pump(20);
    // None of the hundred user closes may have sent a close notice.
    EXPECT_EQ(owner.closes, 0);
}

TEST(ClusterSocket, CloseDuringAPendingConnectEndsItAndFreesTheSocket) {
    Owner owner;
    ClusterSocket socket(owner.Handle());
    // A listener whose queue is full and that never accepts: a new connect hangs.
    int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    // A backlog of 0 plus the connects below fill the accept queue, so the socket's connect cannot
    // finish.
    ASSERT_EQ(::listen(listener, 0), 0);
    socklen_t length = sizeof a;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &length);
    std::vector<int> fillers;
    // Non-blocking connects return at once; the 50 ms sleep lets them take up the queue.
    for (int i = 0; i < 4; ++i) {
        int f = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        ::connect(f, reinterpret_cast<sockaddr*>(&a), sizeof a);
        fillers.push_back(f);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

    ASSERT_TRUE(socket.Create());
    std::atomic<bool> result{true};
    std::thread connecting(
        [&] { result = socket.Connect(QStringLiteral("127.0.0.1"), ntohs(a.sin_port)); });
    // Gives the Connect thread time to block before Close is called.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto start = std::chrono::steady_clock::now();
    socket.Close();
    connecting.join();
    // Close must end the blocked Connect within a second, and that Connect then returns false.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    EXPECT_FALSE(result);
    EXPECT_EQ(socket.State(), ClusterSocket::kClosed);
    for (int f : fillers) ::close(f);
    ::close(listener);
    // The object serves the next connection as usual.
    LoopbackServer server;
    ASSERT_TRUE(socket.Create());
    ASSERT_TRUE(socket.Connect(QStringLiteral("127.0.0.1"), server.Port()));
    LoopbackServer::Close(server.Accept());
    // The earlier Close sent no notice, so the server's close now gives the first and only one.
    ASSERT_TRUE(PumpUntil([&] { return owner.closes == 1; }));
}
