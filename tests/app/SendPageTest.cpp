// The Send page in the whole program: spots and announcements to a fake cluster node, to
// the loopback DX Summit server through the Summit page's form exchange, the database
// search, and the send choices kept across runs.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "app/CCePropertySheet.h"
#include "cluster/CPageTelnet.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "summit/CConnectionDialog.h"
#include "summit/CDbSearchDialog.h"
#include "summit/CDetailsDialog.h"
#include "summit/CHttpEngine.h"
#include "summit/CPageSend.h"
#include "summit/CPageSummit.h"
#include "summit/SummitTableModel.h"
#include "support/FakeCluster.h"
#include "support/HttpStatusRecorder.h"
#include "support/HttpTestServer.h"
#include "support/TempHome.h"

using namespace platform;

namespace {

const QByteArray kSpotViewState =
    "/wEPDwUKMTY1NDU2MTA1Mg9kFgJmD2QWAgIDD2QWAgIBD%2B2QWAgIBDxYCHgdWaXNpYmxlaGRk%2Bq3Z9/Qe%3D";
const QByteArray kSpotValidation =
    "/wEWBgKr%2B5nXBALx2o3OAQL%2B0YqLBgKBqc%2B5BwLh8ISmCAKM54rGBtL5vQ%3D%3D";

class SendPage : public testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = new HttpTestServer(HttpTestServer::SupportFolder() + "/../summit/fixtures");
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(server_->Running());
        server_->ClearPosts();
        TempHome::ResetSettings();
        QDir().mkpath(folder.path() + "/url");
        QFile::link(qEnvironmentVariable("ORVALE_BIN_DIR") + "/libTessary.so",
                    folder.path() + "/libTessary.so");
        SetProgramFolder(folder.path());
        Write("clusters.txt",
              QStringLiteral("FAKE           127.0.0.1                %1\n").arg(fake.Port()));
        Write("summit.txt", "HTML=" + server_->Url("/fixtures/DxSpots.aspx?count=25&range=1") +
                                "\n*Post=" + server_->Url("/forms/SendSpot.aspx") +
                                "\n*Search=" + server_->Url("/forms/Search.aspx") + "\n");
        auto summit = RegistryKey::Create(kSummitKey);
        summit->WriteDword("AccessType", 1);
        summit->WriteString("Callsign", "Q1TEST");
        RegistryKey::Create(kClusterKey)->WriteString("Callsign", "Q1TEST");
        SetMessageBoxHook([this](const MessageBoxCall& c) {
            boxes << c.text;
            return BoxAnswer::Yes;
        });
        SetModalHook([this](QDialog& d) {
            modals << d.metaObject()->className();
            if (auto* note = dynamic_cast<CDetailsDialog*>(&d)) {
                notes << note->TextField()->toPlainText();
                EXPECT_TRUE(note->SelfClosing());
                return int(QDialog::Accepted);
            }
            if (onModal) return onModal(d);
            return int(QDialog::Rejected);
        });
        Open();
    }
    void TearDown() override {
        sheet.reset();
        SetMessageBoxHook(nullptr);
        SetModalHook(nullptr);
    }
    void Open() {
        sheet = std::make_unique<CCePropertySheet>();
        sheet->AddStandardPages();
        sheet->show();
        sheet->SetActivePage(PageId::Send);
        PumpFor(20);
    }
    void Write(const char* name, const QString& text) {
        QFile f(folder.path() + "/url/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toLatin1());
    }
    CPageTelnet* Cluster() { return sheet->ClusterPage(); }
    CPageSend* Send() { return sheet->SendPage(); }
    CPageSummit* Summit() { return sheet->SummitPage(); }
    void Spot(const QString& call, const QString& freq, const QString& comment) {
        Send()->SelectSpot(true);
        Send()->Callsign()->setText(call);
        Send()->Frequency()->setText(freq);
        Send()->Comment()->setText(comment);
    }
    void Announcement(const QString& text) {
        Send()->SelectSpot(false);
        Send()->Announcement()->setPlainText(text);
    }
    void ConnectCluster() {
        Cluster()->ConnectTo("FAKE");
        ASSERT_TRUE(fake.WaitForClient());
        ASSERT_TRUE(PumpUntil([&] { return Cluster()->IsConnected(); }));
    }
    bool Posted(int count) {
        return PumpUntil([&] { return server_->Posts().size() >= count; }, 20000) &&
               RunUntilIdle([&] { return Summit()->Engine().IsBusy(); });
    }

    static HttpTestServer* server_;
    QTemporaryDir folder;
    FakeCluster fake;
    std::unique_ptr<CCePropertySheet> sheet;
    QStringList boxes;
    QStringList notes;
    QStringList modals;
    std::function<int(QDialog&)> onModal;
};
HttpTestServer* SendPage::server_ = nullptr;

}  // namespace

