#include "CCePropertySheet.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "AboutBox.h"
#include "DesktopShortcuts.h"
#include "StatusIconController.h"
#include "WindowState.h"
#include "bandmap/BandMapWindows.h"
#include "cluster/CPageTelnet.h"
#include "cluster/ClusterFeeds.h"
#include "cluster/ClusterReplyWatch.h"
#include "cluster/SpotRelay.h"
#include "logbook/LogBook.h"
#include "platform/Modal.h"
#include "prefix/CPageInfo.h"
#include "prefix/CountryDataNews.h"
#include "prefix/SharedDxccDatabase.h"
#include "spots/BandPlan.h"
#include "spots/CPageTable.h"
#include "spots/CTableColorsDialog.h"
#include "spots/CTableFontDialog.h"
#include "spots/SpotDetails.h"
#include "station/StationServices.h"
#include "station/StationSettings.h"
#include "summit/CInternetDialog.h"
#include "summit/CPageSend.h"
#include "summit/CPageSummit.h"
#include "summit/FileDownload.h"

using namespace platform;

namespace {
void ApplyTableAppearanceTo(QWidget* page) {
    if (auto* spots = qobject_cast<CPageTable*>(page)) spots->ApplyTableAppearance();
    if (auto* summit = qobject_cast<CPageSummit*>(page)) summit->ApplyTableAppearance();
}
}  // namespace

CCePropertySheet::CCePropertySheet(QWidget* parent)
    : QMainWindow(parent),
      logBook_(std::make_unique<LogBook>(&BandIndexOf)),
      feeds_(std::make_unique<ClusterFeeds>()),
      relay_(std::make_unique<SpotRelay>(*feeds_)) {
    setWindowTitle(QStringLiteral("Orvale"));
    // The logs are read on their own thread from the start: the first spots already find
    // their statuses, and the entities of QSOs without a DXCC field come from the prefix data.
    logBook_->SetDatabase(SharedDxccDatabase());
    logBook_->ApplySettings(LogBookSettings::Load());
    connect(&CountryDataNews::Instance(), &CountryDataNews::Replaced, this,
            [this](std::shared_ptr<const CDxccDatabase> database) {
                logBook_->SetDatabase(std::move(database));
            });
    feeds_->SetLogBook(logBook_.get());
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    tabs_ = new QTabWidget(central);
    tabs_->setTabPosition(QTabWidget::South);
    tabs_->setDocumentMode(true);
    tabs_->setAccessibleName(QStringLiteral("Pages"));
    // The status icon sits at the right end of the tab row (the Cluster page places it):
    // the tabs and their scroll arrows end before it.
    auto* iconPlace = new QWidget(tabs_);
    iconPlace->setFixedSize(26, 4);
    iconPlace->setAccessibleName(QStringLiteral("Network status place"));
    tabs_->setCornerWidget(iconPlace, Qt::BottomRightCorner);
    commandBars_ = new QStackedWidget(central);
    commandBars_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(tabs_, 1);
    layout->addWidget(commandBars_);
    setCentralWidget(central);
    resize(480, 640);
    connect(tabs_, &QTabWidget::currentChanged, this, &CCePropertySheet::OnPageActivated);
    pageTimer_.setSingleShot(true);
    pageTimer_.setInterval(3000);
    connect(&pageTimer_, &QTimer::timeout, this, &CCePropertySheet::CreateLatePages);
    replyWatchKeeper_ = std::make_unique<ReplyWatchKeeper>(*this);
    WatchRepliesOn(feeds_->First());
    // The radio and desktop notifications, for every page; news in the status line.
    auto* services = new station::StationServices(this);
    connect(services, &station::StationServices::SettingsReloaded, this,
            &CCePropertySheet::ApplyRelaySettings);
    ApplyRelaySettings();
    // The band maps show the one merged spot list, as the Spots table does.
    bandMaps_ = std::make_unique<BandMapWindows>(feeds_->Spots());
    bandMaps_->SetLogBook(logBook_.get());
    statusIcon_ =
        std::make_unique<StatusIconController>(this, *feeds_, [this] { return TrafficCount(); });
    CreateSheetActions();
    qApp->installEventFilter(this);
}

