// The Cluster page: the terminals, the command line, the find bar and the page's menus over
// the cluster feeds (the conversations with the nodes and what they bring, ClusterFeed). Each
// connection has a terminal of its own; with more than one, a row of tabs above the terminal
// names each connection and its state, and the command line, Disconnect, the log commands and
// the find bar work on the connection shown.
#pragma once

#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "ClusterFeed.h"
#include "ClusterFeeds.h"
#include "ClusterSettings.h"
#include "FeedTerminal.h"
#include "TerminalView.h"
#include "platform/PropertyPage.h"
#include "spots/LogFile.h"

class QAction;
class QCheckBox;
class QMenu;
class QLineEdit;
class QPushButton;
class QTabBar;

class CPageTelnet : public platform::CPropertyPage,
                    private FeedTerminalOwner,
                    private ClusterFeedsObserver {
    Q_OBJECT
public:
    // Control and command ids of the page.
    enum : int {
        IDC_TERMINAL = 1000,
        IDC_COMMAND = 1002,
        IDC_SEND = 1003,
        IDC_FIND = 1005,
        IDC_FIND_TEXT = 1006,
        IDC_WHOLE_WORD = 1009,
        IDC_CONNECTIONS = 1010,
        ID_WORD_WRAP = 32773,
        ID_OPTIONS = 32774,
        ID_CONNECT = 32777,
        ID_DISCONNECT = 32778,
        ID_OPEN_LOG = 32783,
        ID_SAVE_LOG = 32784,
        ID_CLEAR_BOOKMARKS = 32793,
        ID_CLEAR_TEXT = 32794,
        ID_CLUSTERS = 32795,
        ID_COLORS = 32796,
        ID_FONT = 32797,
        ID_BANDS = 32798,
        ID_RANGES = 32801,
        ID_ALERTS = 32802,
        ID_VOICE = 32805,
        ID_CUSTOM_ALERTS = 32806,
        ID_SAVE_SPOTS = 32807,
        ID_SAVE_ANNOUNCEMENTS = 32810,
        ID_AUTO_SCROLL = 32816,
        ID_CONNECT_INTERNET = 32831,
        ID_EDIT_FIND = 57636,
        // Station integration: the radio and desktop notifications.
        ID_STATION = 32900,
        ID_TUNE_RADIO = 32901,
        ID_LOG_BOOK = 32902,
        // Several connections at once.
        ID_DISCONNECT_ALL = 32903,
    };
    // A page over one connection's feed alone (tested on its own).
    explicit CPageTelnet(ClusterFeed& feed, QWidget* parent = nullptr);
    // The window's page over all its connections: Connect adds a connection to the set.
    explicit CPageTelnet(ClusterFeeds& feeds, QWidget* parent = nullptr);
    ~CPageTelnet() override;

    // Runs a modal dialog; true when it closed with OK.
    using DialogRunner = std::function<bool(QWidget* parent)>;
    // The dialog of "Connect to Internet" (the web half's), offered once it is set.
    void SetInternetDialog(DialogRunner dialog);

    // The exit sequence: stores the settings and asks when connected (unless `ask` is false).
    bool QueryExit(bool ask);

    // Connects to the cluster of that name in clusters.txt, as the connect dialog would; the
    // new connection is shown.
    void ConnectTo(const QString& clusterName);
    // Connects every cluster the cluster list editor marks "Connect at start" that no
    // connection talks to yet.
    void ConnectAtStart();
    ClusterSession::SendResult SendCommand();
    // Sends a line as if typed into the command line (the Send page's spot or announcement)
    // to the connection shown; says whether it went.
    ClusterSession::SendResult SendTypedCommand(const QString& text);
    // The connection shown.
    void Disconnect();
    // Every connection ("bye" first; a second time closes at once).
    void DisconnectAll();
    void LoadClusterSettings();
    // The three save commands and the log replay.
    void SaveFile(log_file::Kind kind);
    void OpenLog();
    // Replays a saved log a second from now, as "Open Log..." does.
    void ReplayLater(const QString& path);
    void ReplayLog();
    // The find bar's search (also "Find in the Log" of the Spots page).
    void FindInLog(const QString& text);
    // The terminal of the connection shown.
    TerminalView& Terminal() { return Shown().Terminal(); }
    // Tests pick a context menu item through this instead of a popped-up menu.
    void SetContextMenuHook(std::function<QAction*(QMenu&)> hook) { menuHook_ = std::move(hook); }
    QTimer& ReplayTimer() { return replayTimer_; }

    // The feed of the connection shown.
    ClusterFeed& Feed() const { return Shown().Feed(); }
    bool IsConnected() const { return Feed().Session().IsConnected(); }
    bool IsConnecting() const { return Feed().Session().IsConnecting(); }
    bool WordWrap() const { return wordWrap_; }
    bool AutoScroll() const { return !settings_.disableTextScroll; }
    bool FindMode() const { return findMode_; }
    bool PasswordPromptPending() const { return Feed().Session().PasswordPromptPending(); }
    const ClusterSettings& Settings() const { return settings_; }
    QString ClusterName() const { return Feed().Session().ClusterName(); }

    // The connections in tab order, and the one shown.
    std::size_t ConnectionCount() const { return connections_.size(); }
    FeedTerminal& Connection(std::size_t index) const { return *connections_[index]; }
    std::size_t ShownConnection() const { return shown_; }
    void ShowConnection(std::size_t index);
    // The row of tabs above the terminal; shown only with more than one connection.
    QTabBar* ConnectionTabs() const { return tabs_; }
    // A closed connection other than the first goes with its tab (its tab's close button).
    bool CloseConnection(std::size_t index);
    // The Send button's measured size; 0 until the page has been laid out once.
    QSize ButtonSize() const { return buttonSize_; }

    QLineEdit* CommandLine() const { return command_; }
    QLineEdit* FindText() const { return findText_; }

    void InitMenu(QMenu* menu, int index) override;

protected:
    void OnCreatePage() override;
    void OnCommand(int id) override;
    void OnSize(int cx, int cy) override;

private:
    // FeedTerminalOwner
    void ConnectionStateChanged(FeedTerminal& connection) override;
    void ConnectionNeedsCallsign(FeedTerminal& connection) override;
    void ConnectionCommandLine(FeedTerminal& connection, const QString& text, bool secret) override;
    void ConnectionKeepAliveSent(FeedTerminal& connection) override;
    // ClusterFeedsObserver
    void FeedAdded(ClusterFeed& feed) override;
    void FeedRemoved(ClusterFeed& feed) override;

    FeedTerminal& Shown() const { return *connections_[shown_]; }
    int IndexOf(const FeedTerminal& connection) const;
    void AddConnection(ClusterFeed& feed);
    // The terminals together keep the lines the settings allow (TerminalLines): with several
    // connections each keeps its share, so that a further node costs no more memory than the
    // first one's terminal did. One connection keeps them all, as always.
    std::uint32_t TerminalLineShare() const;
    void ApplyTerminalLineShare();
    // Makes a connection's terminal ready: loaded, styled and wired to the page.
    void SetUpTerminal(FeedTerminal& connection);
    void UpdateTabs();
    // The feed a connection to `name` goes on; nullptr (and the user told) when one talks
    // to that cluster already.
    ClusterFeed* FeedFor(const QString& name);

    void BuildCommandBar();
    void UpdateMenuState();
    void SetFindMode(bool on);
    void Connect();
    void StartConnection(const QString& name, const QString& host, unsigned port);
    // Whether the page may open no second connection and one is open or being opened.
    bool SingleConnectionBusy() const;
    void SetCommandText(const QString& text, bool secret);
    void ShowOptions();
    void LoadFilterSettings();
    // Says in the terminal what loading the settings had to change.
    void ShowSettingsNotices();
    void ShowTerminalMenu(const QPoint& globalPosition);
    void ClearText();
    const TerminalStyles& Styles() const;
    QWidget* BoxParent();

    // Controls.
    QLineEdit* command_ = nullptr;
    QPushButton* send_ = nullptr;
    QPushButton* find_ = nullptr;
    QLineEdit* findText_ = nullptr;
    QCheckBox* wholeWord_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QSize buttonSize_;

    // The window's set of connections; nullptr for a page over one feed alone.
    ClusterFeeds* feeds_ = nullptr;
    ClusterSettings settings_;
    DialogRunner internetDialog_;

    // One per connection, in tab order; the first is the first feed's.
    std::vector<std::unique_ptr<FeedTerminal>> connections_;
    std::size_t shown_ = 0;
    // Logs and page modes.
    QString logPath_;
    QTimer replayTimer_;  // timer 2
    std::function<QAction*(QMenu&)> menuHook_;
    bool wordWrap_ = false;
    bool findMode_ = false;
};
