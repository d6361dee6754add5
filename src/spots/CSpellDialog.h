// The "Voice Spell" dialog: spelling on or off, what is spoken, and the custom voice folder.
#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;

class CSpellDialog : public QDialog {
    Q_OBJECT
public:
    explicit CSpellDialog(QWidget* parent = nullptr);

    QCheckBox* SpellSwitch() const { return spell_; }
    // 0 callsign only, 1 with band, 2 with frequency.
    QCheckBox* ModeBox(int mode) const { return modes_[mode]; }
    QCheckBox* CustomVoiceSwitch() const { return custom_; }
    QLineEdit* FolderField() const { return folder_; }
    QPushButton* BrowseButton() const { return browse_; }
    QPushButton* TestButton() const { return test_; }

    // Plays a.wav from the folder field, or says why it can't.
    static void TestFolder(QWidget* parent, const QString& fieldText);

    // Writes the values to the Alerts key; the caller reloads the alert settings.
    void accept() override;

private:
    void SelectMode(int mode);

    QCheckBox* spell_ = nullptr;
    std::array<QCheckBox*, 3> modes_{};
    QCheckBox* custom_ = nullptr;
    QLineEdit* folder_ = nullptr;
    QPushButton* browse_ = nullptr;
    QPushButton* test_ = nullptr;
};
