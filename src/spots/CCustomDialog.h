// The "Custom Alerts" dialog: the watched callsigns, their sound and their terminal marker.
#pragma once

#include <QDialog>

class BuiltinSounds;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CCustomDialog : public QDialog {
    Q_OBJECT
public:
    CCustomDialog(const BuiltinSounds& builtins, QWidget* parent = nullptr);

    QCheckBox* SoundSwitch() const { return sound_; }
    QCheckBox* MarkerSwitch() const { return marker_; }
    QPlainTextEdit* Callsigns() const { return calls_; }
    QLineEdit* SoundField() const { return file_; }
    QPushButton* BrowseButton() const { return browse_; }
    QPushButton* TestButton() const { return test_; }
    QPushButton* DefaultButton() const { return default_; }

    // Writes the values to the Alerts key; the caller reloads the alert settings.
    void accept() override;

private:
    void SetDefaults();

    const BuiltinSounds& builtins_;
    QCheckBox* sound_ = nullptr;
    QCheckBox* marker_ = nullptr;
    QPlainTextEdit* calls_ = nullptr;
    QLineEdit* file_ = nullptr;
    QPushButton* browse_ = nullptr;
    QPushButton* test_ = nullptr;
    QPushButton* default_ = nullptr;
};
