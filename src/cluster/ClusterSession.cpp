#include "ClusterSession.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <random>

#include "ClusterList.h"
#include "ClusterSocket.h"
#include "PasswordList.h"
#include "Prompts.h"
#include "StartupCommands.h"
#include "platform/ProgramFolder.h"
#include "platform/Text.h"

using namespace platform;

namespace {

constexpr int kReadPiece = 1024;
constexpr std::int64_t kFirstWaitMs = 5000;
// Enough of the received text to hold the node's last line before a close.
constexpr std::size_t kTailBytes = 512;
// A connect thread still busy with a name lookup holds the socket: try again shortly.
constexpr std::int64_t kBusyRetryMs = 1000;

QString FailureReason(int error, bool timedOut) {
    if (timedOut || error == ETIMEDOUT) return QStringLiteral("timed out");
    switch (error) {
        case ECONNREFUSED:
            return QStringLiteral("connection refused");
        case ClusterSocket::kHostNotFound:
            return QStringLiteral("host name not found");
        case ECONNABORTED:
        case ClusterSocket::kNotASocket:
            return QStringLiteral("cancelled");
        case 0:
            return QStringLiteral("closed");
        default:
            if (error > 0 && error < 4096) return QString::fromLocal8Bit(std::strerror(error));
            return QStringLiteral("error %1").arg(error);
    }
}

// What the user typed to log out: the node will close, and that is no drop.
bool IsLogout(const QString& command) {
    const QString c = command.trimmed().toLower();
    return c == QLatin1String("bye") || c == QLatin1String("quit") || c == QLatin1String("q") ||
           c == QLatin1String("exit");
}

// A password that goes out by itself must be one line: a line end or another control
// character inside it would send more than the password.
bool OneLine(const QString& text) {
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20; });
}

// The same call with another SSID, to log in a second time beside the first.
QString OtherSsid(const QString& call) {
    const qsizetype dash = call.lastIndexOf(QLatin1Char('-'));
    bool number = false;
    const int ssid = dash > 0 ? call.mid(dash + 1).toInt(&number) : 0;
    if (!number) return call + QStringLiteral("-2");
    return call.left(dash) + QLatin1Char('-') +
           QString::number(ssid >= 2 && ssid < 15 ? ssid + 1 : 2);
}

QStringList KnownClusterNames() {
    QStringList names;
    for (const ClusterEntry& e : cluster_list::Read(UrlFile(QStringLiteral("clusters.txt"))))
        names << e.name;
    return names;
}

}  // namespace

