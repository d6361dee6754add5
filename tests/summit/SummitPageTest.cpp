// The Summit page against the loopback HTTP server, as a user drives it: connect, refresh,
// the periodic refresh, the busy question, byte counting, sorting, saving, the context menu
// and answers that are no good listing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <array>

#include "dialogs/CWFileDialog.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "summit/CConnectionDialog.h"
#include "summit/CDetailsDialog.h"
#include "summit/CHttpEngine.h"
#include "summit/CPageSummit.h"
#include "summit/CSummitUrlDialog.h"
#include "summit/SummitTableModel.h"
#include "station/RigClient.h"
#include "station/Station.h"
#include "support/Rigctld.h"
#include "support/HttpStatusRecorder.h"
#include "support/HttpTestServer.h"
#include "support/RecordingRoutes.h"
#include "support/TempHome.h"

using namespace platform;

namespace {

QString FixtureFolder() { return HttpTestServer::SupportFolder() + "/../summit/fixtures"; }

class SummitPageTest : public testing::Test {
protected:
    static void SetUpTestSuite() { server_ = new HttpTestServer(FixtureFolder()); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(server_->Running()) << "the loopback HTTP server did not start";
        TempHome::ResetSettings();
        SetProgramFolder(folder.path());
        QDir().mkpath(folder.path() + "/url");
        WriteUrlList({});
        // Direct: the machine's own proxy settings play no part.
        RegistryKey::Create(kSummitKey)->WriteDword("AccessType", 1);
        SetMessageBoxHook([this](const MessageBoxCall& c) {
            boxes << c.text;
            return answer;
        });
        SetModalHook([this](QDialog& d) { return OnModal(d); });
    }
    void TearDown() override {
        page.reset();
        SetMessageBoxHook(nullptr);
        SetModalHook(nullptr);
        dialogs::CWFileDialog::SetModalHook(nullptr);
    }

    QString Url(const QString& path) const { return server_->Url(path); }
    // summit.txt with the loopback pages, the given lines first.
    void WriteUrlList(const QStringList& first) {
        QStringList lines = first;
        lines << "HTML=" + Url("/fixtures/DxSpots.aspx?count=25&range=1")
              << "JSON=" + Url("/api/v1/spots?limit=25") << "Bad JSON=" + Url("/bad/api/v1/spots")
              << "Huge=" + Url("/big?mb=50") << "Missing=" + Url("/status/404")
              << "Cut=" + Url("/cut") << "Empty="
              << "25DX=" + Url("/fixtures/DxSpots.aspx?count=25&range=1")
              << "*Post=" + Url("/forms/SendSpot.aspx") << "*Search=" + Url("/forms/Search.aspx");
        QFile f(folder.path() + "/url/summit.txt");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lines.join("\r\n").toLatin1() + "\r\n");
    }
    void Open() {
        page = std::make_unique<CPageSummit>();
        sheet.active = PageId::Summit;
        page->AttachToSheet(&sheet, PageId::Summit);
        page->resize(240, 300);
        page->EnsureCreated();
        QObject::connect(page.get(), &CPageSummit::RequestCompleted, [this] { ++completed; });
    }
    int OnModal(QDialog& d) {
        if (auto* chooser = dynamic_cast<CSummitUrlDialog*>(&d)) {
            chooser->List()->setCurrentIndex(chooser->List()->findText(choice));
            chooser->Connect();
            return chooser->result();
        }
        if (auto* details = dynamic_cast<CDetailsDialog*>(&d)) {
            detailTexts << details->TextField()->toPlainText();
            return int(QDialog::Accepted);
        }
        if (auto* options = dynamic_cast<CConnectionDialog*>(&d)) {
            if (onOptions) onOptions(*options);
            return options->result();
        }
        return int(QDialog::Rejected);
    }
    // "Connect" with the entry of that name, until the request has ended.
    void ConnectTo(const QString& name) {
        choice = name;
        page->TriggerCommand(CPageSummit::ID_CONNECT);
        ASSERT_TRUE(Idle());
    }
    // Waits until the request has ended and its reports have been handled.
    bool Idle() {
        return RunUntilIdle([&] { return page->Engine().IsBusy(); }, 30000);
    }
    // Waits for the completion step after `before` completions.
    bool Done(int before) { return Idle() && completed > before; }
    // How often the status icon was told that a transfer starts or ends.
    int Activity(bool running) const {
        return int(std::count(sheet.activity.begin(), sheet.activity.end(), running));
    }
    std::vector<QString> Calls() const {
        std::vector<QString> calls;
        for (int r = 0; r < page->Model()->DataRowCount(); ++r)
            calls.push_back(page->Model()->Row(r).callsign);
        return calls;
    }
    std::vector<QString> Frequencies() const {
        std::vector<QString> freqs;
        for (int r = 0; r < page->Model()->DataRowCount(); ++r)
            freqs.push_back(page->Model()->Row(r).frequency);
        return freqs;
    }

