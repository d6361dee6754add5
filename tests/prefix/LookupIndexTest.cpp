// The indexed callsign lookup against the plain scan of the records it replaces.
#include <gtest/gtest.h>

#include <QFile>
#include <random>

#include "LinearLookup.h"
#include "PrefixFixture.h"
#include "prefix/CDxccDatabase.h"
#include "prefix/PrefixIndex.h"

namespace {

// The contest callsign list is read from this system path; the test using it is skipped when the
// file is not there.
const char kMasterScp[] = "/usr/share/hamradio-files/MASTER.SCP";

CDxccDatabase LoadedFrom(const std::string& text) {
    CDxccDatabase db;
    db.LoadRecordsFromText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    return db;
}

// The record both forms of the indexed lookup give, or "<none>" / "<unknown>".
std::string Indexed(const CDxccDatabase& db, const QString& call) {
    // The QString lookup is always taken; a call that survives a Latin-1 round trip is also passed
    // as bytes to LookupIndex, and both forms must agree.
    const std::optional<QString> wide = db.LookupCallsign(call);
    const QByteArray latin1 = call.toLatin1();
    if (QString::fromLatin1(latin1) == call) {
        const int index = db.LookupIndex(std::string_view(latin1.constData(), latin1.size()));
        // kNoAnswer maps to no value and kNoEntity to an empty record; any other index is cut to
        // 68 characters, as LookupCallsign and the scan cut theirs.
        const std::optional<QString> bytes =
            index == CDxccDatabase::kNoAnswer ? std::nullopt
            : index == CDxccDatabase::kNoEntity
                ? std::optional<QString>(QString())
                : std::optional<QString>(db.Records()[index].left(68));
        EXPECT_EQ(bytes, wide) << call.toStdString();
    }
    if (!wide) return "<none>";
    return wide->isEmpty() ? "<unknown>" : wide->toStdString();
}

// Maps the scan's answer to the same three strings, so a single comparison covers no answer, no
// entity and the found record.
std::string Linear(const linear_lookup::Scanner& records, const QString& call) {
    const std::optional<QString> record = linear_lookup::LookupCallsign(records, call);
    if (!record) return "<none>";
    return record->isEmpty() ? "<unknown>" : record->toStdString();
}

}  // namespace

TEST(LookupIndex, AnswersAsTheScanForOddTexts) {
    const CDxccDatabase db = LoadedFrom(prefix_fixture::DxccText());
    const linear_lookup::Scanner scan(db.Records());
    const char16_t euro[] = {u'D', u'L', u'1', 0x20AC, u'B', u'C', 0};
    const char16_t wideSpace[] = {0x2003, u'D', u'L', u'1', u'A', u'B', 0x2003, 0};
    // Lowercase, '#', backslash, doubled slashes, whitespace, a no-break space, an em space and a
    // euro sign; the euro call has no Latin-1 form and so is checked only through the QString
    // path.
    const QString odd[] = {
        QStringLiteral("DL1ABC"),
        QStringLiteral("  dl1abc"),
        QStringLiteral("K#1ABC"),
        QStringLiteral("DL1ABC/7"),
        QStringLiteral("DL1ABC\\EA8"),
        QStringLiteral("F/G"),
        QStringLiteral("VP2E/DL1ABC"),
        QStringLiteral("DL1ABC/VERYLONGSUFFIX1"),
        QStringLiteral("K1ABC/:"),
        QStringLiteral("\tR1FJ\r"),
        QStringLiteral("=R1FJL"),
        QStringLiteral("R1FJ "),
        QStringLiteral("UA1PBN/1"),
        QStringLiteral("1B1/5"),
        QStringLiteral("DL1AB/5"),
        QStringLiteral("AB"),
        QStringLiteral("   "),
        QStringLiteral("\xA0"
                       "DL1ABC"),
        QString::fromUtf16(euro),
        QString::fromUtf16(wideSpace),
        QStringLiteral("9N1AA/P"),
        QStringLiteral("KH0/DL1ABC/P"),
        QStringLiteral("DL1ABC//"),
    };
    for (const QString& call : odd) {
        SCOPED_TRACE(call.toStdString());
        EXPECT_EQ(Indexed(db, call), Linear(scan, call));
    }
}

