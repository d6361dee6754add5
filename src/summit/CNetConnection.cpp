/*
 * Runs one reachability attempt at a time. Connect parses the URL, picks either its host and port
 * or the proxy's, and opens a TCP socket with a single-shot timer as the limit. Socket signals and
 * the timer set lastStatus_ and call the virtual hooks, and a connection is dropped as soon as it
 * is made. Every way out except destruction goes through End, which running_ guards so that
 * OnReleased and Released come once per attempt. CNetConnectionLog overrides the hooks to add CR
 * LF lines to a text kept in memory and to copy that text into a text field.
 */
#include "CNetConnection.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTcpSocket>

#include "HttpUrl.h"

CNetConnection::CNetConnection(QObject* parent) : QObject(parent) {
    timeout_.setSingleShot(true);
    // Reported as a timeout failure. The seconds are derived from the milliseconds, so 10000 ms
    // reads as 10.
    connect(&timeout_, &QTimer::timeout, this, [this] {
        Fail(kErrorTimedOut, QStringLiteral("No answer from %1 within %2 seconds")
                                 .arg(host_)
                                 .arg(timeoutMs_ / 1000.0));
    });
}

CNetConnection::~CNetConnection() {
    // A derived class is gone by now: end quietly.
    timeout_.stop();
    if (socket_) {
        // Signals are cut before the abort, so nothing the abort emits reaches a lambda of this
        // half-destroyed object.
        socket_->disconnect(this);
        socket_->abort();
    }
}

void CNetConnection::SetProxy(const QString& address, const QString& port) {
    proxyAddress_ = address.trimmed();
    proxyPort_ = port.trimmed();
}

std::int32_t CNetConnection::Connect(const QString& url, bool useProxy) {
    std::optional<summit::HttpUrl> parsed = summit::ParseHttpUrl(url.trimmed());
    // A URL that cannot be parsed returns before Stop: a running attempt is left alone and no hook
    // runs.
    if (!parsed) return kErrorInvalidUrl;
    // An earlier attempt is ended first, so its release is reported before the state below is
    // reset for the new one.
    Stop();
    useProxy_ = useProxy;
    proxyInUse_ = false;
    proxyServer_.clear();
    errorReport_.clear();
    lastStatus_ = 0;
    QString host = parsed->host;
    quint16 port = parsed->port;
    // Asking for a proxy when no proxy address is set falls back to the URL's own host.
    // proxyServer_ then stays empty, and that is how the hooks tell the two cases apart.
    if (useProxy && !proxyAddress_.isEmpty()) {
        // Uses lastIndexOf and colon > 0. "proxy:8080" gives host "proxy" and port 8080. An
        // address with no colon, or one that starts with ':', is kept whole as the host and takes
        // the separate port text.
        const qsizetype colon = proxyAddress_.lastIndexOf(QLatin1Char(':'));
        host = colon > 0 ? proxyAddress_.left(colon) : proxyAddress_;
        const QString portText = colon > 0 ? proxyAddress_.mid(colon + 1) : proxyPort_;
        const uint value = portText.toUInt();
        // A port that is missing, not a number, zero or above 65535 becomes 80. For example,
        // "99999" makes proxyServer_ read "host:80".
        port = value > 0 && value <= 65535 ? static_cast<quint16>(value) : 80;
        proxyServer_ = host + QLatin1Char(':') + QString::number(port);
    }
    host_ = host;
    running_ = true;
    socket_ = new QTcpSocket(this);
    connect(socket_, &QTcpSocket::hostFound, this, [this] {
        lastStatus_ = kWaiting;
        // A non-zero hook result ends the attempt. The base OnWaiting returns 0.
        if (OnStatus(kWaiting) != 0) End();
    });
    connect(socket_, &QTcpSocket::connected, this, [this] {
        timeout_.stop();
        // The proxy counts as used only once a connection was made, so a failed attempt never
        // reports a proxy.
        proxyInUse_ = !proxyServer_.isEmpty();
        lastStatus_ = kConnected;
        // The connection was only the proof that the way is open: it is closed at once and
        // the attempt stays "connected" until it is stopped.
        socket_->disconnect(this);
        // Signals are cut before the abort, so the deliberate close is not reported as an error or
        // a disconnect.
        socket_->abort();
        if (OnStatus(kConnected) != 0) End();
    });
    connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        // Any socket error not mapped below counts as a general network error. The words come from
        // the socket.
        std::int32_t status = kErrorNetwork;
        if (e == QAbstractSocket::HostNotFoundError) status = kErrorHostNotFound;
        if (e == QAbstractSocket::ConnectionRefusedError) status = kErrorRefused;
        if (e == QAbstractSocket::SocketTimeoutError) status = kErrorTimedOut;
        Fail(status, QStringLiteral("%1: %2").arg(host_, socket_->errorString()));
    });
    // A non-zero OnEstablishing cancels before any connection is tried. Connect still returns 0,
    // and End reports the release.
    if (OnEstablishing() != 0) {
        End();
        return 0;
    }
    // The timer starts before connectToHost, so the limit covers name lookup as well.
    timeout_.start(timeoutMs_);
    socket_->connectToHost(host, port);
    return 0;
}

