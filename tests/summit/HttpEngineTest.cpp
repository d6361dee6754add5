// The HTTP engine against a real HTTP server on loopback: status sequences, stopping,
// abandoning and destroying, and what goes on the wire.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/ProgramFolder.h"
#include "platform/Text.h"
#include "summit/CHttpEngine.h"
#include "support/HttpStatusRecorder.h"
#include "support/HttpTestServer.h"
#include "support/Watchdog.h"

namespace {

using Codes = std::vector<int>;

// The folder the loopback server serves; a URL under /fixtures/ returns the file of that name from
// it, as the stored DxSpots.aspx compared with its fixture shows.
QString FixtureFolder() {
    return HttpTestServer::SupportFolder() + QStringLiteral("/../summit/fixtures");
}

// Gives the whole file, or an empty array when it cannot be opened, so a missing stored file shows
// up as empty in comparisons.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One loopback server for the whole suite; each test gets its own temporary program folder, status
// recorder and engine, with the engine reporting to the recorder.
class HttpEngineTest : public testing::Test {
protected:
    // The server is made once in SetUpTestSuite and deleted in TearDownTestSuite, so all tests
    // share it and its port.
    static void SetUpTestSuite() { server_ = new HttpTestServer(FixtureFolder()); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(server_->Running()) << "the loopback HTTP server did not start";
        ASSERT_TRUE(folder_.isValid());
        // The program folder is this test's temporary folder; Archived builds paths in
        // platform::ArchiveFolder(), and tests that expect no stored file rely on each test
        // starting without earlier downloads.
        platform::SetProgramFolder(folder_.path());
        engine_.SetOwnerWindow(recorder_.Handle());
        engine_.SetAccessType(1);  // direct: the machine's own proxy settings play no part
    }
    QString Url(const char* path) const { return server_->Url(QString::fromLatin1(path)); }
    // Runs the event loop while the engine says it is busy, so queued reports reach the recorder;
    // callers assert on the result so that no check runs while a transfer is still going.
    bool Idle() {
        return RunUntilIdle([this] { return engine_.IsBusy(); });
    }
    // Where a download is stored: the archive folder plus the last segment of the URL path without
    // its query, so /fixtures/DxSpots.aspx?count=25&range=1 becomes DxSpots.aspx and /status/404
    // becomes 404.
    QString Archived(const QString& name) const { return platform::ArchiveFolder() + "/" + name; }

