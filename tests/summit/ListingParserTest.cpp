// The listing parser on small pages: line classes by length and position, the "<pre>" cut,
// line breaks, entities, the 85-character cut and the table rows.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <map>

#include "summit/ListingParser.h"
#include "support/HttpTestServer.h"

namespace {

// A line of `length` characters, 'x' everywhere except the given positions.
QString Line(int length, std::map<int, char> at = {}) {
    // Each given position is overwritten. For example, Line(5, {{1, ' '}}) gives "x xxx".
    QString s(length, QLatin1Char('x'));
    for (auto [pos, c] : at) s[pos] = QLatin1Char(c);
    return s;
}

// A DX spot as the listing prints it: spotter, frequency ending at position 21, `gap` blanks,
// the DX callsign, a comment; `width` characters in all.
QString Spot(const QString& spotter, const QString& freq, const QString& call, int gap = 1,
             int width = 85, const QString& comment = "CW 599") {
    // The spotter is padded to 13 and the frequency right-aligned in 9, so the frequency ends at
    // index 21. The blanks then follow, and with the default gap the callsign starts at 23.
    QString s = spotter.leftJustified(13) + freq.rightJustified(9) + QString(gap, ' ') +
                call.leftJustified(13) + comment;
    // leftJustified pads but never cuts, so the time starts at index 66 only while the text before
    // it is at most 66 characters. A longer comment pushes it along.
    s = s.leftJustified(66) + "1234Z";
    // "EU" ends the line, making it exactly width characters when the parts fit. The default gives
    // the 85-character spot line the parser cuts to.
    return s.leftJustified(width - 2) + "EU";
}

// Tests change only the current URL or the extra state fields; the search and post URLs stay
// fixed.
ListingPageState Listing(const QString& url = "http://s/DxSpots.aspx?count=25") {
    ListingPageState s;
    s.currentUrl = url;
    s.searchUrl = "http://s/Search.aspx";
    s.postUrl = "http://s/SendSpot.aspx";
    return s;
}

// toLatin1 turns any character outside Latin-1 into '?', so every page these tests build uses
// Latin-1 text only.
ListingResult Parse(const QString& page, const ListingPageState& state = Listing()) {
    return ListingParser::Parse(page.toLatin1(), state);
}

}  // namespace

// Spot lines are recognised by length together with blanks or a digit-dot-digit frequency at fixed
// positions. Class 2 lines are recognised by a day-month-year start or by blanks at 74 and 77.
TEST(ListingParser, ClassifyLineByLengthAndPosition) {
    const QString spot = Spot("OH2BH", "14025.0", "JA1XYZ");
    struct Case {
        QString line;
        int lineClass;
    } cases[] = {
        {Line(71, {{17, ' '}, {64, ' '}, {67, ' '}}), 1},
        {Line(76, {{17, ' '}, {64, ' '}, {67, ' '}}), 1},
        {Line(77, {{17, ' '}, {64, ' '}, {67, ' '}}), 1},
        {Line(77, {{17, ' '}, {64, ' '}}), 0},
        {Line(72, {{17, ' '}, {64, ' '}, {67, ' '}}), 0},  // not one of the short spot lengths
        {spot, 1},
        {Line(80, {{19, '1'}, {20, '.'}, {21, '5'}, {22, ' '}}), 1},
        {Line(109, {{19, '1'}, {20, '.'}, {21, '5'}, {22, ' '}}), 1},
        {Line(110, {{19, '1'}, {20, '.'}, {21, '5'}, {22, ' '}}), 0},
        {Line(85, {{19, 'a'}, {20, '.'}, {21, '5'}, {22, ' '}, {74, ' '}, {77, ' '}}), 2},
        {Line(85, {{19, '1'}, {20, '.'}, {21, '5'}, {74, ' '}, {77, ' '}}), 2},  // no blank at 22
        {Line(85, {{74, ' '}}), 0},
        {Line(79, {{19, '1'}, {20, '.'}, {21, '5'}, {22, ' '}}), 0},
        {"13 Dec 2026 1800Z SFI=150 A=5 K=1", 2},
        {" 5 Dec 2026 1800Z", 2},  // a leading blank is skipped
        {"1x Dec 2026", 2},        // reading stops at the first other character
        {"31 Jan", 0},             // position 6 is beyond the end
        {"32 Dec 2026", 0},
        {"00 Dec 2026", 0},
        {"Dec 13 2026", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString() + " (" + std::to_string(c.line.size()) + ")");
        EXPECT_EQ(ListingParser::ClassifyLine(c.line), c.lineClass);
        // With the second argument true, every line is class 2, even the empty one.
        EXPECT_EQ(ListingParser::ClassifyLine(c.line, true), 2);
    }
}

