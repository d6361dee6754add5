// What real nodes send, one line of each layout: the live "DX de" lines of every node family
// (spotter widths, glued and missing colons, long frequencies, blanks), skimmer reports, CC
// Cluster's CC11 lines and the rows of sh/dx listings. Each is read through the stream
// processing into the spot list and the Spots table, and every column is checked as the
// operator reads it.
#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <memory>

#include "cluster/StreamProcessor.h"
#include "prefix/CDxccDatabase.h"
#include "spots/SpotTableModel.h"
#include "support/TempHome.h"

namespace {

using M = SpotTableModel;

// Records what the stream processor hands on: the terminal text, appended in order, and the sum of
// every count of spot lines it reports as skipped.
struct Sink : StreamSink {
    std::string terminal;
    std::size_t skipped = 0;
    void AppendToTerminal(std::string_view text) override { terminal.append(text); }
    void SpotLinesSkipped(std::size_t count) override { skipped += count; }
};

// Loads the DXCC table once, through a function-local static whose initialisation C++ runs only
// once even across threads. Each caller then shares the same read-only database. The file is found
// through the ORVALE_SOURCE_DIR environment variable.
std::shared_ptr<const CDxccDatabase> ShippedDatabase() {
    static const auto db = [] {
        auto d = std::make_shared<CDxccDatabase>();
        d->LoadRecordsFromFile(qEnvironmentVariable("ORVALE_SOURCE_DIR") +
                               QStringLiteral("/data/url/DXCC.dat"));
        return d;
    }();
    return db;
}

// The expected cells of one layout. An empty string means the cell must be empty.
struct Layout {
    const char* what;
    std::string line;
    const char* call;
    // Whole kHz, with the fraction dropped rather than rounded: 7025.1 gives 7025, and 14062.8
    // gives 14062.
    int kHz;
    // Compared only with the end of the time cell, since a spot from another day shows its date
    // first.
    const char* time;
    // "?" when the frequency lies in no band, as with 2500.0 kHz. The satellite downlink gets
    // "QO-100" instead of a metre band.
    const char* band;
    // Empty when neither a mode word in the comment nor the band-plan segment gives one, as with
    // 10368887.0 kHz "tnx QSO".
    const char* mode;
    // Kept exactly as sent, with its SSID, portable prefix and "-#" skimmer mark.
    const char* spotter;
    // Signed, with a sign that stands apart joined to its number: "- 5 dB" gives "-5".
    const char* snr;
    const char* wpm;
    // The free text between the call and the time for live lines, between the time and the spotter
    // for sh/dx rows, and the field after the time in CC11 lines. Locators, states or zones after
    // the time are left out.
    const char* comment;
};

// One real layout per row (made-up calls). The mode comes from the comment's mode word, else
// from the band plan's segment of the frequency.
const Layout kLayouts[] = {
    {"the Reverse Beacon Network through a node: SSID and skimmer mark",
     "DX de Q1AAA-3-#:  14025.0  Q2AAA        CW 23 dB 25 WPM CQ             1444Z", "Q2AAA", 14025,
     "1444Z", "20M", "CW", "Q1AAA-3-#", "23", "25", "CW 23 dB 25 WPM CQ"},
    {"DXSpider's skimmer report, quality and zone marks",
     "DX de Q1BB-1-#:   7025.1  Q2BBB        CW  39dB Q:2 Z:4               1445Z", "Q2BBB", 7025,
     "1445Z", "40M", "CW", "Q1BB-1-#", "39", "", "CW  39dB Q:2 Z:4"},
    {"DXSpider's FT8 skimmer report, two zones",
     "DX de EA8/Q1CC-#: 18100.0  Q2CCC        FT8 -14dB Q:4 Z:4,5            1446Z", "Q2CCC", 18100,
     "1446Z", "17M", "FT8", "EA8/Q1CC-#", "-14", "", "FT8 -14dB Q:4 Z:4,5"},
    {"a spotter glued to the frequency",
     "DX de 3V/Q1DD-#:18070.0  Q2DDD        CW   4dB Q:5*+                1447Z", "Q2DDD", 18070,
     "1447Z", "17M", "CW", "3V/Q1DD-#", "4", "", "CW   4dB Q:5*+"},
    {"a spotter without a colon",
     "DX de Q1HOLE    10117.0  Q2FF/P       CW                             1448Z", "Q2FF/P", 10117,
     "1448Z", "30M", "CW", "Q1HOLE", "", "", "CW"},
    {"a portable spotter without a colon",
     "DX de 9K2/Q1GG  14205.0  Q2HH         up 5                           1449Z", "Q2HH", 14205,
     "1449Z", "20M", "SSB", "9K2/Q1GG", "", "", "up 5"},
    {"eight digits of kHz (10 GHz)",
     "DX de Q1MW:   10368887.0  Q2MM/QRP     tnx QSO                        1450Z", "Q2MM/QRP",
     10368887, "1450Z", "3CM", "", "Q1MW", "", "", "tnx QSO"},
    {"the QO-100 satellite's downlink",
     "DX de Q1SAT:  10489520.0  Q2SAT        QO-100 SSB                     1451Z", "Q2SAT",
     10489520, "1451Z", "QO-100", "SSB", "Q1SAT", "", "", "QO-100 SSB"},
    {"more blanks before the frequency",
     "DX de Q1JJ:         14062.8  Q2KK         CW                        1452Z", "Q2KK", 14062,
     "1452Z", "20M", "CW", "Q1JJ", "", "", "CW"},
    {"fewer blanks before the call",
     "DX de Q1AB:   10136.0  Q2LL     FT8 +13dB                          1453Z", "Q2LL", 10136,
     "1453Z", "30M", "FT8", "Q1AB", "", "", "FT8 +13dB"},
    {"a locator after the time",
     "DX de Q1LOC:    14025.5  Q2LOC        CW                             1454Z JN58", "Q2LOC",
     14025, "1454Z", "20M", "CW", "Q1LOC", "", "", "CW"},
    {"a US state after the time",
     "DX de Q1ST:     21300.0  Q2ST         59 in NY                       1455Z MA", "Q2ST", 21300,
     "1455Z", "15M", "SSB", "Q1ST", "", "", "59 in NY"},
    {"a zone after the time",
     "DX de Q1ZN:     28020.0  Q2ZN         cq dx                          1456Z 14", "Q2ZN", 28020,
     "1456Z", "10M", "CW", "Q1ZN", "", "", "cq dx"},
    {"20 m above 14300 kHz",
     "DX de Q1ABC:    14310.0  Q2NN         59 in NY                       1457Z", "Q2NN", 14310,
     "1457Z", "20M", "SSB", "Q1ABC", "", "", "59 in NY"},
    {"160 m", "DX de Q1TB:      1830.0  Q2TB         CW                             1458Z", "Q2TB",
     1830, "1458Z", "160M", "CW", "Q1TB", "", "", "CW"},
    {"2 m", "DX de Q1VH:    144300.0  Q2VH         ssb                            1459Z", "Q2VH",
     144300, "1459Z", "2M", "SSB", "Q1VH", "", "", "ssb"},
    {"in no band: still listed",
     "DX de Q1NB:      2500.0  Q2NB         beacon                         1500Z", "Q2NB", 2500,
     "1500Z", "?", "", "Q1NB", "", "", "beacon"},
    {"a sign standing apart from its number",
     "DX de Q1FT-#:    7074.0  Q2SS         FT8  - 5 dB                    1501Z", "Q2SS", 7074,
     "1501Z", "40M", "FT8", "Q1FT-#", "-5", "", "FT8  - 5 dB"},
    {"CC Cluster's skimmer report",
     "DX de Q1CC-#:    21020.0  Q2UU         CW 14 dB 28 WPM CQ             1502Z", "Q2UU", 21020,
     "1502Z", "15M", "CW", "Q1CC-#", "14", "28", "CW 14 dB 28 WPM CQ"},
    {"a summit reference is no mode word",
     "DX de Q1SOTA:    7032.0  Q2TT/P       x04s F/AM-661                  1503Z", "Q2TT/P", 7032,
     "1503Z", "40M", "CW", "Q1SOTA", "", "", "x04s F/AM-661"},
    {"CC Cluster's CC11 line",
     "CC11^14173.0^Q2CCE^27-Feb-2019^1625Z^^Q1DEF^226^14^5^Q9NODE^291^05^08^^^^", "Q2CCE", 14173,
     "1625Z", "20M", "SSB", "Q1DEF", "", "", ""},
    {"a CC11 line with a comment",
     "CC11^7003.5^Q2CCF^27-Feb-2019^1626Z^CW 12 dB 22 WPM CQ^Q1CC-#^226^14^5^Q9NODE^291^05^08",
     "Q2CCF", 7003, "1626Z", "40M", "CW", "Q1CC-#", "12", "22", "CW 12 dB 22 WPM CQ"},
    {"pyCluster's sh/dx row", "  28218.6  Q2PP/B  25-Jun-2026 1528Z  CW 7 dB  de Q1QQ", "Q2PP/B",
     28218, "1528Z", "10M", "CW", "Q1QQ", "", "", "CW 7 dB"},
    {"DXSpider's sh/dx row of a skimmer spot",
     "   7003.5 Q2RR        3-Dec-2026 0101Z CW 12 dB 22 WPM                 <Q1RR-#>", "Q2RR",
     7003, "0101Z", "40M", "CW", "Q1RR-#", "12", "22", "CW 12 dB 22 WPM"},
    {"a sh/dx row with a 20-character call",
     "  14025.0 Q2ABCDEFGHIJKLMNOPQR 13-Dec-2026 1353Z cw                  <Q1ZZ>",
     "Q2ABCDEFGHIJKLMNOPQR", 14025, "1353Z", "20M", "CW", "Q1ZZ", "", "", "cw"},
    {"colour escape sequences around the call",
     "  14026.0 \x1b[31mQ2ESC\x1b[0m  13-Dec-2026 1354Z \x1b[1mcw test\x1b[0m   <Q1ZZ>", "Q2ESC",
     14026, "1354Z", "20M", "CW", "Q1ZZ", "", "", "cw test"},
    {"a special-event call",
     "DX de Q1SE:     14040.0  RY26AB       CW                             1504Z", "RY26AB", 14040,
     "1504Z", "20M", "CW", "Q1SE", "", "", "CW"},
};

}  // namespace

