#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "PrefixFixture.h"
#include "prefix/CDxccDatabase.h"
#include "prefix/IotaLookup.h"

namespace {

const QString kDashes = QStringLiteral("---------------------------------------");

class IotaLookupTest : public testing::Test {
protected:
    void SetUp() override {
        path_ = dir_.path() + QStringLiteral("/url/IOTA.dat");
        ASSERT_TRUE(prefix_fixture::WriteFile(path_, prefix_fixture::IotaText()));
        const std::string dxcc = prefix_fixture::DxccText();
        db_.LoadRecordsFromText(QString::fromLatin1(dxcc.c_str()));
    }

    QString Lookup(const QString& reference) {
        QString text = QStringLiteral("HEAD\r\n");
        EXPECT_EQ(LookupIota(reference, path_, db_, text), IotaOutcome::Done);
        return text.mid(6);
    }

    // The island lines and, after the second dashed line, the country line.
    static QString Island(const QString& name, const QString& mainPrefix, const QString& tail) {
        return QStringLiteral("Island Name: ") + name + QStringLiteral("\r\nMain Prefix: ") +
               mainPrefix + QStringLiteral("\r\n") + kDashes + QStringLiteral("\r\n") + tail;
    }

    QTemporaryDir dir_;
    QString path_;
    CDxccDatabase db_;
};

}  // namespace

TEST_F(IotaLookupTest, KeyFormation) {
    EXPECT_EQ(IotaKey(QStringLiteral("EU-005")), QStringLiteral("EU005"));
    EXPECT_EQ(IotaKey(QStringLiteral("EU 5")), QStringLiteral("EU5"));
    EXPECT_EQ(IotaKey(QStringLiteral("OC-1234")), QStringLiteral("OC123"));
    EXPECT_EQ(IotaKey(QStringLiteral("AF-000")), QString());
    EXPECT_EQ(IotaKey(QStringLiteral("EU-ABC")), QString());
    EXPECT_EQ(IotaKey(QStringLiteral("XX-005")), QString());
    // Nothing is added for references without a key.
    EXPECT_EQ(Lookup(QStringLiteral("AF-000")), QString());
    EXPECT_EQ(Lookup(QStringLiteral("EU-ABC")), QString());
}

TEST_F(IotaLookupTest, FoundReferencesAndTheirEntities) {
    const QString germany = QStringLiteral("Country: Fed. Rep. of Germany\r\n");
    struct Case {
        const char* reference;
        QString expectedStart;
    };
    const Case cases[] = {
        {"EU-005", Island(QStringLiteral("Great Britain"), QStringLiteral("G"),
                          QStringLiteral("Unknown prefix"))},
        // K,W,N: K, looked up as #K1#, then #K#.
        {"NA-001", Island(QStringLiteral("Islands of three prefixes"), QStringLiteral("K,W,N"),
                          QStringLiteral("Country: United States of America\r\n"))},
        // A star stands for 0: KH0.
        {"OC-001", Island(QStringLiteral("Islands of a starred prefix"), QStringLiteral("KH*"),
                          QStringLiteral("Country: Mariana Islands\r\n"))},
        // No "1" after a slash: #DL/X#, #DL/#, #DL#.
        {"OC-002",
         Island(QStringLiteral("Islands of a slashed prefix"), QStringLiteral("DL/X"), germany)},
        // The first line holding the key anywhere wins, also inside a name.
        {"EU-009", Island(QStringLiteral("Island named after EU009 by mistake"),
                          QStringLiteral("F"), QStringLiteral("Country: France\r\n"))},
        // The island path shows the whole block even for a NOT ACCEPTED entity.
        {"AS-099", Island(QStringLiteral("Not accepted island"), QStringLiteral("1B"),
                          QStringLiteral("Country: Sealand NOT ACCEPTED\r\nContinent: EU"))},
        // Various: the island lines only.
        {"AF-002", Island(QStringLiteral("Various islands"), QStringLiteral("Various"), QString())},
        // Without zero filling EU5 is not EU005.
        {"EU-5", QStringLiteral("Unknown prefix")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        const QString text = Lookup(QString::fromLatin1(c.reference));
        EXPECT_TRUE(text.startsWith(c.expectedStart)) << text.toStdString();
        if (QLatin1String(c.reference) == QLatin1String("AF-002")) {
            EXPECT_EQ(text, c.expectedStart);
        }
    }
    const QString full = Lookup(QStringLiteral("OC-002"));
    EXPECT_TRUE(full.endsWith(QStringLiteral("GMT time difference: 1hrs 0min\r\n")));
    EXPECT_EQ(full.count(QStringLiteral("\r\n")), 7);
}

TEST_F(IotaLookupTest, LongLinesAreReadIn99BytePieces) {
    // The key sits in the second piece of a 128-byte line: that piece is taken as a line of
    // its own, its first 5 characters dropped as if they were the reference.
    const std::string text = prefix_fixture::IotaText();
    const std::size_t lineStart = text.find("OC003DL#");
    const std::size_t lineEnd = text.find("\r\n", lineStart);
    const std::string secondPiece = text.substr(lineStart + 99, lineEnd - lineStart - 99);
    ASSERT_NE(secondPiece.find("SA077"), std::string::npos);
    ASSERT_EQ(text.substr(lineStart, 99).find("SA077"), std::string::npos);
    const QString name = QString::fromLatin1(secondPiece.substr(5).c_str());
    EXPECT_EQ(Lookup(QStringLiteral("SA-077")),
              Island(name, QString(), QStringLiteral("Unknown prefix")));
}

TEST_F(IotaLookupTest, MissingOrEmptyData) {
    QString text = QStringLiteral("HEAD");
    EXPECT_EQ(LookupIota(QStringLiteral("EU-005"), path_ + QStringLiteral(".gone"), db_, text),
              IotaOutcome::FileMissing);
    EXPECT_EQ(text, QStringLiteral("HEAD"));
    // An empty DXCC list leaves the island lines alone.
    CDxccDatabase empty;
    text.clear();
    EXPECT_EQ(LookupIota(QStringLiteral("NA-001"), path_, empty, text), IotaOutcome::Done);
    EXPECT_EQ(text, Island(QStringLiteral("Islands of three prefixes"), QStringLiteral("K,W,N"),
                           QString()));
}
