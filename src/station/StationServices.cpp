#include "StationServices.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

#include "DesktopNotifier.h"
#include "RigClient.h"
#include "Station.h"

namespace station {

StationServices::StationServices(QMainWindow* window) : QObject(window), window_(window) {
    rig_ = std::make_unique<RigClient>();
    notifier_ = std::make_unique<DesktopNotifier>(window);
    connect(rig_.get(), &RigClient::StatusMessage, this, &StationServices::ShowStatus);
    connect(rig_.get(), &RigClient::FrequencyRead, this, &StationServices::ShowFrequency);
    SetRig(rig_.get());
    SetNotifier(notifier_.get());
    SetServices(this);
    Reload();
}

StationServices::~StationServices() {
    if (station::Rig() == rig_.get()) SetRig(nullptr);
    if (station::Notifier() == notifier_.get()) SetNotifier(nullptr);
    if (station::Services() == this) SetServices(nullptr);
}

void StationServices::Reload() {
    const StationSettings settings = StationSettings::Load();
    rig_->Configure(settings);
    notifier_->SetEnabled(settings.desktopNotifications);
    if (frequency_ && !(settings.rigControl && settings.pollFrequency)) frequency_->clear();
    emit SettingsReloaded();
}

void StationServices::SetNewsDuration(std::chrono::milliseconds duration) {
    newsMs_ = static_cast<int>(duration.count());
}

void StationServices::ShowStatus(const QString& text, RigClient::Outcome outcome) {
    QStatusBar* bar = window_->statusBar();
    if (outcome == RigClient::Outcome::Done) {
        failure_.clear();
        bar->showMessage(text, newsMs_);
        return;
    }
    // A failure stays until the radio works again: an operator back at the desk must still
    // see why the last tune did nothing.
    failure_ = text;
    failureUnreachable_ = outcome == RigClient::Outcome::Unreachable;
    bar->showMessage(text);
}

void StationServices::ShowFrequency(qint64 hz) {
    // A frequency read means rigctld answers again; a refusal of the radio's still stands.
    if (hz > 0 && failureUnreachable_ && !failure_.isEmpty()) {
        if (window_->statusBar()->currentMessage() == failure_)
            window_->statusBar()->clearMessage();
        failure_.clear();
    }
    if (!frequency_) {
        frequency_ = new QLabel(window_);
        frequency_->setAccessibleName(QStringLiteral("Radio frequency"));
        window_->statusBar()->addPermanentWidget(frequency_);
    }
    const QString text = hz > 0
                             ? QStringLiteral("Radio %1 kHz")
                                   .arg(QString::number(static_cast<double>(hz) / 1000.0, 'f', 1))
                             : QString();
    frequency_->setText(text);
    // A screen reader reads the name: the frequency itself while one is known.
    frequency_->setAccessibleName(text.isEmpty() ? QStringLiteral("Radio frequency") : text);
}

}  // namespace station
