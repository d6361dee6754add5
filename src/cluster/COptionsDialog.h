// The cluster options: callsign, automatic login, stored passwords and keep-alive.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

class COptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit COptionsDialog(QWidget* parent = nullptr);

    QLineEdit* Callsign() const { return callsign_; }
    QCheckBox* Authentication() const { return authentication_; }
    QCheckBox* StorePasswords() const { return storePasswords_; }
    QCheckBox* KeepAlive() const { return keepAlive_; }
    QLineEdit* Period() const { return period_; }

    void accept() override;

private:
    QLineEdit* callsign_;
    QCheckBox* authentication_;
    QCheckBox* storePasswords_;
    QCheckBox* keepAlive_;
    QLineEdit* period_;
};
