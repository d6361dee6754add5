// The Summit page against the loopback HTTP server, as a user drives it: connect, refresh,
// the periodic refresh, the busy question, byte counting, sorting, saving, the context menu
// and answers that are no good listing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <array>

#include "dialogs/CWFileDialog.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "station/RigClient.h"
#include "station/Station.h"
#include "summit/CConnectionDialog.h"
#include "summit/CDbSearchDialog.h"
#include "summit/CDetailsDialog.h"
#include "summit/CHttpEngine.h"
#include "summit/CLoginDialog.h"
#include "summit/CPageSummit.h"
#include "summit/CSummitUrlDialog.h"
#include "summit/SummitTableModel.h"
#include "support/HttpStatusRecorder.h"
#include "support/HttpTestServer.h"
#include "support/RecordingRoutes.h"
#include "support/Rigctld.h"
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
    // summit.txt with the loopback pages, the given lines last (a special entry given there
    // replaces the usual one, as a later line does).
    void WriteUrlList(const QStringList& last) {
        QStringList lines;
        lines << "HTML=" + Url("/fixtures/DxSpots.aspx?count=25&range=1")
              << "JSON=" + Url("/api/v1/spots?limit=25") << "Bad JSON=" + Url("/bad/api/v1/spots")
              << "Huge=" + Url("/big?mb=50") << "Missing=" + Url("/status/404")
              << "Cut=" + Url("/cut") << "Empty JSON=" + Url("/empty/api/v1/spots")
              << "Announcements=" + Url("/fixtures/Announcements.aspx?count=25")
              << "Auth=" + Url("/auth") << "Empty="
              << "25DX=" + Url("/fixtures/DxSpots.aspx?count=25&range=1")
              << "*Post=" + Url("/forms/SendSpot.aspx") << "*Search=" + Url("/forms/Search.aspx")
              << last;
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
        if (auto* search = dynamic_cast<CDbSearchDialog*>(&d)) {
            if (onSearch) onSearch(*search);
            return int(QDialog::Rejected);
        }
        if (auto* login = dynamic_cast<CLoginDialog*>(&d)) {
            loginQuestions << login->Question();
            if (!onLogin) return int(QDialog::Rejected);
            onLogin(*login);
            return login->result();
        }
        return int(QDialog::Rejected);
    }
    // "Connect" with the entry of that name, until the request has ended.
    void ConnectTo(const QString& name) {
        choice = name;
        page->TriggerCommand(CPageSummit::ID_CONNECT);
        ASSERT_TRUE(Idle());
    }
    // Waits until the request has ended and its reports have been handled (a login asked
    // for starts it once more).
    bool Idle() {
        return RunUntilIdle([&] { return page->Engine().IsBusy() || page->LoginQuestionPending(); },
                            30000);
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
    std::function<void(CDbSearchDialog&)> onSearch;
    std::function<void(CLoginDialog&)> onLogin;
    QStringList loginQuestions;
    int completed = 0;
};
HttpTestServer* SummitPageTest::server_ = nullptr;

}  // namespace