TEST_F(SendPage, SpotsAndAnnouncementsToTheCluster) {
    ConnectCluster();
    EXPECT_FALSE(Send()->SummitTarget());
    EXPECT_EQ(Send()->Target()->text(), "DX Cluster");
    struct Case {
        bool spot;
        QString call, freq, text;
        std::string sent;
    } cases[] = {
        {true, "k1abc", " 14025.0 ", "599 tnx QSO", "DX 14025.0 K1ABC 599 tnx QSO\n"},
        {true, "K1ABC", "7005", "", "DX 7005 K1ABC\n"},  // no blank at the end
        // A pasted text of several lines stays one command.
        {true, "K1ABC", "7005", "up 2\r\nQSX", "DX 7005 K1ABC up 2 QSX\n"},
        {false, "", "", "QRV on 6m\r\ntonight", "announce full QRV on 6m tonight\n"},
        {false, "", "", "ann/full who is QRV?", "ann/full who is QRV?\n"},
    };
    std::string all;
    for (const Case& c : cases) {
        if (c.spot)
            Spot(c.call, c.freq, c.text);
        else
            Announcement(c.text);
        Send()->TriggerCommand(CPageSend::ID_SEND);
        all += c.sent;
        EXPECT_TRUE(PumpUntil([&] { return fake.Received().find(all) != std::string::npos; }))
            << c.sent;
        EXPECT_EQ(sheet->ActivePage(), PageId::Send);  // the page stays where it is
    }
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();
    EXPECT_EQ(fake.Received().find("\r"), std::string::npos);
}

