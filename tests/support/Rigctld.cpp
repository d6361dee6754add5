#include "Rigctld.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QStandardPaths>
#include <algorithm>
#include <chrono>
#include <thread>

#include "LoopbackServer.h"
#include "Pump.h"

int FreeLoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

QByteArray Rigctld::Ask(int port, const QByteArray& command) {
    // rigctld now and then resets a connection it has just accepted, before it answers, and
    // may do so a few times running: ask again on a new one after a short pause. A daemon
    // that is only silent is not asked again.
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(25 * attempt));
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(fd);
            return "<no connection>";
        }
        LoopbackServer::SendAll(fd, command.toStdString() + "\n");
        // The mode comes on two lines (mode, passband), everything else on one.
        const int lines = command == "m" ? 2 : 1;
        std::string reply;
        bool closed = false;
        while (std::count(reply.begin(), reply.end(), '\n') < lines) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 3000) <= 0) break;
            char buffer[256];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                closed = true;
                break;
            }
            reply.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(fd);
        if (!reply.empty() || !closed) return QByteArray::fromStdString(reply).trimmed();
    }
    return {};
}

Rigctld::Rigctld(int port, QStringList extra) : port_(port) {
    const QString program = QStandardPaths::findExecutable("rigctld");
    if (program.isEmpty()) return;
    process_.start(program,
                   QStringList{"-m", "1", "-T", "127.0.0.1", "-t", QString::number(port)} + extra);
    if (!process_.waitForStarted()) return;
    ready_ = PumpUntil([&] { return Ask(port_, "f") != "<no connection>"; }, 5000);
}

Rigctld::~Rigctld() { Kill(); }

void Rigctld::Kill() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(3000);
}