    static HttpTestServer* server_;
    QTemporaryDir folder;
    RecordingRoutes sheet;
    std::unique_ptr<CPageSummit> page;
    QStringList boxes;
    BoxAnswer answer = BoxAnswer::Ok;
    QString choice;
    QStringList detailTexts;
    std::function<void(CConnectionDialog&)> onOptions;
    int completed = 0;
};
HttpTestServer* SummitPageTest::server_ = nullptr;

}  // namespace

TEST_F(SummitPageTest, StartsEmptyWithEveryCommandButTheMissingDialogs) {
    Open();
    EXPECT_EQ(page->StatusText(), "Ready");
    EXPECT_GT(page->Model()->DataRowCount(), 0);
    EXPECT_TRUE(page->Model()->AllRowsEmpty());
    EXPECT_EQ(page->Model()->headerData(0, Qt::Horizontal).toString(), "DX");
    EXPECT_EQ(page->Model()->headerData(1, Qt::Horizontal).toString(), "KHz");
    EXPECT_FALSE(page->Table()->accessibleName().isEmpty());
    EXPECT_EQ(page->SpotsUrl(), Url("/fixtures/DxSpots.aspx?count=25&range=1"));
    EXPECT_EQ(page->PostUrl(), Url("/forms/SendSpot.aspx"));
    EXPECT_FALSE(page->UpdateTimer().isActive());  // nothing to refresh yet
    for (int id : {CPageSummit::ID_CONNECT, CPageSummit::ID_STOP, CPageSummit::ID_REFRESH,
                   CPageSummit::ID_SEARCH, CPageSummit::ID_SEND_SPOT, CPageSummit::ID_URLS,
                   CPageSummit::ID_OPTIONS, CPageSummit::ID_SAVE_SPOTS, CPageSummit::ID_CLEAR_TABLE,
                   CPageSummit::ID_SORT_TIME, CPageSummit::ID_SORT_CALLSIGN,
                   CPageSummit::ID_SORT_FREQUENCY, CPageSummit::ID_AUTO_UPDATE})
        EXPECT_TRUE(page->Command(id)->isEnabled()) << id;
}

TEST_F(SummitPageTest, ConnectRefreshAndThePeriodicRefresh) {
    Open();
    ConnectTo("HTML");
    EXPECT_EQ(page->Model()->DataRowCount(), 25);
    EXPECT_EQ(page->Model()->Row(0).callsign, "JA1XYZ");
    EXPECT_EQ(page->Model()->Row(0).frequency, "14025.0");
    EXPECT_EQ(page->RawLines().size(), 25);
    EXPECT_EQ(page->StatusText(), "Download complete");
    EXPECT_TRUE(page->ReadyTimer().isActive());
    page->OnTimer(CPageSummit::kReadyTimer);
    EXPECT_EQ(page->StatusText(), "Ready");
    // The network icon moves while the page talks to the server.
    EXPECT_EQ(Activity(true), 1);
    EXPECT_EQ(Activity(false), 1);
    EXPECT_EQ(RegistryKey::Open(kSummitKey)->ReadString("LastSummitLink", 63).value_or(""), "HTML");

    // Auto Update is on unless stored off, every minute unless set otherwise.
    ASSERT_TRUE(page->UpdateTimer().isActive());
    EXPECT_EQ(page->UpdateTimer().interval(), 60000);
    int before = completed;
    page->OnTimer(CPageSummit::kUpdateTimer);
    ASSERT_TRUE(Done(before));
    EXPECT_EQ(completed, before + 1);
    EXPECT_TRUE(page->UpdateTimer().isActive());

    before = completed;
    page->TriggerCommand(CPageSummit::ID_REFRESH);
    ASSERT_TRUE(Done(before));
    EXPECT_TRUE(boxes.isEmpty());

    page->TriggerCommand(CPageSummit::ID_AUTO_UPDATE);
    EXPECT_FALSE(page->UpdateTimer().isActive());
    EXPECT_FALSE(page->Command(CPageSummit::ID_AUTO_UPDATE)->isChecked());
    EXPECT_EQ(RegistryKey::Open(kSummitKey)->ReadDword("AutoUpdateSummit").value_or(9), 0u);
    page->TriggerCommand(CPageSummit::ID_AUTO_UPDATE);
    EXPECT_TRUE(page->UpdateTimer().isActive());

    // The JSON spot list shows the same spots; an entry without a URL is the default listing.
    ConnectTo("JSON");
    EXPECT_EQ(page->Model()->DataRowCount(), 25);
    EXPECT_EQ(page->Model()->Row(1).callsign, "VK9DX");
    EXPECT_TRUE(page->RawLines()[1].startsWith("DX de DL1ABC:"));
    ConnectTo("Empty");
    EXPECT_EQ(page->CurrentUrl(), page->SpotsUrl());
}

