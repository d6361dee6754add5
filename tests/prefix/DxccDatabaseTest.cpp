/*
 * Checks CDxccDatabase against the fixture's DXCC text: how a callsign becomes a prefix and a
 * first lookup key, how records are found by shortening that key, how text is split into records,
 * how a record file is loaded from a folder, and how a record is formatted as an information block
 * with its GMT offset. Most tests load the fixture through LoadedFrom and compare only the first
 * line of the formatted block, so finding a record and formatting it are checked together.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "PrefixFixture.h"
#include "prefix/CDxccDatabase.h"

using prefix_fixture::DxccText;

namespace {

// Converts byte for byte with Latin-1, so each byte becomes one character; passing the size keeps
// every byte instead of stopping at a terminator.
CDxccDatabase LoadedFrom(const std::string& text) {
    CDxccDatabase db;
    db.LoadRecordsFromText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    return db;
}

// The first line of the information block: the country, or "Unknown prefix".
QString CountryLine(const QString& record) {
    // The callsign variant is used here: for a NOT ACCEPTED entity it gives only the country line,
    // so a first-line comparison works for every row.
    QString text;
    CDxccDatabase::AppendInfoBlock(text, record, CDxccDatabase::Variant::callsign);
    return text.section(QStringLiteral("\r\n"), 0, 0);
}

// In these rows the key is the prefix plus the call's next character when the prefix starts the
// call (DL1 and A give #DL1A#, EA8/DL1ABC gives #EA8/#), and the bare prefix otherwise (#EA8#,
// #DL7#, #PX0#).
struct CallCase {
    const char* callsign;
    const char* prefix;  // ExtractPrefix, exactly (spaces included)
    const char* key;     // the first key of the lookup
    const char* country;
};

// Suffix rows: /P, /MM and /QRP keep the home prefix, a lone digit replaces the call's digit
// (K1ABC/4 gives K4), and a letters-only part gets a 0 (F/DL1ABC gives F0, /PX gives PX0).
const CallCase kCalls[] = {
    {"DL1ABC", "DL1", "#DL1A#", "Country: Fed. Rep. of Germany"},
    {"K1ABC", "K1", "#K1A#", "Country: United States of America"},
    {"3DA0XY", "3DA0", "#3DA0X#", "Country: Kingdom of Eswatini"},
    {"S52AB", "S52", "#S52A#", "Country: Slovenia"},
    {"VP2EAB", "VP2", "#VP2E#", "Country: Anguilla"},
    {"EA8/DL1ABC", "EA8", "#EA8/#", "Country: Canary Islands"},
    {"DL1ABC/EA8", "EA8", "#EA8#", "Country: Canary Islands"},
    {"DL1ABC/P", "DL1", "#DL1A#", "Country: Fed. Rep. of Germany"},
    {"DL1ABC/MM", "DL1", "#DL1A#", "Country: Fed. Rep. of Germany"},
    {"DL1ABC/QRP", "DL1", "#DL1A#", "Country: Fed. Rep. of Germany"},
    {"DL1ABC/PX", "PX0", "#PX0#", "Country: Brazil"},
    {"DL1ABC/7", "DL7", "#DL7#", "Country: Fed. Rep. of Germany"},
    {"K1ABC/4", "K4", "#K4#", "Country: United States of America"},
    {"F/DL1ABC", "F0", "#F0#", "Country: France"},
    {"DL1ABC/EA", "EA0", "#EA0#", "Country: Spain"},
    {"W1AW", "W1", "#W1A#", "Country: United States of America"},
    {"K12", "K12 ", "#K12#", "Country: United States of America"},
    // Nothing matches: no entity.
    {"ZZ1ZZ", "ZZ1", "#ZZ1Z#", "Unknown prefix"},
    // Special-event calls, letter, letter and two digits: down to the first letter if need be.
    {"RY26AB", "RY26", "#RY26A#", "Country: European Russia"},
    {"W100AW", "W100", "#W100A#", "Country: United States of America"},
    {"1B1ABC", "1B1", "#1B1A#", "Country: Sealand NOT ACCEPTED"},
    {"  DL1ABC  ", "DL1", "#DL1A#", "Country: Fed. Rep. of Germany"},
};

}  // namespace

// Each row is at least three characters and records are loaded, so a value is always expected;
// even ZZ1ZZ gets one, whose block reads Unknown prefix.
TEST(DxccDatabase, PrefixKeyAndEntityOfCallsigns) {
    const CDxccDatabase db = LoadedFrom(DxccText());
    for (const CallCase& c : kCalls) {
        SCOPED_TRACE(c.callsign);
        const QString call = QString::fromLatin1(c.callsign);
        EXPECT_EQ(CDxccDatabase::ExtractPrefix(call), QString::fromLatin1(c.prefix));
        EXPECT_EQ(CDxccDatabase::CallsignKey(call), QString::fromLatin1(c.key));
        const std::optional<QString> record = db.LookupCallsign(call);
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(CountryLine(*record), QString::fromLatin1(c.country));
    }
}

TEST(DxccDatabase, ExtractPrefixEdgeCases) {
    // Empty and all-blank input give an empty prefix.
    EXPECT_EQ(CDxccDatabase::ExtractPrefix(QString()), QString());
    EXPECT_EQ(CDxccDatabase::ExtractPrefix(QStringLiteral("   ")), QString());
    // A slash at position 0 counts as none.
    EXPECT_EQ(CDxccDatabase::ExtractPrefix(QStringLiteral("/K1AB")), QStringLiteral("/K1"));
    // A backslash serves when there is no slash.
    EXPECT_EQ(CDxccDatabase::ExtractPrefix(QStringLiteral("DL1ABC\\7")), QStringLiteral("DL7"));
    // Position 4 and a long call: the part before the slash is the location.
    EXPECT_EQ(CDxccDatabase::ExtractPrefix(QStringLiteral("VP2E/DL1ABC")), QStringLiteral("VP2"));
    // ':' to '@' are neither digit nor letter.
    EXPECT_EQ(CDxccDatabase::ExtractPrefix(QStringLiteral("K:ABC")), QString());
}

// A two-character call and an empty database both give no value at all, not an empty record;
// FindRecord on no records returns an empty string.
TEST(DxccDatabase, LookupNeedsThreeCharactersAndRecords) {
    const CDxccDatabase db = LoadedFrom(DxccText());
    EXPECT_FALSE(db.LookupCallsign(QStringLiteral("DL")).has_value());
    EXPECT_FALSE(CDxccDatabase().LookupCallsign(QStringLiteral("DL1ABC")).has_value());
    EXPECT_EQ(CDxccDatabase().FindRecord(QStringLiteral("#DL#"), 4), QString());
}

TEST(DxccDatabase, FindRecordShortensTheKeyAndCutsTheRecord) {
    const CDxccDatabase db = LoadedFrom(DxccText());
    // Each attempt drops the character before the closing '#': #DL1A# and #DL1# find nothing, and
    // the third attempt, #DL#, finds Germany.
    const QString germany = db.FindRecord(QStringLiteral("#DL1A#"), 3);
    // The found record is cut to its first 68 characters.
    EXPECT_EQ(germany.size(), 68);
    EXPECT_TRUE(germany.startsWith(QStringLiteral("Fed. Rep. of Germany")));
    // Two attempts reach only #DL1A# and #DL1#: nothing.
    EXPECT_EQ(db.FindRecord(QStringLiteral("#DL1A#"), 2), QString());
    // Shortening stops before "##" and "#", which would find the first record holding a '#'.
    EXPECT_EQ(db.FindRecord(QStringLiteral("#Z#"), 3), QString());
    // "##" is only two characters, so not even one attempt is made.
    EXPECT_EQ(db.FindRecord(QStringLiteral("##"), 3), QString());
}

TEST(DxccDatabase, LineEndsCommentsAndShortLines) {
    const CDxccDatabase lf = LoadedFrom(DxccText("\n"));
    const CDxccDatabase crlf = LoadedFrom(DxccText("\r\n"));
    const CDxccDatabase cr = LoadedFrom(DxccText("\r"));
    // The fixture gives the same 17 records whichever line end it is written with.
    ASSERT_EQ(lf.Records().size(), 17);
    ASSERT_EQ(crlf.Records().size(), lf.Records().size());
    ASSERT_EQ(cr.Records().size(), lf.Records().size());
    for (qsizetype i = 0; i < lf.Records().size(); ++i) {
        // With CRLF each record keeps its trailing CR; a lone CR ends a line and is dropped, as LF
        // is.
        EXPECT_EQ(crlf.Records()[i], lf.Records()[i] + QLatin1Char('\r'));
        EXPECT_EQ(cr.Records()[i], lf.Records()[i]);
    }
    // A 9-character line with its CR has 10 characters; a long comment and a blank line go.
    const CDxccDatabase mixed =
        LoadedFrom("123456789\r\n123456789\n\n#" + std::string(80, 'x') + "\nlast line no end");
    // The second 9-character line has no CR and is dropped as too short, so the length counts the
    // CR; the final unterminated line still becomes a record.
    ASSERT_EQ(mixed.Records().size(), 2);
    EXPECT_EQ(mixed.Records()[0], QStringLiteral("123456789\r"));
    EXPECT_EQ(mixed.Records()[1], QStringLiteral("last line no end"));
}

// LoadRecords takes the program folder and reads url/DXCC.dat below it; the record after the NUL
// must not become an 18th record.
TEST(DxccDatabase, LoadsFromTheProgramFolderAndStopsAtNul) {
    QTemporaryDir dir;
    ASSERT_TRUE(prefix_fixture::WriteFile(dir.path() + QStringLiteral("/url/DXCC.dat"),
                                          DxccText() + std::string(1, '\0') + "After the NUL\r\n"));
    CDxccDatabase db;
    db.LoadRecords(dir.path());
    EXPECT_EQ(db.Records().size(), 17);
    // Loading from a folder without the file empties the database, so the 17 earlier records do
    // not survive a failed load.
    db.LoadRecords(dir.path() + QStringLiteral("/missing"));
    EXPECT_TRUE(db.IsEmpty());
}

TEST(DxccDatabase, InformationBlock) {
    const CDxccDatabase db = LoadedFrom(DxccText());
    // AppendInfoBlock appends, so the header text already present must stay untouched in front of
    // the block.
    QString text = QStringLiteral("DL1ABC\r\n---\r\n");
    CDxccDatabase::AppendInfoBlock(text, *db.LookupCallsign(QStringLiteral("DL1ABC")),
                                   CDxccDatabase::Variant::callsign);
    EXPECT_EQ(text, QStringLiteral("DL1ABC\r\n---\r\n"
                                   "Country: Fed. Rep. of Germany\r\n"
                                   "Continent: EU (CQ:14   ITU:28)\r\n"
                                   "Location: 51.00N  10.00E   \r\n"
                                   "GMT time difference: 1hrs 0min\r\n"));

    const QString sealand = *db.LookupCallsign(QStringLiteral("1B1ABC"));
    QString callsign, island;
    // For a NOT ACCEPTED entity the callsign variant stops after the country line with no CRLF,
    // while the island variant gives the whole block.
    CDxccDatabase::AppendInfoBlock(callsign, sealand, CDxccDatabase::Variant::callsign);
    CDxccDatabase::AppendInfoBlock(island, sealand, CDxccDatabase::Variant::island);
    EXPECT_EQ(callsign, QStringLiteral("Country: Sealand NOT ACCEPTED"));
    EXPECT_TRUE(
        island.startsWith(QStringLiteral("Country: Sealand NOT ACCEPTED\r\nContinent: EU")));

    QString unknown;
    // A record reading Unknown prefix, here with its CR, gives that line alone, without CR or
    // CRLF, in the island variant too.
    CDxccDatabase::AppendInfoBlock(unknown, QStringLiteral("Unknown prefix\r"),
                                   CDxccDatabase::Variant::island);
    EXPECT_EQ(unknown, QStringLiteral("Unknown prefix"));
}

TEST(DxccDatabase, GmtOffsetInHoursAndMinutes) {
    struct Case {
        const char* gmt;
        int hours;
        int minutes;
    };
    // Hours are the whole part and minutes the fraction times 60: 5.75 gives 5 and 45, and -3.5
    // gives -3 and 30, with the sign kept only in the hours.
    const Case cases[] = {
        {"1.0", 1, 0},
        {"5.5", 5, 30},
        {"5.75", 5, 45},
        {"-3.5", -3, 30},
        {"-5.0", -5, 0},
        {"12.75", 12, 45},
        {"0.0", 0, 0},
        // Beyond the written rule: -0.5 keeps its sign in the minutes, a whole number of hours
        // stays hours, and two decimals are hundredths also when the first is 0.
        {"-0.5", 0, -30},
        {"5", 5, 0},
        {"5.05", 5, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gmt);
        // A one-record line from the fixture in which only the GMT text changes from case to case.
        const std::string r =
            prefix_fixture::Record("Somewhere", "01", "02", "1.00N 2.00E", c.gmt, "EU", "#X#");
        const DxccInfo info = CDxccDatabase::ParseRecord(QString::fromLatin1(r.c_str()));
        EXPECT_EQ(info.gmtHours, c.hours);
        EXPECT_EQ(info.gmtMinutes, c.minutes);
        QString text;
        CDxccDatabase::AppendInfoBlock(text, QString::fromLatin1(r.c_str()),
                                       CDxccDatabase::Variant::callsign);
        // The formatted block must end with the same hours and minutes that ParseRecord returned.
        EXPECT_TRUE(text.endsWith(
            QStringLiteral("GMT time difference: %1hrs %2min\r\n").arg(c.hours).arg(c.minutes)));
    }
}
