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
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "app/CCePropertySheet.h"
#include "cluster/CPageTelnet.h"
#include "cluster/ClusterReplyWatch.h"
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
            events << c.text;
            return boxAnswer;
        });
        SetModalHook([this](QDialog& d) {
            modals << d.metaObject()->className();
            events << d.metaObject()->className();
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
    // summit.txt with the spot form at `post` (a path of the loopback server, or a whole URL).
    void WriteSummitList(const QString& post) {
        const QString url = post.startsWith("http") ? post : server_->Url(post);
        Write("summit.txt", "HTML=" + server_->Url("/fixtures/DxSpots.aspx?count=25&range=1") +
                                "\n*Post=" + url +
                                "\n*Search=" + server_->Url("/forms/Search.aspx") + "\n");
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
    QStringList events;  // boxes and dialogs, in the order they came
    BoxAnswer boxAnswer = BoxAnswer::Yes;
    std::function<int(QDialog&)> onModal;
};
HttpTestServer* SendPage::server_ = nullptr;

}  // namespace

TEST_F(SendPage, SpotsAndAnnouncementsToTheCluster) {
    ConnectCluster();
    EXPECT_FALSE(Send()->SummitTarget());
    EXPECT_EQ(Send()->Target()->currentText(), "DX Cluster");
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
    // The same spot twice within minutes is asked about (answered Yes here).
    ASSERT_EQ(boxes.size(), 1) << boxes.join("|").toStdString();
    EXPECT_TRUE(QRegularExpression("^K1ABC on 7005 was sent to FAKE at \\d\\d:\\d\\d\\. Send the "
                                   "same spot again\\?$")
                    .match(boxes[0])
                    .hasMatch())
        << boxes[0].toStdString();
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
    EXPECT_EQ(Send()->Target()->currentText(), "DX Summit");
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
    // Both pages say it went; the fields are empty for the next spot.
    EXPECT_TRUE(
        QRegularExpression("^Posted to DX Summit at \\d\\d:\\d\\d: spot VP8PJ on 14025\\.5$")
            .match(Send()->OutcomeText())
            .hasMatch())
        << Send()->OutcomeText().toStdString();
    EXPECT_TRUE(Summit()->StatusText().startsWith("Posted to DX Summit at "));
    EXPECT_TRUE(Send()->Callsign()->text().isEmpty());
    EXPECT_TRUE(Send()->Frequency()->text().isEmpty());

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

// Without the user's own DX Summit callsign the question comes first, before anything is
// fetched; the post goes on once it is given.
TEST_F(SendPage, WithoutADxSummitCallsignItIsAskedForFirst) {
    RegistryKey::Create(kSummitKey)->DeleteValue("Callsign");
    Summit()->EnsureCreated();
    Summit()->LoadSettings();
    Send()->SetSummitTarget(true);
    Spot("VP8PJ", "14025.5", "");
    const QString question = "DX Summit needs your own callsign to post (Connection Options)";
    // Cancelled: nothing is fetched, and the page says why.
    Send()->Send();
    EXPECT_EQ(events, (QStringList{question, "CConnectionDialog"}));
    EXPECT_EQ(Send()->OutcomeText(), "Not posted: " + question);
    EXPECT_EQ(Send()->Callsign()->text(), "VP8PJ");

    events.clear();
    onModal = [](QDialog& d) {
        auto* options = dynamic_cast<CConnectionDialog*>(&d);
        if (!options) return int(QDialog::Rejected);
        options->Callsign()->setText("Q1TEST");
        options->Store();
        return options->result();
    };
    Send()->Send();
    ASSERT_TRUE(Posted(1));
    EXPECT_EQ(events.mid(0, 3), (QStringList{question, "CConnectionDialog", "CDetailsDialog"}));
    EXPECT_TRUE(server_->Posts()[0].startsWith("ctl00$content$callSign=Q1TEST&"));
    EXPECT_TRUE(PumpUntil([&] { return Send()->OutcomeText().startsWith("Posted to DX Summit"); }));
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
    Send()->Target()->setCurrentIndex(Send()->Target()->findText("DX Summit"));
    EXPECT_TRUE(Send()->SummitTarget());
    sheet->EndWithoutQuestion();
    key = RegistryKey::Open(kClusterKey);
    EXPECT_EQ(key->ReadDword("SendSpots").value_or(9), 0u);
    EXPECT_EQ(key->ReadDword("SendTarget").value_or(9), 10u);

    Open();
    EXPECT_TRUE(Send()->AnnouncementChoice()->isChecked());
    EXPECT_EQ(Send()->Target()->currentText(), "DX Summit");
    EXPECT_TRUE(Send()->SummitTarget());
    // "Send Spot" on the Summit page comes here with DX Summit chosen.
    Send()->Target()->setCurrentIndex(Send()->Target()->findText("DX Cluster"));
    EXPECT_FALSE(Send()->SummitTarget());
    sheet->SetActivePage(PageId::Summit);
    Summit()->TriggerCommand(CPageSummit::ID_SEND_SPOT);
    EXPECT_EQ(sheet->ActivePage(), PageId::Send);
    EXPECT_EQ(Send()->Target()->currentText(), "DX Summit");
    EXPECT_TRUE(Send()->SummitTarget());
}

namespace {

bool Matches(const QString& text, const QString& pattern) {
    return QRegularExpression(pattern).match(text).hasMatch();
}

}  // namespace

// The node's answer to a spot shows on the page; the fields go only when the node took it.
TEST_F(SendPage, TheNodesAnswerDecidesWhetherTheFieldsGo) {
    ConnectCluster();
    sheet->ReplyWatch().SetWaitMs(400);
    // Taken: other stations' traffic first, then the user's own spot coming back.
    Spot("K1ABC", "14025.0", "cq");
    Send()->Send();
    ASSERT_TRUE(fake.WaitForReceived("DX 14025.0 K1ABC cq\n"));
    EXPECT_TRUE(
        Matches(Send()->OutcomeText(), "^Sent to FAKE at \\d\\d:\\d\\d: DX 14025\\.0 K1ABC cq$"))
        << Send()->OutcomeText().toStdString();
    EXPECT_EQ(Send()->Callsign()->text(), "K1ABC");  // not before the node has answered
    fake.Send(
        "DX de W1AW:      7005.0  ZZ9ZZ        cw                             1200Z\r\n"
        "To ALL de W1AW: QRT\r\n");
    fake.Send("DX de Q1TEST:    14025.0  K1ABC        cq                             1201Z\r\n");
    ASSERT_TRUE(PumpUntil([&] { return Send()->NodeReplyText().contains("Q1TEST"); }));
    EXPECT_TRUE(Send()->NodeReplyText().startsWith("FAKE: DX de Q1TEST:"));
    EXPECT_TRUE(Send()->Callsign()->text().isEmpty());
    EXPECT_TRUE(Send()->Frequency()->text().isEmpty());

    // Refused: the node's words, and the fields stay for another try. A command typed on
    // the Cluster page meanwhile (shown in the terminal) is not the node's answer.
    Spot("K1ABC", "14025.0", "");
    Send()->Send();
    ASSERT_EQ(boxes.size(), 1);  // the same spot again so soon: asked (Yes)
    Cluster()->SendTypedCommand("sh/dx 5");
    ASSERT_TRUE(fake.WaitForReceived("sh/dx 5\n"));
    PumpFor(100);
    EXPECT_EQ(Send()->NodeReplyText(), "Waiting for the answer of FAKE...");
    fake.Send("Sorry, this is a duplicate\r\n");
    ASSERT_TRUE(PumpUntil([&] { return Send()->NodeReplyText().contains("duplicate"); }));
    EXPECT_EQ(Send()->NodeReplyText(), "FAKE refused it: Sorry, this is a duplicate");
    EXPECT_EQ(Send()->Callsign()->text(), "K1ABC");
    EXPECT_EQ(Send()->Frequency()->text(), "14025.0");

    // Silence: the node did not refuse it.
    boxes.clear();
    Spot("VP8PJ", "7005", "");
    Send()->Send();
    EXPECT_TRUE(boxes.isEmpty());  // a refused spot may go again at once
    ASSERT_TRUE(PumpUntil([&] { return Send()->NodeReplyText() == "FAKE did not answer"; }));
    EXPECT_TRUE(Send()->Callsign()->text().isEmpty());
}

// The same spot twice within five minutes is asked about; after that it goes without a word.
TEST_F(SendPage, TheSameSpotAgainSoonIsAskedAbout) {
    ConnectCluster();
    QDateTime now = QDateTime::currentDateTime();
    Send()->SetClock([&] { return now; });
    Spot("K1ABC", "14025.0", "");
    Send()->Send();
    ASSERT_TRUE(fake.WaitForReceived("DX 14025.0 K1ABC\n"));
    boxAnswer = BoxAnswer::No;
    now = now.addSecs(4 * 60);
    Spot("k1abc", "14025.4", "again");  // the same spot: the same call within 1 kHz
    Send()->Send();
    ASSERT_EQ(boxes.size(), 1);
    PumpFor(200);
    EXPECT_EQ(fake.Received().find("again"), std::string::npos);
    EXPECT_EQ(Send()->Callsign()->text(), "k1abc");
    // Another frequency is another spot.
    Spot("K1ABC", "14030", "");
    Send()->Send();
    EXPECT_EQ(boxes.size(), 1);
    ASSERT_TRUE(fake.WaitForReceived("DX 14030 K1ABC\n"));
    now = now.addSecs(2 * 60);  // six minutes after the first
    Spot("K1ABC", "14025.0", "later");
    Send()->Send();
    EXPECT_EQ(boxes.size(), 1);
    ASSERT_TRUE(fake.WaitForReceived("DX 14025.0 K1ABC later\n"));
}

// Typing into a box chooses its kind, Return in the comment sends, and the page says what it
// sent.
TEST_F(SendPage, TypingChoosesTheKindAndReturnSends) {
    ConnectCluster();
    Spot("K1ABC", "14025.0", "last spot");
    Send()->Send();
    ASSERT_TRUE(fake.WaitForReceived("DX 14025.0 K1ABC last spot\n"));
    // The spot's fields still hold it (no answer yet); typing an announcement chooses it.
    QTest::keyClicks(Send()->Announcement(), "QRV 6m");
    EXPECT_TRUE(Send()->AnnouncementChoice()->isChecked());
    EXPECT_TRUE(Send()->OutcomeText().isEmpty());  // an edit ends the last outcome
    Send()->Send();
    ASSERT_TRUE(fake.WaitForReceived("announce full QRV 6m\n"));
    EXPECT_TRUE(
        Matches(Send()->OutcomeText(), "^Sent to FAKE at \\d\\d:\\d\\d: announce full QRV 6m$"));
    // The old spot did not go again.
    const std::string received = fake.Received();
    EXPECT_EQ(received.find("K1ABC"), received.rfind("K1ABC"));

    QTest::keyClicks(Send()->Callsign(), "x");
    EXPECT_TRUE(Send()->SpotChoice()->isChecked());
    Send()->Callsign()->setText("VP8PJ");
    Send()->Frequency()->setText("7005");
    Send()->Comment()->setText("up 2");
    QTest::keyClick(Send()->Comment(), Qt::Key_Return);
    ASSERT_TRUE(fake.WaitForReceived("DX 7005 VP8PJ up 2\n"));
}

// What a target cannot take is said beside the field before anything goes, and what was
// accepted goes whole.
TEST_F(SendPage, WhatATargetCannotTakeIsSaidBeforeSending) {
    ConnectCluster();
    Spot("K1ABC", "14025", QString(101, 'c'));
    EXPECT_EQ(Send()->CommentProblem(), "1 character too many: a comment holds 100");
    Send()->Send();
    Spot("K1ABC", "14025", QString::fromUtf8("мы QRV"));
    EXPECT_EQ(Send()->CommentProblem(),
              QString::fromUtf8("A cluster cannot take м, ы: it would arrive as \"?\""));
    Send()->Send();
    EXPECT_EQ(Send()->OutcomeText(), "Not sent: " + Send()->CommentProblem());
    // DX Summit takes it.
    Send()->SetSummitTarget(true);
    EXPECT_TRUE(Send()->CommentProblem().isEmpty());
    Send()->SetSummitTarget(false);

    // "announce full " counts: 1009 characters fit a cluster line, 1010 do not.
    Announcement(QString(1010, 'a'));
    EXPECT_EQ(Send()->AnnouncementProblem(), "1 character too many for a cluster line");
    Send()->Send();
    PumpFor(200);
    EXPECT_EQ(fake.Received().find("DX "), std::string::npos);
    EXPECT_EQ(fake.Received().find("announce"), std::string::npos);
    Announcement(QString(1009, 'a'));
    EXPECT_TRUE(Send()->AnnouncementProblem().isEmpty());
    Send()->Send();
    EXPECT_TRUE(fake.WaitForReceived("announce full " + std::string(1009, 'a') + "\n"));

    // To DX Summit the whole post, encoded, must fit: said at once, nothing fetched.
    Send()->SetSummitTarget(true);
    Announcement(QString(400, QChar(0x436)));  // ж: six characters each once encoded
    EXPECT_TRUE(Matches(Send()->AnnouncementProblem(),
                        "^The text is too long to post \\(\\d+ characters over\\)$"))
        << Send()->AnnouncementProblem().toStdString();
    modals.clear();
    Send()->Send();
    EXPECT_TRUE(modals.isEmpty());  // no note: nothing is fetched
    EXPECT_EQ(sheet->ActivePage(), PageId::Send);
    EXPECT_EQ(Send()->OutcomeText(), "Not posted: " + Send()->AnnouncementProblem());
}

// Posting with the server down, slow and replaced ends with the right words on the Send
// page (and the fields stay for another try when nothing was posted).
TEST_F(SendPage, EveryPostEndsWithItsOutcomeOnTheSendPage) {
    unsigned closedPort;
    {
        HttpTestServer gone(HttpTestServer::SupportFolder() + "/../summit/fixtures");
        closedPort = gone.Port();
    }
    struct Case {
        QString post;
        bool refresh;  // Refresh on the Summit page while the post runs
        QString outcome;
    } cases[] = {
        {QStringLiteral("http://127.0.0.1:%1/forms/SendSpot.aspx").arg(closedPort), false,
         QStringLiteral("^Not posted: Cannot connect to 127\\.0\\.0\\.1:%1: connection refused$")
             .arg(closedPort)},
        {"/forms/SendSpot.aspx?delay=1500", false,
         "^Posted to DX Summit at \\d\\d:\\d\\d: spot VP8PJ on 14025\\.5$"},
        {"/forms/SendSpot.aspx?delay=20000", true, "^Not posted: cancelled by Refresh$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.post.toStdString());
        sheet.reset();
        WriteSummitList(c.post);
        Open();
        Send()->SetSummitTarget(true);
        Spot("VP8PJ", "14025.5", "");
        Send()->Send();
        EXPECT_EQ(Send()->OutcomeText(), "Posting the spot VP8PJ on 14025.5 to DX Summit...");
        if (c.refresh) {
            ASSERT_TRUE(PumpUntil([&] { return Summit()->Engine().IsBusy(); }));
            Summit()->TriggerCommand(CPageSummit::ID_REFRESH);
        }
        ASSERT_TRUE(PumpUntil([&] { return !Send()->OutcomeText().startsWith("Posting"); }, 30000));
        EXPECT_TRUE(Matches(Send()->OutcomeText(), c.outcome))
            << Send()->OutcomeText().toStdString();
        const bool posted = Send()->OutcomeText().startsWith("Posted");
        EXPECT_EQ(Send()->Callsign()->text().isEmpty(), posted);
        EXPECT_FALSE(Summit()->Busy());
        ASSERT_TRUE(RunUntilIdle([&] { return Summit()->Engine().IsBusy(); }));
    }
}

// A second Send while the first post still fetches its form replaces it: the page ends with
// the second one's outcome, not the first one's cancellation.
TEST_F(SendPage, ASecondPostReplacesTheFirstAndItsOutcomeIsShown) {
    sheet.reset();
    WriteSummitList("/forms/SendSpot.aspx?delay=800");
    Open();
    Send()->SetSummitTarget(true);
    Spot("VP8PJ", "14025.5", "");
    Send()->Send();
    ASSERT_TRUE(PumpUntil([&] { return Summit()->Engine().IsBusy(); }));
    Send()->Send();
    ASSERT_TRUE(Posted(1));
    ASSERT_TRUE(PumpUntil([&] { return !Send()->OutcomeText().startsWith("Posting"); }, 20000));
    EXPECT_TRUE(Send()->OutcomeText().startsWith("Posted to DX Summit at "))
        << Send()->OutcomeText().toStdString();
    PumpFor(300);
    EXPECT_EQ(server_->Posts().size(), 1);
    EXPECT_TRUE(Send()->OutcomeText().startsWith("Posted to DX Summit at "));
}
