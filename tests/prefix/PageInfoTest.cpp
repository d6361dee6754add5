/*
 * Drives the lookup page end to end against small DXCC.dat and IOTA.dat files written into a
 * temporary program folder. The fixture writes the files, points the program folder at them,
 * records message boxes instead of showing them, and shows the page. Ask types a query and clicks
 * Search, and Hand passes text in as another page would. Each test then compares the result text,
 * whose lines end in CRLF, or the state of the widgets.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "PrefixFixture.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "prefix/CPageInfo.h"
#include "prefix/DxccQuery.h"
#include "support/RecordingRoutes.h"

using namespace platform;

namespace {

// Closes the header of every result, which is the echoed query followed by this dashed line; a
// query that finds nothing still gets the header.
const QString kHeaderEnd = QStringLiteral("\r\n---------------------------------------\r\n");

class PageInfoTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(prefix_fixture::WriteFile(dir_.path() + QStringLiteral("/url/DXCC.dat"),
                                              prefix_fixture::DxccText()));
        ASSERT_TRUE(prefix_fixture::WriteFile(dir_.path() + QStringLiteral("/url/IOTA.dat"),
                                              prefix_fixture::IotaText()));
        // The page reads both files from the url folder under the program folder, so the files are
        // written first; deleting one later is how a test makes it missing.
        SetProgramFolder(dir_.path());
        // Every box is recorded and answered Ok, so no modal box stops a test, and a test can
        // check that no box or exactly which box was shown.
        SetMessageBoxHook([this](const MessageBoxCall& call) {
            boxes_.append(call.text);
            return BoxAnswer::Ok;
        });
        page_.resize(480, 560);
        page_.EnsureCreated();
        page_.show();
    }
    // The hook captures this fixture, so it is dropped before the fixture is destroyed.
    void TearDown() override { SetMessageBoxHook(nullptr); }

    QString Ask(const QString& query) {
        page_.QueryField()->setText(query);
        QTest::mouseClick(page_.SearchButton(), Qt::LeftButton);
        // ResultText keeps the CRLF line ends, while the field itself shows plain LF breaks, as
        // QueryKinds checks.
        return page_.ResultText();
    }

    // A callsign handed over by another page, as single-byte text.
    void Hand(const QByteArray& bytes) { page_.LookUp(QString::fromLatin1(bytes)); }

    // Declared before page_, so the folder and its files are removed only after the page has been
    // destroyed.
    QTemporaryDir dir_;
    QStringList boxes_;
    CPageInfo page_;
};

}  // namespace

TEST_F(PageInfoTest, QueryKinds) {
    const QString island = QStringLiteral("Island Name: Great Britain");
    // G has no record in the fixture DXCC.dat, so the entity part after the island lines reads
    // Unknown prefix.
    EXPECT_EQ(Ask(QStringLiteral("EU-005")),
              QStringLiteral("EU-005") + kHeaderEnd + island +
                  QStringLiteral("\r\nMain Prefix: G\r\n"
                                 "---------------------------------------\r\n"
                                 "Unknown prefix"));
    // Without the hyphen: the IOTA lookup as EU-005; 4 characters are a callsign.
    EXPECT_TRUE(Ask(QStringLiteral("EU005")).contains(island));
    EXPECT_EQ(Ask(QStringLiteral("EU05")),
              QStringLiteral("EU05") + kHeaderEnd + QStringLiteral("Unknown prefix"));
    // Too short for a lookup: the page says so instead of staying blank.
    EXPECT_EQ(Ask(QStringLiteral("AB")), kShortQueryText);
    EXPECT_EQ(page_.ResultField()->toPlainText(), kShortQueryText);
    // Surrounding spaces are trimmed before both the lookup and the echo.
    EXPECT_TRUE(Ask(QStringLiteral(" DL1ABC "))
                    .startsWith(QStringLiteral("DL1ABC") + kHeaderEnd +
                                QStringLiteral("Country: Fed. Rep. of Germany\r\n")));
    // For this entity the text stops after the country line.
    EXPECT_EQ(Ask(QStringLiteral("1B1ABC")), QStringLiteral("1B1ABC") + kHeaderEnd +
                                                 QStringLiteral("Country: Sealand NOT ACCEPTED"));
    // "NA-" anywhere takes the IOTA path, which rejects a text not starting with a continent.
    EXPECT_EQ(Ask(QStringLiteral("K1ABC NA-001")), QStringLiteral("K1ABC NA-001") + kHeaderEnd);
    // The field shows the text with plain line breaks.
    Ask(QStringLiteral("DL1ABC"));
    EXPECT_TRUE(page_.ResultField()->toPlainText().startsWith(
        QStringLiteral("DL1ABC\n---------------------------------------\nCountry: Fed. Rep.")));
    // None of the queries above may open a message box.
    EXPECT_TRUE(boxes_.isEmpty());
}

TEST_F(PageInfoTest, TypedLettersBecomeUpperCase) {
    page_.QueryField()->setFocus();
    QTest::keyClicks(page_.QueryField(), QStringLiteral("dl1abc"));
    EXPECT_EQ(page_.QueryField()->text(), QStringLiteral("DL1ABC"));
    // The Search command runs the same lookup as the button.
    page_.TriggerCommand(CPageInfo::ID_MENU_SEARCH);
    EXPECT_TRUE(page_.ResultText().contains(QStringLiteral("Germany")));
}

TEST_F(PageInfoTest, ClearEmptiesBothFields) {
    Ask(QStringLiteral("DL1ABC"));
    // Clear is enabled once a result is shown.
    ASSERT_TRUE(page_.Command(CPageInfo::ID_MENU_CLEAR)->isEnabled());
    page_.TriggerCommand(CPageInfo::ID_MENU_CLEAR);
    EXPECT_EQ(page_.QueryField()->text(), QString());
    EXPECT_EQ(page_.ResultText(), QString());
    // Searching for nothing tells what to type.
    page_.TriggerCommand(CPageInfo::ID_MENU_SEARCH);
    EXPECT_EQ(page_.ResultField()->toPlainText(), kShortQueryText);
}

TEST_F(PageInfoTest, HandedOverCallsigns) {
    // Trailing spaces go, the text stops at a NUL, and it is upper-cased like typed text.
    Hand(QByteArray("dl1abc  \0junk", 13));
    EXPECT_EQ(page_.QueryField()->text(), QStringLiteral("DL1ABC"));
    EXPECT_TRUE(page_.ResultText().startsWith(QStringLiteral("DL1ABC") + kHeaderEnd +
                                              QStringLiteral("Country: Fed. Rep. of Germany")));
    // Only the first cbData bytes count.
    Hand(QByteArray("EA8/DL1ABC"));
    // The prefix before the slash names the entity, so EA8 leads to Canary Islands even though DL
    // alone would give Germany.
    EXPECT_TRUE(page_.ResultText().contains(QStringLiteral("Canary Islands")));

    // No text changes nothing.
    const QString before = page_.ResultText();
    Hand(QByteArray());
    EXPECT_EQ(page_.QueryField()->text(), QStringLiteral("EA8/DL1ABC"));
    EXPECT_EQ(page_.ResultText(), before);
}

TEST_F(PageInfoTest, MissingIotaFileIsReported) {
    ASSERT_TRUE(QFile::remove(dir_.path() + QStringLiteral("/url/IOTA.dat")));
    // Only the header is shown, and exactly one box names the missing file.
    EXPECT_EQ(Ask(QStringLiteral("EU-005")), QStringLiteral("EU-005") + kHeaderEnd);
    EXPECT_EQ(boxes_, QStringList{QStringLiteral("File IOTA.DAT is not found!")});
}

TEST_F(PageInfoTest, LayoutFollowsTheSize) {
    page_.resize(400, 300);
    const QSize button = page_.SearchButton()->size();
    ASSERT_FALSE(button.isEmpty());
    // For example, at 400 by 300 with a button 30 high, the result field is 390 by 255 at (5,5),
    // leaving 5-pixel margins and a 5-pixel gap above the bottom row at y 265.
    EXPECT_EQ(page_.ResultField()->geometry(), QRect(5, 5, 390, 300 - button.height() - 15));
    // The query field sits in the bottom-left corner and takes a third of the width, 133 pixels at
    // 400; the button keeps its own size in the bottom-right corner.
    EXPECT_EQ(page_.QueryField()->geometry(),
              QRect(5, 300 - button.height() - 5, 400 / 3, button.height()));
    EXPECT_EQ(page_.SearchButton()->geometry(),
              QRect(QPoint(400 - button.width() - 5, 300 - button.height() - 5), button));
    EXPECT_FALSE(page_.QueryField()->accessibleName().isEmpty());
    EXPECT_FALSE(page_.ResultField()->accessibleName().isEmpty());
    EXPECT_TRUE(page_.ResultField()->isReadOnly());
}

TEST(PageInfoResize, TellsTheWindowItsNewSize) {
    RecordingRoutes routes;
    CPageInfo page;
    page.AttachToSheet(&routes, PageId::Dxcc);
    QList<QSize> sizes;  // the status icon follows every page's size
    QObject::connect(&page, &CPropertyPage::PageResized,
                     [&](int cx, int cy) { sizes.append(QSize(cx, cy)); });
    // This size is set before the page is created and shown; only the later resize to 320 by 240
    // has to be the last size reported.
    page.resize(300, 200);
    page.EnsureCreated();
    page.show();
    page.resize(320, 240);
    // Runs the event loop until the newest reported size is 320 by 240, since the signal need not
    // arrive during the resize call itself.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !sizes.isEmpty() && sizes.back() == QSize(320, 240); }));
}
