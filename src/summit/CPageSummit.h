// The Summit page: DX Summit spot listings fetched over HTTP with their periodic refresh,
// and the hub of every exchange with the server (the spot form of the Send page and the
// search form of the search dialog go through it).
//
// One request runs at a time. A user's own request (Connect, Refresh, a form hand-over)
// replaces a request that still runs; the periodic refresh waits for it instead. A request
// that is replaced tells the page nothing more, so it can never touch the next one, and
// every request runs the completion step at most once. A post or search always hears how
// it ended: done, failed and why, or cancelled by what replaced it.
//
// The status line shows each step as it comes and then a line that stays: when the rows
// were updated, or that a refresh failed and how old the rows still shown are.
#pragma once

#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

#include "CDbSearchDialog.h"
#include "ListingParser.h"
#include "SummitSettings.h"
#include "platform/PropertyPage.h"

class CHttpEngine;
class LogBook;
class QAction;
class QMenu;
class QTableView;
class SpotGrid;
class StatusLine;
class SummitTableModel;

class CPageSummit : public platform::CPropertyPage, public SearchExchange {
    Q_OBJECT
public:
    enum : int {
        IDC_GRID = 1107,
        IDC_STATUS = 1108,
        ID_URLS = 32872,
        ID_OPTIONS = 32873,
        ID_AUTO_UPDATE = 32876,
        ID_CONNECT = 32878,
        ID_STOP = 32879,
        ID_REFRESH = 32882,
        ID_SEARCH = 32883,
        ID_SEND_SPOT = 32884,
        ID_DETAILS = 32886,
        ID_COLORS = 32796,
        ID_FONT = 32797,
        ID_SAVE_SPOTS = 32807,
        ID_CLEAR_TABLE = 32808,
        ID_COPY_TEXT = 32813,
        ID_DXCC = 32814,
        ID_SORT_CALLSIGN = 32827,
        ID_SORT_FREQUENCY = 32828,
        ID_SORT_TIME = 32829,
    };
    enum : int { kReadyTimer = 5, kUpdateTimer = 6 };
    static constexpr int kReadyMs = 4000;
    // The longest form text handed to the page, in characters.
    static constexpr int kMaxCopyChars = 2047;
    static constexpr int kFormUrlChars = 260;

    explicit CPageSummit(QWidget* parent = nullptr);
    ~CPageSummit() override;

    // Connects to the summit.txt entry NAME as if it had been chosen in the Connect dialog;
    // false (nothing done) when the chooser does not offer that name.
    bool ConnectTo(const QString& name);

    // Timer 5 (status back to "Ready") and timer 6 (periodic refresh).
    void OnTimer(int id);
    // Reads the DX Summit settings and applies them (at start and after the setup dialogs).
    void LoadSettings();
    // Reads the table colours and font and applies them.
    void ApplyTableAppearance();
    // Runs the listing parser on the stored answer of the current URL.
    void ParseListing();

    // The Send page's exchange: the spot form is fetched while `note` is shown, then the
    // filled-in form is posted.
    void FetchSpotForm(const QString& note);
    void PostSpotForm(const QString& body);
    // The search dialog's exchange (SearchExchange).
    void FetchSearchForm() override;
    void PostSearchForm(const QString& body) override;
    // Before a post: true when the user's DX Summit callsign is set, after asking for it in
    // the Connection Options when it is not.
    bool EnsureCallsign();

    // Runs a modal dialog; true when it closed with OK.
    using DialogRunner = std::function<bool(QWidget* parent)>;
    // The table's colour and font dialogs: each command is offered once its dialog is set.
    void SetAppearanceDialogs(DialogRunner colors, DialogRunner font);
    // The operator's logs, which give each row its need status and mark the LoTW users.
    // Outlives the page.
    void SetLogBook(LogBook* book);

    // Shows a pop-up menu and answers the chosen action; tests replace it.
    using PopupRunner = std::function<QAction*(QMenu& menu, const QPoint& where)>;
    void SetPopupRunner(PopupRunner runner) { popupRunner_ = std::move(runner); }
    // The context menu of the focused row.
    void ShowContextMenu();

    CHttpEngine& Engine() const { return *engine_; }
    SummitTableModel* Model() const { return model_; }
    QTableView* Table() const;
    QString StatusText() const;
    StatusLine* Status() const { return status_; }
    // The line the status line comes back to after each step.
    const QString& Summary() const { return summary_; }
    const QStringList& RawLines() const { return rawLines_; }
    const QString& CurrentUrl() const { return currentUrl_; }
    const QString& SpotsUrl() const { return spotsUrl_; }
    const QString& PostUrl() const { return postUrl_; }
    const QString& SearchUrl() const { return searchUrl_; }
    const QString& LastListingUrl() const { return lastListingUrl_; }
    bool Busy() const { return busy_; }
    bool SearchPending() const { return searchPending_; }
    bool PostPending() const { return postPending_; }
    // A server's login question waits to be put to the user (the request then starts again).
    bool LoginQuestionPending() const { return loginAsked_; }
    std::uint32_t TrafficBytes() const { return trafficBytes_; }
    const SummitSettings& Settings() const { return settings_; }
    const QTimer& UpdateTimer() const { return updateTimer_; }
    const QTimer& ReadyTimer() const { return readyTimer_; }
    // The search dialog while it is open.
    CDbSearchDialog* SearchDialog() const { return searchDialog_; }

