/*
 * Fetches DX Summit listings over HTTP, shows them as table rows, and carries the search and
 * spot-posting form exchanges for the search dialog and the Send page. Connect, Refresh, the
 * update clock and the form calls all go through StartRequest. It records the purpose, the request
 * and a running request number, then asks the engine for a GET or POST. The engine's reports come
 * back as page messages to OnHttpStatus, which shows them and ends each exchange in RequestFailed
 * or CompleteRequest. CompleteRequest reads the saved answer through ReadListing, or hands a
 * fetched form on. purpose_, completionPending_, busy_ and loginAsked_ are shared by all these
 * steps and are reset to Listing/false whenever an exchange ends.
 */
#include "CPageSummit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <ctime>

#include "CConnectionDialog.h"
#include "CDbSearchDialog.h"
#include "CDetailsDialog.h"
#include "CHttpEngine.h"
#include "CLoginDialog.h"
#include "CSummitUrlDialog.h"
#include "FormExchange.h"
#include "HttpUrl.h"
#include "SpotInput.h"
#include "StatusLine.h"
#include "SummitTableModel.h"
#include "SummitUrlList.h"
#include "dialogs/CWFileDialog.h"
#include "logbook/LogBook.h"
#include "platform/Artwork.h"
#include "platform/ContextMenu.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"
#include "platform/Shell.h"
#include "platform/Text.h"
#include "prefix/CountryDataNews.h"
#include "prefix/SharedDxccDatabase.h"
#include "spots/LogFile.h"
#include "spots/RigMode.h"
#include "spots/SpotGrid.h"
#include "spots/SpotTableSettings.h"
#include "spots/TableAppearance.h"
#include "station/Station.h"

using namespace platform;

namespace {
// Pixel widths. The callsign and frequency values are the base widths of columns 0 and 1, which
// ShareColumnWidths widens with what the other two fixed columns leave free.
constexpr int kCallWidth = 80;
constexpr int kFrequencyWidth = 54;
constexpr int kNeedWidth = 70;
constexpr int kLotwWidth = 40;
constexpr int kMargin = 2;
// Status line height in pixels; OnSize places it under the table.
constexpr int kStatusHeight = 22;
// Callsigns handed to the DXCC page are cut to this many characters.
constexpr int kLongestCallsign = 31;

// Progress reports keep the status line on the report: OnHttpStatus stops the ready timer for them
// instead of restarting it.
bool IsProgress(int code) {
    switch (code) {
        case CHttpEngine::kFileInfo:
        case CHttpEngine::kContentLength:
        case CHttpEngine::kReceiving:
        case CHttpEngine::kReceived:
        case CHttpEngine::kResolving:
        case CHttpEngine::kConnecting:
        case CHttpEngine::kConnected:
        case CHttpEngine::kRedirecting:
        case CHttpEngine::kRedirectedElsewhere:
            return true;
        default:
            return false;
    }
}

// Codes after which the request has ended without an answer to hand on.
bool EndsWithoutAnswer(int code) {
    // Each range takes every code between its bounds, so the order of CHttpEngine's codes decides
    // which reports end a request here.
    return (code >= CHttpEngine::kUrlEmpty && code <= CHttpEngine::kCannotConnect) ||
           (code >= CHttpEngine::kSendFailed && code <= CHttpEngine::kCannotRetrieve) ||
           code == CHttpEngine::kReadFailed || code == CHttpEngine::kWriteFailed ||
           code == CHttpEngine::kFormTooLong ||
           (code >= CHttpEngine::kCertificateUntrusted && code <= CHttpEngine::kTimedOut) ||
           (code >= CHttpEngine::kCannotReach && code <= CHttpEngine::kProxyLoginNeeded);
}
}  // namespace

// The engine is owned here and the model is parented to the page. The three URLs start at their
// defaults, and OnCreatePage may replace them through LoadSpecialUrls.
CPageSummit::CPageSummit(QWidget* parent)
    : CPropertyPage(QStringLiteral("Summit"), parent),
      engine_(std::make_unique<CHttpEngine>()),
      model_(new SummitTableModel(this)),
      spotsUrl_(DefaultSpotsUrl()),
      postUrl_(DefaultPostUrl()),
      searchUrl_(DefaultSearchUrl()) {
    // The engine's reports reach this page as WM_HTTP_STATUS messages, which OnPageMessage passes
    // to OnHttpStatus.
    engine_->SetOwnerWindow(Handle());
    // Each row's entity, for its need status, from the records the DXCC page answers from.
    model_->SetDatabase(SharedDxccDatabase());
    // When the country data is replaced, the model takes the new database, so the need status
    // follows the new records.
    connect(
        &CountryDataNews::Instance(), &CountryDataNews::Replaced, this,
        [this](std::shared_ptr<const CDxccDatabase> database) { model_->SetDatabase(database); });
    // The ready timer fires once per report, then the summary returns. The update timer repeats,
    // one tick per auto-update interval.
    readyTimer_.setSingleShot(true);
    connect(&readyTimer_, &QTimer::timeout, this, [this] { OnTimer(kReadyTimer); });
    connect(&updateTimer_, &QTimer::timeout, this, [this] { OnTimer(kUpdateTimer); });
}

// The engine goes first: its worker may be waiting for this page to handle a report.
CPageSummit::~CPageSummit() { engine_.reset(); }

// The order matters. The command bar comes first, then the URLs, then the table. The status line
// must exist before SetSummary can show the first text. The table must be set up before
// LoadSettings applies its appearance.
void CPageSummit::OnCreatePage() {
    BuildCommandBar();
    LoadSpecialUrls(spotsUrl_, postUrl_, searchUrl_);
    // 96 is used when the page reports no positive vertical DPI.
    dpi_ = logicalDpiY() > 0 ? logicalDpiY() : 96;
    CreateTable();
    status_ = new StatusLine(QStringLiteral("Status"), this);
    status_->setObjectName(QStringLiteral("static%1").arg(IDC_STATUS));
    // Until something is loaded the page says how to begin.
    SetSummary(QStringLiteral("Choose Connect... to load spots"), true);
    SetUpTable();
    LoadSettings();
}

