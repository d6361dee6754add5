/*
 * Drives rigctld from a worker thread that the constructor starts and the destructor stops.
 * Callers hand over settings and tune requests through fields guarded by lock_, then Wake the
 * worker through a condition variable and an eventfd. Run snapshots those fields and either tunes
 * or polls "f" once a second, each through Exchange and Command. Results return to the object's
 * thread as queued StatusMessage and FrequencyRead signals.
 */
#include "RigClient.h"

#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QMetaObject>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace station {

namespace {

using Clock = std::chrono::steady_clock;

// The time between frequency polls, counted from the start of the previous poll.
constexpr auto kPollInterval = std::chrono::seconds(1);
// A reply is a few short lines; a peer that sends far more is not rigctld.
constexpr int kLongestReply = 4096;

// Hamlib's error codes, as rigctld answers them with "RPRT -n".
QString ErrorName(int code) {
    // Indexed by the negated code: RPRT -9 gives n = 9, "command rejected by the radio". Index 0
    // stays empty because RPRT 0 means success.
    static const char* const names[] = {
        "",
        "invalid parameter",
        "invalid configuration",
        "out of memory",
        "not implemented",
        "communication timed out",
        "input/output error",
        "internal error",
        "protocol error",
        "command rejected by the radio",
        "argument truncated",
        "function not available",
        "VFO not targetable",
        "error talking on the bus",
        "collision on the bus",
        "invalid argument",
        "invalid VFO",
        "argument out of domain",
    };
    const int n = -code;
    // Codes beyond the table, and positive codes, fall back to plain "error".
    if (n > 0 && n < static_cast<int>(std::size(names))) return QString::fromLatin1(names[n]);
    return QStringLiteral("error");
}

// Exactly what was sent, to the Hz: "14025.0 kHz", "0.05 kHz".
QString FrequencyText(qint64 hz) { return KilohertzText(hz) + QStringLiteral(" kHz"); }

// A spot's frequency text as the status line may repeat it: it comes from a cluster or a web
// page, so control characters go and a long one is cut.
QString ShownText(const QString& text) {
    constexpr int kLongest = 24;
    QString shown;
    // Non-printing characters become '?'. Text over 24 characters is cut to 24 plus "...", so at
    // most 27 are shown.
    for (QChar c : text.trimmed()) shown += c.isPrint() ? c : QChar(u'?');
    if (shown.size() > kLongest) shown = shown.left(kLongest) + QStringLiteral("...");
    return shown;
}

QString ModeName(SpotMode mode, qint64 hz) {
    QByteArray command = ModeCommand(mode, hz);
    // The name is the word between the first and second space of the mode command. With no command
    // the name is empty, and Run reports the tune without a mode.
    return command.isEmpty() ? QString() : QString::fromLatin1(command.split(' ').value(1));
}

}  // namespace

RigClient::RigClient(QObject* parent) : QObject(parent) {
    // Non-blocking, so Run's drain read returns at once when the worker woke by timeout and the
    // counter is zero. It is created before the worker starts because that thread polls it.
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    worker_ = std::thread([this] { Run(); });
}

