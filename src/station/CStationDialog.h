// The station settings: rig control through rigctld (on or off, host, port, frequency in the
// status line, whether a spot without a mode keeps the radio's), desktop notifications for
// custom alerts, and the spot relay for logging programs (on or off, address, port,
// announcements, the cluster that client lines go to).
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace station {

class CStationDialog : public QDialog {
    Q_OBJECT
public:
    explicit CStationDialog(QWidget* parent = nullptr);
    // `clusterNames`: the clusters the relay may pass client lines to.
    CStationDialog(const QStringList& clusterNames, QWidget* parent);

    QCheckBox* RigControl() const { return rigControl_; }
    QLineEdit* Host() const { return host_; }
    QSpinBox* Port() const { return port_; }
    QCheckBox* PollFrequency() const { return poll_; }
    QCheckBox* KeepRadioMode() const { return keepMode_; }
    QCheckBox* Notifications() const { return notifications_; }
    QCheckBox* SpotRelay() const { return relay_; }
    QLineEdit* RelayAddress() const { return relayAddress_; }
    QSpinBox* RelayPort() const { return relayPort_; }
    QCheckBox* RelayAnnouncements() const { return relayAnnouncements_; }
    // "(none)" first, then the clusters.
    QComboBox* RelayForward() const { return relayForward_; }

    // Stores the values; an empty host, and a relay address that is no IPv4 address, are
    // refused with a message.
    void accept() override;

private:
    void UpdateEnabled();

    QCheckBox* rigControl_;
    QLineEdit* host_;
    QSpinBox* port_;
    QCheckBox* poll_;
    QCheckBox* keepMode_;
    QCheckBox* notifications_;
    QCheckBox* relay_;
    QLineEdit* relayAddress_;
    QSpinBox* relayPort_;
    QCheckBox* relayAnnouncements_;
    QComboBox* relayForward_;
};

}  // namespace station