void CPageSummit::BuildCommandBar() {
    CreateCommandBar(true);
    QMenu* m = PageMenu();
    AddCommand(m, ID_APP_EXIT, QStringLiteral("Exit"));
    m->addSeparator();
    QMenu* summit = AddPopup(m, QStringLiteral("Summit"));
    AddCommand(summit, ID_CONNECT, QStringLiteral("Connect"));
    AddCommand(summit, ID_STOP, QStringLiteral("Stop"));
    summit->addSeparator();
    AddCommand(summit, ID_SEARCH, QStringLiteral("Search"));
    AddCommand(summit, ID_SEND_SPOT, QStringLiteral("Send Spot"));
    AddCommand(m, ID_REFRESH, QStringLiteral("Refresh"));
    QMenu* setup = AddPopup(m, QStringLiteral("Setup"));
    AddCommand(setup, ID_URLS, QStringLiteral("URLs..."));
    AddCommand(setup, ID_OPTIONS, QStringLiteral("Options..."));
    AddCommand(setup, ID_FONT, QStringLiteral("Font..."));
    AddCommand(setup, ID_COLORS, QStringLiteral("Colors..."));
    m->addSeparator();
    AddCommand(m, ID_SAVE_SPOTS, QStringLiteral("Save Spots..."));
    AddCommand(m, ID_CLEAR_TABLE, QStringLiteral("Clear Table"));
    QMenu* sort = AddPopup(m, QStringLiteral("Sort by"));
    AddCommand(sort, ID_SORT_TIME, QStringLiteral("Time"));
    AddCommand(sort, ID_SORT_CALLSIGN, QStringLiteral("Callsign"));
    AddCommand(sort, ID_SORT_FREQUENCY, QStringLiteral("Frequency"));
    AddCommand(m, ID_AUTO_UPDATE, QStringLiteral("Auto Update"), true);
    m->addSeparator();
    AddCommand(m, ID_APP_ABOUT, QStringLiteral("About..."));
    AddToolButton(ID_CONNECT, ToolIcon(Glyph::Connect));
    AddToolButton(ID_REFRESH, ToolIcon(Glyph::Refresh));
    AddToolButton(ID_STOP, ToolIcon(Glyph::Stop));
    AddToolButton(0, {});
    AddToolButton(ID_SAVE_SPOTS, ToolIcon(Glyph::SaveSpots));
    AddToolButton(0, {});
    AddToolButton(ID_SEARCH, ToolIcon(Glyph::Search));
    AddToolButton(ID_SEND_SPOT, ToolIcon(Glyph::SendSpot));
    // Colors and Font stay disabled until dialog runners are set; SetAppearanceDialogs updates
    // them again.
    SetCommandEnabled(ID_COLORS, static_cast<bool>(colorsDialog_));
    SetCommandEnabled(ID_FONT, static_cast<bool>(fontDialog_));
    // The tool bar's buttons are reached with Tab as well as by pointer.
    if (QToolBar* bar = ToolBar())
        for (QToolButton* button : bar->findChildren<QToolButton*>())
            button->setFocusPolicy(Qt::TabFocus);
}

// ---- the table ----

void CPageSummit::CreateTable() {
    // A tap on a header sorts through the model and shows the sort mark. A width change shares the
    // columns again.
    table_ = new SpotGrid(
        {QStringLiteral("DX Summit spots"), QStringLiteral("table%1").arg(IDC_GRID), false}, this);
    table_->setModel(model_);
    connect(table_, &SpotGrid::HeaderTapped, this, [this](int column) {
        model_->SortByHeaderTap(column);
        UpdateSortIndicator(true);
    });
    connect(table_, &SpotGrid::ContextMenuAsked, this, &CPageSummit::ShowContextMenu);
    connect(table_, &SpotGrid::TuneAsked, this, &CPageSummit::TuneRadio);
    connect(table_, &SpotGrid::WidthChanged, this, &CPageSummit::ShareColumnWidths);
}

QTableView* CPageSummit::Table() const { return table_; }

// The viewport width minus the four base widths is split between columns 0 and 1, and column 0
// takes the odd pixel. For example, width 401 gives free 157, column 1 gets 54+78=132 and column 0
// gets 80+79=159. At width 200, free is −44, giving 32 and 58. std::max keeps each column at least
// 1 pixel wide.
void CPageSummit::ShareColumnWidths() {
    if (!table_) return;
    table_->setColumnWidth(SummitTableModel::kNeedColumn, kNeedWidth);
    table_->setColumnWidth(SummitTableModel::kLotwColumn, kLotwWidth);
    const int free =
        table_->viewport()->width() - kCallWidth - kFrequencyWidth - kNeedWidth - kLotwWidth;
    const int second = kFrequencyWidth + free / 2;
    const int first = kCallWidth + free - free / 2;
    table_->setColumnWidth(0, std::max(first, 1));
    table_->setColumnWidth(1, std::max(second, 1));
}

// OnSize lays out the table first, so FillerRows counts the rows that fit the new height before
// the model is reset to that many empty rows.
void CPageSummit::SetUpTable() {
    table_->ApplyRowHeight();
    OnSize(width(), height());
    model_->Reset(table_->FillerRows());
    UpdateSortIndicator(false);
    ShareColumnWidths();
}

void CPageSummit::UpdateSortIndicator(bool shown) {
    if (table_) table_->ShowSortMark(shown, model_->SortColumn(), model_->SortAscending());
}

// ApplyRowHeight runs after the appearance, so a new font does not change the row height.
void CPageSummit::ApplyTableAppearance() {
    if (!table_) return;
    table_->ApplyAppearance(dpi_);
    // The rows keep their height whatever the font.
    table_->ApplyRowHeight();
}