RigClient::~RigClient() {
    {
        std::lock_guard guard(lock_);
        // Set under the same lock Run checks it under, so the stop cannot slip in between Run's
        // check and its wait.
        stop_ = true;
    }
    Wake();
    if (worker_.joinable()) worker_.join();
    // Closed only after the join, since the worker polls and reads it until it returns.
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

void RigClient::Wake() {
    wake_.notify_all();
    // Each write adds one to the eventfd counter, and a single read takes all pending wake-ups at
    // once.
    if (wakeFd_ >= 0) {
        std::uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
    }
}

void RigClient::Configure(const StationSettings& settings) {
    {
        std::lock_guard guard(lock_);
        // Only the host, the port and the on/off switch force a reconnect. Polling and mode
        // keeping change without one.
        if (settings.rigHost != settings_.rigHost || settings.rigPort != settings_.rigPort ||
            settings.rigControl != settings_.rigControl)
            settingsChanged_ = true;
        settings_ = settings;
        // Turning rig control off discards a tune the worker has not yet taken.
        if (!settings_.rigControl) pending_.reset();
    }
    Wake();
}

bool RigClient::Enabled() const {
    std::lock_guard guard(lock_);
    return settings_.rigControl;
}

void RigClient::SetTimeout(std::chrono::milliseconds timeout) { timeoutMs_ = timeout.count(); }

bool RigClient::Tune(qint64 hz, SpotMode mode) {
    // Accepts 1 Hz up to 300 GHz, checked before taking the lock; values outside that range are
    // refused without a status message.
    if (hz <= 0 || hz > static_cast<qint64>(300e9)) return false;
    {
        std::lock_guard guard(lock_);
        if (!settings_.rigControl) return false;
        // A newer tune overwrites one still pending, so only the latest is sent.
        pending_ = TuneRequest{hz, mode};
    }
    Wake();
    return true;
}

bool RigClient::TuneTo(const QString& kilohertzText, SpotModes modes) {
    SpotMode mode = modes.named;
    {
        std::lock_guard guard(lock_);
        if (!settings_.rigControl) return false;
        // When the spot names no mode and keepRadioMode is on, the mode stays Unknown; otherwise
        // the band plan's mode is taken.
        if (mode == SpotMode::Unknown && !settings_.keepRadioMode) mode = modes.fromBandPlan;
    }
    const qint64 hz = KilohertzTextToHz(kilohertzText);
    // These failures are emitted directly on the caller's thread, unlike the worker's queued
    // results.
    if (hz <= 0) {
        // Said at once: the status line must not go on showing the last tune as if this one
        // had worked.
        const QString shown = ShownText(kilohertzText);
        if (shown.isEmpty()) {
            emit StatusMessage(QStringLiteral("Cannot tune: the spot gives no frequency"),
                               Outcome::Refused);
            return false;
        }
        const QString trimmed = kilohertzText.trimmed();
        bool number = std::all_of(trimmed.begin(), trimmed.end(),
                                  [](QChar c) { return c.isDigit() || c == u'.'; });
        const double kHz = number ? trimmed.toDouble(&number) : 0;
        const bool tooHigh = number && std::isfinite(kHz) && kHz > 300e6;
        emit StatusMessage(QStringLiteral("Cannot tune to %1 kHz: %2")
                               .arg(shown, tooHigh ? QStringLiteral("above 300 GHz")
                                                   : QStringLiteral("not a frequency")),
                           Outcome::Refused);
        return false;
    }
    return Tune(hz, mode);
}

void RigClient::Post(const QString& status, Outcome outcome) {
    // The queued invocation runs the emit on the object's thread, so slots never run on the
    // worker. The status and outcome are captured by value.
    QMetaObject::invokeMethod(
        this, [this, status, outcome] { emit StatusMessage(status, outcome); },
        Qt::QueuedConnection);
}

void RigClient::PostFrequency(qint64 hz) {
    QMetaObject::invokeMethod(
        this, [this, hz] { emit FrequencyRead(hz); }, Qt::QueuedConnection);
}

// Returns the socket's revents once it is ready, 0 at the deadline, POLLERR when poll fails, and
// -1 once stop_ is set. Other wake-ups are read off, and the wait resumes with the time left.
short RigClient::WaitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return 0;
        pollfd fds[2] = {{fd, events, 0}, {wakeFd_, POLLIN, 0}};
        const int rc = ::poll(fds, 2, static_cast<int>(left.count()));
        if (rc < 0 && errno != EINTR) return POLLERR;
        if (fds[0].revents) return fds[0].revents;
        if (fds[1].revents & POLLIN) {
            // A new request waits until this exchange is over; only the end stops it.
            std::uint64_t count;
            [[maybe_unused]] ssize_t n = ::read(wakeFd_, &count, sizeof count);
            std::lock_guard guard(lock_);
            if (stop_) return -1;
        }
    }
}

void RigClient::Disconnect() {
    if (socket_ >= 0) ::close(socket_);
    socket_ = -1;
    // A partial reply from the old connection must not be parsed as the start of the next one's.
    buffer_.clear();
}

