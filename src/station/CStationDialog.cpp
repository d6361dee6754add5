#include "CStationDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "StationSettings.h"
#include "platform/MessageBox.h"

namespace station {

CStationDialog::CStationDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Station"));
    const StationSettings s = StationSettings::Load();

    rigControl_ = new QCheckBox(QStringLiteral("Tune the radio through rigctld"), this);
    rigControl_->setChecked(s.rigControl);
    host_ = new QLineEdit(s.rigHost, this);
    host_->setAccessibleName(QStringLiteral("rigctld host"));
    port_ = new QSpinBox(this);
    port_->setRange(1, 65535);
    port_->setValue(s.rigPort);
    port_->setAccessibleName(QStringLiteral("rigctld port"));
    poll_ = new QCheckBox(QStringLiteral("Show the radio's frequency"), this);
    poll_->setChecked(s.pollFrequency);
    keepMode_ = new QCheckBox(QStringLiteral("Keep the radio's mode when a spot names none"), this);
    keepMode_->setChecked(s.keepRadioMode);
    notifications_ = new QCheckBox(QStringLiteral("Desktop notifications for custom alerts"), this);
    notifications_->setChecked(s.desktopNotifications);

    auto* form = new QFormLayout;
    auto* hostLabel = new QLabel(QStringLiteral("&Host:"), this);
    hostLabel->setBuddy(host_);
    auto* portLabel = new QLabel(QStringLiteral("&Port:"), this);
    portLabel->setBuddy(port_);
    form->addRow(hostLabel, host_);
    form->addRow(portLabel, port_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CStationDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CStationDialog::reject);
    connect(rigControl_, &QCheckBox::toggled, this, &CStationDialog::UpdateEnabled);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rigControl_);
    layout->addLayout(form);
    layout->addWidget(poll_);
    layout->addWidget(keepMode_);
    layout->addWidget(notifications_);
    layout->addWidget(buttons);
    UpdateEnabled();
}

void CStationDialog::UpdateEnabled() {
    const bool on = rigControl_->isChecked();
    host_->setEnabled(on);
    port_->setEnabled(on);
    poll_->setEnabled(on);
    keepMode_->setEnabled(on);
}

void CStationDialog::accept() {
    StationSettings s = StationSettings::Load();
    s.rigControl = rigControl_->isChecked();
    s.rigHost = host_->text().trimmed();
    s.rigPort = port_->value();
    s.pollFrequency = poll_->isChecked();
    s.keepRadioMode = keepMode_->isChecked();
    s.desktopNotifications = notifications_->isChecked();
    if (s.rigHost.isEmpty()) {
        platform::ShowMessageBox(this, QStringLiteral("Please enter the host of rigctld."),
                                 platform::BoxIcon::Exclamation);
        return;
    }
    if (!s.Save()) {
        platform::ShowMessageBox(this, QStringLiteral("The settings could not be stored."),
                                 platform::BoxIcon::Error);
        return;
    }
    QDialog::accept();
}

}  // namespace station
