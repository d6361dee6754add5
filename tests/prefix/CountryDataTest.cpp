/*
 * Checks the program's own conversion of a country file against the Python converter run on the
 * installed country files, and checks lookups in the shipped DXCC.dat. Records drops comment lines
 * so outputs compare record by record, and Difference names the first record where they part.
 * Shipped loads a fresh database on each call, and Country maps a callsign to its trimmed country
 * name, or to empty when no entity matches. The fixture skips its tests when either installed file
 * is absent. Other tests cover the reasons given for refusing bad input, dating a file that has no
 * version, suffix handling and ADIF numbers.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "PrefixFixture.h"
#include "prefix/CDxccDatabase.h"
#include "prefix/CountryFileConverter.h"

namespace {

const QString kCtyDat = QStringLiteral("/usr/share/hamradio-files/cty.dat");
const QString kCtyCsv = QStringLiteral("/usr/share/hamradio-files/cty.csv");

// A missing or unreadable file gives an empty array instead of an error, leaving the refusal to
// the converter.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The records of a DXCC.dat text, without its comments.
QList<QByteArray> Records(const QByteArray& text) {
    QList<QByteArray> records;
    for (const QByteArray& line : text.split('\n'))
        if (!line.isEmpty() && !line.startsWith('#')) records.append(line);
    return records;
}

// Where two lists of records part, in words; empty when they are the same.
std::string Difference(const QList<QByteArray>& got, const QList<QByteArray>& expected) {
    // The loop runs to the longer list; QList::value gives an empty array past the end, so a
    // missing record shows up as a difference instead of an out-of-range access.
    for (qsizetype i = 0; i < std::max(got.size(), expected.size()); ++i) {
        const QByteArray a = got.value(i), b = expected.value(i);
        if (a != b)
            return "record " + std::to_string(i) + ":\n got      " + a.toStdString() +
                   "\n expected " + b.toStdString();
    }
    return {};
}

// Each call builds its own database, so no test sees another's loaded state.
std::shared_ptr<CDxccDatabase> Shipped() {
    auto db = std::make_shared<CDxccDatabase>();
    db->LoadRecordsFromFile(prefix_fixture::SourceDir() + QStringLiteral("/data/url/DXCC.dat"));
    return db;
}

QString Country(const CDxccDatabase& db, const char* call) {
    // A lookup that matches no entity gives a null Info, which becomes an empty name so the
    // comparison fails readably instead of dereferencing null.
    const DxccInfo* info = db.Info(db.LookupIndex(std::string_view(call)));
    return info ? info->country.trimmed() : QString();
}

class DebianCountryFiles : public testing::Test {
protected:
    void SetUp() override {
        if (!QFile::exists(kCtyDat) || !QFile::exists(kCtyCsv))
            GTEST_SKIP() << "hamradio-files is not installed";
    }
};

}  // namespace

// The program converts as tools/cty2dxcc.py does, from either file of a release.
TEST_F(DebianCountryFiles, TheProgramConvertsAsTheConverterDoes) {
    QProcess python;
    // The converter gets both files of the release; its output is the reference for every
    // comparison below.
    python.start(QStringLiteral("python3"),
                 {prefix_fixture::SourceDir() + QStringLiteral("/tools/cty2dxcc.py"),
                  QStringLiteral("--numbers"), kCtyCsv, kCtyDat});
    ASSERT_TRUE(python.waitForFinished(30000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QList<QByteArray> expected = Records(python.readAllStandardOutput());
    // Requiring more than 300 records keeps an empty or cut-off reference from passing the
    // comparisons trivially.
    ASSERT_GT(expected.size(), 300);

    // No database is passed here, since the CSV carries its own entity numbers.
    const CountryConversion fromCsv = ConvertCountryFile(ReadAll(kCtyCsv), nullptr, {});
    ASSERT_TRUE(fromCsv) << fromCsv.error.toStdString();
    // cty.csv spells a name with a comma otherwise ("Juan de Nova & Europa") and leaves out
    // the whole calls that only change a zone; fields and prefixes are the same.
    const QList<QByteArray> csv = Records(fromCsv.dxccDat);
    ASSERT_EQ(csv.size(), expected.size());
    // Takes the text from column 68 on, splits it at '#' and drops the entries that start with
    // '=', so whole calls missing from the CSV do not count as a difference.
    auto prefixes = [](const QByteArray& record) {
        QList<QByteArray> kept;
        for (const QByteArray& entry : record.mid(68).trimmed().split('#'))
            if (!entry.startsWith('=')) kept.append(entry);
        return kept;
    };
    for (qsizetype i = 0; i < csv.size(); ++i) {
        // Columns 26 to 67 hold the zones, position and GMT offset; the first 26 hold the name,
        // which serves only to label a failure.
        EXPECT_EQ(csv[i].mid(26, 42), expected[i].mid(26, 42))
            << expected[i].left(26).toStdString();
        EXPECT_EQ(prefixes(csv[i]), prefixes(expected[i])) << expected[i].left(26).toStdString();
    }
    // One less than the number of records, because of the "Unknown prefix" record.
    EXPECT_EQ(fromCsv.entities, expected.size() - 1);  // without the "Unknown prefix" line
    EXPECT_TRUE(fromCsv.version.startsWith(QStringLiteral("VER20")))
        << fromCsv.version.toStdString();

    // cty.dat names no entity numbers: they come from the data in use.
    const CountryConversion fromDat = ConvertCountryFile(ReadAll(kCtyDat), Shipped().get(), {});
    ASSERT_TRUE(fromDat) << fromDat.error.toStdString();
    // An empty difference means the records are identical in order, whole calls included.
    EXPECT_EQ(Difference(Records(fromDat.dxccDat), expected), "");

    // What was converted reads as DXCC.dat, with its version.
    CDxccDatabase db;
    db.LoadRecordsFromText(QString::fromLatin1(fromCsv.dxccDat));
    EXPECT_EQ(db.SourceVersion(), fromCsv.version);
    EXPECT_EQ(Country(db, "DL1ABC"), QStringLiteral("Fed. Rep. of Germany"));
    // The entity number must survive both the conversion and the loading of its result.
    EXPECT_EQ(db.AdifNumber(db.LookupIndex(std::string_view("DL1ABC"))), 230);
}

TEST_F(DebianCountryFiles, ABadFileIsRefusedWithItsReason) {
    const QByteArray dat = ReadAll(kCtyDat);
    // The first entity's CQ zone, between the first two ':'.
    QByteArray noZone = dat;
    // zone is the offset just after the first ':'; the replace puts "  xx" where the first
    // entity's CQ zone stood, up to the next ':'.
    const qsizetype zone = dat.indexOf(':') + 1;
    noZone.replace(zone, dat.indexOf(':', zone) - zone, "  xx");
    QByteArray badHeader = dat;
    // A header with only three fields is inserted right after the first entity's closing ';'.
    badHeader.insert(dat.indexOf(';') + 1, "\nBroken entity: 14: 28:\n  ZZ9;");
    // An entity whose only prefix another entity lists has none left.
    QByteArray noPrefix = dat;
    noPrefix.insert(dat.indexOf(';') + 1,
                    "\nNowhere:   14:  28:  EU:   51.00:   -10.00:    -1.0:  DL:\n;");
    QByteArray csvWithoutNumber = ReadAll(kCtyCsv);
    // Every ",246," becomes ",,", leaving that entity with an empty number field.
    csvWithoutNumber.replace(",246,", ",,");
    const struct {
        const char* what;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"empty", QByteArray(), "holds 0 entities"},
        {"a web page", QByteArray("<html><body>Not Found</body></html>\n"), "fields instead of 8"},
        {"a few entities", dat.left(dat.indexOf(';', 2000) + 1),
         "a country file lists at least 300"},
        {"NUL bytes", dat.left(100) + QByteArray(10, '\0') + dat.mid(100), "NUL"},
        {"a zone that is no number", noZone, "no number"},
        {"a short header", badHeader, "fields instead of 8"},
        {"no prefix", noPrefix, "Nowhere: it lists no prefix"},
        {"csv without a number", csvWithoutNumber, "no entity number"},
    };
    // A refused file must produce no output, and its error must contain the expected fragment, so
    // a failure shows both the case and the reason that was given.
    for (const auto& c : cases) {
        const CountryConversion result = ConvertCountryFile(c.bytes, Shipped().get(), {});
        EXPECT_FALSE(result) << c.what;
        EXPECT_TRUE(result.dxccDat.isEmpty()) << c.what;
        EXPECT_TRUE(result.error.contains(QLatin1String(c.reason)))
            << c.what << ": " << result.error.toStdString();
    }
}

TEST_F(DebianCountryFiles, AFileWithoutVersionIsDatedByTheFile) {
    QByteArray dat = ReadAll(kCtyDat);
    // Renaming the marker removes the version, so the date passed as the third argument becomes
    // the version, written as yyyy-MM-dd, and reaches SourceVersion after loading.
    dat.replace("=VER", "=XYZ");
    const CountryConversion result = ConvertCountryFile(dat, Shipped().get(), QDate(2024, 5, 1));
    ASSERT_TRUE(result) << result.error.toStdString();
    EXPECT_EQ(result.version, QStringLiteral("2024-05-01"));
    CDxccDatabase db;
    db.LoadRecordsFromText(QString::fromLatin1(result.dxccDat));
    EXPECT_EQ(db.SourceVersion(), QStringLiteral("2024-05-01"));
}

TEST(PrefixSuffixes, RoverAndAeronauticalMobileSayNothingAboutTheLocation) {
    const auto db = Shipped();
    const struct {
        const char* call;
        const char* country;
    } cases[] = {
        {"W8LR/R", "United States of America"},  {"W8LR", "United States of America"},
        {"DL1ABC/AM", "Fed. Rep. of Germany"},   {"DL1ABC/R", "Fed. Rep. of Germany"},
        {"DL1ABC/P", "Fed. Rep. of Germany"},    {"DL1ABC/MM", "Fed. Rep. of Germany"},
        {"K1ABC/4", "United States of America"}, {"DL1ABC/EA8", "Canary Islands"},
        {"R0/DL1ABC", "Asiatic Russia"},
    };
    // Both the byte and the wide-text lookups must agree: /R, /AM, /P and /MM leave the home
    // call's entity, /4 stays in its country, and /EA8 or an R0/ prefix name where the station is.
    for (const auto& c : cases) {
        EXPECT_EQ(Country(*db, c.call), QLatin1String(c.country)) << c.call;
        // The wide-text lookup answers the same.
        const DxccInfo* info = db->Info(db->LookupIndex(QString::fromLatin1(c.call)));
        EXPECT_EQ(info ? info->country.trimmed() : QString(), QLatin1String(c.country)) << c.call;
    }
    EXPECT_EQ(CDxccDatabase::ExtractPrefix(QStringLiteral("W8LR/R")), QStringLiteral("W8"));
    EXPECT_EQ(CDxccDatabase::ExtractPrefix(QStringLiteral("DL1ABC/AM")), QStringLiteral("DL1"));
    // Not a designator: still the location.
    EXPECT_EQ(CDxccDatabase::ExtractPrefix(QStringLiteral("DL1ABC/PX")), QStringLiteral("PX0"));
}

TEST(PrefixData, RecordsCarryTheirAdifNumbers) {
    const auto db = Shipped();
    EXPECT_EQ(db->AdifNumber(db->LookupIndex(std::string_view("DL1ABC"))), 230);
    EXPECT_EQ(db->AdifNumber(db->LookupIndex(std::string_view("K1ABC"))), 291);
    EXPECT_TRUE(db->KnowsAdifNumber(230));
    // 0 is what AdifNumber gives records without numbers, and 998 is not in the shipped data, so
    // neither counts as known.
    EXPECT_FALSE(db->KnowsAdifNumber(0));
    EXPECT_FALSE(db->KnowsAdifNumber(998));
    EXPECT_TRUE(db->SourceVersion().startsWith(QStringLiteral("VER")));
    // Data without numbers (written by hand in the old columns) still loads: no numbers.
    CDxccDatabase plain;
    // Text in the old columns loads more than 10 records, all with AdifNumber 0 and an empty
    // version.
    plain.LoadRecordsFromText(QString::fromStdString(prefix_fixture::DxccText()));
    EXPECT_GT(plain.Records().size(), 10);
    for (int r = 0; r < plain.Records().size(); ++r) EXPECT_EQ(plain.AdifNumber(r), 0);
    EXPECT_TRUE(plain.SourceVersion().isEmpty());
}
