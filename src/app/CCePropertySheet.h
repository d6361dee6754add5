// The main window: a sheet of five pages with a row of tabs, each page's command bar shown
// while that page is active. It is the one place that knows every page: what pages ask of
// each other goes through it (platform::PageRoutes).
#pragma once

#include <QMainWindow>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/PropertyPage.h"

class BandMapWindows;
class ClusterFeed;
class ClusterFeeds;
class ClusterReplyWatch;
class FileDownload;
class LogBook;
class SpotRelay;
class StatusIconController;
class CPageInfo;
class CPageSend;
class CPageSummit;
class CPageTable;
class CPageTelnet;
class QAction;
class QKeySequence;
class QScreen;
class QStackedWidget;
class QTabWidget;

class CCePropertySheet : public QMainWindow, public platform::PageRoutes {
    Q_OBJECT
public:
    explicit CCePropertySheet(QWidget* parent = nullptr);
    ~CCePropertySheet() override;

    // The five pages in their fixed order; the sheet owns them.
    void AddStandardPages();

    platform::CPropertyPage* Page(platform::PageId page) const;
    int PageCount() const { return static_cast<int>(pages_.size()); }
    CPageTelnet* ClusterPage() const { return cluster_; }
    CPageTable* SpotsPage() const { return spots_; }
    CPageSend* SendPage() const { return send_; }
    CPageInfo* DxccPage() const { return dxcc_; }
    CPageSummit* SummitPage() const { return summit_; }
    // The cluster connections' feeds: made before the pages, gone after them. Feed() is the
    // first connection's.
    ClusterFeeds& Feeds() const { return *feeds_; }
    ClusterFeed& Feed() const;
    // The operator's logs: made before the feeds and the pages, gone after them.
    LogBook& Logs() const { return *logBook_; }
    // The "Band Map" windows over the feed.
    BandMapWindows& BandMaps() const { return *bandMaps_; }
    StatusIconController* StatusIcon() const { return statusIcon_.get(); }
    // The spot relay for logging programs (off unless the station settings turn it on).
    SpotRelay& Relay() const { return *relay_; }
    ClusterReplyWatch& ReplyWatch() const { return *replyWatch_; }
    bool ExitRequested() const { return exitRequested_; }
    // Ends the program as Exit does, but without the question; for SIGINT and SIGTERM.
    void EndWithoutQuestion();
    QTabWidget* Tabs() const { return tabs_; }

    // Before the window is first shown: the position, size and page the user left it with,
    // or on a first start a size that fits a terminal line and the tables on `screen`.
    void RestoreWindowState(QScreen* screen = nullptr);
    // Stores position, size and the active page (also done when the program ends).
    void SaveWindowState() const;
    // The window's own keys (Ctrl+1 to Ctrl+5, F10, F3 and the keys of commands the active
    // page lacks), for tests.
    QList<QAction*> SheetActions() const { return sheetActions_; }

    // PageRoutes
    void SetPageCaption(platform::PageId page, const QString& text) override;
    void SetActivePage(platform::PageId page) override;
    platform::PageId ActivePage() const override;
    void RequestExit() override;
    void ShowAbout() override;
    void InitMenuPopup(QMenu* menu, int index) override;
    QWidget* Window() override { return this; }
    void LookUpCallsign(const QString& callsign) override;
    void FindInLog(const QString& text) override;
    platform::ClusterSendOutcome SendClusterCommand(const QString& command) override;
    void ChooseSummitTarget() override;
    void FetchSummitSpotForm(const QString& note) override;
    void PostSummitSpotForm(const QString& body) override;
    void SpotFormFetched(const QString& url) override;
    bool EnsureSummitCallsign() override;
    void SummitPostEnded(bool posted, const QString& text) override;
    void NetworkActivity(bool running) override;
    void OpenBandMap() override;
    void SpotFiltersChanged() override;
    // The traffic count the status icon's note shows for the active page.
    std::uint64_t TrafficCount() const;

signals:
    void ExitAccepted();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddPage(platform::CPropertyPage* page, platform::PageId id);
    void PlaceStatusIcon(platform::CPropertyPage* page, int cx, int cy);
    // The Send page's choices and the Cluster page's exit sequence.
    bool QueryExit(bool ask);
    void OnPageActivated(int index);
    void CreateSheetActions();
    QAction* AddSheetAction(const QKeySequence& key, std::function<void()> run);
    void UpdateFallbackKeys();
    void FindNext();
    void CreateLatePages();
    void Finish();
    void WatchRepliesOn(ClusterFeed& feed);
    void ApplyRelaySettings();

    QTabWidget* tabs_ = nullptr;
    QStackedWidget* commandBars_ = nullptr;
    // Declared first: destroyed after the feeds and the pages that ask it.
    std::unique_ptr<LogBook> logBook_;
    // Destroyed after the pages that observe them.
    std::unique_ptr<ClusterFeeds> feeds_;
    std::unique_ptr<SpotRelay> relay_;
    // Hears the node's answer to what the Send page sent, for the Send page: on the
    // connection it went to.
    std::unique_ptr<ClusterReplyWatch> replyWatch_;
    // Observers of the feed as well: gone before it.
    std::unique_ptr<BandMapWindows> bandMaps_;
    class ReplyWatchKeeper;
    std::unique_ptr<ReplyWatchKeeper> replyWatchKeeper_;
    std::unique_ptr<StatusIconController> statusIcon_;
    // "Update Country Data..." on the DXCC page downloads through it.
    std::unique_ptr<FileDownload> countryDownload_;
    std::vector<platform::CPropertyPage*> pages_;
    CPageTelnet* cluster_ = nullptr;
    CPageTable* spots_ = nullptr;
    CPageSend* send_ = nullptr;
    CPageInfo* dxcc_ = nullptr;
    CPageSummit* summit_ = nullptr;
    bool exitRequested_ = false;
    bool started_ = false;   // the window has been shown: pages may be created
    int restoredPage_ = -1;  // shown once the Cluster page exists
    QTimer pageTimer_;
    QList<QAction*> sheetActions_;
    QAction* exitKey_ = nullptr;     // Ctrl+Q where the page has no "Exit"
    QAction* openLogKey_ = nullptr;  // Ctrl+O away from the Cluster page
    bool lonePressOfAlt_ = false;
};