TEST_F(SummitPageTest, BusyQuestionAndTheAbandonedRequest) {
    WriteUrlList({"*Search=" + Url("/stall-headers")});  // a search the server never answers
    Open();
    ConnectTo("HTML");
    const QString listing = page->CurrentUrl();
    page->PostSearchForm("ctl00$content$dxcall=K1A");
    ASSERT_TRUE(page->Busy());
    ASSERT_TRUE(page->Engine().IsBusy());
    EXPECT_EQ(page->CurrentUrl(), page->SearchUrl());
    ASSERT_TRUE(PumpUntil([&] { return Activity(true) == 2; }));
    EXPECT_EQ(page->LastListingUrl(), listing);

    // The periodic refresh waits while a form post runs.
    const int before = completed;
    page->OnTimer(CPageSummit::kUpdateTimer);
    EXPECT_EQ(page->CurrentUrl(), page->SearchUrl());

    answer = BoxAnswer::No;
    page->TriggerCommand(CPageSummit::ID_REFRESH);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0],
              "Orvale is still waiting for the server response. Do you want to refresh the last "
              "page anyway?");
    EXPECT_TRUE(page->Busy());
    EXPECT_TRUE(page->Engine().IsBusy());
    EXPECT_EQ(page->CurrentUrl(), page->SearchUrl());

    answer = BoxAnswer::Yes;
    const int stops = Activity(false);
    page->TriggerCommand(CPageSummit::ID_REFRESH);
    EXPECT_EQ(Activity(false), stops + 1);  // the abandoned one's icon
    EXPECT_EQ(page->CurrentUrl(), listing);
    ASSERT_TRUE(Done(before));
    EXPECT_FALSE(page->Busy());
    EXPECT_EQ(page->Model()->DataRowCount(), 25);
    // Exactly once, and nothing more arrives from the abandoned request, nor from a closed
    // connection reported after the download.
    PumpFor(300);
    SendMessage(page->Handle(), WM_HTTP_STATUS, CHttpEngine::kConnectionClosed, 0);
    EXPECT_EQ(completed, before + 1);
}

TEST_F(SummitPageTest, TrafficCountsEveryByteOnce) {
    Open();
    for (std::intptr_t total : {1024, 2048, 2300})
        SendMessage(page->Handle(), WM_HTTP_STATUS, CHttpEngine::kReceived, total);
    SendMessage(page->Handle(), WM_HTTP_STATUS, CHttpEngine::kComplete, 0);
    EXPECT_EQ(page->TrafficBytes(), 2300u);
    SendMessage(page->Handle(), WM_HTTP_STATUS, CHttpEngine::kReceived, 18);
    EXPECT_EQ(page->TrafficBytes(), 2318u);
    EXPECT_EQ(page->TrafficBytes(), 2318u);
    EXPECT_EQ(page->StatusText(), "Received 18 bytes");

    // A download that breaks off counts what came; the next one counts from nothing.
    QFile fixture(FixtureFolder() + "/DxSpots.aspx");
    const std::uint32_t start = page->TrafficBytes();
    ConnectTo("Cut");  // 2000 bytes, then the connection breaks
    EXPECT_EQ(page->StatusText(), "Error occured while reading the file");
    EXPECT_EQ(page->TrafficBytes(), start + 2000);
    ConnectTo("HTML");
    EXPECT_EQ(page->TrafficBytes(), start + 2000 + fixture.size());
}