    void InitMenu(QMenu* menu, int index) override;

signals:
    // The completion step of a request has run (once per request).
    void RequestCompleted();

protected:
    void OnCreatePage() override;
    void OnCommand(int id) override;
    void OnSize(int cx, int cy) override;
    std::intptr_t OnPageMessage(unsigned message, std::uintptr_t wParam,
                                std::intptr_t lParam) override;

private:
    // What the running request is for, and so whom its end is told.
    enum class Purpose { Listing, SpotForm, SpotPost, SearchForm, SearchPost };

    void BuildCommandBar();
    void CreateTable();
    void ShareColumnWidths();
    void SetUpTable();
    void UpdateSortIndicator(bool shown);
    void ShowStatus(const QString& text);

    void Connect();
    void ConnectToChoice(const QString& chosenUrl);
    void Refresh();
    void PeriodicRefresh();
    void ToggleAutoUpdate();
    void StartUpdateTimerIfDue();
    void ShowOptions();
    void OpenUrlList();
    void SaveSpots();
    void ClearTable();
    void SendCallsign(const QString& callsign);
    void ShowDetails(const QString& callsign, const QString& frequency);
    // Tunes the radio to the spot of a row (double click, Enter, "Tune radio").
    void TuneRadio(int row);

    void OnHttpStatus(int code, std::intptr_t value);
    void CompleteRequest();
    void CompleteListing(bool search);
    // The stored answer of the current URL read as a listing; nullopt when there is none.
    std::optional<ListingResult> ReadListing() const;
    // The running request ended without an answer to use: its sender hears why, the status
    // line keeps saying it.
    void RequestFailed(const QString& reason);
    // Tells the sender of a post or search how it ended, and forgets the exchange.
    void TellSender(bool done, const QString& text);
    // A form body handed over: false (and the sender told) when it cannot be posted.
    bool AcceptFormBody(const QString& body, Purpose purpose);
    void RememberListing();
    // Starts a GET or (with a body) a POST for `purpose`. A user's request (`by` names it:
    // "Refresh", "Connect"...) replaces one that still runs; the periodic refresh (`by`
    // empty) does nothing while one runs. True when the request started.
    bool StartRequest(const QString& url, const QString* body, Purpose purpose, const QString& by);
    // Gives up the running request; a post or search waiting for it hears that `by`
    // cancelled it.
    void AbandonRequest(const QString& by);
    // The server or proxy asked for a login on a user's request: ask, then try once more.
    void AskForLogin(bool proxy, const QString& who, std::uint64_t request);
    void ApplyLogin();
    void SetRows(std::vector<ListingRow> rows);
    void EmptyRows();
    void UpdateSpans();
    void SetSummary(const QString& text, bool showNow);
    QWidget* BoxParent();

    std::unique_ptr<CHttpEngine> engine_;
    SummitTableModel* model_ = nullptr;
    SpotGrid* table_ = nullptr;
    StatusLine* status_ = nullptr;
    QTimer readyTimer_;
    QTimer updateTimer_;

    QString currentUrl_;
    QString spotsUrl_;
    QString postUrl_;
    QString searchUrl_;
    QString lastListingUrl_;
    SummitSettings settings_;
    bool busy_ = false;
    bool searchPending_ = false;
    bool postPending_ = false;
    bool parsing_ = false;
    std::uint32_t lastBytes_ = 0;
    std::uint32_t trafficBytes_ = 0;
    QStringList rawLines_;

    // The running request waits for its completion step.
    bool completionPending_ = false;
    Purpose purpose_ = Purpose::Listing;
    bool userRequest_ = false;    // started by the user, not by the periodic refresh
    std::uint64_t requests_ = 0;  // counts started requests: a late login answer finds its own
    struct Request {
        QString url;
        QString body;
        bool post = false;
        Purpose purpose = Purpose::Listing;
    } lastRequest_;
    bool loginAsked_ = false;  // a login question is on its way for the last request
    // The login the user gave when a server asked: used for the rest of the run (and
    // stored only when "Remember" was ticked).
    QString sessionUser_, sessionPassword_;
    QString summary_;
    QDateTime rowsTime_;           // when the rows shown arrived; invalid: none
    bool rowsFromSearch_ = false;  // the rows shown are a search's answer
    // The running request's answer grew past what the page reads: it was stopped.
    bool tooLarge_ = false;
    bool animating_ = false;
    // host:port of the server a redirect handed the running request to; empty: the one asked.
    QString answerFrom_;
    int dpi_ = 96;
    QPointer<CDbSearchDialog> searchDialog_;

    PopupRunner popupRunner_;
    DialogRunner colorsDialog_;
    DialogRunner fontDialog_;
    LogBook* book_ = nullptr;
};