bool RigClient::EnsureConnected(const QString& host, int port, QString* error) {
    if (socket_ >= 0) return true;
    const QString where = host + QLatin1Char(':') + QString::number(port);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const QByteArray service = QByteArray::number(port);
    if (::getaddrinfo(host.toUtf8().constData(), service.constData(), &hints, &found) != 0 ||
        !found) {
        *error = QStringLiteral("Rig control: the host %1 is unknown").arg(host);
        return false;
    }
    // This value stays when no socket could even be created, so that case reads as connection
    // refused.
    int lastErrno = ECONNREFUSED;
    bool timedOut = false;
    // Addresses are tried in resolver order until one connects. Each failure records its errno,
    // but any timeout takes precedence in the error message.
    for (addrinfo* a = found; a && socket_ < 0; a = a->ai_next) {
        int fd =
            ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        int rc = ::connect(fd, a->ai_addr, a->ai_addrlen);
        // A non-blocking connect reports completion as writability, and SO_ERROR then gives
        // success or the reason.
        if (rc != 0 && errno == EINPROGRESS) {
            const short ready =
                WaitFor(fd, POLLOUT, Clock::now() + std::chrono::milliseconds(timeoutMs_.load()));
            if (ready == 0) {
                timedOut = true;
                rc = -1;
            } else if (ready > 0) {
                int soError = 0;
                socklen_t len = sizeof soError;
                ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len);
                rc = soError == 0 ? 0 : -1;
                if (soError) errno = soError;
            } else {
                rc = -1;
                errno = EINTR;
            }
        }
        if (rc == 0) {
            socket_ = fd;
        } else {
            lastErrno = errno;
            ::close(fd);
        }
    }
    ::freeaddrinfo(found);
    if (socket_ >= 0) return true;
    if (timedOut)
        *error = QStringLiteral("Rig control: rigctld at %1 did not answer within %2 ms")
                     .arg(where)
                     .arg(timeoutMs_.load());
    else if (lastErrno == ECONNREFUSED)
        *error = QStringLiteral("Rig control: rigctld is not running at %1 (connection refused)")
                     .arg(where);
    else
        *error = QStringLiteral("Rig control: cannot reach rigctld at %1 (%2)")
                     .arg(where, QString::fromLocal8Bit(std::strerror(lastErrno)));
    return false;
}

// Sends one command and collects bytes until a line starting with "RPRT " is complete. With a
// buffer of "Frequency: 14025000\nRPRT 0\n", rprt is 20 and end is 26; the body is the first line
// and the code is 0. A nonzero code keeps the connection open and sets refused_.
std::optional<QByteArray> RigClient::Command(const QByteArray& command, const QString& where,
                                             QString* error) {
    // The extended protocol ('+') ends every reply, a read included, with an RPRT line.
    const QByteArray line = '+' + command + '\n';
    // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE. A short send
    // counts as closed before answering, so Exchange may retry.
    if (::send(socket_, line.constData(), static_cast<size_t>(line.size()), MSG_NOSIGNAL) !=
        line.size()) {
        closedUnanswered_ = true;
        *error = QStringLiteral("Rig control: rigctld at %1 closed the connection").arg(where);
        Disconnect();
        return std::nullopt;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs_.load());
    for (;;) {
        int rprt = buffer_.indexOf("RPRT ");
        while (rprt > 0 && buffer_.at(rprt - 1) != '\n') rprt = buffer_.indexOf("RPRT ", rprt + 1);
        const int end = rprt >= 0 ? buffer_.indexOf('\n', rprt) : -1;
        if (end >= 0) {
            const QByteArray body = buffer_.left(rprt);
            bool ok = false;
            const int code = buffer_.mid(rprt + 5, end - rprt - 5).trimmed().toInt(&ok);
            // Bytes after the RPRT line stay in buffer_ for the next command.
            buffer_.remove(0, end + 1);
            if (!ok) {
                *error = QStringLiteral(
                             "Rig control: rigctld at %1 gave an answer that is no "
                             "reply code")
                             .arg(where);
                Disconnect();
                return std::nullopt;
            }
            if (code != 0) {
                refused_ = true;
                *error = QStringLiteral("Rig control: the radio refused \"%1\" (RPRT %2, %3)")
                             .arg(QString::fromLatin1(command))
                             .arg(code)
                             .arg(ErrorName(code));
                return std::nullopt;
            }
            return body;
        }
        if (buffer_.size() > kLongestReply) {
            *error = QStringLiteral("Rig control: rigctld at %1 gave an answer that is too long")
                         .arg(where);
            Disconnect();
            return std::nullopt;
        }
        const short ready = WaitFor(socket_, POLLIN, deadline);
        if (ready == 0) {
            // A late reply would be taken for the next command's: start afresh.
            *error = QStringLiteral("Rig control: rigctld at %1 did not answer \"%2\" within %3 ms")
                         .arg(where, QString::fromLatin1(command))
                         .arg(timeoutMs_.load());
            Disconnect();
            return std::nullopt;
        }
        if (ready < 0) {
            *error = QStringLiteral("Rig control: stopped");
            Disconnect();
            return std::nullopt;
        }
        char chunk[1024];
        const ssize_t n = ::recv(socket_, chunk, sizeof chunk, 0);
        if (n <= 0) {
            // The connection counts as unanswered only if no byte of the reply had arrived.
            closedUnanswered_ = buffer_.isEmpty();
            *error = QStringLiteral("Rig control: rigctld at %1 closed the connection").arg(where);
            Disconnect();
            return std::nullopt;
        }
        buffer_.append(chunk, static_cast<qsizetype>(n));
    }
}

