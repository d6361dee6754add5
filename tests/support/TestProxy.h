// Debian's tinyproxy on a free loopback port with a configuration of our own, for tests of
// the HTTP engine's proxy access.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class TestProxy {
public:
    // With a login, the proxy asks for it (407) before it forwards anything.
    explicit TestProxy(const QString& login = {}, const QString& password = {});
    ~TestProxy();
    bool Running() const { return running_; }
    unsigned Port() const { return port_; }

private:
    QTemporaryDir dir_;
    QProcess process_;
    unsigned port_ = 0;
    bool running_ = false;
};