    static HttpTestServer* server_;
    QTemporaryDir folder_;
    HttpStatusRecorder recorder_;
    CHttpEngine engine_;
};
HttpTestServer* HttpEngineTest::server_ = nullptr;

// Each case runs one GET and compares the codes sent, leaving out the byte counts, with the stored
// file; the redirect case is stored under the requested name, redirect, yet holds the listing's
// content.
TEST_F(HttpEngineTest, StatusSequencesAndStoredFiles) {
    const QByteArray listing = ReadAll(FixtureFolder() + "/DxSpots.aspx");
    ASSERT_FALSE(listing.isEmpty());
    struct Case {
        const char* path;
        Codes sent;  // without the byte counts (19)
        const char* file;
        qint64 size;  // -1: no file
    } cases[] = {
        {"/fixtures/DxSpots.aspx?count=25&range=1",
         {7, 13, 14, 8, 18},
         "DxSpots.aspx",
         listing.size()},
        {"/redirect", {7, 13, 14, 8, 18}, "redirect", listing.size()},
        {"/slow", {7, 13, 14, 8, 18}, "slow", 2600},
        {"/status/404", {7, 8, 11}, "404", -1},
        {"/status/500", {7, 8, 12}, "500", -1},
        {"/status/204", {7, 8, 12}, "204", -1},
        {"/auth", {7, 8, 35}, "auth", -1},          // no stored login: the owner may ask
        {"/cut", {7, 13, 14, 8, 16}, "cut", 2000},  // read failure leaves the partial file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The recorder keeps the codes of earlier cases, so each case starts from an empty list.
        recorder_.codes.clear();
        ASSERT_TRUE(engine_.Get(Url(c.path)));
        ASSERT_TRUE(Idle());
        EXPECT_EQ(recorder_.SentCodesWithoutCounts(), c.sent);
        QFileInfo stored(Archived(c.file));
        // FilePath is set from the URL whether or not a file is stored.
        EXPECT_EQ(engine_.FilePath(), stored.filePath());
        if (c.size < 0) {
            EXPECT_FALSE(stored.exists());
            // A failure before the body is read sends no byte counts.
            EXPECT_TRUE(recorder_.Counts().empty());
            continue;
        }
        ASSERT_TRUE(stored.exists());
        EXPECT_EQ(stored.size(), c.size);
        // Counts grow by at most 1024 a read; a completed download repeats the total once
        // after the last, empty read.
        std::vector<std::intptr_t> counts = recorder_.Counts();
        ASSERT_FALSE(counts.empty());
        std::intptr_t previous = 0;
        // For the 2600-byte /slow, counts such as 1024, 2048, 2600, 2600 pass: they never fall,
        // each step is at most 1024, and they end at the size.
        for (std::size_t i = 0; i < counts.size(); ++i) {
            EXPECT_GE(counts[i], previous);
            EXPECT_LE(counts[i] - previous, 1024);
            previous = counts[i];
        }
        EXPECT_EQ(counts.back(), c.size);
        // The repeated total is checked only where the end code 18 was sent; the cut download,
        // which ends with 16, is not held to it.
        if (recorder_.Has(18)) {
            ASSERT_GE(counts.size(), 2u);
            EXPECT_EQ(counts[counts.size() - 2], counts.back());
        }
    }
    EXPECT_EQ(ReadAll(Archived("DxSpots.aspx")), listing);
    EXPECT_EQ(ReadAll(Archived("redirect")), listing);
}

TEST_F(HttpEngineTest, FileThatCannotBeCreatedEndsWithTheWriteFailure) {
    // A folder under the file's name keeps the file from being created; SentCodes here includes
    // the counts and none is expected, so the failure comes before any body byte is reported, with
    // 17 in place of 18.
    ASSERT_TRUE(QDir().mkpath(Archived("DxSpots.aspx")));  // a folder where the file should be
    ASSERT_TRUE(engine_.Get(Url("/fixtures/DxSpots.aspx")));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(recorder_.SentCodes(), (Codes{7, 13, 14, 8, 17}));
}

// The archive is the program's own: a link there (to the user's file, or to nothing) and a
// FIFO are replaced by the downloaded file, never written through or waited for.
TEST_F(HttpEngineTest, ALinkOrAFifoInTheArchiveIsReplacedNotWrittenThrough) {
    const QByteArray listing = ReadAll(FixtureFolder() + "/DxSpots.aspx");
    ASSERT_TRUE(QDir().mkpath(platform::ArchiveFolder()));
    const QString mine = folder_.filePath("mine.txt");
    QFile file(mine);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("mine\n") == 5);
    file.close();
    auto encoded = [](const QString& path) { return QFile::encodeName(path); };
    // DxSpots.aspx becomes a link to the user's file mine.txt, and redirect becomes a link to
    // made.txt, which does not exist.
    ASSERT_EQ(::symlink(encoded(mine).constData(), encoded(Archived("DxSpots.aspx")).constData()),
              0);
    ASSERT_EQ(::symlink(encoded(folder_.filePath("made.txt")).constData(),
                        encoded(Archived("redirect")).constData()),
              0);
    // Opening a FIFO for writing blocks until something opens it for reading, so writing through
    // this one would hang the download.
    ASSERT_EQ(::mkfifo(encoded(Archived("slow")).constData(), 0600), 0);
    Watchdog watchdog("downloading over a link and a FIFO");
    for (const char* path : {"/fixtures/DxSpots.aspx", "/redirect", "/slow"}) {
        SCOPED_TRACE(path);
        recorder_.codes.clear();
        ASSERT_TRUE(engine_.Get(Url(path)));
        ASSERT_TRUE(Idle());
        EXPECT_EQ(recorder_.SentCodesWithoutCounts(), (Codes{7, 13, 14, 8, 18}));
        EXPECT_TRUE(QFileInfo(engine_.FilePath()).isFile());
        EXPECT_FALSE(QFileInfo(engine_.FilePath()).isSymLink());
    }
    EXPECT_EQ(ReadAll(Archived("DxSpots.aspx")), listing);
    // The link's target keeps its five bytes and the dangling link's target is never created, so
    // each link was replaced rather than followed.
    EXPECT_EQ(ReadAll(mine), "mine\n");
    EXPECT_FALSE(QFile::exists(folder_.filePath("made.txt")));
    // Where the FIFO stood there is now the full 2600-byte /slow answer as a plain file.
    EXPECT_EQ(QFileInfo(Archived("slow")).size(), 2600);
}

