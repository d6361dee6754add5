// The Cluster page: the command line, the terminal view, the status icon and the page's
// commands, wired to the conversation with the cluster (ClusterSession) and to the stream
// processing of what it receives.
#pragma once

#include <QPointer>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>

#include "CIconWnd.h"
#include "ClusterSession.h"
#include "ClusterSettings.h"
#include "SessionClock.h"
#include "StreamProcessor.h"
#include "TerminalView.h"
#include "spots/LogFile.h"
#include "spots/SoundAlerts.h"
#include "spots/SpotFilter.h"
#include "platform/PropertyPage.h"

class QAction;
class QCheckBox;
class QMenu;
class QLineEdit;
class QPushButton;
class ClusterSocket;

class CPageTelnet : public platform::CPropertyPage, private StreamSink, private ClusterSessionOwner {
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
    };
    enum class Animation { Long, Receive, Send };

    explicit CPageTelnet(QWidget* parent = nullptr);
    ~CPageTelnet() override;

    // The exit sequence: stores the settings and asks when connected (unless `ask` is false).
    bool QueryExit(bool ask);

    // Connects to the cluster of that name in clusters.txt, as the connect dialog would.
    void ConnectTo(const QString& clusterName);
    void SendCommand();
    void Disconnect();
    void LoadClusterSettings();
    // The three save commands and the log replay.
    void SaveFile(log_file::Kind kind);
    void OpenLog();
    // Replays a saved log a second from now, as "Open Log..." does.
    void ReplayLater(const QString& path);
    void ReplayLog();
    // The find bar's search (also the data-copy request of kind 1).
    void FindInLog(const QString& text);
    TerminalView& Terminal() { return terminal_; }
    // Tests pick a context menu item through this instead of a popped-up menu.
    void SetContextMenuHook(std::function<QAction*(QMenu&)> hook) { menuHook_ = std::move(hook); }
    QTimer& ReplayTimer() { return replayTimer_; }
    // Feeds text through the stream processing (a received piece or a replayed log).
    void ProcessText(std::string_view text, bool replaying = false);
    // What timer 6 does.
    void KeepAlive() { session_.KeepAlive(); }

    bool IsConnected() const { return session_.IsConnected(); }
    bool IsConnecting() const { return session_.IsConnecting(); }
    bool WordWrap() const { return wordWrap_; }
    bool AutoScroll() const { return !settings_.disableTextScroll; }
    bool FindMode() const { return findMode_; }
    bool PasswordPromptPending() const { return session_.PasswordPromptPending(); }
    const ClusterSettings& Settings() const { return settings_; }
    const StreamProcessor& Stream() const { return processor_; }
    SpotFilter& Filter() { return filter_; }
    SoundAlerts& Alerts() { return alerts_; }
    QString ClusterName() const { return session_.ClusterName(); }
    ClusterSession& Session() { return session_; }
    // The Send button's measured size; 0 until the page has been laid out once.
    QSize ButtonSize() const { return buttonSize_; }
    CIconWnd* StatusIcon() const { return icon_; }
    ClusterSocket* Socket() const { return session_.Socket(); }

    void StartAnimation(Animation kind);
    bool AnimationRunning() const { return animationRunning_; }

    QLineEdit* CommandLine() const { return command_; }
    QLineEdit* FindText() const { return findText_; }

signals:
    // Text that went to the terminal (also without a terminal view).
    void TerminalText(const QByteArray& text);

protected:
    void OnCreatePage() override;
    void OnCommand(int id) override;
    void OnSize(int cx, int cy) override;
    std::intptr_t OnPageMessage(unsigned message, std::uintptr_t wParam,
                                std::intptr_t lParam) override;

private:
    // StreamSink
    void AppendToTerminal(std::string_view text) override;
    void StartReceiveAnimation() override;
    void AppendSpotRows(const SpotList& spots) override;
    bool AcceptSpot(const DxSpot& spot) override { return filter_.AcceptSpot(spot); }
    bool ShowAnnouncements() override { return filter_.ShowAnnouncements(); }
    // A received text's alerts sound once, at its end (TextProcessed).
    void PlayAnnouncementAlert() override { alerts_.NoteAnnouncementAlert(replaying_); }
    void PlaySpotAlert() override { alerts_.NoteSpotAlert(replaying_); }
    void PlayWwvAlert() override { alerts_.NoteWwvAlert(replaying_); }
    void TextProcessed() override { alerts_.PlayNotedAlert(); }
    // A watched call also raises the desktop notification, whatever the sound and marker.
    bool CustomAlertsApply(std::string_view line) override {
        return !alerts_.CustomCalls().Empty() && !alerts_.CustomCalls().Matches(line).empty();
    }
    void RaiseCustomAlerts(std::string_view line) override;
    void EnqueueSpots(std::span<const DxSpot* const> spots) override;
    void SpotsDropped(std::size_t count) override;
    void TalkReceived(std::string_view line) override;
    void SpotLinesSkipped(std::size_t count) override;
    // ClusterSessionOwner
    void ShowSessionText(std::string_view text) override { AppendToTerminal(text); }
    void SessionStateChanged() override;
    void CallsignNeeded() override;
    void SetCommandLine(const QString& text, bool secret) override { SetCommandText(text, secret); }
    void KeepAliveSent() override;
    void CommandSent() override;
    void TextReceived() override { terminal_.RestartScrollTimer(); }

    void BuildCommandBar();
    void UpdateMenuState();
    void SetFindMode(bool on);
    void Connect();
    void StartConnection(const QString& name, const QString& host, unsigned port);
    void SetCommandText(const QString& text, bool secret);
    void ShowOptions();
    // Says in the terminal what loading the settings had to change.
    void ShowSettingsNotices();
    void NextAnimationFrame();
    void PlaceStatusIcon(int cx, int cy);
    void ShowTerminalMenu(const QPoint& globalPosition);
    // Tunes the radio to a spot line of the terminal (other lines are left alone).
    void TuneRadio(const std::string& line);
    void ClearText();
    const TerminalStyles& Styles() const;
    QWidget* BoxParent();

    // Controls.
    QLineEdit* command_ = nullptr;
    QPushButton* send_ = nullptr;
    QPushButton* find_ = nullptr;
    QLineEdit* findText_ = nullptr;
    QCheckBox* wholeWord_ = nullptr;
    QPointer<CIconWnd> icon_;
    QSize buttonSize_;

    ClusterSettings settings_;

    // Received text, and the conversation that receives it.
    StreamProcessor processor_{*this};
    bool replaying_ = false;
    QtSessionClock clock_;
    ClusterSession session_{*this, processor_, clock_};

    // Filter and sounds.
    SpotFilter filter_;
    SoundAlerts alerts_;

    // Terminal, logs and page modes.
    TerminalView terminal_;
    QString logPath_;
    QTimer replayTimer_;  // timer 2
    std::function<QAction*(QMenu&)> menuHook_;
    bool wordWrap_ = false;
    bool findMode_ = false;

    // Icon animation: at most one runs; frames are applied on this thread.
    std::atomic<bool> animateFlag_{false};
    bool animationRunning_ = false;
    Animation animation_ = Animation::Long;
    int animationStep_ = 0;
    int animationRounds_ = 0;
    QTimer animationTimer_;
};
