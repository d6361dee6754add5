// "Connect to Internet": checks, on request, that the DX Summit server can be reached, and
// writes a running log of what happens.
#pragma once

#include <QDialog>

#include "CNetConnection.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

class CInternetDialog : public QDialog {
    Q_OBJECT
public:
    // The probe goes to the host of `probeUrl`; by default the DX Summit listing of summit.txt.
    explicit CInternetDialog(QWidget* parent = nullptr, const QString& probeUrl = {});
    ~CInternetDialog() override;

    QPlainTextEdit* LogField() const { return log_; }
    QCheckBox* UseProxy() const { return useProxy_; }
    QPushButton* ConnectButton() const { return connect_; }
    CNetConnectionLog& Connection() { return connection_; }
    const QString& ProbeUrl() const { return probeUrl_; }

    // The "Connect" button.
    void Connect();

    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString probeUrl_;
    CNetConnectionLog connection_;
    QPlainTextEdit* log_ = nullptr;
    QCheckBox* useProxy_ = nullptr;
    QPushButton* connect_ = nullptr;
    QPushButton* close_ = nullptr;
};
