// The conversation with one DX cluster: the connection on its own ClusterSocket, the login
// (callsign, stored passwords), the start-up commands, keep-alive, the polite "bye", and
// reconnecting after a drop. No widgets and no nested event loops: the Cluster page shows
// what it is told and answers the questions it is asked.
#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "ClusterSettings.h"
#include "SessionClock.h"
#include "StreamProcessor.h"
#include "platform/Messages.h"

class ClusterSocket;

// What the conversation tells the Cluster page, and asks of it.
class ClusterSessionOwner {
public:
    virtual ~ClusterSessionOwner() = default;
    // The program's own text for the terminal: connection messages and echoed commands.
    virtual void ShowSessionText(std::string_view text) = 0;
    // Connecting, connected, waiting to reconnect or closed: menu, icon and caption follow.
    virtual void SessionStateChanged() = 0;
    // A login prompt came and no callsign is set. Asked outside the text processing: the
    // owner asks the user and then calls CallsignAnswered(); the text waits meanwhile.
    virtual void CallsignNeeded() = 0;
    // What the command line holds; `secret` masks it (a password, stored or being typed).
    virtual void SetCommandLine(const QString& text, bool secret) = 0;
    // A keep-alive went out: the command line is emptied and gets the focus.
    virtual void KeepAliveSent() {}
    // Bytes went to the cluster for the user (the send animation).
    virtual void CommandSent() {}
    // Received text has been processed.
    virtual void TextReceived() {}
    // Whether another connection of the program talks to the cluster of that name: a
    // reconnection passes over such a fallback.
    virtual bool ClusterInUse(const QString& /*name*/) { return false; }
};

class ClusterSession : public platform::MessageTarget, private PromptHandler {
public:
    enum class State { Closed, Connecting, Connected, WaitingToReconnect };
    enum class SendResult { NotConnected, Failed, Sent };

    // The stream processing gets its received text from here and asks its prompts here.
    ClusterSession(ClusterSessionOwner& owner, StreamProcessor& stream, SessionClock& clock);
    ~ClusterSession() override;
    ClusterSession(const ClusterSession&) = delete;
    ClusterSession& operator=(const ClusterSession&) = delete;

    // Callsign, login, keep-alive and reconnection settings; a running keep-alive starts
    // its period again.
    void ApplySettings(const ClusterSettings& settings);
    // A connection is up or being made: a new Connect would be refused.
    bool IsBusy() const;
    // Starts connecting on a thread of its own; false when no socket could be created.
    bool Connect(const QString& name, const QString& host, unsigned port);
    // The first call says "bye" and leaves the closing to the cluster; the next one closes.
    // Stops a reconnection that waits. Never followed by a reconnection.
    void Disconnect();
    // Sends a line the user typed (LF added).
    SendResult SendCommand(const QString& text);
    // What the keep-alive timer does every period.
    void KeepAlive();
    // The program ends: "bye", a second's grace, then the close; nothing reconnects.
    void EndForExit();
    // The user has been asked for a callsign (answered or not): the waiting text goes on.
    void CallsignAnswered();

    State GetState() const { return state_; }
    bool IsConnected() const { return connected_; }
    bool IsConnecting() const { return state_ == State::Connecting; }
    // A password was asked for and the next line the user sends is taken as the password.
    bool PasswordPromptPending() const { return awaitingPassword_; }
    bool LoggedIn() const { return loginDone_; }
    const QString& ClusterName() const { return name_; }
    const QString& HostName() const { return host_; }
    unsigned Port() const { return port_; }
    ClusterSocket* Socket() const { return socket_.get(); }
    const ClockTimer& KeepAliveTimer() const { return keepAliveTimer_; }
    const ClockTimer& ReconnectTimer() const { return reconnectTimer_; }

    // The randomness of the reconnection waits: a number in [0, 1).
    void SetRandomSource(std::function<double()> random) { random_ = std::move(random); }
    // The wait before reconnection number `retry` (0 first): 5 s doubled each time up to
    // 5 minutes, spread by up to a tenth either way.
    static std::int64_t BackoffMs(int retry, double random);

    // How long a login may take (from the connect, and after each prompt answered), how
    // long a connect may take, how long a link may stay silent after a keep-alive.
    static constexpr std::int64_t kLoginWindowMs = 60000;
    static constexpr std::int64_t kLoginQuietMs = 30000;
    static constexpr std::int64_t kConnectTimeoutMs = 30000;
    static constexpr std::int64_t kDeadLinkMs = 60000;
    // Failed reconnections to one cluster before the next fallback is tried. An attempt
    // fails when the connect fails or the connection ends before its login went through.
    static constexpr int kAttemptsPerCluster = 3;
    // How long a connection must last after its login before the waits and the failures
    // start afresh: a node that lets the user in and drops him soon after is no recovery.
    static constexpr std::int64_t kLastingMs = 5 * 60 * 1000;
    // A node that closes this soon after a login, this many times running, is tried no more
    // often than every kLongestWaitMs.
    static constexpr std::int64_t kQuickCloseMs = 30000;
    static constexpr int kQuickClosesInARow = 3;
    static constexpr std::int64_t kLongestWaitMs = 5 * 60 * 1000;
    // How often one connection's login prompts and password prompts are each answered.
    static constexpr int kMostAnswers = 3;
    // Received text handled in one go before the window gets its turn.
    static constexpr std::size_t kDrainTurnBytes = 32 * 1024;

private:
    enum : unsigned {
        WM_CONNECT_DONE = platform::WM_APP_PRIVATE + 1,
        WM_ASK_CALLSIGN,
        WM_DRAIN_TURN,
    };
    struct Target {
        QString name;
        QString host;
        unsigned port = 0;
    };