void CCePropertySheet::CreateSheetActions() {
    for (int i = 0; i < kPageCount; ++i)
        AddSheetAction(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + i)),
                       [this, i] { SetActivePage(static_cast<PageId>(i)); });
    AddSheetAction(QKeySequence(Qt::Key_F10), [this] {
        if (CPropertyPage* page = Page(ActivePage())) page->OpenPageMenu();
    });
    AddSheetAction(QKeySequence(Qt::Key_F3), [this] { FindNext(); });
    exitKey_ = AddSheetAction(QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { RequestExit(); });
    openLogKey_ = AddSheetAction(QKeySequence(Qt::CTRL | Qt::Key_O), [this] {
        SetActivePage(PageId::Cluster);
        if (cluster_) cluster_->TriggerCommand(CPageTelnet::ID_OPEN_LOG);
    });
    AddSheetAction(QKeySequence(Qt::CTRL | Qt::Key_B), [this] { OpenBandMap(); });
}

QAction* CCePropertySheet::AddSheetAction(const QKeySequence& key, std::function<void()> run) {
    auto* action = new QAction(this);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, std::move(run));
    addAction(action);
    sheetActions_.append(action);
    return action;
}

// A key that the active page gives to one of its commands is the page's; the window's own
// stands in only where the page lacks it (two holders of one key would both stay silent).
void CCePropertySheet::UpdateFallbackKeys() {
    CPropertyPage* page = Page(ActivePage());
    auto pageHolds = [page](QAction* key) {
        if (!page) return false;
        for (QAction* action : page->findChildren<QAction*>())
            if (action != key && action->shortcut() == key->shortcut()) return true;
        if (QWidget* bar = page->CommandBar())
            for (QAction* action : bar->findChildren<QAction*>())
                if (action->shortcut() == key->shortcut()) return true;
        return false;
    };
    exitKey_->setEnabled(!pageHolds(exitKey_));
    openLogKey_->setEnabled(ActivePage() != PageId::Cluster);
}

// F3: the next hit of the Cluster page's find text; opens the find bar when there is none.
void CCePropertySheet::FindNext() {
    CPageTelnet* cluster = cluster_;
    if (!cluster) return;
    SetActivePage(PageId::Cluster);
    if (!cluster->FindMode()) {
        cluster->TriggerCommand(CPageTelnet::ID_EDIT_FIND);
        return;
    }
    QLineEdit* text = cluster->FindText();
    if (text->text().isEmpty())
        text->setFocus();
    else
        cluster->FindInLog(text->text());
}

CCePropertySheet::~CCePropertySheet() {
    pageTimer_.stop();
    // Nothing the node says from here on goes to a page.
    replyWatchKeeper_.reset();
    replyWatch_.reset();
    bandMaps_.reset();
    disconnect(tabs_, nullptr, this, nullptr);
    for (auto it = pages_.rbegin(); it != pages_.rend(); ++it) delete *it;
    pages_.clear();
    statusIcon_.reset();
    relay_.reset();
}

void CCePropertySheet::ApplyRelaySettings() {
    const QString problem = relay_->Apply(station::StationSettings::Load());
    if (!problem.isEmpty()) statusBar()->showMessage(problem);
}

void CCePropertySheet::AddPage(CPropertyPage* page, PageId id) {
    page->AttachToSheet(this, id);
    pages_.push_back(page);
    tabs_->addTab(page, page->Caption());
    // Every page shares one place in the window: any page's resize places the icon.
    connect(page, &CPropertyPage::PageResized, this,
            [this, page](int cx, int cy) { PlaceStatusIcon(page, cx, cy); });
}

void CCePropertySheet::PlaceStatusIcon(CPropertyPage* page, int cx, int cy) {
    if (statusIcon_) statusIcon_->Place(page->mapTo(this, QPoint(0, 0)), QSize(cx, cy));
}

