// Owns the program's station services for the main window's life: the rig client and the
// desktop notifier, registered for the pages, and the status line that tells their news.
#pragma once

#include <QObject>
#include <chrono>
#include <memory>

#include "RigClient.h"

class QLabel;
class QMainWindow;

namespace station {

class DesktopNotifier;

class StationServices : public QObject {
    Q_OBJECT
public:
    explicit StationServices(QMainWindow* window);
    ~StationServices() override;

    // Reads the stored settings again and applies them (after the settings dialog's OK).
    void Reload();
    RigClient* Rig() const { return rig_.get(); }
    DesktopNotifier* Notifier() const { return notifier_.get(); }
    // How long good news ("Radio tuned to ...") stays in the status line; failures stay until
    // the next successful tune, or for a rigctld that could not be reached, the next reading.
    void SetNewsDuration(std::chrono::milliseconds duration);

signals:
    // The settings were read again: services of other parts (the spot relay) follow them.
    void SettingsReloaded();

private:
    void ShowStatus(const QString& text, RigClient::Outcome outcome);
    void ShowFrequency(qint64 hz);

    QMainWindow* window_;
    QLabel* frequency_ = nullptr;
    int newsMs_ = 15000;
    QString failure_;  // the rig failure in the status line, until something clears it
    bool failureUnreachable_ = false;
    std::unique_ptr<RigClient> rig_;
    std::unique_ptr<DesktopNotifier> notifier_;
};

}  // namespace station
