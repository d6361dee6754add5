// The chooser that the Summit page's "Connect" shows: one DX Summit page from summit.txt,
// remembering the last choice.
#pragma once

#include <QDialog>
#include <QString>

#include "SummitSettings.h"
#include "SummitUrlList.h"

class QComboBox;
class QPushButton;

class CSummitUrlDialog : public QDialog {
    Q_OBJECT
public:
    explicit CSummitUrlDialog(QWidget* parent = nullptr,
                              const QString& path = SummitUrlList::DefaultPath());

    // After "Connect": the URL of the chosen entry (empty when nothing matched) and its name.
    const QString& ChosenUrl() const { return chosenUrl_; }
    const QString& ChosenName() const { return chosenName_; }

    QComboBox* List() const { return list_; }
    QPushButton* ConnectButton() const { return connect_; }

    // The "Connect" button.
    void Connect();

    // As much of the name as the settings keep.
    static constexpr int kMaxNameLength = SummitSettings::kLinkLength;

private:
    QString path_;
    QComboBox* list_ = nullptr;
    QPushButton* connect_ = nullptr;
    QString chosenUrl_;
    QString chosenName_;
};