// Every layout is joined with CR LF and processed in one call, so each line is parsed within the
// same stream as all the others.
TEST(SpotLayouts, EveryLayoutGivesTheRightColumns) {
    TempHome::ResetSettings();
    std::string text;
    for (const Layout& l : kLayouts) text += l.line + "\r\n";
    Sink sink;
    StreamProcessor stream(sink);
    stream.ProcessText(text);

    // Nothing is lost: every line is shown and every spot listed.
    EXPECT_EQ(sink.skipped, 0u);
    ASSERT_EQ(stream.Spots().size(), std::size(kLayouts));
    // One newline per layout shows that every line reached the terminal exactly once. The
    // escape-free check shows that the colour row's sequences were stripped before display.
    EXPECT_EQ(std::count(sink.terminal.begin(), sink.terminal.end(), '\n'),
              static_cast<long>(std::size(kLayouts)));
    EXPECT_EQ(sink.terminal.find('\x1b'), std::string::npos);

    SpotTableModel model;
    // The database is set before the rows go in, so that the country and continent columns can be
    // filled. The rows are appended and then announced, and the loop below reads them only after
    // both calls.
    model.SetDatabase(ShippedDatabase());
    model.AppendSpotRows(stream.Spots());
    model.AnnounceRows();
    for (std::size_t i = 0; i < std::size(kLayouts); ++i) {
        const Layout& l = kLayouts[i];
        SCOPED_TRACE(l.what);
        // The listing's rows go in among the live spots by their times: found by call.
        const auto spot = std::find_if(stream.Spots().begin(), stream.Spots().end(),
                                       [&](const DxSpot& s) { return s.dxCall() == l.call; });
        ASSERT_NE(spot, stream.Spots().end());
        EXPECT_EQ(spot->freqKHz, l.kHz);
        // The table's DX column shows the first kLongestCellText characters of a call.
        const std::string_view shown = std::string_view(l.call).substr(0, M::kLongestCellText);
        int row = -1;
        for (int r = 0; r < model.DataRowCount(); ++r)
            if (model.RowText(r, M::kCallColumn) == shown) row = r;
        ASSERT_GE(row, 0);
        // A listed spot of another day shows its date before the time.
        EXPECT_TRUE(model.CellText(row, M::kTimeColumn).endsWith(QLatin1String(l.time)))
            << model.CellText(row, M::kTimeColumn).toStdString();
        EXPECT_EQ(model.CellText(row, M::kBandColumn), QLatin1String(l.band));
        EXPECT_EQ(model.CellText(row, M::kModeColumn), QLatin1String(l.mode));
        EXPECT_EQ(model.CellText(row, M::kSpotterColumn), QLatin1String(l.spotter));
        EXPECT_EQ(model.CellText(row, M::kSnrColumn), QLatin1String(l.snr));
        EXPECT_EQ(model.CellText(row, M::kWpmColumn), QLatin1String(l.wpm));
        EXPECT_EQ(model.CellText(row, M::kCommentColumn), QLatin1String(l.comment));
        // The special-event call's country must come from the shipped database, not from its
        // literal prefix letters.
        if (std::string_view(l.call) == "RY26AB") {
            EXPECT_EQ(model.CellText(row, M::kCountryColumn), QStringLiteral("European Russia"));
        }
        // The spotter's continent follows its portable prefix EA8, giving AF.
        if (std::string_view(l.spotter) == "EA8/Q1CC-#") {
            EXPECT_EQ(model.CellText(row, M::kSpotterContinentColumn), QStringLiteral("AF"));
        }
    }
}

