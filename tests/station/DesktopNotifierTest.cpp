// Desktop notifications over a private D-Bus session bus started by the test, with a
// notification service of our own that records what it is asked to show.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVariantMap>
#include <QWidget>

#include "station/DesktopNotifier.h"
#include "support/PrivateBus.h"
#include "support/Pump.h"

namespace {

const QString kSpot = "DX de SP5XYZ:    14025.0  K1ABC        CW 599 <up 2>               1353Z";

}  // namespace

TEST(DesktopNotifier, SendsTheSpotLineToTheNotificationService) {
    PrivateBus bus;
    ASSERT_TRUE(bus.Up()) << "dbus-daemon is needed";
    QDBusConnection service = bus.Connect("service");
    RecordingNotifications recorder;
    ASSERT_TRUE(recorder.Register(service));

    station::DesktopNotifier notifier(nullptr);
    notifier.SetBus(bus.Connect("client"));
    EXPECT_TRUE(notifier.NotifyCustomAlert(kSpot + "\r\n"));
    ASSERT_TRUE(PumpUntil([&] { return !recorder.calls.isEmpty(); }, 5000));
    const auto& call = recorder.calls.front();
    EXPECT_EQ(call.app, "Orvale");
    EXPECT_EQ(call.icon, "orvale");
    EXPECT_EQ(call.summary, "Custom alert");
    // Notification bodies may hold markup: the spot's own angle brackets stay text.
    EXPECT_EQ(call.body, QString(kSpot).toHtmlEscaped());
    EXPECT_EQ(call.hints.value("desktop-entry").toString(), "org.orvale.Orvale");

    // Turned off: nothing is sent.
    notifier.SetEnabled(false);
    EXPECT_FALSE(notifier.NotifyCustomAlert(kSpot));
    Pump(200);
    EXPECT_EQ(recorder.calls.size(), 1);
}

TEST(DesktopNotifier, SkipsTheActiveWindow) {
    PrivateBus bus;
    ASSERT_TRUE(bus.Up());
    QWidget window;
    window.show();
    window.activateWindow();
    if (!PumpUntil([&] { return window.isActiveWindow(); }, 2000))
        GTEST_SKIP() << "this platform does not activate windows";
    station::DesktopNotifier notifier(&window);
    notifier.SetBus(bus.Connect("client"));
    EXPECT_FALSE(notifier.NotifyCustomAlert(kSpot));
}

TEST(DesktopNotifier, WithoutAServiceOrABusNothingHappens) {
    // A bus without a notification service: the call goes out and its error is dropped.
    {
        PrivateBus bus;
        ASSERT_TRUE(bus.Up());
        station::DesktopNotifier notifier(nullptr);
        notifier.SetBus(bus.Connect("client"));
        EXPECT_TRUE(notifier.NotifyCustomAlert(kSpot));
        Pump(300);
    }
    // No session bus known at all: not even a try (libdbus would start a bus of its own).
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir empty;
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("XDG_RUNTIME_DIR", empty.path().toUtf8());
    station::DesktopNotifier notifier(nullptr);
    EXPECT_FALSE(notifier.NotifyCustomAlert(kSpot));
    if (!address.isEmpty()) qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    qputenv("XDG_RUNTIME_DIR", runtime);
}
