// The Summit page: DX Summit spot listings fetched over HTTP with their periodic refresh,
// and the hub of every exchange with the server (the spot form of the Send page and the
// search form of the search dialog go through it).
//
// One request runs at a time. A user's own request (Connect, Refresh, a form hand-over)
// replaces a request that still runs; the periodic refresh waits for it instead. A request
// that is replaced tells the page nothing more, so it can never touch the next one, and
// every request runs the completion step at most once.
#pragma once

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
class QLabel;
class QMenu;
class QTableView;
class SpotGrid;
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
    const QStringList& RawLines() const { return rawLines_; }
    const QString& CurrentUrl() const { return currentUrl_; }
    const QString& SpotsUrl() const { return spotsUrl_; }
    const QString& PostUrl() const { return postUrl_; }
    const QString& SearchUrl() const { return searchUrl_; }
    const QString& LastListingUrl() const { return lastListingUrl_; }
    bool Busy() const { return busy_; }
    bool SearchPending() const { return searchPending_; }
    bool PostPending() const { return postPending_; }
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
    // A form body handed over: too long ones are refused with the status line's word.
    bool AcceptFormBody(const QString& body);
    void RememberListing();
    // Starts a GET or (with a body) a POST. A user's request replaces one that still runs;
    // otherwise a running request makes this a no-op. True when the request started.
    bool StartRequest(const QString& url, const QString* body, bool replaceRunning);
    void AbandonRequest();
    QWidget* BoxParent();

    std::unique_ptr<CHttpEngine> engine_;
    SummitTableModel* model_ = nullptr;
    SpotGrid* table_ = nullptr;
    QLabel* status_ = nullptr;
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
