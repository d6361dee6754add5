// Picks a cluster of clusters.txt to connect to and remembers the choice as LastServer.
#pragma once

#include <QDialog>

class QComboBox;

class CConnectDialog : public QDialog {
    Q_OBJECT
public:
    explicit CConnectDialog(QWidget* parent = nullptr);

    QComboBox* List() const { return list_; }
    // Results, valid after Connect.
    QString Name() const { return name_; }
    QString Host() const { return host_; }
    unsigned Port() const { return port_; }

    // The Connect button's work for a chosen name (also used by --connect).
    void Choose(const QString& text);
    void accept() override;

private:
    QComboBox* list_;
    QString name_;
    QString host_;
    unsigned port_ = 23;
};