// Retries only when this attempt opened the connection and it closed before any reply byte. That
// allows at most three attempts, sleeping 25 ms and then 50 ms between them.
std::optional<QByteArray> RigClient::Exchange(const QByteArray& command,
                                              const StationSettings& settings, QString* error) {
    const QString where = settings.rigHost + QLatin1Char(':') + QString::number(settings.rigPort);
    for (int attempt = 0;; ++attempt) {
        const bool fresh = socket_ < 0;
        if (!EnsureConnected(settings.rigHost, settings.rigPort, error)) return std::nullopt;
        closedUnanswered_ = false;
        refused_ = false;
        std::optional<QByteArray> reply = Command(command, where, error);
        // rigctld now and then resets a connection it has just accepted, before any answer,
        // and may do so twice running: up to two more tries on a new one, a moment apart.
        if (reply || !fresh || !closedUnanswered_ || attempt >= 2) return reply;
        std::this_thread::sleep_for(std::chrono::milliseconds(25 * (attempt + 1)));
    }
}

// Waits under lock_ until a stop, a pending tune or a due poll. A tune wins over a poll in the
// same round; the poll follows on the next pass if it is still due.
void RigClient::Run() {
    auto nextPoll = Clock::now();
    QString lastPollError;
    for (;;) {
        StationSettings settings;
        std::optional<TuneRequest> request;
        bool poll = false;
        {
            std::unique_lock guard(lock_);
            for (;;) {
                if (stop_) {
                    Disconnect();
                    return;
                }
                // A changed host, port or switch closes the socket so the next exchange
                // reconnects. It also forgets the last poll error, so failures of the new setup
                // are shown.
                if (settingsChanged_) {
                    settingsChanged_ = false;
                    Disconnect();
                    lastPollError.clear();
                }
                if (pending_) break;
                const bool polling = settings_.rigControl && settings_.pollFrequency;
                if (polling && Clock::now() >= nextPoll) {
                    poll = true;
                    break;
                }
                if (polling)
                    wake_.wait_until(guard, nextPoll);
                else
                    wake_.wait(guard);
            }
            settings = settings_;
            request = pending_;
            pending_.reset();
        }
        // Drain the wake-ups that brought us here.
        std::uint64_t count;
        // Resets the eventfd counter, so wake-ups already handled here do not cost the next
        // WaitFor an extra pass.
        [[maybe_unused]] ssize_t drained = ::read(wakeFd_, &count, sizeof count);

        const QString where =
            settings.rigHost + QLatin1Char(':') + QString::number(settings.rigPort);
        QString error;
        if (request) {
            bool ok =
                Exchange("F " + QByteArray::number(request->hz), settings, &error).has_value();
            const QByteArray mode = ModeCommand(request->mode, request->hz);
            if (ok && !mode.isEmpty()) ok = Exchange(mode, settings, &error).has_value();
            if (ok) {
                QString text = QStringLiteral("Radio tuned to ") + FrequencyText(request->hz);
                const QString name = ModeName(request->mode, request->hz);
                if (!name.isEmpty()) text += QStringLiteral(", ") + name;
                Post(text, Outcome::Done);
                lastPollError.clear();
            } else {
                Post(error, refused_ ? Outcome::Refused : Outcome::Unreachable);
            }
            continue;
        }
        if (poll) {
            nextPoll = Clock::now() + kPollInterval;
            std::optional<QByteArray> body = Exchange("f", settings, &error);
            qint64 hz = 0;
            if (body) {
                for (const QByteArray& l : body->split('\n'))
                    if (l.startsWith("Frequency:")) hz = l.mid(10).trimmed().toLongLong();
                if (hz > 0) {
                    PostFrequency(hz);
                    lastPollError.clear();
                    continue;
                }
                error = QStringLiteral("Rig control: rigctld at %1 sent no frequency").arg(where);
            }
            // Once per kind of failure, not once a second.
            if (error != lastPollError) {
                lastPollError = error;
                Post(error, refused_ ? Outcome::Refused : Outcome::Unreachable);
                PostFrequency(0);
            }
        }
    }
}

}  // namespace station
