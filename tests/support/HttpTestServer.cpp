/*
 * Runs the Python test server http_server.py as a child process and reads the port it serves on.
 * The constructor passes the root, the requested port, a temporary records folder and, for TLS,
 * the certificate and key. It then reads the server's first output line as the port. port_ stays 0
 * when the start fails or no line comes within 20 s, and Running reports exactly that. Posts and
 * ClearPosts work on the post-* files the server writes into records_.
 */
#include "HttpTestServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

QString HttpTestServer::SupportFolder() {
    QByteArray source = qgetenv("ORVALE_SOURCE_DIR");
    // The environment variable, when set, takes over from the folder built into the test binary.
    if (!source.isEmpty()) return QString::fromLocal8Bit(source) + QStringLiteral("/tests/support");
    return QStringLiteral(ORVALE_TEST_SOURCE_DIR "/tests/support");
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
    QStringList args{SupportFolder() + QStringLiteral("/http_server.py"),
                     QStringLiteral("--root"),
                     root,
                     QStringLiteral("--port"),
                     QString::number(port),
                     QStringLiteral("--record"),
                     records_.path()};
    if (tls_) args << QStringLiteral("--cert") << certificate << QStringLiteral("--key") << key;
    std::vector<std::string> arguments;
    for (const QString& a : args) arguments.push_back(a.toStdString());
    // When the start fails, port_ stays 0 and Running answers false.
    if (!process_.Start(Python().toStdString(), arguments)) return;
    std::string line;
    if (process_.ReadLine(line, std::chrono::seconds(20)))
        port_ = QString::fromStdString(line).trimmed().toUInt();
}

HttpTestServer::~HttpTestServer() { process_.Finish(std::chrono::seconds(10)); }

QString HttpTestServer::Url(const QString& path, const QString& host) const {
    return (tls_ ? QStringLiteral("https://") : QStringLiteral("http://")) + host +
           QLatin1Char(':') + QString::number(port_) + path;
}

QByteArrayList HttpTestServer::Posts() const {
    QDir dir(records_.path());
    QStringList names = dir.entryList({QStringLiteral("post-*")}, QDir::Files);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        // mid(5) skips "post-" and compares the numbers, so post-9 comes before post-10; plain
        // name order would put post-10 first.
        return a.mid(5).toInt() < b.mid(5).toInt();
    });
    QByteArrayList posts;
    for (const QString& name : names) {
        QFile f(dir.filePath(name));
        // A record that cannot be opened is skipped, so the list can be shorter than the number of
        // files.
        if (f.open(QIODevice::ReadOnly)) posts << f.readAll();
    }
    return posts;
}

void HttpTestServer::ClearPosts() {
    QDir dir(records_.path());
    for (const QString& name : dir.entryList({QStringLiteral("post-*")}, QDir::Files))
        dir.remove(name);
}
