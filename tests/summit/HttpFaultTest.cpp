// The web client against a server that sends hostile pages or breaks the connection: every
// fetch ends with a report, and what was stored parses without harm.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <random>

#include "platform/ProgramFolder.h"
#include "summit/CHttpEngine.h"
#include "summit/ListingParser.h"
#include "support/HttpStatusRecorder.h"
#include "support/HttpTestServer.h"

namespace {

using Codes = std::vector<int>;

QByteArray Pre(const QByteArray& body) {
    return "<html><body><pre>\n" + body + "\n</pre></body></html>";
}

QString FixtureFolder() {
    return HttpTestServer::SupportFolder() + QStringLiteral("/../summit/fixtures");
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A loopback port whose listener takes no more connections: its queue is full and it never
// accepts, so a new connection waits for good, as to a host that drops every packet.
class FullListener {
public:
    FullListener() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(listener_, 0) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        port_ = ntohs(address.sin_port);
        for (int& fd : fillers_) {
            fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        }
    }
    ~FullListener() {
        for (int fd : fillers_) ::close(fd);
        ::close(listener_);
    }
    unsigned Port() const { return port_; }

private:
    int listener_ = -1;
    int fillers_[3] = {-1, -1, -1};
    unsigned port_ = 0;
};

class HttpFailureTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.Running());
        platform::SetProgramFolder(folder_.path());
        engine_.SetOwnerWindow(recorder_.Handle());
        engine_.SetAccessType(1);
        // The texts that come with codes live only while a code is handled.
        recorder_.onCode = [this](int code, std::intptr_t value) {
            texts_.push_back(CHttpEngine::StatusText(code, value));
        };
    }
    // Runs one GET to its end: the codes sent (byte counts left out) and the last text shown.
    Codes Get(const QString& url) {
        recorder_.codes.clear();
        texts_.clear();
        EXPECT_TRUE(engine_.Get(url));
        EXPECT_TRUE(RunUntilIdle([this] { return engine_.IsBusy(); }));
        return recorder_.SentCodesWithoutCounts();
    }
    QString LastText() const { return texts_.empty() ? QString() : texts_.back(); }
    bool Shown(const QString& text) const {
        return std::find(texts_.begin(), texts_.end(), text) != texts_.end();
    }
    QByteArray Stored(const QString& name) const {
        return ReadAll(platform::ArchiveFolder() + "/" + name);
    }

    HttpTestServer server_{FixtureFolder()};
    QTemporaryDir folder_;
    HttpStatusRecorder recorder_;
    CHttpEngine engine_;
    std::vector<QString> texts_;
};

}  // namespace

