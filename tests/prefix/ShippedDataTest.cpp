/*
 * Checks the DXCC.dat and IOTA.dat files under data/url in the source tree against the formats
 * that the parser and the query expect. The fixture loads DXCC.dat for each test. One test checks
 * each record's columns, one looks up well-known calls and unmatched texts, and one checks each
 * IOTA.dat line and a full island query.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "PrefixFixture.h"
#include "prefix/CDxccDatabase.h"
#include "prefix/DxccQuery.h"

namespace {

QString UrlDir() { return prefix_fixture::SourceDir() + QStringLiteral("/data/url"); }

class ShippedData : public testing::Test {
protected:
    void SetUp() override {
        db_.LoadRecordsFromFile(UrlDir() + QStringLiteral("/DXCC.dat"));
        // A fatal failure in SetUp skips the test body, so an absent or unreadable file fails here
        // instead of letting the loops run over an empty list and pass.
        ASSERT_GT(db_.Records().size(), 300);
    }
    CDxccDatabase db_;
};

}  // namespace

TEST_F(ShippedData, EveryRecordParses) {
    const QStringList& records = db_.Records();
    // The loop below starts at record 1, so record 0 is held only to this length.
    EXPECT_LE(records.front().size(), 16) << "record 0 must read as no entity";
    const QRegularExpression zone(QStringLiteral("^\\d\\d$"));
    // Matches exactly 17 characters: latitude, a space, longitude, then three padding blanks, such
    // as "51.00N  10.00E" followed by three spaces.
    const QRegularExpression location(
        QStringLiteral("^[ \\d]\\d\\.\\d\\d[NS] [ \\d]{3}\\.\\d\\d[EW]   $"));
    // Allows leading spaces and an optional minus, such as "  -5.0" or "5.75".
    const QRegularExpression gmt(QStringLiteral("^ *-?\\d{1,2}\\.\\d{1,2}$"));
    const QStringList continents = {
        QStringLiteral("AF"), QStringLiteral("AN"), QStringLiteral("AS"), QStringLiteral("EU"),
        QStringLiteral("NA"), QStringLiteral("OC"), QStringLiteral("SA")};
    for (qsizetype i = 1; i < records.size(); ++i) {
        const QString& r = records[i];
        SCOPED_TRACE(r.left(30).toStdString());
        const DxccInfo info = CDxccDatabase::ParseRecord(r);
        EXPECT_FALSE(info.country.trimmed().isEmpty());
        EXPECT_TRUE(zone.match(info.cqZone).hasMatch());
        EXPECT_TRUE(zone.match(info.ituZone).hasMatch());
        EXPECT_TRUE(location.match(info.location).hasMatch());
        EXPECT_TRUE(gmt.match(info.gmtText).hasMatch());
        EXPECT_TRUE(continents.contains(info.continent));
        // The prefix list starts at column 68 with '#', or else the rest of the line is blank.
        EXPECT_TRUE(r.mid(68).startsWith(QLatin1Char('#')) || r.mid(68).trimmed().isEmpty());
        // A "##" would be an empty prefix between two separators.
        EXPECT_FALSE(r.contains(QStringLiteral("##")));
    }
}

TEST_F(ShippedData, WellKnownCallsLandOnTheirEntity) {
    const struct {
        const char* call;
        const char* country;
    } cases[] = {
        {"DL1ABC", "Fed. Rep. of Germany"},
        {"JA1ABC", "Japan"},
        {"VK2ABC", "Australia"},
        {"K1ABC/4", "United States of America"},
        {"EA8/DL1ABC", "Canary Islands"},
        {"DL1ABC/EA8", "Canary Islands"},
        {"G4ABC", "England"},
        {"UA9ABC", "Asiatic Russia"},
        // Whole calls and entries equal to the call come before prefixes.
        {"R1FJ", "Franz Josef Land"},
        {"R1FJL", "Franz Josef Land"},
        {"UA1PBN/1", "Franz Josef Land"},
        // Special-event calls: the first letter names the country when no longer prefix does.
        {"RY26AB", "European Russia"},
        {"W100AW", "United States of America"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        // LookupCallsign returns the raw record; the country comes back padded to its column,
        // which is why it is trimmed before comparing.
        const std::optional<QString> record = db_.LookupCallsign(QLatin1String(c.call));
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(CDxccDatabase::ParseRecord(*record).country.trimmed(), QLatin1String(c.country));
    }
    // Unmatched calls and texts that are no callsign show no entity.
    for (const char* call : {"QQ1QQ", "ZZZZZZ", "1AB"}) {
        SCOPED_TRACE(call);
        // Runs the full query with the shipped IOTA.dat, which must print only the header and
        // Unknown prefix.
        const DxccQueryResult unknown =
            RunDxccQuery(QLatin1String(call), db_, UrlDir() + QStringLiteral("/IOTA.dat"));
        EXPECT_EQ(unknown.text,
                  QLatin1String(call) + QStringLiteral("\r\n---------------------------------------"
                                                       "\r\nUnknown prefix"));
    }
}

TEST_F(ShippedData, IotaLinesFitOnePieceAndNameAnEntity) {
    QFile file(UrlDir() + QStringLiteral("/IOTA.dat"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    int lines = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        ++lines;
        // readLine keeps the CRLF, so each line, its line end included, must fit in 99 bytes.
        EXPECT_LE(line.size(), 99) << line.toStdString();
        EXPECT_TRUE(line.endsWith("\r\n"));
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^(AF|AN|AS|EU|NA|OC|SA)\\d{3}[^#]+#"))
                        .match(QString::fromLatin1(line))
                        .hasMatch())
            << line.toStdString();
    }
    // Guards against only part of the file being read.
    EXPECT_GT(lines, 1000);
    const DxccQueryResult gb =
        RunDxccQuery(QStringLiteral("EU-005"), db_, UrlDir() + QStringLiteral("/IOTA.dat"));
    // Only the text before the Location line is compared: the island lines, then the entity that
    // the main prefix G finds.
    EXPECT_EQ(gb.text.left(gb.text.indexOf(QStringLiteral("Location"))),
              QStringLiteral("EU-005\r\n---------------------------------------\r\n"
                             "Island Name: Great Britain\r\nMain Prefix: G\r\n"
                             "---------------------------------------\r\n"
                             "Country: England\r\nContinent: EU (CQ:14   ITU:27)\r\n"));
}
