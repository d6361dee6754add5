#include "DesktopNotifier.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QFileInfo>
#include <QVariantMap>
#include <QWidget>

namespace station {

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
// Notifications show a line of this length whole; a cluster line is at most about 80.
constexpr int kLongestBody = 200;
}  // namespace

DesktopNotifier::DesktopNotifier(QWidget* window, QObject* parent)
    : QObject(parent), window_(window) {}

bool DesktopNotifier::BusAvailable() {
    if (!bus_) {
        // Without a known session bus, libdbus would try to start one of its own: not for a
        // notification.
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") &&
            (runtime.isEmpty() || !QFileInfo::exists(runtime + QStringLiteral("/bus"))))
            return false;
        bus_ = QDBusConnection::sessionBus();
    }
    return bus_->isConnected();
}

bool DesktopNotifier::NotifyCustomAlert(const QString& spotLine) {
    return Notify(QStringLiteral("Custom alert"), spotLine);
}

bool DesktopNotifier::NotifyTalk(const QString& line) {
    return Notify(QStringLiteral("Talk"), line);
}

bool DesktopNotifier::NotifySpot(const QString& summary, const QString& spotLine) {
    return Notify(summary, spotLine);
}

bool DesktopNotifier::Notify(const QString& summary, const QString& line) {
    if (!enabled_) return false;
    if (window_ && window_->isActiveWindow()) return false;
    if (!BusAvailable()) return false;

    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("org.orvale.Orvale"));
    hints.insert(QStringLiteral("category"), QStringLiteral("im.received"));
    call << QStringLiteral("Orvale")                           // app_name
         << 0u                                                 // replaces_id
         << QStringLiteral("orvale")                           // app_icon
         << summary                                            // summary
         << line.trimmed().left(kLongestBody).toHtmlEscaped()  // body (may hold markup)
         << QStringList()                                      // actions
         << hints << -1;                                       // expire_timeout: the server's
    // Answers and errors (no service registered) are of no interest: nothing waits for them.
    auto* watcher = new QDBusPendingCallWatcher(bus_->asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, watcher, &QObject::deleteLater);
    return true;
}

}  // namespace station