void CCePropertySheet::AddStandardPages() {
    if (!pages_.empty()) return;
    cluster_ = new CPageTelnet(*feeds_);
    // The table shows every connection's spots, merged.
    spots_ = new CPageTable(&feeds_->Spots());
    send_ = new CPageSend;
    dxcc_ = new CPageInfo;
    summit_ = new CPageSummit;
    AddPage(cluster_, PageId::Cluster);
    AddPage(spots_, PageId::Spots);
    AddPage(send_, PageId::Send);
    AddPage(dxcc_, PageId::Dxcc);
    AddPage(summit_, PageId::Summit);
    CPageTable* spots = spots_;
    CPageSummit* summit = summit_;
    spots->SetLogBook(logBook_.get());
    summit->SetLogBook(logBook_.get());

    // Both tables show the same stored colours and font: after OK in either page's dialog
    // the other table follows as well (the page that opened it applies them itself).
    // The band maps follow them too.
    auto colors = [this](QWidget* other) {
        return [this, other = QPointer<QWidget>(other)](QWidget* parent) {
            CTableColorsDialog dialog(parent);
            const bool ok = dialog.DoModal() == QDialog::Accepted;
            if (ok) ApplyTableAppearanceTo(other);
            if (ok) bandMaps_->ApplyAppearance();
            return ok;
        };
    };
    auto font = [this](QWidget* other) {
        return [this, other = QPointer<QWidget>(other)](QWidget* parent) {
            CTableFontDialog dialog(parent);
            const bool ok = dialog.DoModal() == QDialog::Accepted;
            if (ok) ApplyTableAppearanceTo(other);
            if (ok) bandMaps_->ApplyAppearance();
            return ok;
        };
    };
    spots->SetAppearanceDialogs(colors(summit), font(summit));
    summit->SetAppearanceDialogs(colors(spots), font(spots));
    dxcc_->SetCountryDataDownloader([this](const QString& url, CCountryDataDialog::Done done) {
        if (!countryDownload_) countryDownload_ = std::make_unique<FileDownload>();
        countryDownload_->Start(url, std::move(done));
    });
    cluster_->SetInternetDialog([](QWidget* parent) {
        CInternetDialog dialog(parent);
        return RunModal(dialog) == QDialog::Accepted;
    });
}

ClusterFeed& CCePropertySheet::Feed() const { return feeds_->First(); }

// The reply watch follows the connection a command went to; when that connection goes, the
// first one's (which stays) takes over.
class CCePropertySheet::ReplyWatchKeeper : public ClusterFeedsObserver {
public:
    explicit ReplyWatchKeeper(CCePropertySheet& sheet) : sheet_(sheet) {
        sheet_.feeds_->AddObserver(this);
    }
    ~ReplyWatchKeeper() override { sheet_.feeds_->RemoveObserver(this); }
    ReplyWatchKeeper(const ReplyWatchKeeper&) = delete;
    ReplyWatchKeeper& operator=(const ReplyWatchKeeper&) = delete;
    void FeedRemoved(ClusterFeed& feed) override {
        if (sheet_.replyWatch_ && &sheet_.replyWatch_->Feed() == &feed)
            sheet_.WatchRepliesOn(sheet_.feeds_->First());
    }

private:
    CCePropertySheet& sheet_;
};

void CCePropertySheet::WatchRepliesOn(ClusterFeed& feed) {
    const int waitMs = replyWatch_ ? replyWatch_->WaitMs() : ClusterReplyWatch::kWaitMs;
    replyWatch_.reset();
    replyWatch_ = std::make_unique<ClusterReplyWatch>(
        feed, [this](ClusterReplyWatch::Outcome outcome, const QString& line) {
            if (!send_) return;
            using Outcome = ClusterReplyWatch::Outcome;
            const ClusterReply reply = outcome == Outcome::Accepted  ? ClusterReply::Accepted
                                       : outcome == Outcome::Refused ? ClusterReply::Refused
                                       : outcome == Outcome::NoAnswer
                                           ? ClusterReply::NoAnswer
                                           : ClusterReply::ConnectionLost;
            send_->ClusterReplied(reply, line);
        });
    replyWatch_->SetWaitMs(waitMs);
}

CPropertyPage* CCePropertySheet::Page(PageId id) const {
    const auto index = static_cast<std::size_t>(id);
    return index < pages_.size() ? pages_[index] : nullptr;
}

