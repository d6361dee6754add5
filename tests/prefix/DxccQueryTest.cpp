#include <gtest/gtest.h>

#include "PrefixFixture.h"
#include "prefix/CDxccDatabase.h"
#include "prefix/DxccQuery.h"

namespace {

const QString kHeaderEnd = QStringLiteral("\r\n---------------------------------------\r\n");

CDxccDatabase LoadedFrom(const std::string& text) {
    CDxccDatabase db;
    db.LoadRecordsFromText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    return db;
}

// What the DXCC page and --lookup show below the query's dashed line.
QString Answer(const CDxccDatabase& db, const QString& query) {
    const QString text = RunDxccQuery(query, db, QString()).text;
    const QString header = query.trimmed() + kHeaderEnd;
    EXPECT_TRUE(text.startsWith(header)) << text.toStdString();
    return text.mid(header.size());
}

QString FirstLine(const QString& text) { return text.section(QStringLiteral("\r\n"), 0, 0); }

}  // namespace

TEST(DxccQuery, CallsignAnswers) {
    const CDxccDatabase db = LoadedFrom(prefix_fixture::DxccText());
    const struct {
        const char* query;
        const char* firstLine;
    } cases[] = {
        {"DL1ABC", "Country: Fed. Rep. of Germany"},
        // No digit after the first character: no callsign, so no entity, even though 1A or a
        // first record holding '#' could be reached by shortening the key.
        {"ZZZZZZ", "Unknown prefix"},
        {"1AB", "Unknown prefix"},
        {"ABCDE", "Unknown prefix"},
        // A callsign whose prefix no record lists.
        {"ZZ1ZZ", "Unknown prefix"},
        {"EU05", "Unknown prefix"},
        // An entry equal to the whole call wins over the prefix R (European Russia).
        {"R1FJ", "Country: Franz Josef Land"},
        {"  R1FJ ", "Country: Franz Josef Land"},
        {"R1FJM", "Country: European Russia"},
        // Whole-call exceptions, with and without a slash.
        {"R1FJL", "Country: Franz Josef Land"},
        {"UA1PBN/1", "Country: Franz Josef Land"},
        {"UA1PBN", "Country: European Russia"},
        // An exception never answers for a longer call: 4O0AB keeps the prefix 4O.
        {"4O0A", "Country: Serbia"},
        {"4O0AB", "Country: Montenegro"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(FirstLine(Answer(db, QLatin1String(c.query))), QLatin1String(c.firstLine));
    }
    // The whole answers: nothing follows "Unknown prefix", and no stray " - " precedes it.
    EXPECT_EQ(RunDxccQuery(QStringLiteral("ZZZZZZ"), db, QString()).text,
              QStringLiteral("ZZZZZZ") + kHeaderEnd + QStringLiteral("Unknown prefix"));
    EXPECT_EQ(Answer(db, QStringLiteral("R1FJ")),
              QStringLiteral("Country: Franz Josef Land\r\n"
                             "Continent: EU (CQ:40   ITU:75)\r\n"
                             "Location: 80.68N  49.92E   \r\n"
                             "GMT time difference: 3hrs 0min\r\n"));
}

TEST(DxccQuery, ShortQueriesSayWhyNothingIsShown) {
    const CDxccDatabase db = LoadedFrom(prefix_fixture::DxccText());
    for (const char* query : {"", "D", "DL", "  DL  "}) {
        SCOPED_TRACE(query);
        const DxccQueryResult result = RunDxccQuery(QLatin1String(query), db, QString());
        EXPECT_EQ(result.text, kShortQueryText);
        EXPECT_FALSE(result.text.contains(QStringLiteral("----")));
    }
}

TEST(DxccQuery, UnknownCallsDoNotDependOnTheFirstRecord) {
    // A file whose first record is an entity, without the short "Unknown prefix" line.
    std::string text = prefix_fixture::DxccText();
    text.erase(text.find("Unknown prefix\r\n"), 16);
    const CDxccDatabase db = LoadedFrom(text);
    ASSERT_TRUE(db.Records().front().startsWith(QStringLiteral("Fed. Rep. of Germany")));
    for (const char* query : {"ZZZZZZ", "ZZ1ZZ", "1AB", "ABCDE"}) {
        SCOPED_TRACE(query);
        EXPECT_EQ(Answer(db, QLatin1String(query)), QStringLiteral("Unknown prefix"));
    }
    EXPECT_EQ(db.FindRecord(QStringLiteral("#ZZ#"), 4), QString());
}