TEST_F(HttpEngineTest, ProgressEventsArePostedInTheirPlace) {
    ASSERT_TRUE(engine_.Get(Url("/redirect")));
    ASSERT_TRUE(Idle());
    // Index of the first report with this code, or -1 when it was never sent.
    auto at = [&](int code) {
        for (std::size_t i = 0; i < recorder_.codes.size(); ++i)
            if (recorder_.codes[i].code == code) return static_cast<int>(i);
        return -1;
    };
    EXPECT_GE(at(22), 0);       // connecting
    EXPECT_GT(at(23), at(7));   // connected, after the activity began
    EXPECT_GT(at(24), at(23));  // the redirect
    EXPECT_GT(at(15), at(14));  // receiving: after the length, before the first count
    EXPECT_LT(at(15), at(19));
    EXPECT_GT(at(25), at(15));  // request complete, before the end
    EXPECT_LT(at(25), at(18));
    EXPECT_FALSE(recorder_.Has(26));  // a completed download is not completed twice
    EXPECT_EQ(recorder_.codes.back().code, 18);
}

// Each refused start sends exactly one code and leaves the engine idle: 0 for an empty URL with
// GET or POST, 1 for a POST with an empty body, 2 for a URL with a blank in it, 27 for a body of
// 2048 characters.
TEST_F(HttpEngineTest, StartFailuresReportOneCodeAndStartNothing) {
    struct Case {
        bool post;
        QString url, body;
        int code;
    } cases[] = {
        {false, "", "", 0},
        {true, "", "a=1", 0},
        {true, Url("/echo"), "", 1},
        {false, "http://exa mple.com/x", "", 2},
        {true, Url("/echo"), QString(2048, QLatin1Char('a')), 27},  // refused, never cut
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        recorder_.codes.clear();
        bool started = c.post ? engine_.Post(c.url, c.body) : engine_.Get(c.url);
        EXPECT_FALSE(started);
        EXPECT_FALSE(engine_.IsBusy());
        ASSERT_EQ(recorder_.codes.size(), 1u);
        EXPECT_EQ(recorder_.codes[0].code, c.code);
        // Each of these codes has a text for the user.
        EXPECT_FALSE(CHttpEngine::StatusText(c.code).isEmpty());
    }
}

TEST_F(HttpEngineTest, UrlWithoutSchemeIsFetchedOverHttp) {
    QString bare =
        QStringLiteral("127.0.0.1:%1/fixtures/DxSpots.aspx?count=25&range=1").arg(server_->Port());
    ASSERT_TRUE(engine_.Get(bare));
    EXPECT_EQ(engine_.Url(), "http://" + bare);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(recorder_.SentCodesWithoutCounts(), (Codes{7, 13, 14, 8, 18}));
    EXPECT_TRUE(QFileInfo::exists(Archived("DxSpots.aspx")));
}

TEST_F(HttpEngineTest, RefusedConnectionFailsTheSend) {
    unsigned closedPort;
    {
        // A server made and destroyed at once leaves a loopback port nobody listens on, so the
        // connection is refused and the send ends with 33.
        HttpTestServer gone(FixtureFolder());
        closedPort = gone.Port();
    }
    ASSERT_TRUE(engine_.Get(QStringLiteral("http://127.0.0.1:%1/x").arg(closedPort)));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(recorder_.SentCodes(), (Codes{7, 8, 33}));
}