TEST_F(SummitPageTest, StartsEmptyWithEveryCommandButTheMissingDialogs) {
    Open();
    // A new user is told where to begin.
    EXPECT_EQ(page->StatusText(), "Choose Connect... to load spots");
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
    EXPECT_TRUE(
        QRegularExpression("^Updated \\d\\d:\\d\\d:\\d\\d$").match(page->StatusText()).hasMatch())
        << page->StatusText().toStdString();
    // The network icon moves while the page talks to the server.
    EXPECT_EQ(Activity(true), 1);
    EXPECT_EQ(Activity(false), 1);
    EXPECT_EQ(RegistryKey::Open(kSummitKey)->ReadString("LastSummitLink", 63).value_or(""), "HTML");

    // Auto Update is on unless stored off, every 3 minutes (what the options show) unless
    // set otherwise.
    ASSERT_TRUE(page->UpdateTimer().isActive());
    EXPECT_EQ(page->UpdateTimer().interval(), 3 * 60000);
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
        EXPECT_EQ(texts,
                  (QStringList{"DXCC", "Copy as text", "-", "Details...", "-", "Tune radio"}));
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
    EXPECT_EQ(page->Settings().updateInterval, 3);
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
    EXPECT_EQ(page->StatusText(), "Cannot connect to the proxy 127.0.0.1:1: connection refused");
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
        EXPECT_TRUE(PumpUntil([&] {
            return Rigctld::Ask(daemon.Port(), "f") == QByteArray::number(hz);
        })) << row;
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

namespace {

bool Matches(const QString& text, const char* pattern) {
    return QRegularExpression(QString::fromLatin1(pattern)).match(text).hasMatch();
}

}  // namespace

// A first Refresh opens the chooser instead of doing nothing.
TEST_F(SummitPageTest, RefreshBeforeConnectOpensTheChooser) {
    Open();
    choice = "HTML";
    page->TriggerCommand(CPageSummit::ID_REFRESH);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(page->Model()->DataRowCount(), 25);
    EXPECT_EQ(page->CurrentUrl(), Url("/fixtures/DxSpots.aspx?count=25&range=1"));
}

// The line the status comes back to says how old the rows are: never "Ready" over old rows.
TEST_F(SummitPageTest, TheStatusLineSaysHowOldTheRowsAre) {
    Open();
    ConnectTo("Missing");  // nothing shown yet: no rows to date
    page->OnTimer(CPageSummit::kReadyTimer);
    EXPECT_TRUE(Matches(page->StatusText(),
                        "^Refresh failed at \\d\\d:\\d\\d:\\d\\d: The requested "
                        "page was not found on this server$"))
        << page->StatusText().toStdString();

    ConnectTo("HTML");
    page->OnTimer(CPageSummit::kReadyTimer);
    EXPECT_TRUE(Matches(page->StatusText(), "^Updated \\d\\d:\\d\\d:\\d\\d$"));
    for (const char* failing : {"Missing", "Bad JSON"}) {
        SCOPED_TRACE(failing);
        ConnectTo(failing);
        page->OnTimer(CPageSummit::kReadyTimer);
        EXPECT_TRUE(Matches(page->StatusText(),
                            "^Refresh failed at \\d\\d:\\d\\d:\\d\\d: .+ \\(showing rows from "
                            "\\d\\d:\\d\\d\\)$"))
            << page->StatusText().toStdString();
        EXPECT_EQ(page->Model()->DataRowCount(), 25);
    }

    // An empty list empties the table: Details and Save find nothing because there is none.
    ConnectTo("Empty JSON");
    EXPECT_TRUE(page->Model()->AllRowsEmpty());
    EXPECT_TRUE(page->RawLines().isEmpty());
    page->OnTimer(CPageSummit::kReadyTimer);
    EXPECT_TRUE(Matches(page->StatusText(), "^No spots \\(updated \\d\\d:\\d\\d:\\d\\d\\)$"))
        << page->StatusText().toStdString();
    page->TriggerCommand(CPageSummit::ID_SAVE_SPOTS);
    EXPECT_EQ(boxes, QStringList{"Sorry, nothing to save..."});
}

// Announcement and WWV pages show their lines, each whole across its row.
TEST_F(SummitPageTest, AnnouncementPagesShowTheirLines) {
    Open();
    ConnectTo("Announcements");
    ASSERT_EQ(page->Model()->DataRowCount(), 3);
    ASSERT_EQ(page->RawLines().size(), 3);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(page->Model()->Row(row).callsign, page->RawLines()[row]);
        EXPECT_EQ(page->Table()->columnSpan(row, 0), SummitTableModel::kColumnCount) << row;
    }
    EXPECT_TRUE(page->Model()->index(1, 0).data().toString().startsWith("DL1ABC   VP8PJ"));
    QStringList enabled;
    page->SetPopupRunner([&](QMenu& menu, const QPoint&) -> QAction* {
        QAction* details = nullptr;
        for (QAction* a : menu.actions()) {
            if (!a->isSeparator() && a->isEnabled()) enabled << a->text();
            if (a->text() == "Details...") details = a;
        }
        return details;
    });
    page->Table()->setCurrentIndex(page->Model()->index(1, 0));
    page->ShowContextMenu();
    // No callsign to look up or tune to in a line of text.
    EXPECT_EQ(enabled, (QStringList{"Copy as text", "Details..."}));
    ASSERT_EQ(detailTexts.size(), 1);
    EXPECT_EQ(detailTexts[0], page->RawLines()[1] + "\n");
    // A spot listing afterwards has no line across both columns.
    ConnectTo("HTML");
    EXPECT_EQ(page->Table()->columnSpan(1, 0), 1);
}