// The current URL decides, unless it is the search page, where the last listing's URL is used. A
// pending form post turns the URL test off.
TEST(ListingParser, AnnouncementPagesByUrl) {
    struct Case {
        QString current, lastListing;
        bool busy;
        bool announcements;
    } cases[] = {
        {"http://s/ann25.html", "", false, true},
        {"http://s/ANNOUNCEMENTS.aspx?count=25", "", false, true},
        {"http://s/50_wcy.html", "", false, true},
        {"http://s/wwv1000.html", "", false, true},
        {"http://s/DxSpots.aspx?count=25", "", false, false},
        {"http://s/Search.aspx", "http://s/wwv25.html", false, true},  // the listing before
        {"http://s/SendSpot.aspx", "", false, false},
        {"http://s/ann25.html", "", true, false},  // a form post waits: positions decide
    };
    // Each case starts from the default state, and only the two fields below change.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current.toStdString());
        ListingPageState s = Listing(c.current);
        s.lastListingUrl = c.lastListing;
        s.busy = c.busy;
        EXPECT_EQ(ListingParser::IsAnnouncementPage(s), c.announcements);
    }
}

// A closed tag is removed whole. A stray ">" is removed alone, and an unclosed "<" takes the rest
// of the text with it.
TEST(ListingParser, StripTags) {
    EXPECT_EQ(ListingParser::StripTags("a<b>c</b>d"), "acd");
    EXPECT_EQ(ListingParser::StripTags("5 > 3"), "5  3");  // a lone ">" goes too
    EXPECT_EQ(ListingParser::StripTags("kept<unclosed rest"), "kept");
    EXPECT_EQ(ListingParser::StripTags(""), "");
}

TEST(ListingParser, PreludeStaysWholeAndSpotsAreCutTo85) {
    // The prelude is 12 + 100 = 112 characters.
    QString prelude = "13 Dec 2026 " + QString(100, 'p');  // class 2, 112 characters
    QString spot = Spot("OH2BH", "14025.0", "JA1XYZ");
    QString longSpot = Spot("DL1ABC", "7005.5", "VK9DX", 1, 100);
    QString later = "14 Dec 2026 " + QString(100, 'q');
    QString page = "<html><head><title>x</title></head><body><PRE>\n" + prelude + "\n" + spot +
                   "\n" + longSpot + "\n" + later + "\n</pre><p>footer</p></body></html>";
    ListingResult r = Parse(page);
    ASSERT_EQ(r.rawLines.size(), 4);
    EXPECT_EQ(r.rawLines[0], prelude);
    EXPECT_EQ(r.rawLines[1], spot);
    // Cut to 85, the 100-character spot ends in the blanks after its time, so trimming leaves the
    // 71 characters up to "1234Z".
    EXPECT_EQ(r.rawLines[2], longSpot.left(85).trimmed());
    // A class-2 line after the spots is cut to 85 like them, while the one before the first spot
    // kept all 112.
    EXPECT_EQ(r.rawLines[3], later.left(85));
    ASSERT_TRUE(r.fillTable);
    ASSERT_EQ(r.rows.size(), 4u);  // the class-2 lines become rows as well
    EXPECT_EQ(r.rows[1].callsign, "JA1XYZ");
    EXPECT_EQ(r.rows[1].frequency, "14025.0");
    EXPECT_EQ(r.rows[2].callsign, "VK9DX");
    EXPECT_EQ(r.rows[2].frequency, "7005.5");
    // Rows are read by position, so a class-2 line yields whatever text lies where the frequency
    // would be.
    EXPECT_EQ(r.rows[0].frequency, "Dec");  // the fields of whatever stands there
    EXPECT_FALSE(r.showNotFound);
}