TEST(HttpFaults, HostilePagesAndBrokenConnectionsEndWithAReport) {
    QTemporaryDir pages;
    std::mt19937 random(7);
    QByteArray noise(64 * 1024, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    QByteArray high;
    for (int c = 0x80; c <= 0xFF; ++c) high.append(static_cast<char>(c));
    const QByteArray spot = "K1ABC       14025.0 Q1XYZ       cw                   1200Z";
    struct Page {
        const char* name;
        QByteArray body;
    } hostile[] = {
        {"random", noise},
        {"high", Pre(high + "\n" + spot)},
        {"ansi", Pre("\x1b[2J\x1b[31m" + spot + "\x1b[0m")},
        {"bels", QByteArray(1000000, '\a')},
        {"malformed", Pre("K1ABC\n      14025.0\n" + QByteArray(5000, 'X') + "\n<pre><pre></pre>")},
        {"cr", Pre(spot + "\r" + spot + "\r")},
    };
    for (const Page& p : hostile) {
        QFile f(pages.filePath(p.name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(p.body);
    }
    HttpTestServer server(pages.path());
    ASSERT_TRUE(server.Running());
    QTemporaryDir folder;
    platform::SetProgramFolder(folder.path());
    HttpStatusRecorder recorder;
    CHttpEngine engine;
    engine.SetOwnerWindow(recorder.Handle());
    engine.SetAccessType(1);

    struct Case {
        QString url;
        Codes sent;  // without the byte counts
    };
    std::vector<Case> cases;
    for (const Page& p : hostile)
        cases.push_back({server.Url(QStringLiteral("/fixtures/") + p.name), {7, 13, 14, 8, 18}});
    cases.push_back({server.Url("/reset"), {7, 13, 14, 8, 16}});  // the partial file stays
    cases.push_back({QStringLiteral("http://no-such-host.invalid/DxSpots.aspx"), {7, 8, 34}});
    ListingPageState state;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        recorder.codes.clear();
        ASSERT_TRUE(engine.Get(c.url));
        ASSERT_TRUE(RunUntilIdle([&] { return engine.IsBusy(); }));
        EXPECT_EQ(recorder.SentCodesWithoutCounts(), c.sent);
        state.currentUrl = state.lastListingUrl = c.url;
        if (auto result = ListingParser::ParseFile(engine.FilePath(), state)) {
            EXPECT_LE(result->rows.size(), static_cast<std::size_t>(result->rawLines.size()));
        }
    }
}

// Each failure says what happened instead of one text for all: also a connection refused and
// a name that is not known, of the server or of the proxy in front of it.
TEST_F(HttpFailureTest, EachFailureSaysWhichItIs) {
    unsigned closedPort;
    {
        HttpTestServer gone(FixtureFolder());
        closedPort = gone.Port();
    }
    FullListener full;
    ASSERT_NE(full.Port(), 0u);
    engine_.SetTimeLimits(2, 2);
    const QString refusedPlace = QStringLiteral("127.0.0.1:%1").arg(closedPort);
    const struct {
        QString url;
        Codes sent;
        QString text;
        QString proxy;  // a named proxy to go through; empty: direct
    } cases[] = {
        {server_.Url("/big-header"),
         {7, 8, 29},
         "The server's answer has a header line that is too long",
         {}},
        {server_.Url("/redirect-file"),
         {7, 8, 30},
         "The server redirected to file:///etc/passwd, which is not followed: only http and "
         "https are",
         {}},
        {server_.Url("/stall-headers"), {7, 8, 31}, "The server sent nothing for 2 seconds", {}},
        {QStringLiteral("http://127.0.0.1:%1/x").arg(full.Port()),
         {7, 8, 31},
         "No connection to the server within 2 seconds",
         {}},
        {QStringLiteral("http://127.0.0.1:%1/x").arg(closedPort),
         {7, 8, 33},
         "Cannot connect to " + refusedPlace + ": connection refused",
         {}},
        {QStringLiteral("http://no-such-host.invalid/x"),
         {7, 8, 34},
         "Cannot find the server no-such-host.invalid: its name is not known",
         {}},
        {server_.Url("/fixtures/DxSpots.aspx"),
         {7, 8, 33},
         "Cannot connect to the proxy " + refusedPlace + ": connection refused",
         refusedPlace},
        {server_.Url("/fixtures/DxSpots.aspx"),
         {7, 8, 34},
         "Cannot find the proxy no-such-proxy.invalid: its name is not known",
         "no-such-proxy.invalid:3128"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        engine_.SetAccessType(c.proxy.isEmpty() ? 1 : 2);
        engine_.SetProxy(c.proxy, {}, {}, {});
        EXPECT_EQ(Get(c.url), c.sent);
        EXPECT_EQ(LastText(), c.text);
    }
    EXPECT_FALSE(QFile::exists(platform::ArchiveFolder() + "/redirect-file"));
}

// A redirect to another port or host is followed and told, so the user sees where the answer
// came from; one on the same server is not worth a word.
TEST_F(HttpFailureTest, ARedirectToAnotherServerIsTold) {
    HttpTestServer other(FixtureFolder());
    ASSERT_TRUE(other.Running());
    const QByteArray listing = ReadAll(FixtureFolder() + "/DxSpots.aspx");
    const QString elsewhere = QStringLiteral("127.0.0.1:%1").arg(other.Port());

    EXPECT_EQ(
        Get(server_.Url(QStringLiteral("/redirect-to/%1/fixtures/DxSpots.aspx").arg(other.Port()))),
        (Codes{7, 32, 13, 14, 8, 18}));
    EXPECT_TRUE(Shown("Redirected to another server: " + elsewhere));
    EXPECT_EQ(Stored("DxSpots.aspx"), listing);

    // By name instead of address: another host on the same port.
    EXPECT_EQ(
        Get(server_.Url(QStringLiteral("/redirect-to/%1/fixtures/DxSpots.aspx").arg(server_.Port()),
                        QStringLiteral("localhost"))),
        (Codes{7, 32, 13, 14, 8, 18}));
    EXPECT_TRUE(
        Shown(QStringLiteral("Redirected to another server: 127.0.0.1:%1").arg(server_.Port())));

    EXPECT_EQ(Get(server_.Url("/redirect")), (Codes{7, 13, 14, 8, 18}));
    EXPECT_EQ(Stored("redirect"), listing);
}

// Compressed answers are asked for, and stored as the page they stand for.
TEST_F(HttpFailureTest, CompressedAnswersAreStoredDecoded) {
    const QByteArray listing = ReadAll(FixtureFolder() + "/DxSpots.aspx");
    EXPECT_EQ(Get(server_.Url("/gzip/DxSpots.aspx")), (Codes{7, 13, 14, 8, 18}));
    EXPECT_EQ(Stored("DxSpots.aspx"), listing);
    for (const HttpStatusRecorder::Code& c : recorder_.codes) {
        if (c.code == 14) {
            EXPECT_LT(c.value, listing.size()) << "the length on the wire";
        }
    }

    Get(server_.Url("/headers"));
    const QByteArray headers = Stored("headers");
    EXPECT_TRUE(headers.contains("Accept-Encoding: ")) << headers.constData();
    EXPECT_TRUE(headers.contains("gzip")) << headers.constData();
}
