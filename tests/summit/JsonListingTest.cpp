// The site's JSON spot list: the same rows as the HTML listing of the same spots, listing
// lines written like cluster spot lines, and answers that are not a good spot list.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "summit/JsonListing.h"
#include "summit/ListingParser.h"
#include "support/HttpTestServer.h"

namespace {

QByteArray Fixture(const char* name) {
    QFile f(HttpTestServer::SupportFolder() + "/../summit/fixtures/" + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

ListingPageState At(const QString& url) {
    ListingPageState s;
    s.currentUrl = url;
    s.searchUrl = "http://s/Search.aspx";
    s.postUrl = "http://s/SendSpot.aspx";
    return s;
}

std::vector<std::pair<QString, QString>> Rows(const ListingResult& r) {
    std::vector<std::pair<QString, QString>> rows;
    for (const ListingRow& row : r.rows) rows.emplace_back(row.callsign, row.frequency);
    return rows;
}

}  // namespace

TEST(JsonListing, SameRowsAsTheHtmlListingOfTheSameSpots) {
    const QByteArray html = Fixture("DxSpots.aspx");
    const QByteArray json = Fixture("spots.json");
    ASSERT_FALSE(html.isEmpty());
    ASSERT_FALSE(json.isEmpty());
    QTemporaryDir dir;
    const QString htmlPath = dir.filePath("DxSpots.aspx"), jsonPath = dir.filePath("spots");
    for (auto [path, bytes] : {std::pair{htmlPath, html}, std::pair{jsonPath, json}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The page's URL decides how its stored answer is read.
    auto fromHtml = ListingParser::ParseFile(htmlPath, At("http://s/DxSpots.aspx?count=25"));
    auto fromJson = ListingParser::ParseFile(jsonPath, At("https://s/api/v1/spots?limit=25"));
    ASSERT_TRUE(fromHtml && fromJson);
    EXPECT_TRUE(fromJson->error.isEmpty()) << fromJson->error.toStdString();
    EXPECT_TRUE(fromJson->note.isEmpty());
    ASSERT_EQ(fromHtml->rows.size(), 25u);
    EXPECT_TRUE(fromJson->fillTable);
    EXPECT_EQ(Rows(*fromJson), Rows(*fromHtml));
    ASSERT_EQ(fromJson->rawLines.size(), 25);
    EXPECT_EQ(fromJson->rawLines[0],
              "DX de OH2BH:     14025.0  JA1XYZ       CW 599 tnx QSO                 1259Z");
    // Each line holds its row's callsign and frequency, which is what Details looks for.
    for (std::size_t i = 0; i < fromJson->rows.size(); ++i) {
        EXPECT_TRUE(fromJson->rawLines[int(i)].contains(fromJson->rows[i].callsign));
        EXPECT_TRUE(fromJson->rawLines[int(i)].contains(fromJson->rows[i].frequency));
    }
}

TEST(JsonListing, SpotLinesAndUrls) {
    // The frequency ends in column 23, the call starts in column 26, the time in column 70.
    const QString line = json_listing::SpotLine("W1AW", "7005.5", "VK9DX", "FT8", "0102Z");
    EXPECT_EQ(line.indexOf("7005.5") + 6, 24);
    EXPECT_EQ(line.indexOf("VK9DX"), 26);
    EXPECT_EQ(line.indexOf("0102Z"), 70);
    // A long spotter pushes the rest along but keeps a blank between the fields.
    EXPECT_EQ(json_listing::SpotLine("EA8/DL1ABC/P-#", "10368100.0", "K1A", "", ""),
              "DX de EA8/DL1ABC/P-#: 10368100.0  K1A");
    EXPECT_EQ(json_listing::UtcText("2024-03-01T07:05:59"), "0705Z");
    EXPECT_EQ(json_listing::UtcText("07:05"), "");
    EXPECT_EQ(json_listing::UtcText("2024-03-01 07:05:59"), "");

    EXPECT_TRUE(json_listing::IsJsonListingUrl("https://www.dxsummit.fi/api/v1/spots"));
    EXPECT_TRUE(json_listing::IsJsonListingUrl("www.dxsummit.fi/api/v1/spots/?limit=5"));
    EXPECT_FALSE(json_listing::IsJsonListingUrl("http://s/api/v1/spots.aspx"));
    EXPECT_FALSE(json_listing::IsJsonListingUrl("http://s/DxSpots.aspx?x=/api/v1/spots"));
}

TEST(JsonListing, AnswersThatAreNotAGoodSpotList) {
    const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');
    const QByteArray longCall =
        "[{\"dx_call\":\"" + QByteArray(1000, 'K') + "\",\"frequency\":7000}]";
    struct Case {
        const char* what;
        QByteArray body;
        bool error;                  // nothing changes, the status says why
        std::vector<QString> calls;  // the rows left
        const char* note;
    } cases[] = {
        {"not JSON", "<html>Service unavailable</html>", true, {}, ""},
        {"cut short", "[{\"dx_call\":\"K1A\",\"frequency\":70", true, {}, ""},
        {"an object", "{\"spots\":[]}", true, {}, ""},
        {"deep nesting", deep, true, {}, ""},
        {"empty list", "[]", false, {}, ""},
        {"wrong types",
         R"([{"dx_call":5,"frequency":7000},{"dx_call":"K1A","frequency":"7000"},
             {"dx_call":"K1B","frequency":7001,"de_call":7,"info":[1],"time":3},1,null,"x"])",
         false,
         {"K1B"},
         "5 of 6 spots could not be read"},
        {"missing fields",
         R"([{"frequency":7000},{"dx_call":"K1A"},{}])",
         false,
         {},
         "3 of 3 spots could not be read"},
        {"huge and impossible numbers",
         R"([{"dx_call":"K1A","frequency":1e308},{"dx_call":"K1B","frequency":-7000},
             {"dx_call":"K1C","frequency":0},{"dx_call":"K1D","frequency":2.5e8}])",
         false,
         {"K1D"},
         "3 of 4 spots could not be read"},
        {"a call that is no call", longCall, false, {}, "1 of 1 spots could not be read"},
        {"control characters",
         R"([{"dx_call":"K1\nA","frequency":7000},
             {"dx_call":"K1B","frequency":7000,"info":"two\r\nlines\u0000"}])",
         false,
         {"K1B"},
         "1 of 2 spots could not be read"},
        // Beyond what a double holds: only those entries are left out.
        {"numbers out of range",
         R"([{"dx_call":"K1A","frequency":1e400},{"dx_call":"K1B","frequency":7000,"x":"1e400"},
             {"dx_call":"K1C","frequency":-1e400},{"dx_call":"K1D","frequency":1e-400},
             {"dx_call":"K1E","frequency":7001,"n":[2e308,1]}])",
         false,
         {"K1B", "K1E"},
         "3 of 5 spots could not be read"},
        {"frequencies that read as 0.0 kHz",
         R"([{"dx_call":"K1A","frequency":1e-300},{"dx_call":"K1B","frequency":0.04},
             {"dx_call":"K1C","frequency":0.5}])",
         false,
         {},
         "3 of 3 spots could not be read"},
        // Direction marks and escape sequences are cleaned away; what is left must be a call.
        {"direction marks and escapes",
         R"([{"dx_call":"K1\u202eABC","frequency":7000,"info":"\u202eolleh \u001b[1mhi"},
             {"dx_call":"\u001b[31mK3ABC\u001b[0m","frequency":7001},
             {"dx_call":"K1[A]","frequency":7002},
             {"dx_call":"K1\u00c4","frequency":7003},
             {"dx_call":"K1F","frequency":7004,"de_call":"A B"}])",
         false,
         {"K1ABC", "K3ABC", "K1F"},
         "2 of 5 spots could not be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ListingResult r = json_listing::Parse(c.body);
        EXPECT_EQ(!r.error.isEmpty(), c.error) << r.error.toStdString();
        std::vector<QString> calls;
        for (const ListingRow& row : r.rows) calls.push_back(row.callsign);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(r.fillTable, !c.calls.empty());
        EXPECT_EQ(r.rawLines.size(), qsizetype(c.calls.size()));
        EXPECT_EQ(r.note, QString::fromLatin1(c.note));
        for (const QString& line : r.rawLines) {
            for (QChar ch : line) {
                EXPECT_GE(ch.unicode(), 0x20) << line.toStdString();
                EXPECT_FALSE(ch.unicode() >= 0x202A && ch.unicode() <= 0x202E)
                    << line.toStdString();
            }
        }
    }
    // What is left of a cleaned entry, and a spotter that is no call left out of its line.
    const ListingResult cleaned = json_listing::Parse(
        R"([{"dx_call":"K1\u202eABC","frequency":7000,"info":"\u202eolleh \u001b[1mhi"},
            {"dx_call":"K1F","frequency":7004,"de_call":"A B"}])");
    ASSERT_EQ(cleaned.rawLines.size(), 2);
    EXPECT_EQ(cleaned.rawLines[0], "DX de :           7000.0  K1ABC        olleh hi");
    EXPECT_EQ(cleaned.rawLines[1], "DX de :           7004.0  K1F");

    // An overlong comment is cut, so a listing line stays a line.
    const ListingResult longInfo = json_listing::Parse(
        "[{\"dx_call\":\"K1A\",\"frequency\":7000,\"info\":\"" + QByteArray(10000, 'i') + "\"}]");
    ASSERT_EQ(longInfo.rawLines.size(), 1);
    EXPECT_LT(longInfo.rawLines[0].size(), 300);
}

TEST(JsonListing, AnswersTooLargeToReadAreNotRead) {
    // A hundred thousand listing lines, far beyond the thousand the site serves at most.
    QTemporaryDir dir;
    QFile f(dir.filePath("DxSpots.aspx"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<pre>\r\n");
    const QByteArray line =
        QByteArray("OH2BH          14025.0 JA1XYZ       CW").leftJustified(83) + "EU\r\n";
    for (int i = 0; i < 100000; ++i) f.write(line);
    f.close();
    for (const char* url : {"http://s/DxSpots.aspx", "http://s/api/v1/spots"}) {
        auto r = ListingParser::ParseFile(f.fileName(), At(url));
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->error, ListingParser::TooLargeText());
        EXPECT_TRUE(r->rawLines.isEmpty());
        EXPECT_FALSE(r->fillTable);
    }
}
