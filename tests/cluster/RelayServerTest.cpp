// The spot relay's server against clients written as plain sockets: the login, the lines it
// hands on, and what it does with clients that do not read, send junk, flood it with commands
// or connect again and again.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cluster/RelayServer.h"
#include "support/LoopbackServer.h"

namespace {

using Clock = std::chrono::steady_clock;

// A logging program as the relay sees it: a TCP connection and nothing else.
class Client {
public:
    explicit Client(unsigned port, int receiveBuffer = 0) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (receiveBuffer > 0)
            ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~Client() { Close(); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    bool Connected() const { return connected_; }
    int Fd() const { return fd_; }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    // Sends what it can; false once the relay has closed.
    bool Send(const std::string& text) { return LoopbackServer::SendAll(fd_, text); }
    // Reads until `what` has come (true) or the relay closed or the time ran out.
    bool ReadUntil(const std::string& what, int timeoutMs = 5000) {
        const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (received_.find(what) == std::string::npos) {
            if (!ReadSome(end)) return false;
        }
        return true;
    }
    // Reads until the relay closes the connection; false when it stays open.
    bool ReadUntilClosed(int timeoutMs = 5000) {
        const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (ReadSome(end)) {
        }
        return closed_;
    }
    const std::string& Received() const { return received_; }

private:
    bool ReadSome(Clock::time_point end) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0 || closed_) return false;
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) return false;
        char buffer[65536];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0) {
            closed_ = true;
            return false;
        }
        received_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    int fd_ = -1;
    bool connected_ = false;
    bool closed_ = false;
    std::string received_;
};

class RelayServerTest : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server.Start("127.0.0.1", 0, &error)) << error;
        server.SetForwarding(true);
    }
    // A client past the login prompt.
    std::unique_ptr<Client> LoggedIn(const std::string& call = "q1abc", int receiveBuffer = 0) {
        auto c = std::make_unique<Client>(server.Port(), receiveBuffer);
        EXPECT_TRUE(c->ReadUntil("login: "));
        c->Send(call + "\r\n");
        EXPECT_TRUE(c->ReadUntil(" de ORVALE >\r\n"));
        return c;
    }
    std::vector<std::string> Forwarded() {
        std::lock_guard guard(lock);
        return forwarded;
    }
    static bool WaitFor(const std::function<bool()>& done, int ms = 5000) {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        while (!done() && Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return done();
    }

    std::mutex lock;
    std::vector<std::string> forwarded;
    std::vector<Clock::time_point> forwardTimes;
    RelayServer server{[this](const std::string& call, const std::string& line) {
        std::lock_guard guard(lock);
        forwarded.push_back(call + ": " + line);
        forwardTimes.push_back(Clock::now());
    }};
    const std::string spot =
        "DX de Q5AAA:     14025.0  Q1XYZ        CW                             1200Z\r\n";
};

TEST_F(RelayServerTest, ALoggedInClientGetsTheLinesAndItsCommandsArePassedOnOneASecond) {
    Client early(server.Port());
    ASSERT_TRUE(early.ReadUntil("login: "));
    EXPECT_EQ(early.Received(), "Orvale spot relay\r\n\r\nlogin: ");
    ASSERT_TRUE(WaitFor([&] { return server.ClientCount() == 1; }));
    server.Publish(spot);  // nobody has logged in: it goes nowhere

    early.Send("q1abc\r\n");
    ASSERT_TRUE(
        early.ReadUntil("Hello Q1ABC, this is Orvale's spot relay.\r\nQ1ABC de ORVALE >\r\n"));
    server.Publish(spot);
    ASSERT_TRUE(early.ReadUntil(spot));
    EXPECT_EQ(early.Received().find(spot), early.Received().rfind(spot));

    early.Send("sh/dx 10\r\nset/nodx\r\n\r\naccept/spots on hf\r\n");
    ASSERT_TRUE(WaitFor([&] { return Forwarded().size() == 3; }, 10000));
    EXPECT_EQ(Forwarded(), (std::vector<std::string>{"Q1ABC: sh/dx 10", "Q1ABC: set/nodx",
                                                     "Q1ABC: accept/spots on hf"}));
    // Never two within a second: a slow machine only spaces them further. The relay's worker
    // and this test read the clock at different moments, so a gap may look a little short
    // (999.98 ms was seen); a second line let through at once would show a gap near 0.
    for (std::size_t i = 1; i < forwardTimes.size(); ++i)
        EXPECT_GE(forwardTimes[i] - forwardTimes[i - 1],
                  std::chrono::milliseconds(RelayServer::kForwardIntervalMs - 50));

    // Without a connection to pass them to, the client is told.
    server.SetForwarding(false);
    early.Send("sh/dx\r\n");
    EXPECT_TRUE(early.ReadUntil("Commands are not passed on by this relay.\r\n"));
    EXPECT_EQ(Forwarded().size(), 3u);
}

TEST_F(RelayServerTest, ByeAndTheOtherLogoutWordsEndTheClientAndAreNeverPassedOn) {
    for (const char* word : {"bye", "BYE", "q", "quit", "exit"}) {
        auto c = LoggedIn();
        c->Send(std::string(word) + "\r\n");
        EXPECT_TRUE(c->ReadUntil("73 Q1ABC\r\n")) << word;
        EXPECT_TRUE(c->ReadUntilClosed()) << word;
    }
    EXPECT_TRUE(Forwarded().empty());
    EXPECT_EQ(server.CutOffCount(), 0);
    EXPECT_TRUE(WaitFor([&] { return server.ClientCount() == 0; }));
}