// The old book's connections to this page are cut first, so only the current book updates the need
// colours, LotW list and index. When the book is destroyed, book_ becomes null, so a later call
// here does not touch a dead object.
void CPageSummit::SetLogBook(LogBook* book) {
    if (book_) disconnect(book_, nullptr, this, nullptr);
    book_ = book;
    if (!book_) return;
    model_->SetNeedColours(book_->Settings().colours);
    model_->SetLotwList(book_->Lotw());
    model_->SetNeedIndex(book_->Index());
    connect(book_, &LogBook::IndexChanged, this, [this] { model_->SetNeedIndex(book_->Index()); });
    connect(book_, &LogBook::LotwChanged, this, [this] { model_->SetLotwList(book_->Lotw()); });
    connect(book_, &LogBook::SettingsChanged, this,
            [this] { model_->SetNeedColours(book_->Settings().colours); });
    connect(book_, &QObject::destroyed, this, [this] { book_ = nullptr; });
}

void CPageSummit::SetAppearanceDialogs(DialogRunner colors, DialogRunner font) {
    colorsDialog_ = std::move(colors);
    fontDialog_ = std::move(font);
    SetCommandEnabled(ID_COLORS, static_cast<bool>(colorsDialog_));
    SetCommandEnabled(ID_FONT, static_cast<bool>(fontDialog_));
}

// SetUpTable refills the filler rows for the current height; EmptyRows then drops the raw lines,
// the rows' time and the search flag.
void CPageSummit::ClearTable() {
    model_->Reset(0);
    SetUpTable();
    EmptyRows();
}

// ---- settings ----

void CPageSummit::LoadSettings() {
    // The timer is stopped first, so a changed interval or a switched-off auto update takes
    // effect. ApplyLogin hands the access type and proxy to the engine.
    updateTimer_.stop();
    ApplyTableAppearance();
    settings_ = SummitSettings::Load();
    ApplyLogin();
    StartUpdateTimerIfDue();
    SetCommandChecked(ID_AUTO_UPDATE, settings_.autoUpdate);
}

void CPageSummit::StartUpdateTimerIfDue() {
    // The interval is in minutes, so 5 starts a 300000 ms timer. Nothing starts before a URL has
    // been chosen.
    if (settings_.autoUpdate && !currentUrl_.isEmpty() && settings_.updateInterval > 0)
        updateTimer_.start(settings_.updateInterval * 60000);
}

// Only an accepted dialog reloads the settings; a cancelled one leaves the session login in place.
void CPageSummit::ShowOptions() {
    CConnectionDialog dialog(BoxParent());
    if (RunModal(dialog) != QDialog::Accepted) return;
    // The login set in the options is the one to use from now on.
    sessionUser_.clear();
    sessionPassword_.clear();
    LoadSettings();
}

// ---- commands ----

void CPageSummit::OnCommand(int id) {
    switch (id) {
        case ID_CONNECT:
            Connect();
            break;
        case ID_STOP:
            engine_->Stop();
            break;
        case ID_REFRESH:
            Refresh();
            break;
        case ID_SEARCH: {
            // searchDialog_ points at this stack dialog only while it runs. Once it closes the
            // pointer is cleared, so later reports do not reach a destroyed dialog.
            CDbSearchDialog dialog(*this, BoxParent());
            searchDialog_ = &dialog;
            RunModal(dialog);
            searchDialog_ = nullptr;
            break;
        }
        case ID_SEND_SPOT:
            // Sending a spot happens on the Send page: Routes switches it to the DX Summit target.
            if (Routes()) Routes()->ChooseSummitTarget();
            break;
        case ID_URLS:
            OpenUrlList();
            break;
        case ID_OPTIONS:
            ShowOptions();
            break;
        case ID_COLORS:
        case ID_FONT: {
            // The settings are reloaded only when the runner reports a change.
            const DialogRunner& dialog = id == ID_COLORS ? colorsDialog_ : fontDialog_;
            if (dialog && dialog(BoxParent())) LoadSettings();
            break;
        }
        case ID_SAVE_SPOTS:
            SaveSpots();
            break;
        case ID_CLEAR_TABLE:
            // Asked only when there is something to lose.
            if ((rawLines_.isEmpty() && model_->AllRowsEmpty()) ||
                ConfirmDestructive(BoxParent(), QStringLiteral("Do you want to clear the table?"),
                                   AskBeforeClearTableValue()))
                ClearTable();
            break;
        // Sorting by time reads the listing file again, which restores the order the listing file
        // gives.
        case ID_SORT_TIME:
            ParseListing();
            break;
        case ID_SORT_CALLSIGN:
        case ID_SORT_FREQUENCY:
            // Callsign sorts column 0 and frequency sorts column 1.
            model_->SortByCommand(id == ID_SORT_CALLSIGN ? 0 : 1);
            UpdateSortIndicator(true);
            break;
        case ID_AUTO_UPDATE:
            ToggleAutoUpdate();
            break;
        default:
            CPropertyPage::OnCommand(id);
    }
}

// The clock is held while the chooser is open. It restarts afterwards only if a URL is now set.
void CPageSummit::Connect() {
    updateTimer_.stop();
    CSummitUrlDialog dialog(BoxParent());
    if (RunModal(dialog) == QDialog::Accepted) ConnectToChoice(dialog.ChosenUrl());
    StartUpdateTimerIfDue();
}

// Returns false, changing nothing, for a name the URL list does not offer. A known name is saved
// as the last link before connecting.
bool CPageSummit::ConnectTo(const QString& name) {
    EnsureCreated();
    const SummitUrlList list = SummitUrlList::Load();
    if (!list.ChooserNames().contains(name)) return false;
    updateTimer_.stop();
    SummitSettings choice;
    choice.lastLink = name;
    choice.SaveLastLink();
    ConnectToChoice(list.UrlOf(name));
    StartUpdateTimerIfDue();
    return true;
}

void CPageSummit::ConnectToChoice(const QString& chosenUrl) {
    // An empty choice falls back to the spots URL. If that is empty too, the user is told and
    // nothing starts.
    currentUrl_ = chosenUrl.isEmpty() ? spotsUrl_ : chosenUrl;
    if (currentUrl_.isEmpty()) {
        ShowMessageBox(BoxParent(),
                       QStringLiteral("Orvale has failed to continue because the URL data was "
                                      "not found."),
                       BoxIcon::Information);
        return;
    }
    StartRequest(currentUrl_, nullptr, Purpose::Listing, QStringLiteral("Connect"));
}