TEST_F(HttpEngineTest, StopBeforeTheRequestIsSent) {
    recorder_.onCode = [&](int code, std::intptr_t) {
        // Stopping from the first report's handler ends with 5 after 8, and no file is stored.
        if (code == 7) engine_.Stop();
    };
    ASSERT_TRUE(engine_.Get(Url("/fixtures/DxSpots.aspx")));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(recorder_.SentCodes(), (Codes{7, 8, 5}));
    EXPECT_FALSE(QFileInfo::exists(Archived("DxSpots.aspx")));

    // Stopped at once: it ends at whichever check comes first.
    recorder_.onCode = nullptr;
    recorder_.codes.clear();
    ASSERT_TRUE(engine_.Get(Url("/fixtures/DxSpots.aspx")));
    // Stop comes straight after Get, with no event loop run in between.
    engine_.Stop();
    ASSERT_TRUE(Idle());
    Codes sent = recorder_.SentCodes();
    EXPECT_TRUE(sent == Codes{5} || sent == (Codes{7, 8, 5})) << ::testing::PrintToString(sent);
}

TEST_F(HttpEngineTest, StopWhileTheServerIsSilentEndsTheWait) {
    recorder_.onCode = [&](int code, std::intptr_t) {
        // The stop comes 300 ms in, while the server has sent no header yet, and ends the wait
        // with 5.
        if (code == 7) QTimer::singleShot(300, [&] { engine_.Stop(); });
    };
    ASSERT_TRUE(engine_.Get(Url("/stall-headers")));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(recorder_.SentCodes(), (Codes{7, 8, 5}));
}

TEST_F(HttpEngineTest, StopDuringTheBodyCompletesWithWhatArrived) {
    bool stopping = false;
    recorder_.onCode = [&](int code, std::intptr_t total) {
        // stopping makes sure only one stop is scheduled, on the first count of 2048 bytes.
        if (code == 19 && total == 2048 && !stopping) {
            stopping = true;
            QTimer::singleShot(200, [&] { engine_.Stop(); });  // the server is silent by then
        }
    };
    ASSERT_TRUE(engine_.Get(Url("/stall")));
    ASSERT_TRUE(Idle());
    // A stop during the body ends as a completed download, 18 rather than 5, with the file cut to
    // what had arrived.
    EXPECT_EQ(recorder_.SentCodesWithoutCounts(), (Codes{7, 13, 14, 8, 18}));
    EXPECT_EQ(recorder_.Counts().back(), 2048);
    EXPECT_EQ(QFileInfo(Archived("stall")).size(), 2048);  // shortened, not 100000
}

TEST_F(HttpEngineTest, StopWhileACountIsHandledKeepsThatPiece) {
    recorder_.onCode = [&](int code, std::intptr_t) {
        if (code == 19) engine_.Stop();
    };
    ASSERT_TRUE(engine_.Get(Url("/slow")));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(recorder_.SentCodesWithoutCounts(), (Codes{7, 13, 14, 8, 18}));
    ASSERT_EQ(recorder_.Counts().size(), 1u);  // no more reads after the stop
    qint64 kept = QFileInfo(Archived("slow")).size();
    // The stored size equals the only count reported, below the full 2600.
    EXPECT_EQ(kept, recorder_.Counts().back());
    EXPECT_LT(kept, 2600);
}

TEST_F(HttpEngineTest, AStartWhileRunningIsRefusedAndChangesNothing) {
    ASSERT_TRUE(engine_.Get(Url("/stall")));
    QString running = engine_.Url();
    ASSERT_TRUE(PumpUntil([&] { return recorder_.Has(19); }));
    // While /stall runs, both a GET and a POST are refused, and Url and FilePath still name the
    // running transfer.
    EXPECT_FALSE(engine_.Get(Url("/fixtures/DxSpots.aspx")));
    EXPECT_FALSE(engine_.Post(Url("/echo"), "a=1"));
    EXPECT_EQ(engine_.Url(), running);
    EXPECT_EQ(engine_.FilePath(), Archived("stall"));
    engine_.Stop();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(recorder_.SentCodesWithoutCounts(), (Codes{7, 13, 14, 8, 18}));
    // The refused starts left no stored files behind.
    EXPECT_FALSE(QFileInfo::exists(Archived("DxSpots.aspx")));
    EXPECT_FALSE(QFileInfo::exists(Archived("echo")));
}