// A post or search always hears how it ended, and a failed one leaves nothing busy.
TEST_F(SummitPageTest, PostsAndSearchesHearHowTheyEnded) {
    unsigned closedPort;
    {
        HttpTestServer gone(FixtureFolder());
        closedPort = gone.Port();
    }
    const QString down = QStringLiteral("http://127.0.0.1:%1").arg(closedPort);
    WriteUrlList({"*Post=" + down + "/forms/SendSpot.aspx"});
    RegistryKey::Create(kSummitKey)->WriteString("Callsign", "Q1TEST");
    Open();
    ConnectTo("HTML");
    const QString refused =
        QStringLiteral("Not posted: Cannot connect to 127.0.0.1:%1: connection refused")
            .arg(closedPort);

    // The form fetch fails: the Send page hears why.
    page->FetchSpotForm("Posting DX Spot...\r\nCallsign: K1ABC");
    ASSERT_TRUE(Idle());
    ASSERT_EQ(sheet.postOutcomes.size(), 1u);
    EXPECT_EQ(sheet.postOutcomes[0], std::make_pair(false, refused));
    EXPECT_EQ(page->StatusText(), refused);

    // The post itself fails: nothing stays busy, and the clock's refresh goes on.
    page->PostSpotForm("&ctl00$content$dxCallSign=K1ABC");
    ASSERT_TRUE(Idle());
    ASSERT_EQ(sheet.postOutcomes.size(), 2u);
    EXPECT_EQ(sheet.postOutcomes[1], std::make_pair(false, refused));
    EXPECT_FALSE(page->Busy());
    const int before = completed;
    page->OnTimer(CPageSummit::kUpdateTimer);
    ASSERT_TRUE(Done(before));

    // A body that the form check let through but that is too long with the callsign in
    // front is refused before anything is fetched.
    const QString nearlyFull = "&ctl00$content$info=" + QString(2010, 'x');
    page->PostSpotForm(nearlyFull);
    EXPECT_FALSE(page->Engine().IsBusy());
    EXPECT_FALSE(page->Busy());
    ASSERT_EQ(sheet.postOutcomes.size(), 3u);
    const int over = int(nearlyFull.size()) + 23 + 6 + 2 - 2047;  // callSign=Q1TEST, CR LF
    EXPECT_EQ(sheet.postOutcomes[2],
              std::make_pair(false, QStringLiteral("Not posted: The text is too long to post (%1 "
                                                   "characters over)")
                                        .arg(over)));
}

TEST_F(SummitPageTest, ARefreshCancelsAPostOrSearchAndSaysSo) {
    WriteUrlList({"*Post=" + Url("/stall-headers"), "*Search=" + Url("/stall-headers")});
    Open();
    ConnectTo("HTML");
    page->FetchSpotForm("Posting DX Spot...\r\nCallsign: K1ABC");
    ASSERT_TRUE(page->Engine().IsBusy());
    page->TriggerCommand(CPageSummit::ID_REFRESH);
    ASSERT_EQ(sheet.postOutcomes.size(), 1u);
    EXPECT_EQ(sheet.postOutcomes[0],
              std::make_pair(false, QString("Not posted: cancelled by Refresh")));
    ASSERT_TRUE(Idle());

    // A search running while the dialog is open: the dialog says it was cancelled.
    QString outcome;
    onSearch = [&](CDbSearchDialog& dialog) {
        page->PostSearchForm("ctl00$content$dxcall=K1A");
        EXPECT_EQ(dialog.Outcome(), "Searching...");
        answer = BoxAnswer::Yes;  // "still waiting... refresh anyway?"
        page->TriggerCommand(CPageSummit::ID_REFRESH);
        outcome = dialog.Outcome();
    };
    page->TriggerCommand(CPageSummit::ID_SEARCH);
    EXPECT_EQ(outcome, "The search was cancelled by Refresh");
    ASSERT_TRUE(Idle());
    EXPECT_EQ(page->Model()->DataRowCount(), 25);
}

// A failed search does not show an earlier search's rows as its answer, and says why in the
// dialog, in front of the page.
TEST_F(SummitPageTest, AFailedSearchEmptiesItsRowsAndSaysWhyInTheDialog) {
    auto searchServer = std::make_unique<HttpTestServer>(FixtureFolder());
    ASSERT_TRUE(searchServer->Running());
    const unsigned port = searchServer->Port();
    WriteUrlList({"*Search=" + searchServer->Url("/forms/Search.aspx")});
    Open();
    ConnectTo("HTML");
    QStringList outcomes;
    onSearch = [&](CDbSearchDialog& dialog) {
        page->PostSearchForm("ctl00$content$dxcall=VP8PJ");
        EXPECT_TRUE(Idle());
        outcomes << dialog.Outcome();
        EXPECT_EQ(page->Model()->DataRowCount(), 3);
        searchServer.reset();  // the server goes away
        page->PostSearchForm("ctl00$content$dxcall=VP8PJ");
        EXPECT_TRUE(Idle());
        outcomes << dialog.Outcome();
    };
    page->TriggerCommand(CPageSummit::ID_SEARCH);
    ASSERT_EQ(outcomes.size(), 2);
    EXPECT_TRUE(Matches(outcomes[0], "^Search at \\d\\d:\\d\\d:\\d\\d: 3 found$"))
        << outcomes[0].toStdString();
    EXPECT_EQ(outcomes[1],
              QStringLiteral("Search failed: Cannot connect to 127.0.0.1:%1: connection refused")
                  .arg(port));
    EXPECT_TRUE(page->Model()->AllRowsEmpty());
    EXPECT_TRUE(page->RawLines().isEmpty());
    EXPECT_FALSE(page->Busy());
}

