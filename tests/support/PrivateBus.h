// A private D-Bus session bus (dbus-daemon --session on a socket of its own) for the test's
// life, and a notification service that records what it is asked to show.
#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QVariantMap>

class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    bool Up() const { return !address_.isEmpty(); }
    // A connection of its own to the bus, closed with the bus.
    QDBusConnection Connect(const QString& name);

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    QString address_;
    QStringList names_;
};

class RecordingNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Call {
        QString app, icon, summary, body;
        QVariantMap hints;
    };
    QList<Call> calls;

    // Owns org.freedesktop.Notifications on the connection.
    bool Register(QDBusConnection& connection);

public slots:
    uint Notify(const QString& app, uint replaces, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints,
                int timeout);
};