int CNetConnection::OnStatus(std::int32_t status) {
    // The checks run in this order: the disconnect bit, then an exact kConnected, then the waiting
    // bit. For example, 0x20 reaches OnDisconnected, 0x30 reaches OnError and 0x40 reaches
    // OnWaiting. Any other value returns 0.
    if (status & kDisconnected) return status == kDisconnected ? OnDisconnected() : OnError();
    if (status == kConnected) return OnConnected();
    if (status & kWaiting) return OnWaiting();
    return 0;
}

void CNetConnection::Fail(std::int32_t status, const QString& report) {
    // Reports that come after End are ignored, for example a socket error arriving after a timeout
    // has already failed the attempt.
    if (!running_) return;
    timeout_.stop();
    lastStatus_ = status;
    errorReport_ = report;
    // The hook's result is not used: a failure always ends the attempt.
    OnError();
    End();
}

void CNetConnection::Stop() {
    if (running_) End();
}

void CNetConnection::End() {
    // This guard makes End run once per attempt, however many ways out fire.
    if (!running_) return;
    running_ = false;
    timeout_.stop();
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
        // deleteLater is used because End can run inside a handler of this same socket's signal.
        socket_->deleteLater();
        socket_ = nullptr;
    }
    OnReleased();
    emit Released();
}

// ---- the dialog's log ----

void CNetConnectionLog::Append(const QString& text) {
    // log_ keeps every line since construction, and the field is rewritten whole each time.
    log_ += text;
    if (!field_) return;
    // The field shows one break a line; the log keeps the texts as written.
    QString shown = log_;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    field_->setPlainText(shown);
    // Scrolls to the bottom so the newest line is in view.
    field_->verticalScrollBar()->setValue(field_->verticalScrollBar()->maximum());
}

int CNetConnectionLog::OnEstablishing() {
    // "Use Proxy" with no proxy set up goes directly: the log must not say otherwise.
    if (UseProxy() && ProxyServer().isEmpty())
        Append(
            QStringLiteral("\r\nEstablishing Internet connection, without proxy (none is "
                           "set up in the Connection Options)...\r\n"));
    else
        Append(QStringLiteral("\r\nEstablishing Internet connection, %1 proxy...\r\n")
                   .arg(UseProxy() ? QStringLiteral("using") : QStringLiteral("without")));
    return CNetConnection::OnEstablishing();
}

int CNetConnectionLog::OnError() {
    const std::int32_t status = LastStatus();
    // Negative statuses print as eight hex digits, so kErrorTimedOut shows as 0x80040003. Other
    // statuses print in decimal.
    if (status < 0)
        Append(QStringLiteral("Encountered Error 0x%1\r\n")
                   .arg(static_cast<std::uint32_t>(status), 8, 16, QLatin1Char('0')));
    else
        Append(QStringLiteral("Encountered state : %1\r\n").arg(status));
    // What the error means, where the device would show its own report.
    if (!ErrorReport().isEmpty()) Append(ErrorReport() + QStringLiteral("\r\n"));
    return CNetConnection::OnError();
}

int CNetConnectionLog::OnConnected() {
    // The base result is taken first, but the line is written either way and that result is
    // returned, so a non-zero base still ends the attempt.
    const int result = CNetConnection::OnConnected();
    if (ProxyInUse())
        Append(QStringLiteral("Connected to network via proxy: %1 successfully\r\n")
                   .arg(ProxyServer()));
    else
        Append(QStringLiteral("Connected directly to the network successfully\r\n"));
    return result;
}

int CNetConnectionLog::OnDisconnected() {
    Append(QStringLiteral("We are disconnected\r\n"));
    // -1 makes the caller end the attempt.
    return -1;
}

int CNetConnectionLog::OnWaiting() {
    Append(QStringLiteral("We are waiting for the connection\r\n"));
    return 0;
}

int CNetConnectionLog::OnReleased() {
    Append(QStringLiteral("Connection released\r\n"));
    return CNetConnection::OnReleased();
}