// Two blanks push the callsign one place along. The frequency is still read, but the callsign cell
// comes out empty.
TEST(ListingParser, TwoBlanksBeforeTheCallsignLeaveItsCellEmpty) {
    ListingResult r = Parse("<pre>" + Spot("OH2BH", "14025.0", "JA1XYZ", 2) + "</pre>");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0].frequency, "14025.0");
    EXPECT_EQ(r.rows[0].callsign, "");
}

TEST(ListingParser, LineBreakTagBeforeAndAfterAKeptLine) {
    QString one = Spot("OH2BH", "14025.0", "JA1XYZ");
    QString two = Spot("W1AW", "21074.0", "ZL2ABC");
    QString three = Spot("G3XYZ", "3799.0", "PY2AA");
    // Before any kept line a <br> only drops the clutter before it; after one it ends the
    // listing (the line that holds it included).
    ListingResult r =
        Parse("<pre>Welcome to the cluster<br>\n" + one + "\n" + two + "<br>\n" + three + "</pre>");
    // The line holding the second <br> is dropped along with everything after it, so only the
    // first spot is kept.
    EXPECT_EQ(r.rawLines, QStringList{one});

    // Here the <br> comes before any kept line, so only "junk" is dropped and both spots are kept.
    r = Parse("<pre>junk<br>" + one + "\n" + two + "</pre>");
    EXPECT_EQ(r.rawLines, (QStringList{one, two}));
}

TEST(ListingParser, EntitiesAreReplacedBeforeTheLineIsJudged) {
    // 85 characters only once "&amp;" has become "&".
    QString spot = Spot("OH2BH", "14025.0", "JA1XYZ", 1, 85, "R&R <QSL> \"73\"");
    // "&" is replaced first so that the "&" inside the later entities is not encoded a second
    // time.
    QString coded = spot;
    coded.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace("\"", "&quot;");
    ListingResult r = Parse("<pre>\n" + coded + "\n</pre>");
    // The encoded line is longer than 85 characters, yet it comes back whole and equal to the
    // decoded line.
    EXPECT_EQ(r.rawLines, QStringList{spot});
    EXPECT_TRUE(r.fillTable);
}

TEST(ListingParser, AnnouncementPageKeepsEveryLineWhole) {
    QString longLine = "Announcement: " + QString(120, 'a');
    // The blank line is dropped, the blanks around "WWV short" are trimmed, and "\r\n" ends a line
    // like "\n".
    ListingResult r = Parse("<pre>\n" + longLine + "\n\n  WWV short  \r\nlast line</pre>",
                            Listing("http://s/ann25.html"));
    EXPECT_EQ(r.rawLines, (QStringList{longLine, "WWV short", "last line"}));
    // Each line is a row of its own, shown whole: these pages have no spots to list.
    ASSERT_TRUE(r.fillTable);
    ASSERT_EQ(r.rows.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(r.rows[i].wholeLine);
        EXPECT_EQ(r.rows[i].callsign, r.rawLines[i]);
        EXPECT_TRUE(r.rows[i].frequency.isEmpty());
    }
    EXPECT_FALSE(r.showNotFound);
    // A spot page without spots still shows nothing.
    EXPECT_FALSE(Parse("<pre>\n" + longLine + "\n</pre>").fillTable);
}

TEST(ListingParser, LinesEndAtCarriageReturnsWhenNoLineFeedIsLeft) {
    QString one = Spot("OH2BH", "14025.0", "JA1XYZ");
    QString two = Spot("W1AW", "21074.0", "ZL2ABC");
    // There are no line feeds, so each carriage return ends a line and both spots are kept.
    ListingResult r = Parse("<pre>\r" + one + "\r" + two + "</pre>");
    EXPECT_EQ(r.rawLines, (QStringList{one, two}));
}