void CPageSummit::Refresh() {
    // Nothing chosen yet: Refresh is where a new user begins.
    if (currentUrl_.isEmpty()) {
        Connect();
        return;
    }
    const bool wasBusy = busy_;
    // The user is asked only while a form post runs, because busy_ is set for nothing else.
    if (wasBusy &&
        ShowMessageBox(BoxParent(),
                       QStringLiteral("Orvale is still waiting for the server response. Do you "
                                      "want to refresh the last page anyway?"),
                       BoxIcon::Question, BoxButtons::YesNo) != BoxAnswer::Yes)
        return;
    // Refreshing a search or post answer would repeat that search or post. The refresh goes
    // instead to the last listing, or to the spots URL when there is none.
    if (currentUrl_ == postUrl_ || currentUrl_ == searchUrl_) {
        if (!lastListingUrl_.isEmpty() && lastListingUrl_ != postUrl_ &&
            lastListingUrl_ != searchUrl_)
            currentUrl_ = lastListingUrl_;
        else
            currentUrl_ = spotsUrl_;
    }
    // The answer still awaited is given up, and its sender told so.
    if (!currentUrl_.isEmpty())
        StartRequest(currentUrl_, nullptr, Purpose::Listing, QStringLiteral("Refresh"));
}

void CPageSummit::PeriodicRefresh() {
    // A request that still runs (a slow listing, a form exchange) is not cut short by the
    // clock; the next tick tries again.
    if (busy_ || currentUrl_.isEmpty() || engine_->IsBusy() || purpose_ != Purpose::Listing ||
        loginAsked_)
        return;
    // When no listing was ever remembered, lastListingUrl_ is empty and the tick does nothing.
    if (currentUrl_ == searchUrl_ || currentUrl_ == postUrl_) currentUrl_ = lastListingUrl_;
    if (!currentUrl_.isEmpty()) StartRequest(currentUrl_, nullptr, Purpose::Listing, {});
}

void CPageSummit::ToggleAutoUpdate() {
    settings_.autoUpdate = !settings_.autoUpdate;
    settings_.SaveAutoUpdate();
    if (!settings_.autoUpdate)
        updateTimer_.stop();
    else
        StartUpdateTimerIfDue();
    SetCommandChecked(ID_AUTO_UPDATE, settings_.autoUpdate);
}

void CPageSummit::OnTimer(int id) {
    if (id == kReadyTimer) {
        readyTimer_.stop();
        // Back to what stays true: when the rows came, or why they are old.
        ShowStatus(summary_);
    } else if (id == kUpdateTimer) {
        PeriodicRefresh();
    }
}

void CPageSummit::OpenUrlList() {
    const QString path = SummitUrlList::DefaultPath();
    // OpenDocument hands the file to the system's program for it; only a failure is reported.
    if (OpenDocument(path)) return;
    ShowMessageBox(BoxParent(),
                   QStringLiteral("%1 could not be opened: no program is set up to open it.")
                       .arg(QDir::toNativeSeparators(path)),
                   BoxIcon::Exclamation);
}

void CPageSummit::SaveSpots() {
    // The raw listing lines are saved as Latin-1 with CRLF endings. No lines means nothing to
    // save.
    QByteArray content;
    for (const QString& line : rawLines_) content += ToLatin1(line) + "\r\n";
    if (content.isEmpty()) {
        ShowMessageBox(BoxParent(), log_file::kNothingToSave, BoxIcon::Information);
        return;
    }
    // One time stamp serves both the suggested name and the footer, so the two agree.
    const std::time_t now = std::time(nullptr);
    dialogs::CWFileDialog chooser(BoxParent());
    chooser.SetFilter(log_file::kFilter);
    chooser.SetOpenMode(false);
    chooser.SetInitialName(log_file::SuggestedName(log_file::Kind::Spots, now));
    if (chooser.DoModal() != QDialog::Accepted) return;
    const QString path = chooser.GetPathName();
    QString reason;
    if (log_file::Write(path, content, log_file::Footer(log_file::Kind::Spots, now), &reason))
        return;
    ShowMessageBox(BoxParent(),
                   QStringLiteral("The spots could not be saved to %1.\r\n%2")
                       .arg(QDir::toNativeSeparators(path), reason),
                   BoxIcon::Error);
}

// ---- requests ----

bool CPageSummit::StartRequest(const QString& url, const QString* body, Purpose purpose,
                               const QString& by) {
    // A request with a non-empty "by" is the user's. The clock's requests pass an empty string and
    // return false rather than displace anything.
    const bool user = !by.isEmpty();
    // What is running, or waits for the user's login answer, is left alone by the clock and
    // given up for the user's own request.
    const bool pending = engine_->IsBusy() || purpose_ != Purpose::Listing || loginAsked_;
    if (pending) {
        if (!user) return false;
        AbandonRequest(by);
    }
    // Each start bumps the counter. A login question that was deferred compares against it to see
    // whether its request is still the latest.
    ++requests_;
    purpose_ = purpose;
    userRequest_ = user;
    loginAsked_ = false;
    searchPending_ = purpose == Purpose::SearchForm;
    postPending_ = purpose == Purpose::SpotForm;
    // The request is kept whole, with its body copied, so AskForLogin can repeat it after a login.
    lastRequest_ = {url, body ? *body : QString(), body != nullptr, purpose};
    lastBytes_ = 0;
    tooLarge_ = false;
    // Set first: a start that fails reports at once, and that report ends the exchange.
    completionPending_ = true;
    // Only a form with a body is posted; every other request is a GET.
    const bool started = body ? engine_->Post(url, *body) : engine_->Get(url);
    if (!started) {
        completionPending_ = false;
        if (purpose_ != Purpose::Listing)
            RequestFailed(QStringLiteral("The request could not be started"));
    }
    // Busy means a form post is running, nothing else.
    busy_ = started && body != nullptr;
    return started;
}

