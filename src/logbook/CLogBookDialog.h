// The "Log Book" dialog: which ADIF logs the program reads (each with what was read from it),
// which confirmations count, the LoTW list, and per need status its alerts and row colour.
// OK stores the choices and hands them to the log book.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "LogBookSettings.h"

class LogBook;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
namespace dialogs {
class CColourPicker;
}

class CLogBookDialog : public QDialog {
    Q_OBJECT
public:
    CLogBookDialog(LogBook& book, QWidget* parent = nullptr);

    // Chooses a file to add ("Add...") or a list ("Browse..."); tests set their own. Returns
    // the full path, empty when none was chosen.
    using Chooser = std::function<QString(QWidget* parent, const QString& filter)>;
    static void SetChooser(Chooser chooser);

    LogBookSettings Settings() const;
    void AddFile(const QString& path);
    // "Forget": the selected log leaves the list.
    void ForgetSelected();

    QListWidget* Files() const { return files_; }
    QLabel* StatusLine() const { return status_; }
    QLabel* FileDetails() const { return details_; }
    QPushButton* AddButton() const { return add_; }
    QPushButton* ForgetButton() const { return forget_; }
    QCheckBox* ConfirmationBox(int bit) const;
    QLineEdit* LotwField() const { return lotw_; }
    QLabel* LotwStatus() const { return lotwStatus_; }
    QCheckBox* AlertBox(NeedStatus status, NeedAlert alert) const;
    dialogs::CColourPicker* ColourPicker(NeedStatus status) const;

    // Stores the choices and applies them to the log book, then closes.
    void accept() override;

private:
    struct StatusRow {
        QCheckBox* sound = nullptr;
        QCheckBox* voice = nullptr;
        QCheckBox* notification = nullptr;
        dialogs::CColourPicker* colour = nullptr;
    };
    QWidget* LogsTab();
    QWidget* NeedsTab();
    void ShowStatus();
    void ShowDetails();
    void Show(const LogBookSettings& settings);

    LogBook& book_;
    LogBookSettings original_;
    QListWidget* files_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* details_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* forget_ = nullptr;
    std::array<QCheckBox*, 3> confirmations_{};
    QLineEdit* lotw_ = nullptr;
    QLabel* lotwStatus_ = nullptr;
    std::array<StatusRow, kNeedStatusCount> rows_{};
};

// Opens the dialog; true when it closed with OK.
bool RunLogBookDialog(QWidget* parent, LogBook& book);
