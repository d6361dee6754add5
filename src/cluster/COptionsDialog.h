// The cluster options: callsign, automatic login, stored passwords, keep-alive, echo and
// reconnection.
#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class COptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit COptionsDialog(QWidget* parent = nullptr);

    QLineEdit* Callsign() const { return callsign_; }
    QCheckBox* Authentication() const { return authentication_; }
    QCheckBox* StorePasswords() const { return storePasswords_; }
    QCheckBox* SendStoredPassword() const { return sendStoredPassword_; }
    QCheckBox* KeepAlive() const { return keepAlive_; }
    QLineEdit* Period() const { return period_; }
    QCheckBox* EchoCommands() const { return echo_; }
    QCheckBox* Reconnect() const { return reconnect_; }
    QLineEdit* Fallbacks() const { return fallbacks_; }
    // The clusters with a stored password; Forget takes the chosen one off (on OK).
    QComboBox* StoredPasswords() const { return stored_; }
    void ForgetPassword();

    void accept() override;

private:
    QLineEdit* callsign_;
    QCheckBox* authentication_;
    QCheckBox* storePasswords_;
    QCheckBox* sendStoredPassword_;
    QCheckBox* keepAlive_;
    QLineEdit* period_;
    QCheckBox* echo_;
    QCheckBox* reconnect_;
    QLineEdit* fallbacks_;
    QComboBox* stored_;
    QPushButton* forget_;
    QStringList forgotten_;
};