TEST_F(HttpEngineTest, CompletionIsHandledWhileTheWorkerWaits) {
    qint64 sizeAtCompletion = -1;
    bool secondStart = true;
    recorder_.onCode = [&](int code, std::intptr_t) {
        if (code != 18) return;
        // By the time 18 is handled, the stored file already has its full size.
        sizeAtCompletion = QFileInfo(Archived("DxSpots.aspx")).size();
        secondStart = engine_.Get(Url("/fixtures/DxSpots.aspx"));
    };
    ASSERT_TRUE(engine_.Get(Url("/fixtures/DxSpots.aspx")));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(sizeAtCompletion, ReadAll(FixtureFolder() + "/DxSpots.aspx").size());
    EXPECT_FALSE(secondStart);  // the worker still runs while its completion is handled
    recorder_.onCode = nullptr;
    EXPECT_TRUE(engine_.Get(Url("/fixtures/DxSpots.aspx")));  // and is gone afterwards
    ASSERT_TRUE(Idle());
}

TEST_F(HttpEngineTest, AbandonedRequestNeverTouchesTheNextOne) {
    ASSERT_TRUE(engine_.Get(Url("/stall")));
    ASSERT_TRUE(PumpUntil([&] { return recorder_.Has(19); }));
    // CloseHandles abandons the stalled transfer and the engine is idle at once; since the codes
    // are cleared after it, any late report of the old transfer would show in the next sequence.
    engine_.CloseHandles();
    EXPECT_FALSE(engine_.IsBusy());
    recorder_.codes.clear();
    ASSERT_TRUE(engine_.Get(Url("/fixtures/DxSpots.aspx")));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(recorder_.SentCodesWithoutCounts(), (Codes{7, 13, 14, 8, 18}));
}

TEST_F(HttpEngineTest, AbandonFromInsideAReportEndsTheReports) {
    recorder_.onCode = [&](int code, std::intptr_t) {
        if (code == 13) engine_.CloseHandles();
    };
    ASSERT_TRUE(engine_.Get(Url("/fixtures/DxSpots.aspx")));
    ASSERT_TRUE(Idle());
    // Pumping 200 ms more gives any late report time to arrive; none comes after 13.
    PumpFor(200);
    EXPECT_EQ(recorder_.SentCodes(), (Codes{7, 13}));
}

TEST_F(HttpEngineTest, DestroyingTheEngineNeverWaitsForTheOwner) {
    // The worker blocks on a report that this thread does not handle before the engine goes.
    auto engine = std::make_unique<CHttpEngine>();
    engine->SetOwnerWindow(recorder_.Handle());
    engine->SetAccessType(1);
    ASSERT_TRUE(engine->Get(Url("/fixtures/DxSpots.aspx")));
    // The worker runs for 300 ms while this thread handles no events, so its reports wait, and
    // reset destroys the engine before they can be taken.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    engine.reset();
    PumpFor(300);
    // Not even the first reports reach the recorder once the engine is gone.
    EXPECT_TRUE(recorder_.codes.empty());

    // And a transfer on a silent connection ends with it.
    engine = std::make_unique<CHttpEngine>();
    engine->SetOwnerWindow(recorder_.Handle());
    engine->SetAccessType(1);
    ASSERT_TRUE(engine->Get(Url("/stall-headers")));
    ASSERT_TRUE(PumpUntil([&] { return recorder_.Has(7); }));
    PumpFor(300);
    // The engine goes while the server stays silent; the count of codes taken right after must not
    // grow over the next 300 ms.
    engine.reset();
    std::size_t seen = recorder_.codes.size();
    PumpFor(300);
    EXPECT_EQ(recorder_.codes.size(), seen);
}

TEST_F(HttpEngineTest, PostBodyGoesOnTheWireAsEightBitText) {
    // ü is U+00FC, which goes on the wire as the single byte 0xFC, as platform::ToLatin1 gives it.
    QString body = QStringLiteral("ctl00$content$callSign=OH2XX&text=Gr") + QChar(0xFC) +
                   QStringLiteral("n+5%2F9+73");
    ASSERT_TRUE(engine_.Post(Url("/echo"), body));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(recorder_.SentCodesWithoutCounts(), (Codes{7, 13, 14, 8, 18}));
    EXPECT_EQ(ReadAll(Archived("echo")), platform::ToLatin1(body));

    // A body of exactly kMaxFormBytes characters is accepted and sent whole, so the limit is
    // inclusive.
    QString longest(CHttpEngine::kMaxFormBytes, QLatin1Char('z'));
    ASSERT_TRUE(engine_.Post(Url("/echo"), longest));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(ReadAll(Archived("echo")), longest.toLatin1());
}

