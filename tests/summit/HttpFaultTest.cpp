// The web client against a server that sends hostile pages or breaks the connection: every
// fetch ends with a report, and what was stored parses without harm.
#include <gtest/gtest.h>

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

QByteArray Pre(const QByteArray& body) { return "<html><body><pre>\n" + body + "\n</pre></body></html>"; }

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
    cases.push_back({QStringLiteral("http://no-such-host.invalid/DxSpots.aspx"), {7, 8, 9}});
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