TEST_F(SummitPageTest, SortAndTheServerOrderAgain) {
    Open();
    ConnectTo("HTML");
    const std::vector<QString> serverOrder = Calls();
    auto numbers = [&] {
        std::vector<long long> n;
        for (const QString& f : Frequencies()) n.push_back(f.split('.')[0].toLongLong());
        return n;
    };
    page->TriggerCommand(CPageSummit::ID_SORT_FREQUENCY);  // the first sort is descending
    std::vector<long long> sorted = numbers();
    EXPECT_TRUE(std::is_sorted(sorted.rbegin(), sorted.rend()));
    EXPECT_EQ(page->Model()->Row(0).frequency, "28495.1");
    page->TriggerCommand(CPageSummit::ID_SORT_FREQUENCY);
    sorted = numbers();
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
    page->TriggerCommand(CPageSummit::ID_SORT_CALLSIGN);  // the direction flips on
    std::vector<QString> calls = Calls();
    EXPECT_TRUE(std::is_sorted(calls.rbegin(), calls.rend()));

    // "Time" reads the stored answer again: the server's order, without a download.
    const int before = completed;
    page->TriggerCommand(CPageSummit::ID_SORT_TIME);
    EXPECT_FALSE(page->Engine().IsBusy());
    EXPECT_EQ(completed, before);
    EXPECT_EQ(Calls(), serverOrder);

    page->TriggerCommand(CPageSummit::ID_CLEAR_TABLE);
    EXPECT_TRUE(page->Model()->AllRowsEmpty());
    EXPECT_TRUE(page->RawLines().isEmpty());
}

TEST_F(SummitPageTest, SaveWritesTheListingLines) {
    Open();
    page->TriggerCommand(CPageSummit::ID_SAVE_SPOTS);
    EXPECT_EQ(boxes, QStringList{"Sorry, nothing to save..."});
    ConnectTo("HTML");
    const QString saved = folder.path() + "/saved.txt";
    QString offered;
    dialogs::CWFileDialog::SetModalHook([&](dialogs::CWFileDialog& d) {
        offered = d.Name();
        d.SetName(saved);
        d.PressOk();
    });
    page->TriggerCommand(CPageSummit::ID_SAVE_SPOTS);
    EXPECT_TRUE(offered.startsWith("DXSpots-")) << offered.toStdString();
    QFile f(saved);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_EQ(lines.size(), 27);  // 25 spots, the footer, nothing after its line end
    EXPECT_EQ(lines[0], page->RawLines()[0].toLatin1() + "\r");
    EXPECT_TRUE(lines[25].startsWith("DX Spots saved: "));
    EXPECT_TRUE(lines[26].isEmpty());
}

TEST_F(SummitPageTest, ContextMenuDxccCopyAndDetails) {
    Open();
    ConnectTo("HTML");
    QString pick;
    page->SetPopupRunner([&](QMenu& menu, const QPoint&) -> QAction* {
        QStringList texts;
        for (QAction* a : menu.actions()) texts << (a->isSeparator() ? "-" : a->text());
        EXPECT_EQ(texts, (QStringList{"DXCC", "Copy as text", "-", "Details...", "-", "Tune radio"}));
        for (QAction* a : menu.actions())
            if (a->text() == pick) return a;
        return nullptr;
    });
    page->Table()->setCurrentIndex(page->Model()->index(1, 0));  // VK9DX on 7005.5
    pick = "Details...";
    page->ShowContextMenu();
    ASSERT_EQ(detailTexts.size(), 1);
    // Every listing line with both the callsign and the frequency.
    EXPECT_EQ(detailTexts[0].split('\n', Qt::SkipEmptyParts).size(), 1);
    EXPECT_TRUE(detailTexts[0].startsWith("DL1ABC          7005.5 VK9DX"));

    pick = "DXCC";
    page->ShowContextMenu();
    EXPECT_EQ(sheet.lookedUp, QStringList{"VK9DX"});

    pick = "Copy as text";
    page->ShowContextMenu();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "VK9DX");

    // An empty row offers nothing.
    page->TriggerCommand(CPageSummit::ID_CLEAR_TABLE);
    page->Table()->setCurrentIndex(page->Model()->index(0, 0));
    pick = "Details...";
    page->ShowContextMenu();
    EXPECT_EQ(detailTexts.size(), 1);
}