void CPageSummit::AbandonRequest(const QString& by) {
    const bool running = engine_->IsBusy();
    // The engine's handles are closed whether or not it was running. The form's sender is then
    // told, with the user's action in the text, for example "Not posted: cancelled by a search".
    engine_->CloseHandles();
    completionPending_ = false;
    loginAsked_ = false;
    if (purpose_ == Purpose::SpotForm || purpose_ == Purpose::SpotPost)
        TellSender(false, QStringLiteral("Not posted: cancelled by %1").arg(by));
    else if (purpose_ == Purpose::SearchForm || purpose_ == Purpose::SearchPost)
        TellSender(false, QStringLiteral("The search was cancelled by %1").arg(by));
    purpose_ = Purpose::Listing;
    searchPending_ = false;
    postPending_ = false;
    busy_ = false;
    // The network indicator is switched off here only when a request was running and the indicator
    // was on.
    if (running && animating_) {
        animating_ = false;
        if (Routes()) Routes()->NetworkActivity(false);
    }
}

void CPageSummit::RememberListing() {
    // Search and post URLs are never remembered as listings, so Refresh and the clock can return
    // to a real listing.
    if (currentUrl_ != searchUrl_ && currentUrl_ != postUrl_) lastListingUrl_ = currentUrl_;
}

void CPageSummit::OnHttpStatus(int code, std::intptr_t value) {
    if (code == CHttpEngine::kReceived) {
        // The value is a running byte total. Only the growth is added to the traffic, for example
        // a last total of 1200 and a new one of 3000 adds 1800. std::min makes a total below the
        // last one add nothing.
        const auto total = static_cast<std::uint32_t>(value);
        trafficBytes_ += total - std::min(lastBytes_, total);
        lastBytes_ = total;
        // tooLarge_ makes Stop run once per request. CompleteRequest then treats the answer as too
        // large.
        if (total > ListingParser::kMaxListingBytes && !tooLarge_) {
            // Nothing this large is a listing or a form: stop receiving it.
            tooLarge_ = true;
            engine_->Stop();
        }
    } else if (code == CHttpEngine::kComplete) {
        lastBytes_ = static_cast<std::uint32_t>(value);
    }
    // Each new activity clears the other-server note; a redirect elsewhere sets it to the server
    // named in the report.
    if (code == CHttpEngine::kActivityStart) answerFrom_.clear();
    if (code == CHttpEngine::kRedirectedElsewhere) answerFrom_ = CHttpEngine::ReportText(value);
    const QString text = CHttpEngine::StatusText(code, value);
    if (code == CHttpEngine::kComplete && !answerFrom_.isEmpty()) {
        // The listing shown came from another server than the one chosen: say which.
        ShowStatus(text + QStringLiteral(" (answer from %1)").arg(answerFrom_));
    } else if (code != CHttpEngine::kActivityStart && code != CHttpEngine::kActivityEnd) {
        ShowStatus(text);
    }
    if (code == CHttpEngine::kActivityStart) {
        animating_ = true;
        if (Routes()) Routes()->NetworkActivity(true);
    } else if (code == CHttpEngine::kActivityEnd) {
        animating_ = false;
        if (Routes()) Routes()->NetworkActivity(false);
    }
    if (IsProgress(code)) {
        readyTimer_.stop();
        return;
    }
    // Any report that is not progress stays shown for kReadyMs, then the summary comes back.
    readyTimer_.start(kReadyMs);
    if (EndsWithoutAnswer(code)) {
        completionPending_ = false;
        busy_ = false;
        const bool login =
            code == CHttpEngine::kLoginNeeded || code == CHttpEngine::kProxyLoginNeeded;
        // The login is asked only for the user's own request, and only once. The question is
        // deferred to an event-loop turn, carrying the request number. The exchange waits
        // meanwhile with loginAsked_ set, which keeps the clock and form calls from starting.
        if (login && userRequest_ && !loginAsked_) {
            // Asked once the worker has let go of its report; the exchange waits meanwhile.
            loginAsked_ = true;
            const bool proxy = code == CHttpEngine::kProxyLoginNeeded;
            const std::uint64_t request = requests_;
            QTimer::singleShot(0, this,
                               [this, proxy, text, request] { AskForLogin(proxy, text, request); });
            return;
        }
        RequestFailed(text);
        return;
    }
    // Both complete and closed may arrive. completionPending_ makes CompleteRequest act only on
    // the first.
    if (code == CHttpEngine::kComplete || code == CHttpEngine::kConnectionClosed) CompleteRequest();
}

// Each branch turns the failure into the summary for its purpose, and the exchange state is then
// reset to a plain listing.
void CPageSummit::RequestFailed(const QString& reason) {
    const QString at = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    switch (purpose_) {
        case Purpose::Listing: {
            // A failed listing keeps the old rows and says how old they are, for example "Refresh
            // failed at 12:04:10: … (showing rows from 11:58)".
            QString summary = QStringLiteral("Refresh failed at %1: %2").arg(at, reason);
            if (rowsTime_.isValid())
                summary += QStringLiteral(" (showing rows from %1)")
                               .arg(rowsTime_.toString(QStringLiteral("HH:mm")));
            SetSummary(summary, false);
            break;
        }
        case Purpose::SpotForm:
        case Purpose::SpotPost:
            SetSummary(QStringLiteral("Not posted: ") + reason, true);
            TellSender(false, summary_);
            break;
        case Purpose::SearchForm:
        case Purpose::SearchPost:
            // The rows of an earlier search are not this search's answer.
            if (rowsFromSearch_) EmptyRows();
            SetSummary(QStringLiteral("Search failed at %1: %2").arg(at, reason), false);
            TellSender(false, QStringLiteral("Search failed: ") + reason);
            break;
    }
    purpose_ = Purpose::Listing;
    searchPending_ = false;
    postPending_ = false;
    busy_ = false;
}

