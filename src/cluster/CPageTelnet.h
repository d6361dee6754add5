// The Cluster page: the terminal, the command line, the find bar and the page's menus over
// a cluster feed (the conversation with the node and what it brings, ClusterFeed).
#pragma once

#include <QTimer>
#include <functional>

#include "ClusterFeed.h"
#include "ClusterSettings.h"
#include "TerminalView.h"
#include "platform/PropertyPage.h"
#include "spots/LogFile.h"

class QAction;
class QCheckBox;
class QMenu;
class QLineEdit;
class QPushButton;

class CPageTelnet : public platform::CPropertyPage, private FeedObserver, private FeedPrompter {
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
    };
    explicit CPageTelnet(ClusterFeed& feed, QWidget* parent = nullptr);
    ~CPageTelnet() override;

    // Runs a modal dialog; true when it closed with OK.
    using DialogRunner = std::function<bool(QWidget* parent)>;
    // The dialog of "Connect to Internet" (the web half's), offered once it is set.
    void SetInternetDialog(DialogRunner dialog);

    // The exit sequence: stores the settings and asks when connected (unless `ask` is false).
    bool QueryExit(bool ask);

    // Connects to the cluster of that name in clusters.txt, as the connect dialog would.
    void ConnectTo(const QString& clusterName);
    ClusterSession::SendResult SendCommand();
    // Sends a line as if typed into the command line (the Send page's spot or announcement);
    // says whether it went.
    ClusterSession::SendResult SendTypedCommand(const QString& text);
    void Disconnect();
    void LoadClusterSettings();
    // The three save commands and the log replay.
    void SaveFile(log_file::Kind kind);
    void OpenLog();
    // Replays a saved log a second from now, as "Open Log..." does.
    void ReplayLater(const QString& path);
    void ReplayLog();
    // The find bar's search (also "Find in the Log" of the Spots page).
    void FindInLog(const QString& text);
    TerminalView& Terminal() { return terminal_; }
    // Tests pick a context menu item through this instead of a popped-up menu.
    void SetContextMenuHook(std::function<QAction*(QMenu&)> hook) { menuHook_ = std::move(hook); }
    QTimer& ReplayTimer() { return replayTimer_; }

    ClusterFeed& Feed() { return feed_; }
    bool IsConnected() const { return feed_.Session().IsConnected(); }
    bool IsConnecting() const { return feed_.Session().IsConnecting(); }
    bool WordWrap() const { return wordWrap_; }
    bool AutoScroll() const { return !settings_.disableTextScroll; }
    bool FindMode() const { return findMode_; }
    bool PasswordPromptPending() const { return feed_.Session().PasswordPromptPending(); }
    const ClusterSettings& Settings() const { return settings_; }
    QString ClusterName() const { return feed_.Session().ClusterName(); }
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
    // FeedObserver
    void TerminalText(std::string_view text) override;
    void StateChanged() override;
    void TextReceived() override { terminal_.RestartScrollTimer(); }
    void KeepAliveSent() override;
    void CustomAlertMarked() override { terminal_.MarkCustomAlert(); }
    // FeedPrompter
    void CallsignNeeded() override;
    void SetCommandLine(const QString& text, bool secret) override { SetCommandText(text, secret); }

    void BuildCommandBar();
    void UpdateMenuState();
    void SetFindMode(bool on);
    void Connect();
    void StartConnection(const QString& name, const QString& host, unsigned port);
    void SetCommandText(const QString& text, bool secret);
    void ShowOptions();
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
    QSize buttonSize_;

    ClusterFeed& feed_;
    ClusterSettings settings_;
    DialogRunner internetDialog_;

    // Terminal, logs and page modes.
    TerminalView terminal_;
    QString logPath_;
    QTimer replayTimer_;  // timer 2
    std::function<QAction*(QMenu&)> menuHook_;
    bool wordWrap_ = false;
    bool findMode_ = false;
};