TEST_F(SendPage, NothingIsSentWhenNotConnectedOrWhenTheFieldsAreWrong) {
    Spot("K1ABC", "14025", "");
    Send()->TriggerCommand(CPageSend::ID_SEND);
    EXPECT_EQ(boxes, QStringList{"Orvale is not connected"});

    ConnectCluster();
    boxes.clear();
    struct Case {
        QString call, freq;
        QString box, callNote, freqNote;
    } cases[] = {
        {"", "14025", "Please enter Callsign.", "Enter the DX callsign", ""},
        {"K1ABC", "", "Please enter Frequency.", "", "Enter the frequency in kHz"},
        {"K1", "14025", "", "This is not a callsign", ""},
        {"K1ABC", "fourteen", "", "", "A frequency in kHz, from 100 to 250000000"},
        {"K1ABC", "99", "", "", "A frequency in kHz, from 100 to 250000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call.toStdString() + " " + c.freq.toStdString());
        boxes.clear();
        Spot(c.call, c.freq, "");
        Send()->Send();
        EXPECT_EQ(boxes, c.box.isEmpty() ? QStringList{} : QStringList{c.box});
        EXPECT_EQ(Send()->CallsignProblem(), c.callNote);
        EXPECT_EQ(Send()->FrequencyProblem(), c.freqNote);
    }
    boxes.clear();
    Announcement(" \r\n\t ");
    Send()->Send();
    EXPECT_EQ(boxes, QStringList{"Please enter some text to send."});
    EXPECT_EQ(Send()->AnnouncementProblem(), "Enter the text to send");
    PumpFor(200);
    EXPECT_EQ(fake.Received().find("DX"), std::string::npos);
    EXPECT_EQ(fake.Received().find("announce"), std::string::npos);
}

TEST_F(SendPage, SpotToDxSummitThroughTheFormExchange) {
    Send()->SetSummitTarget(true);
    EXPECT_EQ(Send()->Target()->text(), "DX Summit");
    Spot("VP8PJ", "14025.5", "CW up 2 & +10dB");
    Send()->TriggerCommand(CPageSend::ID_SEND);
    EXPECT_EQ(sheet->ActivePage(), PageId::Summit);
    ASSERT_EQ(notes.size(), 1);  // shown while the form is fetched
    EXPECT_EQ(notes[0],
              "Posting DX Spot...\nCallsign: VP8PJ\nFrequency: 14025.5\nComment: CW up 2 & +10dB");
    ASSERT_TRUE(Posted(1));
    EXPECT_EQ(server_->Posts()[0],
              "ctl00$content$callSign=Q1TEST&__VIEWSTATE=" + kSpotViewState +
                  "&ctl00$content$dxCallSign=VP8PJ&ctl00$content$frequency=14025.5"
                  "&ctl00$content$info=CW+up+2+%26+%2B10dB&ctl00$content$b1=Send"
                  "&__EVENTVALIDATION=" +
                  kSpotValidation + "&__EVENTARGUMENT=&__EVENTTARGET=\r\n");
    // The server's answer is shown as a listing.
    EXPECT_EQ(Summit()->Model()->DataRowCount(), 25);
    EXPECT_FALSE(Summit()->Busy());

    // An announcement goes the same way, with the fields the form had.
    Announcement("QRV 6m");
    Send()->Send();
    ASSERT_TRUE(Posted(2));
    EXPECT_EQ(server_->Posts()[1],
              "ctl00$content$callSign=Q1TEST&ctl00$content$dxCallSign=&ctl00$content$frequency="
              "&ctl00$content$info=QRV+6m&ctl00$content$b1=Send&__VIEWSTATE=" +
                  kSpotViewState + "&__EVENTVALIDATION=" + kSpotValidation +
                  "&__EVENTARGUMENT=&__EVENTTARGET=\r\n");
}

TEST_F(SendPage, WithoutADxSummitCallsignTheOptionsOpenInstead) {
    RegistryKey::Create(kSummitKey)->DeleteValue("Callsign");
    Summit()->EnsureCreated();
    Summit()->LoadSettings();
    Send()->SetSummitTarget(true);
    Spot("VP8PJ", "14025.5", "");
    Send()->Send();
    ASSERT_TRUE(PumpUntil([&] { return boxes.contains("Please enter your Callsign."); }, 20000));
    EXPECT_TRUE(modals.contains("CConnectionDialog"));
    PumpFor(1200);
    EXPECT_TRUE(server_->Posts().isEmpty());
}

TEST_F(SendPage, DatabaseSearchFillsTheSummitTable) {
    sheet->SetActivePage(PageId::Summit);
    int searches = 0;
    onModal = [&](QDialog& d) {
        auto* search = dynamic_cast<CDbSearchDialog*>(&d);
        if (!search) return int(QDialog::Rejected);
        EXPECT_EQ(search->windowTitle(), "Database Search");
        search->Search();  // nothing typed
        EXPECT_EQ(boxes, QStringList{"Please enter a Callsign or Text to search."});
        search->Text()->setText(" VP8PJ ");
        search->Band()->setCurrentIndex(search->Band()->findText("20m"));
        search->Search();  // fetches the form first, posts a second later
        EXPECT_TRUE(Posted(++searches));
        search->Mode()->setCurrentIndex(search->Mode()->findText("CW"));
        search->Search();  // the form is known now: posted at once
        EXPECT_TRUE(Posted(++searches));
        return int(QDialog::Rejected);
    };
    Summit()->TriggerCommand(CPageSummit::ID_SEARCH);
    ASSERT_EQ(server_->Posts().size(), 2);
    const QByteArray tail =
        "&ctl00$content$b1=Search&__EVENTVALIDATION=/wEWHAL%2BraDpAgKM54rGBgLx2o3OAQ%2B1"
        "&__VIEWSTATE=/"
        "wEPDwULLTE4OTk2Nzg3MjIPZBYCZg9kFgICAw9kFgICAQ9kFgQCBQ8QZGQWAWZkAgcPEGRkFgFmZGQ%3D";
    const QByteArray year = QByteArray::number(QDate::currentDate().year());
    EXPECT_EQ(server_->Posts()[0],
              "ctl00$content$dxcall=VP8PJ&ctl00$content$radio=radioDxcall"
              "&ctl00$content$year=" +
                  year +
                  "&ctl00$content$band=20m&ctl00$content$mode="
                  "&ctl00$content$count=25" +
                  tail);
    EXPECT_TRUE(server_->Posts()[1].contains("&ctl00$content$mode=CW&"));
    // The answer fills the Summit table.
    ASSERT_EQ(Summit()->Model()->DataRowCount(), 3);
    EXPECT_EQ(Summit()->Model()->Row(2).frequency, "21295.0");
    // What was searched for is offered again next time.
    CDbSearchDialog again(*Summit());
    EXPECT_EQ(again.Text()->text(), "VP8PJ");
    EXPECT_EQ(again.Band()->currentText(), "20m");
    EXPECT_EQ(again.Mode()->currentText(), "CW");
    // An index beyond the list is left alone.
    RegistryKey::Create(kSummitKey)->WriteDword("LastSummitSelectedYear", 500);
    EXPECT_EQ(CDbSearchDialog(*Summit()).Year()->currentIndex(), 0);
}

TEST_F(SendPage, SendChoicesAreKeptAcrossRuns) {
    // A fresh install ends with the page's own start: a spot, to the cluster.
    EXPECT_EQ(Send()->Choices(), 1u);
    sheet->EndWithoutQuestion();
    auto key = RegistryKey::Open(kClusterKey);
    EXPECT_EQ(key->ReadDword("SendSpots").value_or(9), 1u);
    EXPECT_EQ(key->ReadDword("SendTarget").value_or(9), 0u);

    Open();
    EXPECT_TRUE(Send()->SpotChoice()->isChecked());
    Send()->AnnouncementChoice()->click();
    Send()->Target()->click();
    EXPECT_EQ(Send()->Target()->text(), "DX Summit");
    sheet->EndWithoutQuestion();
    key = RegistryKey::Open(kClusterKey);
    EXPECT_EQ(key->ReadDword("SendSpots").value_or(9), 0u);
    EXPECT_EQ(key->ReadDword("SendTarget").value_or(9), 10u);

    Open();
    EXPECT_TRUE(Send()->AnnouncementChoice()->isChecked());
    EXPECT_TRUE(Send()->Target()->isChecked());
    EXPECT_EQ(Send()->Target()->text(), "DX Summit");
    // "Send Spot" on the Summit page comes here with DX Summit chosen.
    Send()->Target()->click();
    EXPECT_FALSE(Send()->SummitTarget());
    sheet->SetActivePage(PageId::Summit);
    Summit()->TriggerCommand(CPageSummit::ID_SEND_SPOT);
    EXPECT_EQ(sheet->ActivePage(), PageId::Send);
    EXPECT_TRUE(Send()->Target()->isChecked());
    EXPECT_EQ(Send()->Target()->text(), "DX Summit");
}