void CPageSummit::TellSender(bool done, const QString& text) {
    // purpose_ is reset before the receiver is called, so whatever the receiver starts finds no
    // exchange under way.
    const Purpose purpose = purpose_;
    purpose_ = Purpose::Listing;
    if (purpose == Purpose::SpotForm || purpose == Purpose::SpotPost) {
        if (Routes()) Routes()->SummitPostEnded(done, text);
    } else if (purpose == Purpose::SearchForm || purpose == Purpose::SearchPost) {
        if (searchDialog_) searchDialog_->ShowOutcome(text);
    }
}

void CPageSummit::AskForLogin(bool proxy, const QString& who, std::uint64_t request) {
    // Another request has been started meanwhile: this question is no longer asked.
    if (request != requests_ || !loginAsked_) return;
    // The request that asked has ended; its worker is gone before the next one starts.
    engine_->CloseHandles();
    // The user typed this run comes before the stored proxy user.
    const QString known = sessionUser_.isEmpty() ? settings_.proxyUser : sessionUser_;
    CLoginDialog dialog(who, known, BoxParent());
    const bool given = RunModal(dialog) == QDialog::Accepted;
    // A request the user started while the question was open has taken its place.
    if (request != requests_) return;
    loginAsked_ = false;
    if (!given) {
        RequestFailed(who);
        return;
    }
    // Only the user name is trimmed; the password is kept as typed.
    sessionUser_ = dialog.User()->text().trimmed();
    sessionPassword_ = dialog.Password()->text();
    if (dialog.Remember()->isChecked()) {
        // The settings file is the user's own (0600), as the options' stored login is.
        settings_.proxyUser = sessionUser_;
        settings_.proxyPassword = sessionPassword_;
        settings_.SaveLogin();
    }
    ApplyLogin();
    // The request is copied because StartRequest overwrites lastRequest_, while the body pointer
    // passed to it must stay valid.
    const Request again = lastRequest_;
    purpose_ = Purpose::Listing;  // the same exchange goes on: nothing to cancel
    // A non-empty "by" makes the retry the user's request, so a rejected login can be asked for
    // again.
    StartRequest(again.url, again.post ? &again.body : nullptr, again.purpose,
                 proxy ? QStringLiteral("the proxy login") : QStringLiteral("the login"));
}

void CPageSummit::ApplyLogin() {
    engine_->SetAccessType(settings_.accessType);
    // A login the user gave when asked stands in for the stored one for the rest of the run.
    const bool given = !sessionUser_.isEmpty();
    // The proxy address and port always come from the settings; only the user and password are
    // taken from the session when one was given.
    engine_->SetProxy(settings_.proxyAddress, settings_.proxyPort,
                      given ? sessionUser_ : settings_.proxyUser,
                      given ? sessionPassword_ : settings_.proxyPassword);
}

void CPageSummit::CompleteRequest() {
    // Only the first end report of a request gets past this check.
    if (!completionPending_) return;
    completionPending_ = false;
    // A too-large answer fails every exchange except a spot post, where the form was sent anyway:
    // it counts as posted and only its listing is skipped.
    if (tooLarge_ && purpose_ != Purpose::SpotPost) {
        ShowStatus(ListingParser::TooLargeText());
        RequestFailed(ListingParser::TooLargeText());
        emit RequestCompleted();
        return;
    }
    switch (purpose_) {
        case Purpose::SearchForm:
            searchPending_ = false;
            purpose_ = Purpose::Listing;
            // The URL handed on is cut to one less than kFormUrlChars characters.
            if (searchDialog_) searchDialog_->FormFetched(searchUrl_.left(kFormUrlChars - 1));
            break;
        case Purpose::SpotForm:
            postPending_ = false;
            purpose_ = Purpose::Listing;
            ShowStatus(QStringLiteral("Creating a post request..."));
            // The spot form is handed to the Send page through Routes; the Send page then builds
            // the body and calls PostSpotForm.
            if (Routes()) Routes()->SpotFormFetched(postUrl_.left(kFormUrlChars - 1));
            break;
        case Purpose::SpotPost: {
            // The server took the form: its answer is the listing that now holds the spot.
            SetSummary(QStringLiteral("Posted to DX Summit at %1")
                           .arg(QTime::currentTime().toString(QStringLiteral("HH:mm"))),
                       true);
            TellSender(true, summary_);
            if (!tooLarge_) {
                std::optional<ListingResult> result = ReadListing();
                // The rows are replaced only by a clean listing; otherwise the earlier rows stay.
                if (result && result->error.isEmpty() && result->fillTable) {
                    SetRows(std::move(result->rows));
                    rawLines_ = std::move(result->rawLines);
                    rowsTime_ = QDateTime::currentDateTime();
                    rowsFromSearch_ = false;
                }
            }
            break;
        }
        case Purpose::SearchPost:
            CompleteListing(true);
            break;
        case Purpose::Listing:
            CompleteListing(false);
            break;
    }
    purpose_ = Purpose::Listing;
    busy_ = false;
    emit RequestCompleted();
}

// The parser gets a snapshot of the page's URLs and flags, and reads the answer saved under the
// archive path of the trimmed current URL. A nullopt result is handled by each caller.
std::optional<ListingResult> CPageSummit::ReadListing() const {
    ListingPageState state;
    state.currentUrl = currentUrl_;
    state.lastListingUrl = lastListingUrl_;
    state.searchUrl = searchUrl_;
    state.postUrl = postUrl_;
    state.busy = busy_;
    state.searchPending = searchPending_;
    state.postPending = postPending_;
    return ListingParser::ParseFile(summit::ArchivePathForUrl(currentUrl_.trimmed()), state);
}