TEST_F(HttpEngineTest, RequestHeaders) {
    ASSERT_TRUE(engine_.Get(Url("/headers")));
    ASSERT_TRUE(Idle());
    QByteArray get = ReadAll(Archived("headers"));
    // /headers answers with the request it received, so the stored file shows the request line and
    // headers as they were sent.
    EXPECT_TRUE(get.startsWith("GET /headers HTTP/1.1\r\n")) << get.constData();
    EXPECT_TRUE(
        get.contains("User-Agent: Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.2; "
                     ".NET CLR 1.1.4322;"));
    EXPECT_TRUE(get.contains("CLR 3.5.30729;)\n"));
    EXPECT_TRUE(get.contains("Accept: */*\n"));
    EXPECT_TRUE(get.contains("Pragma: no-cache\n"));
    EXPECT_FALSE(get.contains("Referer"));

    ASSERT_TRUE(engine_.Post(Url("/headers"), "a=1"));
    ASSERT_TRUE(Idle());
    QByteArray post = ReadAll(Archived("headers"));
    EXPECT_TRUE(post.startsWith("POST /headers HTTP/1.1\r\n")) << post.constData();
    EXPECT_TRUE(post.contains("Content-Type: application/x-www-form-urlencoded\n"));
    EXPECT_TRUE(post.contains("Accept: text/html, text/plain, text/csv\n"));
    EXPECT_TRUE(post.contains("Pragma: no-cache\n"));
}

TEST_F(HttpEngineTest, ServerLoginIsGivenWhenAsked) {
    // Without a login the owner hears who asks for one (to ask the user), not a plain
    // "cannot be retrieved".
    std::vector<QString> texts;
    recorder_.onCode = [&](int code, std::intptr_t value) {
        texts.push_back(CHttpEngine::StatusText(code, value));
    };
    ASSERT_TRUE(engine_.Get(Url("/auth")));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(recorder_.SentCodes(), (Codes{7, 8, 35}));
    EXPECT_EQ(texts.back(), QStringLiteral("The server 127.0.0.1:%1 asks for a login (\"summit\")")
                                .arg(server_->Port()));

    recorder_.codes.clear();
    // With no proxy named, the last two arguments are the login given to the server, and /auth
    // then answers with the user name.
    engine_.SetProxy("", "", "ham", "radio73");
    ASSERT_TRUE(engine_.Get(Url("/auth")));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(recorder_.SentCodesWithoutCounts(), (Codes{7, 13, 14, 8, 18}));
    EXPECT_EQ(ReadAll(Archived("auth")), "welcome ham");

    // The earlier success stored auth, so it is removed first to show that the failed login stores
    // nothing.
    QFile::remove(Archived("auth"));
    recorder_.codes.clear();
    engine_.SetProxy("", "", "ham", "wrong");
    ASSERT_TRUE(engine_.Get(Url("/auth")));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(recorder_.SentCodes(), (Codes{7, 8, 35}));  // asked once more, then given up
    EXPECT_EQ(texts.back(),
              QStringLiteral("The server 127.0.0.1:%1 did not accept the login (\"summit\")")
                  .arg(server_->Port()));
    EXPECT_FALSE(QFileInfo::exists(Archived("auth")));
}

TEST_F(HttpEngineTest, StatusTexts) {
    // The count code carries its value in the text; 7 and 8 have no text at all.
    EXPECT_EQ(CHttpEngine::StatusText(19, 2300), "Received 2300 bytes");
    EXPECT_EQ(CHttpEngine::StatusText(22), "Connecting to server... ");
    EXPECT_EQ(CHttpEngine::StatusText(14), "Quering content length...");
    EXPECT_TRUE(CHttpEngine::StatusText(7).isEmpty());
    EXPECT_TRUE(CHttpEngine::StatusText(8).isEmpty());
}

}  // namespace
