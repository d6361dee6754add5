/*
 * Builds a dialog for rig control through rigctld, desktop notifications and the spot relay,
 * filling every control from the stored StationSettings. Toggling either main check box runs
 * UpdateEnabled, which greys out the controls that depend on it. On OK, accept reads the controls
 * back into freshly loaded settings. It refuses a relay address that is no IPv4 address, and an
 * empty host, with a message and keeps the dialog open. The dialog closes only after the settings
 * were saved.
 */
#include "CStationDialog.h"

#include <arpa/inet.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "StationSettings.h"
#include "platform/MessageBox.h"

namespace station {

namespace {
bool IsIpv4Address(const QString& text) {
    in_addr address{};
    return ::inet_pton(AF_INET, text.toLatin1().constData(), &address) == 1;
}
}  // namespace

// Without cluster names, the forward box offers only "(none)" plus any stored name.
CStationDialog::CStationDialog(QWidget* parent) : CStationDialog(QStringList(), parent) {}

CStationDialog::CStationDialog(const QStringList& clusterNames, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Station"));
    const StationSettings s = StationSettings::Load();

    rigControl_ = new QCheckBox(QStringLiteral("Tune the radio through rigctld"), this);
    rigControl_->setChecked(s.rigControl);
    host_ = new QLineEdit(s.rigHost, this);
    host_->setAccessibleName(QStringLiteral("rigctld host"));
    port_ = new QSpinBox(this);
    // The range keeps 0 unselectable, and QSpinBox clamps a stored port that lies outside it.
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

    // The spot relay.
    relay_ = new QCheckBox(QStringLiteral("Spot Relay"), this);
    relay_->setChecked(s.spotRelay);
    relayAddress_ = new QLineEdit(s.spotRelayAddress, this);
    relayAddress_->setAccessibleName(QStringLiteral("Relay address"));
    relayPort_ = new QSpinBox(this);
    relayPort_->setRange(1, 65535);
    relayPort_->setValue(s.spotRelayPort);
    relayPort_->setAccessibleName(QStringLiteral("Relay port"));
    relayAnnouncements_ = new QCheckBox(QStringLiteral("Relay announcements"), this);
    relayAnnouncements_->setChecked(s.spotRelayAnnouncements);
    relayForward_ = new QComboBox(this);
    relayForward_->setAccessibleName(QStringLiteral("Cluster for client lines"));
    relayForward_->addItem(QStringLiteral("(none)"));
    relayForward_->addItems(clusterNames);
    // A stored forward cluster that is not in the list is appended, so it stays selected and
    // survives accept. With no stored name the box stays on "(none)" at index 0.
    if (!s.spotRelayForward.isEmpty()) {
        if (relayForward_->findText(s.spotRelayForward) < 0)
            relayForward_->addItem(s.spotRelayForward);
        relayForward_->setCurrentIndex(relayForward_->findText(s.spotRelayForward));
    }
    auto* relayBox = new QGroupBox(QStringLiteral("Logging programs"), this);
    auto* relayLayout = new QVBoxLayout(relayBox);
    relayLayout->addWidget(relay_);
    auto* relayForm = new QFormLayout;
    auto* addressLabel = new QLabel(QStringLiteral("A&ddress:"), relayBox);
    addressLabel->setBuddy(relayAddress_);
    auto* relayPortLabel = new QLabel(QStringLiteral("P&ort:"), relayBox);
    relayPortLabel->setBuddy(relayPort_);
    auto* forwardLabel = new QLabel(QStringLiteral("Client &lines to:"), relayBox);
    forwardLabel->setBuddy(relayForward_);
    relayForm->addRow(addressLabel, relayAddress_);
    relayForm->addRow(relayPortLabel, relayPort_);
    relayForm->addRow(forwardLabel, relayForward_);
    relayLayout->addLayout(relayForm);
    relayLayout->addWidget(relayAnnouncements_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CStationDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CStationDialog::reject);
    connect(rigControl_, &QCheckBox::toggled, this, &CStationDialog::UpdateEnabled);
    connect(relay_, &QCheckBox::toggled, this, &CStationDialog::UpdateEnabled);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rigControl_);
    layout->addLayout(form);
    layout->addWidget(poll_);
    layout->addWidget(keepMode_);
    layout->addWidget(notifications_);
    layout->addWidget(relayBox);
    layout->addWidget(buttons);
    // Runs once here so the initial enabled state matches the loaded check boxes; afterwards the
    // toggled signals keep it current.
    UpdateEnabled();
}

void CStationDialog::UpdateEnabled() {
    const bool on = rigControl_->isChecked();
    host_->setEnabled(on);
    port_->setEnabled(on);
    poll_->setEnabled(on);
    keepMode_->setEnabled(on);
    const bool relay = relay_->isChecked();
    // The relay fields follow only the relay box, whatever rig control is set to.
    for (QWidget* w : std::initializer_list<QWidget*>{relayAddress_, relayPort_,
                                                      relayAnnouncements_, relayForward_})
        w->setEnabled(relay);
}

void CStationDialog::accept() {
    // Loading first means any stored fields not set below keep their values when saved.
    StationSettings s = StationSettings::Load();
    s.rigControl = rigControl_->isChecked();
    // Trimmed, so a host of only spaces counts as empty in the check below.
    s.rigHost = host_->text().trimmed();
    s.rigPort = port_->value();
    s.pollFrequency = poll_->isChecked();
    s.keepRadioMode = keepMode_->isChecked();
    s.desktopNotifications = notifications_->isChecked();
    s.spotRelay = relay_->isChecked();
    s.spotRelayAddress = relayAddress_->text().trimmed();
    s.spotRelayPort = relayPort_->value();
    s.spotRelayAnnouncements = relayAnnouncements_->isChecked();
    // Index 0 is "(none)" and stores an empty name.
    s.spotRelayForward =
        relayForward_->currentIndex() > 0 ? relayForward_->currentText() : QString();
    // The relay address is checked first, and only while the relay is on. Returning without
    // QDialog::accept leaves the dialog open with the entries kept.
    if (s.spotRelay && !IsIpv4Address(s.spotRelayAddress)) {
        platform::ShowMessageBox(
            this,
            QStringLiteral("Please enter the relay's address as an IPv4 address (127.0.0.1)."),
            platform::BoxIcon::Exclamation);
        return;
    }
    // The host is required whether or not rig control is checked.
    if (s.rigHost.isEmpty()) {
        platform::ShowMessageBox(this, QStringLiteral("Please enter the host of rigctld."),
                                 platform::BoxIcon::Exclamation);
        return;
    }
    // The dialog closes only once Save reports success.
    if (!s.Save()) {
        platform::ShowMessageBox(this, QStringLiteral("The settings could not be stored."),
                                 platform::BoxIcon::Error);
        return;
    }
    QDialog::accept();
}

}  // namespace station
