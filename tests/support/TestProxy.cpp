/*
 * Runs tinyproxy on a loopback port with a configuration written into a temporary directory, and
 * stops it when destroyed. FreePort asks the kernel for an unused port and lets it go again. The
 * constructor writes the configuration for that port, starts the proxy and polls with Accepts
 * until it listens. When the proxy never listens, it tries another port, at most three in all.
 */
#include "TestProxy.h"

#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QFile>
#include <QThread>
#include <csignal>

namespace {

// Binding to port 0 lets the kernel pick a port; 0 comes back when binding or reading the address
// fails.
unsigned FreePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    unsigned port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

bool Accepts(unsigned port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

TestProxy::TestProxy(const QString& login, const QString& password) {
    // The port is free when asked; another program could take it before tinyproxy does, so
    // a few ports are tried.
    for (int attempt = 0; attempt < 3 && !running_; ++attempt) {
        port_ = FreePort();
        if (port_ == 0) continue;
        QFile config(dir_.filePath(QStringLiteral("tinyproxy.conf")));
        // Returns with Running() still false, trying no further port.
        if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
        QByteArray text = "Port " + QByteArray::number(port_) +
                          "\nListen 127.0.0.1\nTimeout 60\nMaxClients 20\n"
                          "Allow 127.0.0.1\nLogLevel Critical\n";
        if (!login.isEmpty())
            text += "BasicAuth " + login.toUtf8() + ' ' + password.toUtf8() + '\n';
        config.write(text);
        config.close();
        process_.setProcessChannelMode(QProcess::ForwardedChannels);
        // Should the test die, the proxy goes with it.
        process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        process_.start(QStringLiteral("tinyproxy"),
                       {QStringLiteral("-d"), QStringLiteral("-c"), config.fileName()});
        if (!process_.waitForStarted(10000)) return;
        // Up to 200 tries 50 ms apart, about 10 s, and only while the proxy process still runs.
        for (int i = 0; i < 200 && process_.state() == QProcess::Running; ++i) {
            if (Accepts(port_)) {
                running_ = true;
                break;
            }
            QThread::msleep(50);
        }
        if (!running_) {
            // A proxy that never listened is killed before the next port is tried.
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
}

TestProxy::~TestProxy() {
    // SIGTERM first; a kill only when the proxy has not ended within 10 s.
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(10000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}
