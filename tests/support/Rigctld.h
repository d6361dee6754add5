// Hamlib's rigctld with its dummy rig on loopback, for tests of tuning the radio.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

// A loopback port nobody listens on right now.
int FreeLoopbackPort();

class Rigctld {
public:
    explicit Rigctld(int port, QStringList extra = {});
    ~Rigctld();
    bool Ready() const { return ready_; }
    int Port() const { return port_; }
    void Kill();
    // A plain-protocol question on a connection of its own, as a second program would ask:
    // "f" answers the frequency in Hz, "m" the mode and passband on two lines.
    static QByteArray Ask(int port, const QByteArray& command);

private:
    int port_;
    QProcess process_;
    bool ready_ = false;
};
