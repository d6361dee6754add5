#include "HttpTestServer.h"

#include <QFileInfo>

QString HttpTestServer::SupportFolder() {
    QByteArray source = qgetenv("ORVALE_SOURCE_DIR");
    if (!source.isEmpty()) return QString::fromLocal8Bit(source) + QStringLiteral("/tests/support");
    return QFileInfo(QStringLiteral(__FILE__)).absolutePath();
}

// Debian's own interpreter when it is there: a user's version manager may not be set up in CI.
QString HttpTestServer::Python() {
    if (QFileInfo::exists(QStringLiteral("/usr/bin/python3")))
        return QStringLiteral("/usr/bin/python3");
    return QStringLiteral("python3");
}

HttpTestServer::HttpTestServer(const QString& root, const QString& certificate, const QString& key,
                               unsigned port)
    : tls_(!certificate.isEmpty()) {
    QStringList args{SupportFolder() + QStringLiteral("/http_server.py"), QStringLiteral("--root"),
                     root, QStringLiteral("--port"), QString::number(port)};
    if (tls_) args << QStringLiteral("--cert") << certificate << QStringLiteral("--key") << key;
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(Python(), args);
    if (!process_.waitForStarted(20000)) return;
    while (!process_.canReadLine() && process_.state() == QProcess::Running)
        if (!process_.waitForReadyRead(20000)) break;
    if (process_.canReadLine()) port_ = process_.readLine().trimmed().toUInt();
}

HttpTestServer::~HttpTestServer() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.closeWriteChannel();
    if (!process_.waitForFinished(10000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QString HttpTestServer::Url(const QString& path, const QString& host) const {
    return (tls_ ? QStringLiteral("https://") : QStringLiteral("http://")) + host +
           QLatin1Char(':') + QString::number(port_) + path;
}
