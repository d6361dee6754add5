// "Update Country Data..." on the DXCC page: newer data from a file or from a real HTTP server
// on loopback replaces url/DXCC.dat in one step and answers at once; anything else is refused
// with its reason and the old data stays.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/CCePropertySheet.h"
#include "logbook/LogBook.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"
#include "platform/ProgramFolder.h"
#include "prefix/CCountryDataDialog.h"
#include "prefix/CPageInfo.h"
#include "prefix/SharedDxccDatabase.h"
#include "spots/CPageTable.h"
#include "spots/SpotTableModel.h"
#include "support/HttpTestServer.h"
#include "support/Pump.h"
#include "support/TempHome.h"

using platform::PageId;

namespace {

// The installed country files that the tests feed in. SetUp skips every test when either file is
// absent, so these tests only run where that package is installed.
const QString kCtyDat = QStringLiteral("/usr/share/hamradio-files/cty.dat");
const QString kCtyCsv = QStringLiteral("/usr/share/hamradio-files/cty.csv");

// Returns the whole file, or an empty array when it cannot be opened. A missing file therefore
// compares unequal to any non-empty expected content.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opened and every byte was written. Truncate drops any longer content
// already there, so the file ends up holding exactly `bytes`.
bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

class CountryData : public testing::Test {
protected:
    void SetUp() override {
        if (!QFile::exists(kCtyDat) || !QFile::exists(kCtyCsv))
            GTEST_SKIP() << "hamradio-files is not installed";
        TempHome::ResetSettings();
        // A program folder of the user's own, with the shipped data marked as an old release.
        QDir().mkpath(folder_.path() + QStringLiteral("/url"));
        // The shipped data is read from the build's folder named by ORVALE_BIN_DIR. The copy under
        // test lives in the temporary folder, so the shipped file is never touched.
        const QString shipped = qEnvironmentVariable("ORVALE_BIN_DIR") + QStringLiteral("/url/");
        old_ = ReadAll(shipped + QStringLiteral("DXCC.dat"));
        // Rewriting the version marker makes the copy read "Data OLD" on the page, so any accepted
        // update visibly changes the version line. old_ keeps exactly these bytes for the later
        // "old data stays" comparisons.
        old_.replace("# Source version: VER", "# Source version: OLD");
        ASSERT_TRUE(WriteAll(Dxcc(), old_));
        QFile::copy(shipped + QStringLiteral("IOTA.dat"),
                    folder_.path() + QStringLiteral("/url/IOTA.dat"));
        // The program now reads and writes url/DXCC.dat in the temporary folder; TearDown points
        // it back at the build folder.
        platform::SetProgramFolder(folder_.path());
        platform::SetMessageBoxHook(
            [](const platform::MessageBoxCall&) { return platform::BoxAnswer::Ok; });
        sheet_ = std::make_unique<CCePropertySheet>();
        sheet_->AddStandardPages();
        sheet_->show();
        // The page is activated and created before the check, which confirms that it loaded the
        // rewritten copy rather than the shipped file.
        sheet_->SetActivePage(PageId::Dxcc);
        Page()->EnsureCreated();
        ASSERT_TRUE(Page()->VersionLine()->text().startsWith(QStringLiteral("Data OLD")));
    }
    void TearDown() override {
        // The hooks and the chooser are set through free or static functions, so they outlive the
        // fixture. Each is cleared here, or the next test would inherit this test's answers.
        sheet_.reset();
        platform::SetModalHook(nullptr);
        platform::SetMessageBoxHook(nullptr);
        CCountryDataDialog::SetChooser(nullptr);
        platform::SetProgramFolder(qEnvironmentVariable("ORVALE_BIN_DIR"));
    }
    QString Dxcc() const { return folder_.path() + QStringLiteral("/url/DXCC.dat"); }
    CPageInfo* Page() { return sheet_->DxccPage(); }