void CCePropertySheet::OnPageActivated(int index) {
    CPropertyPage* page = index >= 0 ? Page(static_cast<PageId>(index)) : nullptr;
    if (!page || !started_) return;
    if (!page->IsCreated()) {
        page->EnsureCreated();
        ApplyPageShortcuts(*page);
    }
    if (QWidget* bar = page->CommandBar()) {
        if (commandBars_->indexOf(bar) < 0) commandBars_->addWidget(bar);
        commandBars_->setCurrentWidget(bar);
    }
    UpdateFallbackKeys();
}

void CCePropertySheet::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!started_) {
        started_ = true;
        // The Cluster page comes first whatever page was left active: it holds the
        // connection, and the other pages get their spots from it.
        const int restored = restoredPage_;
        if (restored > 0 && restored < PageCount()) {
            SetActivePage(PageId::Cluster);
            SetActivePage(static_cast<PageId>(restored));
        } else {
            OnPageActivated(tabs_->currentIndex());
        }
        pageTimer_.start();
    }
}

void CCePropertySheet::RestoreWindowState(QScreen* screen) {
    const window_state::Stored stored = window_state::Load();
    if (stored.activePage && *stored.activePage >= 0 && *stored.activePage < PageCount())
        restoredPage_ = *stored.activePage;
    if (!stored.geometry.isEmpty() && restoreGeometry(stored.geometry)) return;
    if (!screen) screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QSize size = window_state::FirstStartSize(
        window_state::TerminalWidth(window_state::TerminalFont()), available);
    resize(size);
    move(available.center() - QPoint(size.width() / 2, size.height() / 2));
}

void CCePropertySheet::SaveWindowState() const {
    window_state::Save(saveGeometry(), static_cast<int>(ActivePage()));
}

// Makes sure the Spots and Summit pages exist before the first spot or download arrives.
void CCePropertySheet::CreateLatePages() {
    setUpdatesEnabled(false);
    const PageId active = ActivePage();
    for (PageId page : {PageId::Spots, PageId::Summit}) SetActivePage(page);
    SetActivePage(active);
    setUpdatesEnabled(true);
}

void CCePropertySheet::SetPageCaption(PageId page, const QString& text) {
    const int index = static_cast<int>(page);
    if (index < PageCount()) tabs_->setTabText(index, text);
}

void CCePropertySheet::SetActivePage(PageId page) {
    const int index = static_cast<int>(page);
    if (index < PageCount()) {
        tabs_->setCurrentIndex(index);
        OnPageActivated(index);
    }
}

PageId CCePropertySheet::ActivePage() const {
    return static_cast<PageId>(std::max(tabs_->currentIndex(), 0));
}

void CCePropertySheet::RequestExit() {
    if (exitRequested_ || !cluster_) return;
    if (QueryExit(true)) Finish();
}

void CCePropertySheet::EndWithoutQuestion() {
    if (exitRequested_) return;
    if (cluster_) QueryExit(false);
    Finish();
}

bool CCePropertySheet::QueryExit(bool ask) {
    started_ = true;
    // The choices are stored whatever the answer.
    if (send_) send_->StoreChoices();
    cluster_->EnsureCreated();
    return cluster_->QueryExit(ask);
}

void CCePropertySheet::Finish() {
    SaveWindowState();
    // The maps are top-level windows: left open, they would keep the program running.
    bandMaps_->SaveState();
    bandMaps_->CloseAll();
    exitRequested_ = true;
    emit ExitAccepted();
    close();
}

void CCePropertySheet::ShowAbout() {
    AboutBox box(this);
    RunModal(box);
}

void CCePropertySheet::InitMenuPopup(QMenu* menu, int index) {
    if (CPropertyPage* page = Page(ActivePage())) page->InitMenu(menu, index);
}

std::uint64_t CCePropertySheet::TrafficCount() const {
    std::uint64_t cluster = 0;
    for (std::size_t i = 0; i < feeds_->Count(); ++i) cluster += feeds_->At(i).TrafficCount();
    const std::uint64_t summit = summit_ ? summit_->TrafficBytes() : 0;
    switch (ActivePage()) {
        case PageId::Cluster:
            return cluster;
        case PageId::Summit:
            return summit;
        default:
            // Elsewhere: the cluster's count, or the Summit page's while the cluster has none.
            return cluster == 0 ? summit : cluster;
    }
}

// --- What pages ask of each other -------------------------------------------------------