// Lines shaped like spots whose values cannot be true: shown as they came (cleaned of control
// characters), not listed, and counted; the good rows among them are listed.
TEST(SpotLayouts, SpotsWithoutATrueFrequencyOrCallAreShownButNotListed) {
    // Each case is shaped like a spot whose frequency, time, call or spotter cannot be real. Only
    // the last case is a good row.
    const struct {
        const char* what;
        std::string line;
        bool listed;
    } cases[] = {
        {"a time that is none", "  14025.0 Q2TIM        13-Dec-2026 9999Z cw             <Q1ZZ>",
         false},
        {"a 12-digit frequency", "  141234567890.0 Q2BIG  13-Dec-2026 1353Z cw      <Q1ZZ>", false},
        {"0.0 kHz", "      0.0 Q2ZER        13-Dec-2026 1353Z cw             <Q1ZZ>", false},
        {"a call that is no call", "  14025.0 Q2[X]        13-Dec-2026 1353Z cw         <Q1ZZ>",
         false},
        {"a 21-character call", "  14025.0 Q2ABCDEFGHIJKLMNOPQRS 13-Dec-2026 1353Z <Q1ZZ>", false},
        {"a spotter that is no call", "  14025.0 Q2SPT  13-Dec-2026 1353Z cw   <Q1 ZZ>", false},
        {"a live spot at 0.0 kHz",
         "DX de Q1ABC:        0.0  Q2LIV        CW                             1200Z", false},
        {"a live spot with 10 digits of kHz",
         "DX de Q1ABC: 1234567890.0  Q2LIV        CW                             1200Z", false},
        {"a CC11 line without a call", "CC11^14173.0^^27-Feb-2019^1625Z^^Q1DEF^226", false},
        {"a good row among them", "  14027.0 Q2GOOD       13-Dec-2026 1355Z cw         <Q1ZZ>",
         true},
    };
    Sink sink;
    StreamProcessor stream(sink);
    std::string text;
    // Each unlisted case adds one, so the skipped count must equal the number of bad lines.
    std::size_t bad = 0;
    for (const auto& c : cases) {
        text += c.line + "\r\n";
        bad += !c.listed;
    }
    stream.ProcessText(text);
    // Only the good row survives, which shows that a bad line does not take the good one after it
    // with it.
    ASSERT_EQ(stream.Spots().size(), 1u);
    EXPECT_EQ(stream.Spots()[0].dxCall(), "Q2GOOD");
    EXPECT_EQ(sink.skipped, bad);
    // None of these lines holds control characters, so each must appear verbatim in the terminal
    // text.
    for (const auto& c : cases) EXPECT_NE(sink.terminal.find(c.line), std::string::npos) << c.what;
    // A replay lists the same, and says nothing of them.
    Sink replaySink;
    StreamProcessor replay(replaySink);
    // The second argument marks the text as a replay. It lists the same single spot, but
    // SpotLinesSkipped is never reported, so the count stays at zero.
    replay.ProcessText(text, true);
    EXPECT_EQ(replaySink.skipped, 0u);
    EXPECT_EQ(replay.Spots().size(), 1u);
}