// A page behind a login: the user is asked, and the login is stored only when asked to be.
TEST_F(SummitPageTest, ALoginIsAskedForAndStoredOnlyWhenRemembered) {
    Open();
    const QString asks = QStringLiteral("The server 127.0.0.1:%1 asks for a login (\"summit\")")
                             .arg(server_->Port());
    ConnectTo("Auth");  // no answer: the refresh failed, and says why
    EXPECT_EQ(loginQuestions, QStringList{asks});
    page->OnTimer(CPageSummit::kReadyTimer);
    EXPECT_TRUE(page->StatusText().endsWith(asks)) << page->StatusText().toStdString();

    QStringList passwords{"wrong", "radio73"};
    bool remember = false;
    onLogin = [&](CLoginDialog& d) {
        EXPECT_EQ(d.Password()->echoMode(), QLineEdit::Password);
        if (passwords.isEmpty()) return;  // no more answers: the question is cancelled
        d.User()->setText("ham");
        d.Password()->setText(passwords.takeFirst());
        d.Remember()->setChecked(remember);
        d.Confirm();
    };
    loginQuestions.clear();
    ConnectTo("Auth");
    ASSERT_TRUE(Idle());
    ASSERT_EQ(loginQuestions.size(), 2);
    EXPECT_EQ(loginQuestions[1],
              QStringLiteral("The server 127.0.0.1:%1 did not accept the login (\"summit\")")
                  .arg(server_->Port()));
    QFile stored(folder.path() + "/archive/auth");
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), "welcome ham");
    EXPECT_FALSE(RegistryKey::Open(kSummitKey)->ReadString("ProxyPassword", 199));
    // The login given holds for the rest of the run: asked no more.
    loginQuestions.clear();
    ConnectTo("Auth");
    EXPECT_TRUE(loginQuestions.isEmpty());

    // Remembered: stored, in the owner's own settings file.
    page.reset();
    Open();
    passwords = {"radio73"};
    remember = true;
    ConnectTo("Auth");
    EXPECT_EQ(loginQuestions.size(), 1);
    auto key = RegistryKey::Open(kSummitKey);
    EXPECT_EQ(key->ReadString("ProxyUser", 199).value_or(""), "ham");
    EXPECT_EQ(key->ReadString("ProxyPassword", 199).value_or(""), "radio73");
    const QFileDevice::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                            QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(SettingsFilePath()) & others, QFileDevice::Permissions{});

    // A stored login the server refuses: the one given instead is used, the stored one kept.
    RegistryKey::Create(kSummitKey)->WriteString("ProxyPassword", "stale");
    stored.close();
    ASSERT_TRUE(stored.remove());
    page.reset();
    Open();
    loginQuestions.clear();
    passwords = {"radio73"};
    remember = false;
    ConnectTo("Auth");
    ASSERT_EQ(loginQuestions.size(), 1);
    EXPECT_TRUE(loginQuestions[0].contains("did not accept the login"));
    EXPECT_TRUE(passwords.isEmpty());
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), "welcome ham");
    EXPECT_EQ(RegistryKey::Open(kSummitKey)->ReadString("ProxyPassword", 199).value_or(""),
              "stale");
}

// Keyboard: the tool bar takes Tab, and Enter on a row says why nothing tunes.
TEST_F(SummitPageTest, TheToolBarTakesTheKeyboardAndEnterSaysRigControlIsOff) {
    station::SetRig(nullptr);
    Open();
    ASSERT_TRUE(page->ToolBar());
    const QList<QToolButton*> buttons = page->ToolBar()->findChildren<QToolButton*>();
    int reachable = 0;
    for (QToolButton* button : buttons)
        if (button->defaultAction() && (button->focusPolicy() & Qt::TabFocus)) ++reachable;
    EXPECT_EQ(reachable, 6);  // Connect, Refresh, Stop, Save Spots, Search, Send Spot
    ConnectTo("HTML");
    page->Table()->setCurrentIndex(page->Model()->index(0, 0));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(page->Table(), &enter);
    EXPECT_EQ(page->StatusText(),
              "Rig control is off (Station... in the Cluster page's Setup menu)");
}