TEST(ListingParser, ErrorPagesLeaveNothingAndTellASearchItFoundNothing) {
    ListingPageState search = Listing("http://s/Search.aspx");
    search.lastListingUrl = "http://s/DxSpots.aspx";
    QString spot = Spot("OH2BH", "14025.0", "JA1XYZ");
    // One page is a not-found page; the other holds a valid spot but reports an invalid session,
    // and both drop all lines.
    for (const QString& page :
         {QString("<html><pre>The page you requested could NOT BE FOUND.</pre></html>"),
          QString("<pre>\n" + spot + "\n</pre><p>Session invalid or outdated</p>")}) {
        SCOPED_TRACE(page.toStdString());
        ListingResult r = Parse(page, search);
        EXPECT_TRUE(r.rawLines.isEmpty());
        EXPECT_FALSE(r.fillTable);
        EXPECT_TRUE(r.showNotFound);
        // The same page under the default listing URL drops its lines the same way but shows no
        // message.
        EXPECT_FALSE(Parse(page).showNotFound);  // not the search page: no message
    }
    // When the search form itself was fetched, an empty answer gives no message either.
    search.searchPending = true;  // the form itself was fetched: no message either
    EXPECT_FALSE(Parse("<pre>nothing</pre>", search).showNotFound);
}

TEST(ListingParser, StoredFileFromTheServer) {
    QString fixture = HttpTestServer::SupportFolder() + "/../summit/fixtures/DxSpots.aspx";
    auto r = ListingParser::ParseFile(fixture, Listing());
    ASSERT_TRUE(r.has_value());
    ASSERT_EQ(r->rawLines.size(), 25);
    ASSERT_TRUE(r->fillTable);
    // The first and last rows of the 25 stored spots are checked, which shows no line at either
    // end was lost.
    EXPECT_EQ(r->rows.front().callsign, "JA1XYZ");
    EXPECT_EQ(r->rows.front().frequency, "14025.0");
    EXPECT_EQ(r->rows.back().callsign, "KL7RA");
    EXPECT_EQ(r->rows.back().frequency, "28495.1");
    EXPECT_TRUE(r->rawLines.front().startsWith("OH2BH          14025.0 JA1XYZ"));

    QTemporaryDir dir;
    // A missing file and an empty file both give no result, not an empty listing.
    EXPECT_FALSE(ListingParser::ParseFile(dir.filePath("missing"), Listing()).has_value());
    QFile empty(dir.filePath("empty"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_FALSE(ListingParser::ParseFile(empty.fileName(), Listing()).has_value());
}

TEST(ListingParser, MalformedPagesGiveWhatTheyHoldAndNoMore) {
    const QString spot = Spot("OH2BH", "14025.0", "JA1XYZ");
    QByteArray binary(4096, '\0');
    // 131 is odd, so each run of 256 bytes holds every byte value once, NUL and control bytes
    // included.
    for (int i = 0; i < binary.size(); ++i) binary[i] = char((i * 131) % 256);
    struct Case {
        const char* what;
        QByteArray page;
        int rows;
    } cases[] = {
        {"cut off inside the listing", ("<html><pre>\n" + spot + "\n" + spot.left(40)).toLatin1(),
         1},
        {"an unclosed tag before the listing",
         ("<pre><b class=\"x\n" + spot + "\n</pre>").toLatin1(), 0},
        {"tags in capitals, NUL bytes around",
         QByteArray("\0\0<HTML><PRE>\n", 14) + spot.toLatin1() + QByteArray("\n\0</PRE>", 8), 1},
        {"bytes of no text at all", binary, 0},
        {"many short lines", QByteArray("<pre>") + QByteArray("x\n").repeated(100000), 0},
    };
    // Each case checks that the row count matches and that fillTable is set exactly when rows
    // exist.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ListingResult r = ListingParser::Parse(c.page, Listing());
        EXPECT_EQ(r.fillTable, c.rows > 0);
        EXPECT_EQ(r.rows.size(), std::size_t(c.rows));
        // The callsign is checked only when a row exists, since rows[0] would not exist otherwise.
        if (c.rows > 0) {
            EXPECT_EQ(r.rows[0].callsign, "JA1XYZ");
        }
    }
}

TEST(ListingParser, ControlCharactersNeverReachTheLinesOrTheTable) {
    const QString plain = Spot("OH2BH", "14025.0", "JA1XYZ");
    QString coded = plain;
    // The escape sequences go with their bracketed parameters, and BEL and DEL are dropped too.
    // The coded line is longer than 85 characters, yet it comes back equal to the plain one.
    coded.replace("JA1XYZ", "\x1b[31mJA1XYZ\x1b[0m").replace("CW 599", "CW\a 599\x7f");
    const ListingResult r = Parse("<pre>\n" + coded + "\n</pre>");
    EXPECT_EQ(r.rawLines, QStringList{plain});
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0].callsign, "JA1XYZ");
}
