// The loopback HTTP(S) server of http_server.py, run by a test on a free port and stopped
// with it.
#pragma once

#include <QByteArrayList>
#include <QString>
#include <QTemporaryDir>

#include "ChildProcess.h"

class HttpTestServer {
public:
    // Serves /fixtures/ from `root`; with a certificate and key it speaks HTTPS.
    explicit HttpTestServer(const QString& root, const QString& certificate = {},
                            const QString& key = {}, unsigned port = 0);
    ~HttpTestServer();
    bool Running() const { return port_ != 0; }
    unsigned Port() const { return port_; }
    // "http://127.0.0.1:<port>" + path (https for a TLS server).
    QString Url(const QString& path, const QString& host = QStringLiteral("127.0.0.1")) const;

    // The bodies posted to /forms/ so far, byte for byte, oldest first.
    QByteArrayList Posts() const;
    // Forgets the recorded bodies.
    void ClearPosts();

    // Where the server and the fixtures live in the source tree.
    static QString SupportFolder();
    static QString Python();

private:
    QTemporaryDir records_;
    ChildProcess process_;
    unsigned port_ = 0;
    bool tls_ = false;
};