    std::intptr_t OnMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;
    // PromptHandler
    Answer HandlePrompts(std::string& line) override;
    // Once logged in and past the login window, no line is a prompt to answer.
    bool Listening() const override { return connected_ && (!loginDone_ || loginOpen_); }
    void ClearPasswordPrompt() override { awaitingPassword_ = false; }

    bool StartAttempt(const Target& target);
    void OnConnectDone(bool success, std::uint64_t generation);
    void HandleOutcome(bool success, const QString& reason);
    void OnReceive();
    void OnSocketClosed();
    // Hands the received text to the stream processing. Without a limit it takes all that
    // waits; with one it stops after about that many bytes and leaves the rest to a turn of
    // its own, so that a flood leaves the window time to paint and take input in between.
    void DrainSocket(std::size_t limit = SIZE_MAX);
    void DrainTurn();
    // Runs a call into the stream processing, then what the prompts asked to do after it.
    void Feed(const std::function<void()>& call);
    void After(std::function<void()> action) { afterText_.push_back(std::move(action)); }
    void EndConnection(const QString& message);

    // Login.
    void BeginLogin();
    void ExtendLogin();
    void OnLoginTimer();
    void OnPasswordPrompt();
    // Sends the stored password for the node's prompt; false when it is not to be sent.
    bool SendStoredPassword(const QString& password);
    void LoginSucceeded();
    void SendStartupCommands();
    // Sends a line (LF added), counting it as traffic; `echo` shows it in the terminal.
    bool SendLine(const QString& text, bool echo);

    // Keep-alive and reconnection.
    void StartKeepAlive();
    void OnDeadLink();
    // What the connection that has just ended means for the next attempt: true when it
    // counts as a failed attempt; one that lasted starts the waits afresh.
    bool JudgeEndedConnection();
    // The node closed because the same call logged in elsewhere: said, and no reconnection.
    bool EndedByLoginElsewhere();
    void ScheduleReconnect(bool attemptFailed);
    void Reconnect();
    void StopReconnecting();
    std::optional<Target> NextTarget();

    void Show(const QString& text);
    QString Where() const;
    QString TimeStamp() const;
    void SetState(State state);

    ClusterSessionOwner& owner_;
    StreamProcessor& stream_;
    SessionClock& clock_;
    ClusterSettings settings_;
    std::shared_ptr<ClusterSocket> socket_;

    // The connection.
    QString name_;
    QString host_;
    unsigned port_ = 23;
    State state_ = State::Closed;
    bool connected_ = false;
    // Between starting a connect and handling its outcome: the socket's worker may already
    // deliver text (a node sends its login prompt at once), which must wait for the outcome.
    bool connectPending_ = false;
    bool closeDeferred_ = false;
    bool turnPending_ = false;  // a WM_DRAIN_TURN is on its way
    bool byeArmed_ = true;
    bool timedOut_ = false;
    std::thread connectThread_;
    std::shared_ptr<std::atomic<bool>> connectRunning_ = std::make_shared<std::atomic<bool>>(false);
    std::uint64_t generation_ = 0;
    ClockTimer connectTimer_{clock_};

    // The login.
    bool loginOpen_ = false;
    bool loginDone_ = false;
    bool callsignSent_ = false;
    bool askPending_ = false;
    bool awaitingPassword_ = false;
    int passwordAsks_ = 0;
    int callsignAnswers_ = 0;
    bool callsignAsked_ = false;  // the user was asked for a callsign on this connection
    bool saidNoMoreCallsigns_ = false;
    bool saidNoMorePasswords_ = false;
    // Since when the connection is in use: its login, or the end of a login window that
    // needed no answer.
    std::optional<std::int64_t> inUseSinceMs_;
    std::optional<QString> offered_;    // the stored password put into the command line
    std::optional<QString> candidate_;  // the password sent, stored once the login succeeds
    ClockTimer loginTimer_{clock_};
    std::vector<std::function<void()>> afterText_;
    // The end of the received text: what the node said last before it closed.
    std::string tail_;

    // Keep-alive and reconnection.
    ClockTimer keepAliveTimer_{clock_};
    ClockTimer deadLinkTimer_{clock_};
    ClockTimer reconnectTimer_{clock_};
    // The user ended the conversation (Disconnect, "bye" typed, exit): no reconnection.
    bool userEnded_ = false;
    bool reconnecting_ = false;  // the attempt under way was started by the reconnection
    Target home_;                // the cluster the user chose
    std::vector<Target> targets_;
    std::size_t targetIndex_ = 0;
    int retries_ = 0;
    int failuresHere_ = 0;
    int quickCloses_ = 0;  // connections running that ended soon after their login
    std::function<double()> random_;
};