void CCePropertySheet::LookUpCallsign(const QString& callsign) {
    if (!dxcc_) return;
    SetActivePage(PageId::Dxcc);
    dxcc_->LookUp(callsign);
}

void CCePropertySheet::FindInLog(const QString& text) {
    if (!cluster_) return;
    SetActivePage(PageId::Cluster);
    cluster_->EnsureCreated();
    cluster_->FindInLog(text);
}

ClusterSendOutcome CCePropertySheet::SendClusterCommand(const QString& command) {
    ClusterSendOutcome outcome;
    if (!cluster_) return outcome;
    cluster_->EnsureCreated();
    ClusterFeed& feed = cluster_->Feed();  // the connection the command line sends to
    outcome.node = feed.Session().ClusterName();
    switch (cluster_->SendTypedCommand(command)) {
        case ClusterSession::SendResult::NotConnected:
            outcome.result = ClusterSendResult::NotConnected;
            return outcome;
        case ClusterSession::SendResult::Failed:
            outcome.result = ClusterSendResult::Failed;
            return outcome;
        case ClusterSession::SendResult::Sent:
            outcome.result = ClusterSendResult::Sent;
            break;
    }
    // The node's answer goes to the Send page: the user's own spot coming back, or why not.
    ClusterSettings settings;
    settings.Load();
    const QStringList words = command.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const bool spot =
        words.size() >= 3 && words[0].compare(QLatin1String("DX"), Qt::CaseInsensitive) == 0;
    if (&replyWatch_->Feed() != &feed) WatchRepliesOn(feed);
    replyWatch_->Expect(settings.callsign, spot ? words[2] : QString());
    return outcome;
}

void CCePropertySheet::ChooseSummitTarget() {
    if (!send_) return;
    SetActivePage(PageId::Send);
    send_->SetSummitTarget(true);
}

void CCePropertySheet::FetchSummitSpotForm(const QString& note) {
    if (!summit_) return;
    SetActivePage(PageId::Summit);
    summit_->FetchSpotForm(note);
}

void CCePropertySheet::PostSummitSpotForm(const QString& body) {
    if (summit_) summit_->PostSpotForm(body);
}

void CCePropertySheet::SpotFormFetched(const QString& url) {
    if (send_) send_->FormFetched(url);
}

bool CCePropertySheet::EnsureSummitCallsign() { return summit_ && summit_->EnsureCallsign(); }

void CCePropertySheet::SummitPostEnded(bool posted, const QString& text) {
    if (send_) send_->SummitPostEnded(posted, text);
}

void CCePropertySheet::NetworkActivity(bool running) { statusIcon_->NetworkActivity(running); }

void CCePropertySheet::OpenBandMap() {
    bandMaps_->Open(spots_ ? spots_->SelectedSpotKHz() : std::nullopt);
}

void CCePropertySheet::SpotFiltersChanged() { bandMaps_->ApplyFilters(); }

void CCePropertySheet::closeEvent(QCloseEvent* event) {
    if (exitRequested_) {
        event->accept();
        return;
    }
    // Closing the window is Exit: the Cluster page may refuse it.
    event->ignore();
    RequestExit();
}

// A lone Alt (pressed and let go with nothing in between) drops the page's menu down, as
// F10 does.
bool CCePropertySheet::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool ours =
            QApplication::activeWindow() == this && !QApplication::activePopupWidget();
        if (event->type() == QEvent::KeyPress) {
            // Alt's own press carries the Alt modifier on some systems and none on others.
            const auto others = key->modifiers() & ~(Qt::AltModifier | Qt::KeypadModifier);
            lonePressOfAlt_ = ours && key->key() == Qt::Key_Alt && !key->isAutoRepeat() &&
                              others == Qt::NoModifier;
        } else if (key->key() == Qt::Key_Alt && lonePressOfAlt_ && ours) {
            lonePressOfAlt_ = false;
            if (CPropertyPage* page = Page(ActivePage())) page->OpenPageMenu();
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        lonePressOfAlt_ = false;
    }
    return QMainWindow::eventFilter(watched, event);
}

void CCePropertySheet::keyPressEvent(QKeyEvent* event) {
    // Enter and Escape never close the window.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}