// The answer of a listing or a search: rows that are the answer, or an empty table that says
// so; an answer that is no listing at all is a failed refresh.
void CPageSummit::CompleteListing(bool search) {
    std::optional<ListingResult> result = ReadListing();
    if (!result) {
        // An empty answer.
        result.emplace();
    }
    // An answer that is no listing goes through RequestFailed for its purpose, so the earlier rows
    // stay for a refresh.
    if (!result->error.isEmpty()) {
        ShowStatus(result->error);
        RequestFailed(result->error);
        return;
    }
    const QString at = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    // Rows count as found only when the parser says the table is to be filled and at least one row
    // came.
    const bool found = result->fillTable && !result->rows.empty();
    if (found) {
        const int count = static_cast<int>(result->rows.size());
        SetRows(std::move(result->rows));
        rawLines_ = std::move(result->rawLines);
        rowsTime_ = QDateTime::currentDateTime();
        rowsFromSearch_ = search;
        QString summary = search ? QStringLiteral("Search at %1: %2 found").arg(at).arg(count)
                                 : QStringLiteral("Updated %1").arg(at);
        if (!result->note.isEmpty()) summary += QStringLiteral(" (%1)").arg(result->note);
        SetSummary(summary, false);
    } else {
        // Nothing to show is said as such: the rows of the last answer are no longer it.
        EmptyRows();
        SetSummary(search ? QStringLiteral("Search at %1: nothing found").arg(at)
                          : QStringLiteral("No spots (updated %1)").arg(at),
                   false);
    }
    if (!result->note.isEmpty()) ShowStatus(result->note);
    // Only a search tells the dialog; found is the outcome it gets.
    if (search) TellSender(found, summary_);
    purpose_ = Purpose::Listing;
    // The box is shown for every empty search, and for an empty listing when the parser asks for
    // it.
    if (!found && (result->showNotFound || search))
        ShowMessageBox(BoxParent(),
                       QStringLiteral("Selected information is not found in the DXSummit "
                                      "database."),
                       BoxIcon::Information);
}

void CPageSummit::ParseListing() {
    // parsing_ makes a call that arrives while a parse runs return at once.
    if (parsing_) return;
    parsing_ = true;
    std::optional<ListingResult> result = ReadListing();
    if (result && !result->error.isEmpty()) {
        ShowStatus(result->error);
    } else if (result && result->fillTable) {
        rawLines_ = std::move(result->rawLines);
        SetRows(std::move(result->rows));
        if (!result->note.isEmpty()) ShowStatus(result->note);
    }
    parsing_ = false;
}

void CPageSummit::SetRows(std::vector<ListingRow> rows) {
    // New rows come in the listing's order, so the sort mark is hidden and the spans and widths
    // are recomputed.
    model_->SetRows(std::move(rows));
    UpdateSortIndicator(false);
    UpdateSpans();
    ShareColumnWidths();
}

void CPageSummit::EmptyRows() {
    // Without a table no filler rows are made. The rows' time and search flag are cleared with the
    // lines, so a later failure does not claim old rows.
    model_->Reset(table_ ? table_->FillerRows() : 0);
    rawLines_.clear();
    rowsTime_ = {};
    rowsFromSearch_ = false;
    UpdateSortIndicator(false);
    UpdateSpans();
}

// A line shown whole (an announcement, a WWV report) spans both columns.
void CPageSummit::UpdateSpans() {
    // Spans are cleared first, so rows that are no longer whole lines lose their span.
    if (!table_) return;
    table_->clearSpans();
    for (int row = 0; row < model_->DataRowCount(); ++row)
        if (model_->Row(row).wholeLine) table_->setSpan(row, 0, 1, SummitTableModel::kColumnCount);
}

void CPageSummit::SetSummary(const QString& text, bool showNow) {
    // The summary is what the ready timer brings back after any passing report; showNow also shows
    // it at once.
    summary_ = text;
    if (showNow) ShowStatus(text);
}

// ---- form exchanges ----

bool CPageSummit::AcceptFormBody(const QString& body, Purpose purpose) {
    EnsureCreated();
    // A body under two characters is refused with no message and no request.
    if (body.size() < 2) return false;
    // A form body cut short would post something else than the user wrote.
    const qsizetype over = ToLatin1(body).size() - CHttpEngine::kMaxFormBytes;
    if (over > 0) {
        purpose_ = purpose;
        RequestFailed(spot_input::TooLongToPost(over));
        readyTimer_.start(kReadyMs);
        return false;
    }
    return true;
}

void CPageSummit::PostSearchForm(const QString& body) {
    if (!AcceptFormBody(body, Purpose::SearchPost)) return;
    // The listing is remembered before currentUrl_ moves to the form URL.
    RememberListing();
    currentUrl_ = searchUrl_;
    if (searchDialog_) searchDialog_->ShowOutcome(QStringLiteral("Searching..."));
    StartRequest(searchUrl_, &body, Purpose::SearchPost, QStringLiteral("a search"));
}

bool CPageSummit::EnsureCallsign() {
    EnsureCreated();
    // Returns whether a callsign is set. When none is, the options are shown, and the return says
    // whether the user set one there.
    if (!settings_.callsign.isEmpty()) return true;
    ShowMessageBox(BoxParent(),
                   QStringLiteral("DX Summit needs your own callsign to post (Connection "
                                  "Options)"),
                   BoxIcon::Exclamation);
    ShowOptions();
    return !settings_.callsign.isEmpty();
}

void CPageSummit::PostSpotForm(const QString& text) {
    EnsureCreated();
    if (settings_.callsign.isEmpty()) {
        // The Send page asks before the form is fetched; a callsign removed since then ends
        // the post here.
        purpose_ = Purpose::SpotPost;
        RequestFailed(
            QStringLiteral("DX Summit needs your own callsign to post (Connection "
                           "Options)"));
        return;
    }
    // The body carries the user's own callsign with the text from the Send page.
    const QString body = form_exchange::SpotPostBody(settings_.callsign, text);
    if (!AcceptFormBody(body, Purpose::SpotPost)) return;
    RememberListing();
    currentUrl_ = postUrl_;
    StartRequest(postUrl_, &body, Purpose::SpotPost, QStringLiteral("a new post"));
}

void CPageSummit::FetchSearchForm() {
    EnsureCreated();
    RememberListing();
    currentUrl_ = searchUrl_;
    if (searchDialog_) searchDialog_->ShowOutcome(QStringLiteral("Searching..."));
    StartRequest(searchUrl_, nullptr, Purpose::SearchForm, QStringLiteral("a search"));
}

