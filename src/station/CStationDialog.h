// The station settings: rig control through rigctld (on or off, host, port, frequency in the
// status line, whether a spot without a mode keeps the radio's) and desktop notifications for
// custom alerts.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QSpinBox;

namespace station {

class CStationDialog : public QDialog {
    Q_OBJECT
public:
    explicit CStationDialog(QWidget* parent = nullptr);

    QCheckBox* RigControl() const { return rigControl_; }
    QLineEdit* Host() const { return host_; }
    QSpinBox* Port() const { return port_; }
    QCheckBox* PollFrequency() const { return poll_; }
    QCheckBox* KeepRadioMode() const { return keepMode_; }
    QCheckBox* Notifications() const { return notifications_; }

    // Stores the values; an empty host is refused with a message.
    void accept() override;

private:
    void UpdateEnabled();

    QCheckBox* rigControl_;
    QLineEdit* host_;
    QSpinBox* port_;
    QCheckBox* poll_;
    QCheckBox* keepMode_;
    QCheckBox* notifications_;
};

}  // namespace station
