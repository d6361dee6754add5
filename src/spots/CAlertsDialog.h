// The "Sound Alerts" dialog: the DX spot, announcement and WWV alert switches and sound files.
#pragma once

#include <QDialog>
#include <array>

struct AlertSettings;
class BuiltinSounds;
class QCheckBox;
class QLineEdit;
class QPushButton;

class CAlertsDialog : public QDialog {
    Q_OBJECT
public:
    enum Row { SpotRow, AnnouncementRow, WwvRow };

    CAlertsDialog(const BuiltinSounds& builtins, QWidget* parent = nullptr);

    QCheckBox* Switch(Row row) const { return rows_[row].on; }
    QLineEdit* SoundField(Row row) const { return rows_[row].file; }
    QPushButton* BrowseButton(Row row) const { return rows_[row].browse; }
    QPushButton* TestButton(Row row) const { return rows_[row].test; }
    QPushButton* DefaultButton() const { return default_; }

    // Writes the values to the Alerts key; the caller reloads the alert settings.
    void accept() override;

private:
    struct SoundRow {
        QCheckBox* on = nullptr;
        QLineEdit* file = nullptr;
        QPushButton* browse = nullptr;
        QPushButton* test = nullptr;
        int builtin = 0;
    };
    void SetDefaults();
    void LoadStored();
    void Show(const AlertSettings& settings);

    const BuiltinSounds& builtins_;
    std::array<SoundRow, 3> rows_;
    QPushButton* default_ = nullptr;
};
