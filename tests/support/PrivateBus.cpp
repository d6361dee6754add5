/*
 * Starts a private dbus-daemon whose socket lives in dir_ and reads the bus address it prints on
 * its standard output. address_ stays empty when the daemon does not start, and Up reports that.
 * Each named connection made by Connect is remembered and disconnected in the destructor, before
 * the daemon is killed. RecordingNotifications exports its slots at the notification path, takes
 * the service name and appends every Notify call to calls.
 */
#include "PrivateBus.h"

#include <QStandardPaths>

#include "Pump.h"

PrivateBus::PrivateBus() {
    daemon_.start(QStandardPaths::findExecutable("dbus-daemon"),
                  {"--session", "--nofork", "--nopidfile", "--print-address=1",
                   "--address=unix:dir=" + dir_.path()});
    // If the daemon does not start, address_ stays empty.
    if (!daemon_.waitForStarted()) return;
    // Events are pumped for up to 5 s until the address line can be read.
    PumpUntil([&] { return daemon_.canReadLine(); }, 5000);
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
}

PrivateBus::~PrivateBus() {
    for (const QString& name : names_) QDBusConnection::disconnectFromBus(name);
    daemon_.kill();
    daemon_.waitForFinished(3000);
}

QDBusConnection PrivateBus::Connect(const QString& name) {
    names_ << name;
    return QDBusConnection::connectToBus(address_, name);
}

bool RecordingNotifications::Register(QDBusConnection& connection) {
    return connection.registerObject("/org/freedesktop/Notifications", this,
                                     QDBusConnection::ExportAllSlots) &&
           connection.registerService("org.freedesktop.Notifications");
}

uint RecordingNotifications::Notify(const QString& app, uint, const QString& icon,
                                    const QString& summary, const QString& body, const QStringList&,
                                    const QVariantMap& hints, int) {
    calls.append({app, icon, summary, body, hints});
    // Returns the number of calls so far as the id, so the first notification gets 1, the second
    // 2.
    return static_cast<uint>(calls.size());
}