TEST_F(RelayServerTest, JunkCutsTheClientOffWithNothingPassedOn) {
    struct Case {
        const char* what;
        bool login;  // sent after the login
        std::string junk;
    };
    std::string commands;
    for (int i = 0; i < 100; ++i) commands += "sh/dx " + std::to_string(i) + "\r\n";
    const Case cases[] = {
        {"a 10 MB line", true, std::string(10 * 1000 * 1000, 'x')},
        {"a NUL byte", true, std::string("sh/dx\0 10\r\n", 11)},
        {"a flood of commands", true, commands},
        {"junk for a callsign", false, "!!\r\n%%\r\n$$\r\n"},
        {"a long login line", false, std::string(5000, 'Q')},
    };
    int cutOff = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Client> client;
        if (c.login) {
            client = LoggedIn();
        } else {
            client = std::make_unique<Client>(server.Port());
            ASSERT_TRUE(client->ReadUntil("login: "));
        }
        client->Send(c.junk);  // may fail part way: the relay closes on it
        EXPECT_TRUE(client->ReadUntilClosed());
        EXPECT_EQ(server.CutOffCount(), ++cutOff);
    }
    // The flood had at most its first line passed on before it was cut off.
    std::this_thread::sleep_for(std::chrono::milliseconds(RelayServer::kForwardIntervalMs + 200));
    EXPECT_LE(Forwarded().size(), 1u);
    for (const std::string& line : Forwarded()) EXPECT_EQ(line, "Q1ABC: sh/dx 0");
    // The relay goes on for the others.
    auto fine = LoggedIn("Q2ABC");
    server.Publish(spot);
    EXPECT_TRUE(fine->ReadUntil(spot));
}

TEST_F(RelayServerTest, AClientThatNeverReadsIsCutOffWhileTheOthersGetEverything) {
    auto stuck = LoggedIn("Q1STUCK", 4096);
    auto reader = LoggedIn("Q2READ", 4 * 1024 * 1024);
    std::atomic<std::size_t> got{0};
    std::atomic<bool> done{false};
    std::string text;
    std::thread reading([&] {
        char buffer[65536];
        while (!done) {
            pollfd p{reader->Fd(), POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const ssize_t n = ::recv(reader->Fd(), buffer, sizeof buffer, 0);
            if (n <= 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
            got += static_cast<std::size_t>(n);
        }
    });
    // 8 MB of spots in steps of half a queue, each once the reader has had the one before:
    // Publish never waits for anyone, and only the client that does not read falls behind.
    std::string chunk;
    while (chunk.size() < RelayServer::kQueueBytes / 2) chunk += spot;
    std::size_t published = 0;
    while (published < 8 * 1024 * 1024) {
        server.Publish(chunk);
        published += chunk.size();
        ASSERT_TRUE(WaitFor([&] { return got >= published; }, 20000)) << published;
    }
    done = true;
    reading.join();
    EXPECT_EQ(server.CutOffCount(), 1);
    EXPECT_TRUE(stuck->ReadUntilClosed(10000));
    EXPECT_EQ(got.load(), published);
    EXPECT_EQ(text.size() % spot.size(), 0u);
    EXPECT_EQ(text.substr(text.size() - spot.size()), spot);
    EXPECT_EQ(server.LoggedInCount(), 1);
}

TEST_F(RelayServerTest, TwentyConnectsLeaveNoClientBehindAndAtMostEightAtOnce) {
    for (int i = 0; i < 20; ++i) {
        auto c = LoggedIn("Q" + std::to_string(i) + "AB");
        c->Close();
    }
    ASSERT_TRUE(WaitFor([&] { return server.ClientCount() == 0; }));
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < 20; ++i) clients.push_back(std::make_unique<Client>(server.Port()));
    int greeted = 0, refused = 0;
    for (auto& c : clients) {
        // The greeting comes to those taken; the others are told and let go.
        if (c->ReadUntil("login: ", 3000)) {
            ++greeted;
        } else if (c->Received().find("Sorry, the relay takes no more clients.\r\n") !=
                   std::string::npos) {
            ++refused;
            EXPECT_TRUE(c->ReadUntilClosed());
        }
    }
    EXPECT_EQ(greeted, RelayServer::kMostClients);
    EXPECT_EQ(refused, 20 - RelayServer::kMostClients);
    clients.clear();
    ASSERT_TRUE(WaitFor([&] { return server.ClientCount() == 0; }));
    auto again = LoggedIn();
    server.Publish(spot);
    EXPECT_TRUE(again->ReadUntil(spot));
    EXPECT_EQ(server.CutOffCount(), 0);
}

TEST_F(RelayServerTest, StopTellsTheClientsAndAnAddressInUseIsRefused) {
    auto c = LoggedIn();
    RelayServer second(nullptr);
    std::string error;
    EXPECT_FALSE(second.Start("127.0.0.1", server.Port(), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(second.Start("localhost", 0, &error));
    EXPECT_EQ(error, "the address localhost is no IPv4 address");
    EXPECT_FALSE(second.Running());

    server.Stop();
    EXPECT_FALSE(server.Running());
    EXPECT_TRUE(c->ReadUntil("The relay is closing.\r\n"));
    EXPECT_TRUE(c->ReadUntilClosed());
    server.Publish(spot);  // nothing to hand it to, and nothing breaks
    EXPECT_EQ(server.ClientCount(), 0);
}

}  // namespace