TEST(LookupIndex, AnswersAsTheScanForRandomTexts) {
    const CDxccDatabase db = LoadedFrom(prefix_fixture::DxccText());
    const linear_lookup::Scanner scan(db.Records());
    // Characters of every class and the separators the rules look at.
    const std::string alphabet = "ADEFKLNRSUWY0123456789/\\ :@#=";
    // A fixed seed makes every run draw the same 100000 texts.
    std::mt19937 random(18);
    int differences = 0;
    for (int i = 0; i < 100000; ++i) {
        // Lengths run from 0 to 11, so empty calls and calls under three characters are drawn too.
        std::string text(random() % 12, ' ');
        for (char& c : text) c = alphabet[random() % alphabet.size()];
        const QString call = QString::fromLatin1(text.c_str());
        // Every difference is counted, but only the first five are reported.
        if (Indexed(db, call) != Linear(scan, call) && ++differences <= 5)
            ADD_FAILURE() << "differs for '" << text << "'";
    }
    EXPECT_EQ(differences, 0);
}

// Every callsign of the contest callsign list, on the shipped DXCC.dat.
TEST(LookupIndex, AnswersAsTheScanForEveryMasterScpCallsign) {
    QFile list(QString::fromLatin1(kMasterScp));
    if (!list.open(QIODevice::ReadOnly)) GTEST_SKIP() << kMasterScp << " is missing";
    CDxccDatabase db;
    // The shipped DXCC.dat from the source tree; more than 300 records shows that it was actually
    // read.
    db.LoadRecordsFromFile(prefix_fixture::SourceDir() + QStringLiteral("/data/url/DXCC.dat"));
    ASSERT_GT(db.Records().size(), 300);
    const linear_lookup::Scanner scan(db.Records());
    int calls = 0, differences = 0, unknown = 0;
    while (!list.atEnd()) {
        const QString call = QString::fromLatin1(list.readLine()).trimmed();
        // Blank lines and lines starting with '#' are not callsigns.
        if (call.isEmpty() || call.startsWith(QLatin1Char('#'))) continue;
        ++calls;
        const std::string indexed = Indexed(db, call);
        if (indexed == "<unknown>") ++unknown;
        if (indexed != Linear(scan, call) && ++differences <= 5)
            ADD_FAILURE() << "differs for " << call.toStdString();
    }
    EXPECT_GT(calls, 80000);
    EXPECT_EQ(differences, 0);
    // Real callsigns nearly all belong to an entity.
    EXPECT_LT(unknown, calls / 1000);
}

// Two records that list the same entry (a prefix or a whole call): the scan stops at the
// first of them, so the index must answer with the first too, not the one added last.
TEST(LookupIndex, AnEntryListedByTwoRecordsAnswersWithTheFirst) {
    // Add takes an entry and a record index, Finish must come before Find, and a repeated entry
    // keeps the index it was first given, 4 for YT and for =4O0A; Size counts distinct entries:
    // YT, =4O0A and 4O make 3.
    PrefixIndex index;
    index.Add("YT", 4);
    index.Add("=4O0A", 4);
    index.Add("4O", 5);
    index.Add("YT", 9);
    index.Add("=4O0A", 5);
    index.Finish();
    EXPECT_EQ(index.Find("YT"), 4);
    EXPECT_EQ(index.Find("=4O0A"), 4);
    EXPECT_EQ(index.Find("4O"), 5);
    EXPECT_EQ(index.Size(), 3u);

    // The same through the database, set against the scan.
    std::string text = prefix_fixture::DxccText();
    // The added Kosovo record comes after every fixture record and repeats YT and =4O0A, which
    // earlier records already list, so those calls must keep their earlier answers.
    text += prefix_fixture::Record("Kosovo", "15", "28", "42.67N  21.17E", "1.0", "EU",
                                   "#Z6#YT#=4O0A#") +
            "\r\n";
    const CDxccDatabase db = LoadedFrom(text);
    const linear_lookup::Scanner scan(db.Records());
    for (const char* call : {"YT1ABC", "4O0A", "Z61ABC", "4O1XYZ"}) {
        SCOPED_TRACE(call);
        EXPECT_EQ(Indexed(db, QString::fromLatin1(call)), Linear(scan, QString::fromLatin1(call)));
    }
    // YT1ABC stays with Serbia although Kosovo lists YT too; Z6 is reached through the new record.
    EXPECT_NE(Indexed(db, QStringLiteral("YT1ABC")).find("Serbia"), std::string::npos);
    EXPECT_NE(Indexed(db, QStringLiteral("Z61ABC")).find("Kosovo"), std::string::npos);
}
