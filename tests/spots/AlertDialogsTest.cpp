/*
 * Exercises the two sound dialogs against a SoundAlerts that has its built-in sounds loaded and
 * its settings reset to defaults. Accepting a dialog stores its switches, sound fields and call
 * list so that LoadAlertSettings reads them back, while rejecting it stores nothing. Default
 * resets the controls, and Test plays whatever the field names through a recorder. File choosing
 * and message boxes are replaced by hooks.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "spots/CAlertsDialog.h"
#include "spots/CCustomDialog.h"
#include "spots/SoundAlerts.h"
#include "spots/SoundField.h"
#include "support/SoundFixtures.h"
#include "support/TempHome.h"

namespace {

class AlertDialogsTest : public testing::Test {
protected:
    void SetUp() override {
        // Each test starts from empty stored settings, so the dialogs open with their defaults.
        TempHome::ResetSettings();
        ASSERT_TRUE(alerts.LoadBuiltinSounds());
    }
    // The chooser lambdas capture test locals, so the hook is cleared before those locals are
    // destroyed.
    void TearDown() override { SetFileChooser(nullptr); }
    SoundAlerts alerts;
};

TEST_F(AlertDialogsTest, AlertsDialogStoresAndReloads) {
    QTemporaryDir dir;
    QString chosen = dir.filePath("Spot.wav");
    ASSERT_TRUE(WriteBytes(chosen, MakeWave(11000, 8, 500, 180)));
    // Stands in for the file dialog: it checks that Browse asks for wave files and returns the
    // file written above.
    SetFileChooser([&](QWidget*, const QString& filter) {
        EXPECT_EQ(filter, kWaveFilter);
        return chosen;
    });
    {
        // Held in its own scope so the dialog is accepted and destroyed before the settings are
        // read back.
        CAlertsDialog dialog(alerts.Builtins());
        EXPECT_FALSE(dialog.Switch(CAlertsDialog::SpotRow)->isChecked());
        EXPECT_TRUE(dialog.Switch(CAlertsDialog::WwvRow)->isChecked());
        EXPECT_EQ(dialog.SoundField(CAlertsDialog::AnnouncementRow)->text(), "Default Sound");
        dialog.Switch(CAlertsDialog::SpotRow)->setChecked(true);
        dialog.Switch(CAlertsDialog::WwvRow)->setChecked(false);
        dialog.BrowseButton(CAlertsDialog::SpotRow)->click();
        EXPECT_EQ(dialog.SoundField(CAlertsDialog::SpotRow)->text(), chosen);
        // Accept stores every row, including the Announcement row, which kept its default text.
        dialog.accept();
    }
    alerts.LoadAlertSettings();
    EXPECT_TRUE(alerts.Settings().spotSoundOn);
    EXPECT_FALSE(alerts.Settings().wwvSoundOn);
    EXPECT_EQ(alerts.Settings().spotSoundFile, chosen);
    EXPECT_EQ(alerts.Settings().announcementSoundFile, "Default Sound");

    CAlertsDialog again(alerts.Builtins());
    EXPECT_TRUE(again.Switch(CAlertsDialog::SpotRow)->isChecked());
    EXPECT_EQ(again.SoundField(CAlertsDialog::SpotRow)->text(), chosen);
    // Default switches Spot off and restores the default text, but only in the dialog.
    again.DefaultButton()->click();
    EXPECT_FALSE(again.Switch(CAlertsDialog::SpotRow)->isChecked());
    EXPECT_EQ(again.SoundField(CAlertsDialog::SpotRow)->text(), "Default Sound");
    again.reject();  // Cancel writes nothing
    alerts.LoadAlertSettings();
    EXPECT_TRUE(alerts.Settings().spotSoundOn);
}

TEST_F(AlertDialogsTest, TestButtonPlaysTheFieldsSound) {
    QTemporaryDir dir;
    QString file = dir.filePath("Mixed.wav");
    ASSERT_TRUE(WriteBytes(file, MakeWave(11000, 8, 500, 180)));
    CAlertsDialog dialog(alerts.Builtins());
    // The played field holds the recorder's texts, "id:" for a built-in sound and "file:" for a
    // file. The default name matches regardless of case and surrounding spaces, a blank field
    // plays the built-in sound, a file path is trimmed, and a missing file plays nothing and opens
    // one box.
    struct Case {
        QString field;
        std::vector<QString> played;
        QStringList said;  // message boxes shown
    } cases[] = {
        {"Default Sound", {"id:145"}, {}},
        {"  DEFAULT SOUND ", {"id:145"}, {}},
        {"   ", {"id:145"}, {}},
        {"  " + file + " ", {"file:" + file}, {}},
        {dir.filePath("missing.wav"),
         {},
         {"The sound file " + dir.filePath("missing.wav") + " was not found."}},
    };
    QStringList said;
    platform::SetMessageBoxHook([&](const platform::MessageBoxCall& call) {
        said << call.text;
        return platform::BoxAnswer::Ok;
    });
    for (const Case& c : cases) {
        // A fresh recorder for each case, so each case sees only its own sounds.
        SoundRecorder recorder;
        said.clear();
        dialog.SoundField(CAlertsDialog::SpotRow)->setText(c.field);
        dialog.TestButton(CAlertsDialog::SpotRow)->click();
        EXPECT_EQ(recorder.Texts(), c.played) << c.field.toStdString();
        EXPECT_EQ(said, c.said) << c.field.toStdString();
    }
    // If left in place, the hook would keep appending to said after this test ends.
    platform::SetMessageBoxHook(nullptr);
}

TEST_F(AlertDialogsTest, CustomDialogDefaultKeepsTheCallsigns) {
    {
        CCustomDialog dialog(alerts.Builtins());
        EXPECT_FALSE(dialog.SoundSwitch()->isChecked());
        EXPECT_EQ(dialog.SoundField()->text(), "Default Sound");
        dialog.SoundSwitch()->setChecked(true);
        dialog.MarkerSwitch()->setChecked(true);
        // Two calls written with a comma are stored as two entries.
        dialog.Callsigns()->setPlainText("JA1, K1ABC");
        dialog.accept();
    }
    alerts.LoadAlertSettings();
    EXPECT_TRUE(alerts.Settings().customSoundOn);
    EXPECT_TRUE(alerts.Settings().customMarkerOn);
    EXPECT_EQ(alerts.CustomCalls().Entries(), (std::vector<std::string>{"JA1", "K1ABC"}));

    CCustomDialog dialog(alerts.Builtins());
    // Stored entries are shown joined by a comma and a space.
    EXPECT_EQ(dialog.Callsigns()->toPlainText(), "JA1, K1ABC");
    dialog.DefaultButton()->click();
    EXPECT_FALSE(dialog.SoundSwitch()->isChecked());
    EXPECT_FALSE(dialog.MarkerSwitch()->isChecked());
    // Default clears both switches but leaves the call list unchanged.
    EXPECT_EQ(dialog.Callsigns()->toPlainText(), "JA1, K1ABC");
    SoundRecorder recorder;
    dialog.TestButton()->click();
    // The custom row plays a different built-in sound than the alert rows' id:145.
    EXPECT_EQ(recorder.Texts(), std::vector<QString>{"id:146"});
}

}  // namespace