TEST_F(SummitPageTest, AnswersThatAreNoListingKeepTheTable) {
    Open();
    ConnectTo("HTML");
    const std::vector<QString> shown = Calls();
    const QStringList lines = page->RawLines();
    struct Case {
        const char* entry;
        QString status;
    } cases[] = {
        {"Bad JSON", "The spot list is not valid JSON"},
        {"Huge", ListingParser::TooLargeText()},
        {"Missing", "The requested page was not found on this server"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        ConnectTo(c.entry);
        EXPECT_TRUE(page->StatusText().startsWith(c.status)) << page->StatusText().toStdString();
        EXPECT_EQ(Calls(), shown);
        EXPECT_EQ(page->RawLines(), lines);
    }
    // What was received of the huge answer was stopped soon after the limit.
    EXPECT_LT(QFileInfo(folder.path() + "/archive/big").size(),
              ListingParser::kMaxListingBytes + 256 * 1024);
}

TEST_F(SummitPageTest, OptionsAreLoadedAgainAfterOk) {
    Open();
    EXPECT_EQ(page->Settings().updateInterval, 1);
    onOptions = [](CConnectionDialog& d) {
        d.Callsign()->setText("Q1TEST");
        d.Interval()->setText("7");
        d.AccessType()->setCurrentIndex(2);
        d.ProxyAddress()->setText("127.0.0.1:1");  // nobody listens there
        d.Store();
    };
    page->TriggerCommand(CPageSummit::ID_OPTIONS);
    EXPECT_EQ(page->Settings().callsign, "Q1TEST");
    EXPECT_EQ(page->Settings().updateInterval, 7);
    EXPECT_EQ(page->Engine().AccessType(), 2);
    ConnectTo("HTML");
    EXPECT_EQ(page->StatusText(), "Cannot send a request to the server");
    EXPECT_EQ(page->UpdateTimer().interval(), 7 * 60000);
    EXPECT_EQ(completed, 0);
    onOptions = [](CConnectionDialog& d) { d.reject(); };
    page->TriggerCommand(CPageSummit::ID_OPTIONS);  // Cancel keeps what was loaded
    EXPECT_EQ(page->Settings().updateInterval, 7);
}

TEST_F(SummitPageTest, UrlListOpensInTheDesktopsEditor) {
    Open();
    QString opened;
    bool canOpen = true;
    SetOpenDocumentHook([&](const QString& path) {
        opened = path;
        return canOpen;
    });
    page->TriggerCommand(CPageSummit::ID_URLS);
    EXPECT_EQ(opened, folder.path() + "/url/summit.txt");
    EXPECT_TRUE(boxes.isEmpty());
    canOpen = false;
    page->TriggerCommand(CPageSummit::ID_URLS);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains("summit.txt"));
    SetOpenDocumentHook(nullptr);
}

TEST_F(SummitPageTest, DoubleClickAndEnterOnARowTuneTheRadio) {
    Rigctld daemon(FreeLoopbackPort());
    ASSERT_TRUE(daemon.Ready()) << "rigctld (Debian libhamlib-utils) is needed";
    station::RigClient rig;
    station::StationSettings settings;
    settings.rigControl = true;
    settings.rigPort = daemon.Port();
    rig.Configure(settings);
    station::SetRig(&rig);
    Open();
    ConnectTo("HTML");
    ASSERT_GE(page->Model()->DataRowCount(), 2);
    for (int row : {0, 1}) {
        const qint64 hz = station::KilohertzTextToHz(page->Model()->Row(row).frequency);
        ASSERT_GT(hz, 0);
        if (row == 0) {
            emit page->Table()->doubleClicked(page->Model()->index(row, 0));
        } else {
            page->Table()->setCurrentIndex(page->Model()->index(row, 0));
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(page->Table(), &enter);
        }
        EXPECT_TRUE(PumpUntil([&] { return Rigctld::Ask(daemon.Port(), "f") == QByteArray::number(hz); }))
            << row;
    }
    station::SetRig(nullptr);
}

// The status line says which failure ended a request, and where a redirect took it.
TEST_F(SummitPageTest, StatusSaysWhichFailureAndWhereTheAnswerCameFrom) {
    HttpTestServer other(FixtureFolder());
    ASSERT_TRUE(other.Running());
    WriteUrlList({"File=" + Url("/redirect-file"),
                  QStringLiteral("Elsewhere=") +
                      Url(QStringLiteral("/redirect-to/%1/fixtures/DxSpots.aspx?count=25&range=1")
                              .arg(other.Port()))});
    Open();
    const std::vector<QString> empty = Calls();
    ConnectTo("File");
    EXPECT_EQ(page->StatusText(),
              "The server redirected to file:///etc/passwd, which is not followed: only http and "
              "https are");
    EXPECT_EQ(Calls(), empty);
    EXPECT_EQ(completed, 0);

    ConnectTo("Elsewhere");
    EXPECT_NE(Calls(), empty);
    EXPECT_EQ(page->StatusText(),
              QStringLiteral("Download complete (answer from 127.0.0.1:%1)").arg(other.Port()));
}