    // Opens "Update Country Data...", lets `act` press its buttons, waits for the answer in
    // its status line and returns that.
    QString Update(const std::function<void(CCountryDataDialog&)>& act) {
        QString status;
        // Stands in for running the dialog. It lets `act` press buttons, then pumps events for up
        // to 20000 ms until the status line holds a final text: not empty and not a "Downloading"
        // progress text. It copies that text and reports Rejected as if the user closed the
        // dialog.
        platform::SetModalHook([&](QDialog& d) {
            auto& dialog = dynamic_cast<CCountryDataDialog&>(d);
            act(dialog);
            PumpUntil(
                [&] {
                    return !dialog.StatusLine()->text().isEmpty() &&
                           !dialog.StatusLine()->text().startsWith(QStringLiteral("Downloading"));
                },
                20000);
            status = dialog.StatusLine()->text();
            return int(QDialog::Rejected);
        });
        // `status` is read after TriggerCommand returns, so the hook must run inside this call. If
        // no dialog opens, the returned status is empty.
        Page()->TriggerCommand(CPageInfo::ID_MENU_UPDATE_DATA);
        platform::SetModalHook(nullptr);
        return status;
    }
    // Asks through the page's own lookup, so the result shows which data the page itself answers
    // from.
    QString Country(const char* call) {
        Page()->LookUp(QString::fromLatin1(call));
        return Page()->ResultText();
    }

    QTemporaryDir folder_;
    QByteArray old_;
    std::unique_ptr<CCePropertySheet> sheet_;
};

}  // namespace

TEST_F(CountryData, ANewerFileReplacesTheDataAndAnswersAtOnce) {
    // The chooser replaces the file dialog and hands over the installed cty.dat.
    CCountryDataDialog::SetChooser([](QWidget*) { return kCtyDat; });
    const QString status = Update([](CCountryDataDialog& d) { d.FileButton()->click(); });
    EXPECT_TRUE(status.startsWith(QStringLiteral("Country data VER"))) << status.toStdString();
    EXPECT_TRUE(status.contains(QStringLiteral(" entities."))) << status.toStdString();
    EXPECT_NE(ReadAll(Dxcc()), old_);
    EXPECT_TRUE(ReadAll(Dxcc()).contains("# Source version: VER"));
    // Every holder took the new data: the page's answers, its version line, the tables.
    EXPECT_TRUE(Page()->VersionLine()->text().startsWith(QStringLiteral("Data VER")));
    // Each holder is compared with what SharedDxccDatabase() returns now: the page by source
    // version, the Spots model and the logbook by the database they hold.
    EXPECT_EQ(Page()->Database().SourceVersion(), SharedDxccDatabase()->SourceVersion());
    EXPECT_EQ(sheet_->SpotsPage()->Model()->Database(), SharedDxccDatabase());
    EXPECT_EQ(sheet_->Logs().Database(), SharedDxccDatabase());
    EXPECT_TRUE(Country("DL1ABC").contains(QStringLiteral("Country: Fed. Rep. of Germany")));
}

