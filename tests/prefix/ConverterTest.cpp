#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "PrefixFixture.h"
#include "prefix/CDxccDatabase.h"
#include "prefix/DxccQuery.h"

namespace {

using prefix_fixture::SourceDir;

// Runs a converter of tools/ and returns its standard output; fails the test on an error.
QByteArray RunTool(const char* script, const QStringList& arguments, int expectedExit = 0) {
    QProcess process;
    process.start(
        QStringLiteral("python3"),
        QStringList{SourceDir() + QStringLiteral("/tools/") + QLatin1String(script)} + arguments);
    EXPECT_TRUE(process.waitForFinished(30000)) << script;
    EXPECT_EQ(process.exitCode(), expectedExit) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

const char kCtyExcerpt[] =
    "Fed. Rep. of Germany:     14:  28:  EU:   51.00:   -10.00:    -1.0:  DL:\n"
    "    DA,DB,DL,DR,=DL0ABC/LH,Y2(15)[29];\n"
    "United States:            05:  08:  NA:   37.60:    91.87:     5.0:  K:\n"
    "    AA,K,N,W,=K1ABC,=VER20230502;\n"
    "Newfoundland:             05:  09:  NA:   48.00:    55.00:     3.5:  VO1:\n"
    "    VO1,=K1NFL(5)[9];\n"
    "Nepal:                    22:  42:  AS:   27.70:   -85.33:    -5.75:  9N:\n"
    "    9N;\n"
    "Conway Reef:              32:  56:  OC:  -22.00:  -175.00:   -12.0:  3D2/c:\n"
    "    =3D2CR;\n"
    "Sicily:                   15:  28:  EU:   37.50:   -14.00:    -1.0:  *IT9:\n"
    "    IT9;\n";

}  // namespace

TEST(Converters, CtyToDxcc) {
    QTemporaryDir dir;
    const QString cty = dir.path() + QStringLiteral("/cty.dat");
    ASSERT_TRUE(prefix_fixture::WriteFile(cty, kCtyExcerpt));
    const QByteArray out = RunTool("cty2dxcc.py", {cty});
    // Deterministic: the same input gives the same bytes.
    EXPECT_EQ(RunTool("cty2dxcc.py", {cty}), out);

    QList<QByteArray> lines;
    for (const QByteArray& line : out.split('\n'))
        if (!line.isEmpty() && !line.startsWith('#')) lines.append(line);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], "Unknown prefix\r");
    // Overrides stripped, whole calls kept after the prefixes with their '=', the version
    // marker left out, longitude east, GMT offset turned around.
    EXPECT_EQ(lines[1],
              "Fed. Rep. of Germany      14  28  51.00N  10.00E       1.0        "
              "EU#DA#DB#DL#DR#Y2#=DL0ABC/LH#\r");
    EXPECT_EQ(lines[2],
              "United States             05  08  37.60N  91.87W      -5.0        "
              "NA#AA#K#N#W#=K1ABC#\r");
    EXPECT_EQ(lines[3].mid(34, 24), "48.00N  55.00W      -3.5");
    EXPECT_EQ(lines[4].mid(52, 6), "  5.75");
    // An entity known only by whole calls keeps its tagged main prefix for the island lookup.
    EXPECT_TRUE(lines[5].startsWith("Conway Reef"));
    EXPECT_TRUE(lines[5].endsWith("OC#3D2/C#=3D2CR#\r"));

    // The program reads what the converter writes.
    CDxccDatabase db;
    db.LoadRecordsFromText(QString::fromLatin1(out));
    QString text;
    CDxccDatabase::AppendInfoBlock(text, *db.LookupCallsign(QStringLiteral("VO1AA")),
                                   CDxccDatabase::Variant::callsign);
    EXPECT_TRUE(text.endsWith(QStringLiteral("GMT time difference: -3hrs 30min\r\n")));
    // A whole-call exception reaches its entity; the next call of the prefix does not.
    auto country = [&](const char* call) {
        return CDxccDatabase::ParseRecord(*db.LookupCallsign(QLatin1String(call)))
            .country.trimmed();
    };
    EXPECT_EQ(country("K1NFL"), QStringLiteral("Newfoundland"));
    EXPECT_EQ(country("K1NFM"), QStringLiteral("United States"));
    EXPECT_EQ(country("3D2CR"), QStringLiteral("Conway Reef"));
}

TEST(Converters, BadInputIsAnErrorAndWritesNothing) {
    QTemporaryDir dir;
    const QString cty = dir.path() + QStringLiteral("/cty.dat");
    const QString target = dir.path() + QStringLiteral("/DXCC.dat");
    ASSERT_TRUE(prefix_fixture::WriteFile(cty, "Broken:  14:  xx:  EU:  1:  2:  3:  B:\n  B;\n"));
    RunTool("cty2dxcc.py", {cty, target}, 1);
    EXPECT_FALSE(QFile::exists(target));
}

TEST(Converters, IotaListToIotaDat) {
    QTemporaryDir dir;
    const QString cty = dir.path() + QStringLiteral("/cty.dat");
    const QString dxcc = dir.path() + QStringLiteral("/DXCC.dat");
    const QString table = dir.path() + QStringLiteral("/iota.tbl");
    ASSERT_TRUE(prefix_fixture::WriteFile(cty, kCtyExcerpt));
    RunTool("cty2dxcc.py", {cty, dxcc});
    const std::string longName(120, 'y');
    ASSERT_TRUE(prefix_fixture::WriteFile(table,
                                          "OC-112|Conway Reef|3D2(C)|3D2(C)\r\n"
                                          "EU-042|Helgoland \xE2\x80\x99s Island|DL|\r\n"
                                          "NA-027|" +
                                              longName.substr(0, 60) + " " + longName +
                                              "|VE|\r\n"
                                              "AS-001|Some Island|JA|\r\n"));
    const QByteArray out = RunTool("iota2dat.py", {table, dxcc});
    const QList<QByteArray> lines = out.split('\n');
    ASSERT_EQ(lines.size(), 5);
    // Sorted by continent and number; shared prefixes name a prefix DXCC.dat knows.
    EXPECT_EQ(lines[0], "AS001JA#Some Island\r");
    EXPECT_EQ(lines[1], "EU042DL#Helgoland 's Island\r");
    // Long names are cut at a word, so that a line fits one 99-byte piece.
    EXPECT_EQ(lines[2], "NA027VE#" + QByteArray(longName.substr(0, 60).c_str()) + "\r");
    EXPECT_EQ(lines[3], "OC1123D2/C#Conway Reef\r");

    // The island lookup reaches the entity of the shared prefix.
    QString text;
    CDxccDatabase db;
    db.LoadRecordsFromFile(dxcc);
    const QString iota = dir.path() + QStringLiteral("/IOTA.dat");
    ASSERT_TRUE(prefix_fixture::WriteFile(iota, out.toStdString()));
    const DxccQueryResult result = RunDxccQuery(QStringLiteral("OC-112"), db, iota);
    EXPECT_TRUE(result.text.contains(QStringLiteral("Country: Conway Reef\r\n")))
        << result.text.toStdString();
}