void CPageSummit::FetchSpotForm(const QString& note) {
    EnsureCreated();
    // The note is what the Send page hands over: nothing shorter than two characters.
    if (note.size() < 2) return;
    // The note is shown, cut to kMaxCopyChars, in a modal box. The form is fetched only after the
    // user closes it.
    CDetailsDialog box(note.left(kMaxCopyChars), true, BoxParent());
    RunModal(box);
    RememberListing();
    currentUrl_ = postUrl_;
    StartRequest(postUrl_, nullptr, Purpose::SpotForm, QStringLiteral("a new post"));
}

// ---- the context menu ----

void CPageSummit::ShowContextMenu() {
    if (!table_) return;
    const int focused = table_->MenuRow();
    // Filler rows past the data rows, and a missing menu row, get no menu.
    if (focused < 0 || focused >= model_->DataRowCount()) return;
    const ListingRow& row = model_->Row(focused);
    const QString callsign = row.callsign.trimmed();
    const QString frequency = row.frequency.trimmed();
    if (callsign.isEmpty()) return;

    QMenu menu(this);
    QAction* dxcc = menu.addAction(QStringLiteral("DXCC"));
    QAction* copy = menu.addAction(QStringLiteral("Copy as text"));
    menu.addSeparator();
    QAction* details = menu.addAction(QStringLiteral("Details..."));
    menu.addSeparator();
    QAction* tune = menu.addAction(QStringLiteral("Tune radio"));
    // Tuning needs rig control and a spot row.
    tune->setEnabled(station::RigControlOn() && !row.wholeLine);
    // A line shown whole is no spot: there is no callsign to look up.
    dxcc->setEnabled(!row.wholeLine);
    const QRect cell = table_->visualRect(model_->index(focused, 0));
    const QPoint where = table_->viewport()->mapToGlobal(cell.center());
    // When popupRunner_ is set, it runs the menu in place of exec.
    QAction* chosen = popupRunner_ ? popupRunner_(menu, where) : menu.exec(where);
    if (chosen == copy) {
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(FromLatin1(ToLatin1String(callsign)));
    } else if (chosen == dxcc) {
        SendCallsign(callsign);
    } else if (chosen == details) {
        ShowDetails(callsign, frequency);
    } else if (chosen == tune) {
        TuneRadio(focused);
    }
}

void CPageSummit::TuneRadio(int row) {
    // Rows outside the data and whole-line rows are ignored without a message.
    if (row < 0 || row >= model_->DataRowCount() || model_->Row(row).wholeLine) return;
    if (!station::RigControlOn()) {
        // Enter or a double click that does nothing would leave the user guessing.
        ShowStatus(
            QStringLiteral("Rig control is off (Station... in the Cluster page's Setup "
                           "menu)"));
        readyTimer_.start(kReadyMs);
        return;
    }
    const QString callsign = model_->Row(row).callsign.trimmed();
    const QString frequency = model_->Row(row).frequency.trimmed();
    if (callsign.isEmpty() || frequency.isEmpty()) return;
    // The listing line of the row, found as "Details..." finds it, names the mode.
    QString line;
    // The first raw line holding both the callsign and the frequency is taken. With no such line
    // the mode is looked up in empty text.
    for (const QString& raw : rawLines_) {
        if (raw.contains(callsign) && raw.contains(frequency)) {
            line = raw;
            break;
        }
    }
    // The frequency is given as kHz text. Its Hz value divided by 1000 gives whole kHz again, for
    // example "14025.0" gives 14025000 Hz and then 14025.
    station::TuneToSpot(
        frequency, RigModesOf(ToLatin1String(line), station::KilohertzTextToHz(frequency) / 1000));
}

void CPageSummit::SendCallsign(const QString& callsign) {
    if (!Routes()) return;
    // The DXCC page reads single-byte text, as the cluster's.
    Routes()->LookUpCallsign(FromLatin1(ToLatin1String(callsign.left(kLongestCallsign))));
}

void CPageSummit::ShowDetails(const QString& callsign, const QString& frequency) {
    QString text;
    // Every matching raw line is shown, one per CRLF line; with none, no dialog opens.
    for (const QString& line : rawLines_)
        if (line.contains(callsign) && line.contains(frequency))
            text += line + QLatin1String("\r\n");
    if (text.isEmpty()) return;
    CDetailsDialog dialog(text, false, BoxParent());
    RunModal(dialog);
}

// ---- window ----

QString CPageSummit::StatusText() const { return status_ ? status_->text() : QString(); }

void CPageSummit::ShowStatus(const QString& text) {
    if (status_) status_->Show(text);
}

QWidget* CPageSummit::BoxParent() {
    // Message boxes use the main window when Routes gives one, and otherwise this page.
    QWidget* window = Routes() ? Routes()->Window() : nullptr;
    return window ? window : this;
}

void CPageSummit::OnSize(int cx, int cy) {
    if (table_) {
        table_->setGeometry(kMargin, kMargin, std::max(cx - 2 * kMargin, 0), std::max(cy - 29, 0));
        // Until the first listing the empty rows follow the height; a listing shows its rows.
        if (model_->AllRowsEmpty()) model_->Reset(table_->FillerRows());
        ShareColumnWidths();
    }
    if (status_)
        status_->setGeometry(kMargin, std::max(cy - 26, 0), std::max(cx - 2 * kMargin, 0),
                             kStatusHeight);
}

std::intptr_t CPageSummit::OnPageMessage(unsigned message, std::uintptr_t wParam,
                                         std::intptr_t lParam) {
    switch (message) {
        case WM_HTTP_STATUS:
            // The report's code travels in wParam and its value in lParam.
            OnHttpStatus(static_cast<int>(wParam), lParam);
            return 0;
        default:
            return CPropertyPage::OnPageMessage(message, wParam, lParam);
    }
}

// Each time the menu is prepared, the Auto Update check mark is set again from the settings.
void CPageSummit::InitMenu(QMenu*, int) { SetCommandChecked(ID_AUTO_UPDATE, settings_.autoUpdate); }