TEST_F(CountryData, WhatIsNoCountryFileIsRefusedAndTheOldDataStays) {
    const QString bad = folder_.path() + QStringLiteral("/notes.txt");
    // Plain text that is no country file, placed in the program folder as the chosen file.
    ASSERT_TRUE(WriteAll(bad, "Shopping list: antenna wire, coax, connectors\n"));
    CCountryDataDialog::SetChooser([&](QWidget*) { return bad; });
    QString status = Update([](CCountryDataDialog& d) { d.FileButton()->click(); });
    EXPECT_TRUE(status.contains(QStringLiteral("notes.txt is no country file")))
        << status.toStdString();
    EXPECT_TRUE(status.contains(QStringLiteral("fields instead of 8"))) << status.toStdString();
    EXPECT_EQ(ReadAll(Dxcc()), old_);

    // A cut-off download of a real file: too few entities.
    ASSERT_TRUE(WriteAll(bad, ReadAll(kCtyDat).left(20000)));
    // The same path now holds the first 20000 bytes of the real file, and the chooser still
    // returns `bad`. The refusal this time is about the entity count, not the field count.
    status = Update([](CCountryDataDialog& d) { d.FileButton()->click(); });
    EXPECT_TRUE(status.contains(QStringLiteral("a country file lists at least 300")))
        << status.toStdString();
    EXPECT_EQ(ReadAll(Dxcc()), old_);
    EXPECT_TRUE(Page()->VersionLine()->text().startsWith(QStringLiteral("Data OLD")));

    // A link the user put in the data's place is left as it is.
    const QString own = folder_.path() + QStringLiteral("/my-dxcc.dat");
    // The data is moved aside and a symbolic link is put at DXCC.dat's path. The update must
    // refuse, keeping both the link and the bytes it points to.
    ASSERT_TRUE(QFile::rename(Dxcc(), own));
    ASSERT_TRUE(QFile::link(own, Dxcc()));
    CCountryDataDialog::SetChooser([](QWidget*) { return kCtyDat; });
    status = Update([](CCountryDataDialog& d) { d.FileButton()->click(); });
    EXPECT_TRUE(status.startsWith(QStringLiteral("The country data could not be replaced")))
        << status.toStdString();
    EXPECT_TRUE(QFileInfo(Dxcc()).isSymLink());
    EXPECT_EQ(ReadAll(own), old_);
}

TEST_F(CountryData, DownloadsFromTheAddressInTheSettings) {
    // The server's /fixtures/ are the files of its root.
    QTemporaryDir root;
    // Only these two files exist under the server's root, so any other /fixtures/ path is missing.
    ASSERT_TRUE(QFile::copy(kCtyCsv, root.path() + QStringLiteral("/cty.csv")));
    ASSERT_TRUE(
        WriteAll(root.path() + QStringLiteral("/page.html"), "<html><body>Moved</body></html>\n"));
    HttpTestServer server(root.path());
    ASSERT_TRUE(server.Running());

    // The default address is the publisher's; nothing is fetched from it here.
    QString status = Update([&](CCountryDataDialog& d) {
        EXPECT_EQ(d.UrlField()->text(),
                  QStringLiteral("https://www.country-files.com/cty/cty.csv"));
        // A file the server does not have, so the download itself fails before any parsing.
        d.UrlField()->setText(server.Url(QStringLiteral("/fixtures/missing.csv")));
        d.DownloadButton()->click();
    });
    EXPECT_TRUE(status.contains(QStringLiteral("could not be downloaded"))) << status.toStdString();
    EXPECT_EQ(ReadAll(Dxcc()), old_);

    status = Update([&](CCountryDataDialog& d) {
        // This download succeeds but is HTML, so it is refused as no country file.
        d.UrlField()->setText(server.Url(QStringLiteral("/fixtures/page.html")));
        d.DownloadButton()->click();
    });
    EXPECT_TRUE(status.contains(QStringLiteral("is no country file"))) << status.toStdString();
    EXPECT_EQ(ReadAll(Dxcc()), old_);

    const QString good = server.Url(QStringLiteral("/fixtures/cty.csv"));
    status = Update([&](CCountryDataDialog& d) {
        d.UrlField()->setText(good);
        d.DownloadButton()->click();
    });
    EXPECT_TRUE(status.startsWith(QStringLiteral("Country data VER"))) << status.toStdString();
    EXPECT_TRUE(Page()->VersionLine()->text().startsWith(QStringLiteral("Data VER")));
    // The address is kept for the next time.
    Update([&](CCountryDataDialog& d) {
        EXPECT_EQ(d.UrlField()->text(), good);
        // Setting a status text ends the wait in Update at once without starting a download. The
        // returned status is ignored.
        d.StatusLine()->setText(QStringLiteral("seen"));
    });
}