ClusterSession::ClusterSession(ClusterSessionOwner& owner, StreamProcessor& stream,
                               SessionClock& clock)
    : owner_(owner), stream_(stream), clock_(clock) {
    socket_ = std::make_shared<ClusterSocket>(Handle());
    stream_.SetPromptHandler(this);
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    random_ = [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
}

ClusterSession::~ClusterSession() {
    userEnded_ = true;
    stream_.SetPromptHandler(nullptr);
    if (socket_) socket_->Close();
    if (connectThread_.joinable()) {
        // Closing ends a connect within a poll interval; only a name lookup can hold the
        // thread longer, and it owns a share of the socket, so it may finish on its own.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (*connectRunning_ && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (*connectRunning_)
            connectThread_.detach();
        else
            connectThread_.join();
    }
    socket_.reset();
}

void ClusterSession::ApplySettings(const ClusterSettings& settings) {
    settings_ = settings;
    keepAliveTimer_.Stop();
    StartKeepAlive();
    if (!settings_.reconnect) StopReconnecting();
}

bool ClusterSession::IsBusy() const {
    return connected_ || state_ == State::Connecting || *connectRunning_ ||
           (socket_ && socket_->State() > ClusterSocket::kCreated);
}

// --- Connection ---------------------------------------------------------------------------

bool ClusterSession::Connect(const QString& name, const QString& host, unsigned port) {
    StopReconnecting();
    userEnded_ = false;
    reconnecting_ = false;
    home_ = Target{name, host, port};
    targets_.clear();
    targetIndex_ = 0;
    retries_ = 0;
    failuresHere_ = 0;
    quickCloses_ = 0;
    return StartAttempt(home_);
}

bool ClusterSession::StartAttempt(const Target& target) {
    name_ = target.name;
    host_ = target.host;
    port_ = target.port;
    // A new connection starts with nothing pending; what an earlier one left unfinished was
    // received, so it is shown.
    Feed([this] { stream_.EndOfStream(); });
    tail_.clear();
    if (!socket_ || !socket_->Create()) return false;
    if (connectThread_.joinable()) connectThread_.join();  // the last one has finished
    connectPending_ = true;
    closeDeferred_ = false;
    timedOut_ = false;
    *connectRunning_ = true;
    const std::uint64_t generation = ++generation_;
    // The thread owns shares of what it touches, so a session that goes away first is safe.
    connectThread_ = std::thread([socket = socket_, owner = Handle(), host = target.host,
                                  port = target.port, running = connectRunning_, generation] {
        const bool ok = socket->Connect(host, port);
        *running = false;
        PostMessage(owner, WM_CONNECT_DONE, ok ? 1 : 0, static_cast<std::intptr_t>(generation));
    });
    connectTimer_.Start(kConnectTimeoutMs, [this] {
        // Closing the socket ends the connect; a name lookup ends when it ends, and its
        // outcome then finds this attempt handled.
        timedOut_ = true;
        ++generation_;
        socket_->Close();
        HandleOutcome(false, FailureReason(0, true));
    });
    SetState(State::Connecting);
    return true;
}

void ClusterSession::OnConnectDone(bool success, std::uint64_t generation) {
    if (!*connectRunning_ && connectThread_.joinable()) connectThread_.join();
    if (generation != generation_ || state_ != State::Connecting) return;
    HandleOutcome(success, success ? QString() : FailureReason(socket_->LastError(), timedOut_));
}

void ClusterSession::HandleOutcome(bool success, const QString& reason) {
    connectTimer_.Stop();
    connectPending_ = false;
    if (success) {
        connected_ = true;
        byeArmed_ = true;
        SetState(State::Connected);
        Show(QStringLiteral("\r\n") + TimeStamp() +
             QStringLiteral("\r\n*** Successfully connected to ") + Where() +
             QStringLiteral(" ***\r\n"));
        BeginLogin();
        StartKeepAlive();
        // What arrived before the outcome was handled, and a close that came with it.
        DrainSocket(kDrainTurnBytes);
        if (closeDeferred_ && !turnPending_) {
            closeDeferred_ = false;
            OnSocketClosed();
        }
        return;
    }
    connected_ = false;
    // Stamped like the other connection lines: a night of failed attempts reads as a log.
    Show(QStringLiteral("\r\n") + TimeStamp() + QStringLiteral("\r\n*** Telnet connection to ") +
         Where() + QStringLiteral(" failed: ") + reason + QStringLiteral(" ***\r\n"));
    socket_->Close();
    keepAliveTimer_.Stop();
    SetState(State::Closed);
    if (reconnecting_) ScheduleReconnect(true);
}

void ClusterSession::Disconnect() {
    userEnded_ = true;
    if (state_ == State::WaitingToReconnect) {
        StopReconnecting();
        Show(QStringLiteral("*** No more reconnecting to ") + Where() + QStringLiteral(" ***\r\n"));
        return;
    }
    if (byeArmed_ && connected_) {
        // The first Disconnect logs out politely; the cluster then closes the connection.
        byeArmed_ = false;
        socket_->SendText(QStringLiteral("bye\n"));
        // A node that keeps the line open would leave this Disconnect looking ignored.
        Show(QStringLiteral("\r\n*** Logging out of ") + Where() +
             QStringLiteral(
                 ": \"bye\" sent; Disconnect again closes the connection at once ***\r\n"));
        return;
    }
    if (state_ == State::Connecting) {
        ++generation_;
        socket_->Close();
        HandleOutcome(false, FailureReason(ECONNABORTED, false));
        return;
    }
    if (connected_) {
        DrainSocket();
        EndConnection(QStringLiteral("\r\n") + TimeStamp() +
                      QStringLiteral("\r\n*** Disconnected from the server ") + Where() +
                      QStringLiteral(" ***\r\n"));
        return;
    }
    socket_->Close();
    SetState(State::Closed);
}

void ClusterSession::EndForExit() {
    userEnded_ = true;
    StopReconnecting();
    if (!connected_) {
        if (state_ == State::Connecting) Disconnect();
        return;
    }
    socket_->SendText(QStringLiteral("bye\n"));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    byeArmed_ = false;  // "bye" went already: Disconnect closes at once
    Disconnect();
}

void ClusterSession::OnSocketClosed() {
    // The notice of an earlier connection that was ended here before the notice came: the
    // socket already serves the next one, which it must not end.
    if (socket_->State() != ClusterSocket::kClosed) return;
    // A close that comes before the connect's outcome, or while the text waits for an
    // answer, waits its turn: the text before it is shown first.
    if (connectPending_ || stream_.Held() || turnPending_) {
        closeDeferred_ = true;
        return;
    }
    DrainSocket(kDrainTurnBytes);
    if (stream_.Held() || turnPending_) {
        closeDeferred_ = true;
        return;
    }
    if (!connected_) return;
    EndConnection(QStringLiteral("\r\n") + TimeStamp() +
                  QStringLiteral("\r\n*** Connection closed by server ") + Where() +
                  QStringLiteral(" ***\r\n"));
    if (EndedByLoginElsewhere()) return;
    ScheduleReconnect(JudgeEndedConnection());
}

bool ClusterSession::EndedByLoginElsewhere() {
    const std::optional<std::string> call = prompts::ReconnectedElsewhere(tail_);
    if (!call) return false;
    // Reconnecting would push the other session off, and that one would come back likewise.
    reconnecting_ = false;
    const QString who = call->empty() ? settings_.callsign : QString::fromLatin1(*call);
    Show(QStringLiteral("*** ") + who + QStringLiteral(" logged in to ") + name_ +
         QStringLiteral(" from elsewhere, so the node closed this connection; "
                        "Orvale does not reconnect, so as not to push the other one off ***\r\n"
                        "*** To stay on in both places, give this one another SSID (e.g. ") +
         OtherSsid(who) +
         QStringLiteral(") as the Callsign in \"Setup\" > \"Options...\" ***\r\n"));
    return true;
}

void ClusterSession::EndConnection(const QString& message) {
    connected_ = false;  // what is still shown below is answered no more
    loginOpen_ = false;
    askPending_ = false;
    loginTimer_.Stop();
    candidate_.reset();
    awaitingPassword_ = false;
    // Text held for a callsign that never came is dropped; the unfinished last line was
    // received, so it is shown before the connection's end.
    Feed([this] {
        stream_.ResumeHeld(true);
        stream_.EndOfStream();
    });
    socket_->Close();
    byeArmed_ = true;
    keepAliveTimer_.Stop();
    deadLinkTimer_.Stop();
    Show(message);
    SetState(State::Closed);
}

// --- Received text ------------------------------------------------------------------------

std::intptr_t ClusterSession::OnMessage(unsigned message, std::uintptr_t wParam,
                                        std::intptr_t lParam) {
    switch (message) {
        case WM_SOCKET_RECEIVE:
            OnReceive();
            return 0;
        case WM_SOCKET_CLOSE:
            OnSocketClosed();
            return 0;
        case WM_CONNECT_DONE:
            OnConnectDone(wParam != 0, static_cast<std::uint64_t>(lParam));
            return 0;
        case WM_ASK_CALLSIGN:
            if (askPending_ && stream_.Held()) owner_.CallsignNeeded();
            return 0;
        case WM_DRAIN_TURN:
            DrainTurn();
            return 0;
        default:
            return 0;
    }
}

void ClusterSession::OnReceive() {
    deadLinkTimer_.Stop();  // the link lives
    // A turn on its way takes this text too: the notices of one flood's blocks pile up
    // while a turn runs, and each must not start a turn of its own.
    if (connectPending_ || stream_.Held() || turnPending_) return;
    DrainSocket(kDrainTurnBytes);
}

void ClusterSession::DrainTurn() {
    turnPending_ = false;
    if (connectPending_ || stream_.Held()) return;
    DrainSocket(kDrainTurnBytes);
    // A close that came behind the flood is handled once its text is shown.
    if (closeDeferred_ && !turnPending_ && !stream_.Held() && socket_ && socket_->Pending() == 0) {
        closeDeferred_ = false;
        OnSocketClosed();
    }
}

void ClusterSession::DrainSocket(std::size_t limit) {
    if (!socket_) return;
    char piece[kReadPiece];
    bool any = false;
    std::size_t taken = 0;
    while (!stream_.Held() && socket_->Pending() > 0) {
        if (taken >= limit) {
            // Posted, so it comes after what the window has waiting (paints, input, timers).
            if (!turnPending_) turnPending_ = PostMessage(Handle(), WM_DRAIN_TURN);
            break;
        }
        int n = socket_->Read(piece, kReadPiece);
        if (n == 0) break;
        any = true;
        taken += static_cast<std::size_t>(n);
        // A NUL byte means nothing in cluster text: it alone is dropped, not what follows.
        const auto end = std::remove(piece, piece + n, '\0');
        const std::string_view text(piece, static_cast<std::size_t>(end - piece));
        if (text.size() >= kTailBytes) {
            tail_.assign(text.substr(text.size() - kTailBytes));
        } else {
            tail_.append(text);
            if (tail_.size() > kTailBytes) tail_.erase(0, tail_.size() - kTailBytes);
        }
        Feed([&] { stream_.ProcessText(text); });
    }
    // A node that logs in ends with its command prompt, which waits without a line end.
    if (connected_ && !loginDone_ && !stream_.Held() &&
        prompts::IsNodePrompt(stream_.PendingLine()))
        LoginSucceeded();
    if (any) owner_.TextReceived();
}

void ClusterSession::Feed(const std::function<void()>& call) {
    call();
    // Actions asked for while the text was processed run now, outside the processing.
    while (!afterText_.empty()) {
        auto actions = std::move(afterText_);
        afterText_.clear();
        for (auto& action : actions) action();
    }
}

// --- Login --------------------------------------------------------------------------------

void ClusterSession::BeginLogin() {
    loginOpen_ = true;
    loginDone_ = false;
    callsignSent_ = false;
    askPending_ = false;
    awaitingPassword_ = false;
    passwordAsks_ = 0;
    callsignAnswers_ = 0;
    callsignAsked_ = false;
    saidNoMoreCallsigns_ = false;
    saidNoMorePasswords_ = false;
    inUseSinceMs_.reset();
    offered_.reset();
    candidate_.reset();
    loginTimer_.Start(kLoginWindowMs, [this] { OnLoginTimer(); });
}

void ClusterSession::ExtendLogin() {
    if (loginOpen_) loginTimer_.Start(kLoginQuietMs, [this] { OnLoginTimer(); });
}

void ClusterSession::OnLoginTimer() {
    if (!connected_) return;
    // The user is still typing the password, or still being asked for a callsign.
    if (awaitingPassword_ || askPending_) return ExtendLogin();
    loginOpen_ = false;
    // A login that was answered and not asked again has gone through.
    if (callsignSent_ || candidate_) return LoginSucceeded();
    // Nothing was asked (or the user logs in by hand): the connection is in use from now.
    if (!inUseSinceMs_) inUseSinceMs_ = clock_.NowMs();
}

ClusterSession::Answer ClusterSession::HandlePrompts(std::string& line) {
    if (!connected_) return Answer::Go;
    const bool spot = line.compare(0, 5, "DX de") == 0;
    if (!loginDone_ && (spot || prompts::IsNodePrompt(line))) {
        // The node is past the login: its command prompt or the first spot.
        After([this] { LoginSucceeded(); });
        loginOpen_ = false;
        return Answer::Go;
    }
    // Prompts are answered only while logging in: later, anyone on the node could make
    // the program send its callsign by writing a prompt word.
    if (!loginOpen_) return Answer::Go;

    if (prompts::IsLoginPrompt(line) && settings_.authentication) {
        if (settings_.callsign.isEmpty()) {
            // Asked once per connection: a node that repeats its prompt would otherwise bring
            // the question back after every Cancel, and the user could not reach Disconnect.
            if (callsignAsked_) return Answer::Go;
            // Asked once the processing has returned; this line and the text after it wait.
            if (!askPending_) {
                askPending_ = true;
                callsignAsked_ = true;
                PostMessage(Handle(), WM_ASK_CALLSIGN);
            }
            return Answer::Hold;
        }
        if (callsignAnswers_ >= kMostAnswers) {
            // Each answer keeps the login open: a node that keeps asking would get the
            // callsign for ever, and the start-up commands never.
            if (!saidNoMoreCallsigns_) {
                saidNoMoreCallsigns_ = true;
                After([this] {
                    Show(QStringLiteral("*** ") + name_ +
                         QStringLiteral(" keeps asking to log in: it got the callsign %1 "
                                        "times, and Orvale answers no more ***\r\n")
                             .arg(kMostAnswers));
                });
            }
            return Answer::Go;
        }
        ++callsignAnswers_;
        SendLine(settings_.callsign, false);
        callsignSent_ = true;
        ExtendLogin();
        line = prompts::InsertCallsign(std::move(line), ToLatin1String(settings_.callsign));
    }
    switch (prompts::ClassifyPasswordPrompt(line)) {
        case prompts::PasswordPrompt::Asked:
            OnPasswordPrompt();
            break;
        case prompts::PasswordPrompt::AlreadyDefined:
            awaitingPassword_ = false;
            break;
        case prompts::PasswordPrompt::None:
            break;
    }
    return Answer::Go;
}

void ClusterSession::OnPasswordPrompt() {
    if (passwordAsks_ >= kMostAnswers) {
        // Refused again and again: the node's asking keeps the login open no longer, and is
        // told once. What the user types next still stays secret.
        candidate_.reset();
        awaitingPassword_ = true;
        if (!saidNoMorePasswords_) {
            saidNoMorePasswords_ = true;
            After([this] {
                Show(QStringLiteral("*** ") + name_ +
                     QStringLiteral(" keeps asking for the password; Orvale answers it no "
                                    "more ***\r\n"));
                owner_.SetCommandLine(QString(), true);
            });
        }
        return;
    }
    ++passwordAsks_;
    awaitingPassword_ = true;
    ExtendLogin();
    if (passwordAsks_ > 1) {
        // The password sent was not taken: it is neither stored nor filled in again.
        candidate_.reset();
        After([this] {
            Show(QStringLiteral("*** ") + name_ +
                 QStringLiteral(" asks for the password again: please type it ***\r\n"));
            owner_.SetCommandLine(QString(), true);
        });
        return;
    }
    std::optional<QString> stored;
    if (settings_.storePasswords)
        stored =
            password_list::Lookup(UrlFile(QStringLiteral("pwl.txt")), name_, KnownClusterNames());
    offered_ = stored;
    if (stored && SendStoredPassword(*stored)) return;
    // The stored password is filled in for the user to send; without one the command line
    // is emptied and masks what is typed.
    After([this, stored] { owner_.SetCommandLine(stored.value_or(QString()), true); });
}

bool ClusterSession::SendStoredPassword(const QString& password) {
    if (!settings_.sendStoredPassword || password.isEmpty() || !OneLine(password)) return false;
    // Sent once per login and never shown; asked again, the user types it.
    if (!SendLine(password, false)) return false;
    awaitingPassword_ = false;
    candidate_ = password;
    After([this] {
        Show(QStringLiteral("*** The stored password for ") + name_ +
             QStringLiteral(" was sent ***\r\n"));
    });
    return true;
}

void ClusterSession::CallsignAnswered() {
    if (!askPending_) return;
    askPending_ = false;
    if (!stream_.Held()) return;
    // With a callsign the held prompt is answered now; without one the rest of that text
    // is dropped, as before.
    const bool drop = settings_.callsign.isEmpty() || !connected_;
    Feed([this, drop] { stream_.ResumeHeld(drop); });
    // The prompt went with the dropped text: say why nothing answers it.
    if (drop && connected_)
        Show(QStringLiteral("*** No callsign set: Orvale does not answer the login of ") + Where() +
             QStringLiteral("; type the callsign, or set it in \"Setup\" > \"Options...\" "
                            "***\r\n"));
    DrainSocket(kDrainTurnBytes);
    if (closeDeferred_ && !stream_.Held() && !turnPending_) {
        closeDeferred_ = false;
        OnSocketClosed();
    }
}

void ClusterSession::LoginSucceeded() {
    if (loginDone_ || !connected_) return;
    loginDone_ = true;
    loginOpen_ = false;
    loginTimer_.Stop();
    awaitingPassword_ = false;
    // A password is stored only now that the node has taken it.
    if (candidate_ && settings_.storePasswords && candidate_ != offered_)
        password_list::Store(UrlFile(QStringLiteral("pwl.txt")), name_, *candidate_,
                             KnownClusterNames());
    candidate_.reset();
    // The waits start afresh only once this connection has lasted (JudgeEndedConnection).
    inUseSinceMs_ = clock_.NowMs();
    SendStartupCommands();
    // Views that tell a connection's state show it logged in now.
    owner_.SessionStateChanged();
}

void ClusterSession::SendStartupCommands() {
    for (const QString& command :
         startup_commands::For(UrlFile(QStringLiteral("startup.txt")), name_))
        if (!SendLine(command, true)) break;
}

bool ClusterSession::SendLine(const QString& text, bool echo) {
    const QString line = text + QLatin1Char('\n');
    if (socket_->SendText(line) <= 0) return false;
    stream_.AddTraffic(static_cast<std::uint64_t>(line.size()));
    if (echo && settings_.echoCommands) {
        // The node's command prompt first, then what was typed at it.
        Feed([this] { stream_.ShowPendingPrompt(); });
        Show(text + QStringLiteral("\r\n"));
    }
    owner_.CommandSent();
    return true;
}

ClusterSession::SendResult ClusterSession::SendCommand(const QString& text) {
    if (!connected_) return SendResult::NotConnected;
    QString trimmed = text;
    while (!trimmed.isEmpty() && trimmed.back().isSpace()) trimmed.chop(1);
    const bool password = awaitingPassword_ && !trimmed.isEmpty();
    // A password is never shown.
    const bool sent = SendLine(text, !password && !trimmed.isEmpty());
    if (!sent) owner_.CommandSent();
    if (password) {
        awaitingPassword_ = false;
        candidate_ = trimmed;
        ExtendLogin();
    }
    if (IsLogout(text)) userEnded_ = true;
    return sent ? SendResult::Sent : SendResult::Failed;
}

// --- Keep-alive and reconnection ------------------------------------------------------------

void ClusterSession::StartKeepAlive() {
    if (connected_ && settings_.keepAlive)
        keepAliveTimer_.Start(settings_.KeepAliveMs(), [this] { KeepAlive(); });
}

void ClusterSession::KeepAlive() {
    if (!connected_) {
        keepAliveTimer_.Stop();
        return;
    }
    if (socket_->SendText(QStringLiteral("\n")) < 1) {
        keepAliveTimer_.Stop();
        return;
    }
    stream_.AddTraffic(1);
    owner_.KeepAliveSent();
    StartKeepAlive();
    // A node answers a line end with its prompt; silence means the link is gone.
    if (settings_.reconnect && !deadLinkTimer_.IsActive())
        deadLinkTimer_.Start(kDeadLinkMs, [this] { OnDeadLink(); });
}

void ClusterSession::OnDeadLink() {
    if (!connected_ || socket_->Pending() > 0) return;
    EndConnection(QStringLiteral("\r\n") + TimeStamp() + QStringLiteral("\r\n*** No answer from ") +
                  Where() +
                  QStringLiteral(" since the keep-alive: the connection is lost ***\r\n"));
    ScheduleReconnect(JudgeEndedConnection());
}

bool ClusterSession::JudgeEndedConnection() {
    // Accepted and closed before the login went through: the node does not serve, and
    // counting it is what leads on to the fallback clusters.
    if (!inUseSinceMs_) return true;
    const std::int64_t lasted = clock_.NowMs() - *inUseSinceMs_;
    if (lasted >= kLastingMs) {
        retries_ = 0;
        failuresHere_ = 0;
    }
    if (loginDone_) quickCloses_ = lasted < kQuickCloseMs ? quickCloses_ + 1 : 0;
    return false;
}

std::int64_t ClusterSession::BackoffMs(int retry, double random) {
    std::int64_t wait = kFirstWaitMs;
    for (int i = 0; i < retry && wait < kLongestWaitMs; ++i) wait *= 2;
    wait = std::min(wait, kLongestWaitMs);
    const double spread = 0.9 + 0.2 * std::clamp(random, 0.0, 1.0);
    return std::min(static_cast<std::int64_t>(static_cast<double>(wait) * spread), kLongestWaitMs);
}

std::optional<ClusterSession::Target> ClusterSession::NextTarget() {
    if (targets_.empty()) {
        targets_.push_back(home_);
        const auto entries = cluster_list::Read(UrlFile(QStringLiteral("clusters.txt")));
        for (const QString& name : settings_.fallbackClusters) {
            if (name == home_.name) continue;
            if (auto e = cluster_list::Find(entries, name);
                e && !e->host.isEmpty() && e->port >= 10)
                targets_.push_back(Target{e->name, e->host, static_cast<unsigned>(e->port)});
            else
                Show(QStringLiteral("*** The fallback cluster ") + name +
                     QStringLiteral(" is not in clusters.txt ***\r\n"));
        }
        targetIndex_ = 0;
    }
    if (failuresHere_ >= kAttemptsPerCluster && targets_.size() > 1) {
        // A fallback that another connection of the program talks to already is passed
        // over (the same call logged in twice there would push one off); the cluster the
        // user chose is always worth another try.
        std::size_t next = (targetIndex_ + 1) % targets_.size();
        while (next != 0 && owner_.ClusterInUse(targets_[next].name))
            next = (next + 1) % targets_.size();
        targetIndex_ = next;
        failuresHere_ = 0;
        quickCloses_ = 0;
    }
    return targets_[targetIndex_];
}

void ClusterSession::ScheduleReconnect(bool attemptFailed) {
    if (!settings_.reconnect || userEnded_) {
        reconnecting_ = false;
        return;
    }
    if (targets_.empty()) {
        // The first drop: go back where the conversation was.
        home_ = Target{name_, host_, port_};
    }
    if (attemptFailed) ++failuresHere_;
    const std::optional<Target> next = NextTarget();
    if (!next) return;
    const bool moving = next->name != name_;
    std::int64_t wait = BackoffMs(retries_++, random_ ? random_() : 0.5);
    if (!moving && quickCloses_ >= kQuickClosesInARow) {
        // Let in and put out again at once: trying harder would only add to the node's load.
        wait = std::max(wait, kLongestWaitMs);
        Show(QStringLiteral("*** ") + Where() +
             QStringLiteral(" closed the connection within %1 s of the login %2 times running; "
                            "it is tried once every %3 minutes ***\r\n")
                 .arg(kQuickCloseMs / 1000)
                 .arg(quickCloses_)
                 .arg(kLongestWaitMs / 60000));
    }
    name_ = next->name;
    host_ = next->host;
    port_ = next->port;
    Show(QStringLiteral("*** ") +
         (moving ? QStringLiteral("Trying the fallback cluster ")
                 : QStringLiteral("Reconnecting to ")) +
         Where() + QStringLiteral(" in %1 s ***\r\n").arg((wait + 500) / 1000));
    reconnecting_ = true;
    reconnectTimer_.Start(wait, [this] { Reconnect(); });
    SetState(State::WaitingToReconnect);
}

void ClusterSession::Reconnect() {
    if (userEnded_ || !settings_.reconnect) return StopReconnecting();
    if (*connectRunning_) {
        reconnectTimer_.Start(kBusyRetryMs, [this] { Reconnect(); });
        return;
    }
    const Target target{name_, host_, port_};
    if (!StartAttempt(target)) {
        SetState(State::Closed);
        ScheduleReconnect(true);
    }
}

void ClusterSession::StopReconnecting() {
    reconnectTimer_.Stop();
    reconnecting_ = false;
    if (state_ == State::WaitingToReconnect) SetState(State::Closed);
}

// --- Helpers --------------------------------------------------------------------------------

void ClusterSession::Show(const QString& text) { owner_.ShowSessionText(ToLatin1String(text)); }

QString ClusterSession::Where() const {
    return name_ + QStringLiteral(" (") + host_ + QLatin1Char(':') + QString::number(port_) +
           QLatin1Char(')');
}

QString ClusterSession::TimeStamp() const {
    return FormatUtcTime("%c", std::time(nullptr)) + QStringLiteral(" GMT");
}

void ClusterSession::SetState(State state) {
    state_ = state;
    owner_.SessionStateChanged();
}
