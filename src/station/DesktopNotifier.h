// Raises a freedesktop notification (org.freedesktop.Notifications over the session D-Bus)
// for a custom alert, talk to the user or a needed spot while the program's window is not the
// active one.
// Without a session bus or a notification service it does nothing, silently: the sound and the
// marker remain.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class QWidget;

namespace station {

class DesktopNotifier : public QObject {
    Q_OBJECT
public:
    // `window` is the one whose activity is checked; nullptr counts as never active.
    explicit DesktopNotifier(QWidget* window, QObject* parent = nullptr);

    void SetEnabled(bool on) { enabled_ = on; }
    // Another bus than the session bus (tests run a private one).
    void SetBus(const QDBusConnection& bus) { bus_ = bus; }

    // The spot line of a custom alert; true when a notification was sent on its way. The
    // call does not wait for the service's answer.
    bool NotifyCustomAlert(const QString& spotLine);
    // Talk addressed to the user ("Q1UXN de Q1ABC: hello"), in the same way.
    bool NotifyTalk(const QString& line);
    // The same for a spot the operator's logs need: `summary` says how ("NEW BAND").
    bool NotifySpot(const QString& summary, const QString& spotLine);

private:
    bool BusAvailable();
    bool Notify(const QString& summary, const QString& line);

    QPointer<QWidget> window_;
    bool enabled_ = true;
    std::optional<QDBusConnection> bus_;
};

}  // namespace station
