// "Connection Options": the DX Summit settings the user edits (callsign for posting, refresh
// interval, how the Internet is reached, proxy and login).
#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

class CConnectionDialog : public QDialog {
    Q_OBJECT
public:
    explicit CConnectionDialog(QWidget* parent = nullptr);

    QLineEdit* Callsign() const { return callsign_; }
    QLineEdit* Interval() const { return interval_; }
    QComboBox* AccessType() const { return accessType_; }
    QLineEdit* ProxyAddress() const { return proxyAddress_; }
    QLineEdit* ProxyPort() const { return proxyPort_; }
    QLineEdit* Login() const { return login_; }
    QLineEdit* Password() const { return password_; }

    // "OK": stores the fields as typed and closes with OK, also when nothing could be stored;
    // an interval outside 1 to 99 minutes is refused and the dialog stays open.
    void Store();

private:
    void Load();

    QLineEdit* callsign_ = nullptr;
    QLineEdit* interval_ = nullptr;
    QComboBox* accessType_ = nullptr;
    QLineEdit* proxyAddress_ = nullptr;
    QLineEdit* proxyPort_ = nullptr;
    QLineEdit* login_ = nullptr;
    QLineEdit* password_ = nullptr;
};
