/*
 * Tests the spell dialog against stored settings that are reset for each test, with message boxes
 * captured instead of shown. SetUp installs a hook that records each message text and answers Ok.
 * TearDown removes that hook and any file chooser a test set, so neither carries into later tests.
 * One test checks that the mode boxes act as a single choice and that accepting stores what
 * ReadVoiceSettings and a new dialog read back. The other checks the Test button's messages and
 * playback.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "platform/MessageBox.h"
#include "spots/AlertSettings.h"
#include "spots/CSpellDialog.h"
#include "spots/SoundField.h"
#include "support/SoundFixtures.h"
#include "support/TempHome.h"

namespace {

class VoiceSpellDialogTest : public testing::Test {
protected:
    void SetUp() override {
        TempHome::ResetSettings();
        platform::SetMessageBoxHook([this](const platform::MessageBoxCall& call) {
            messages.push_back(call.text);
            return platform::BoxAnswer::Ok;
        });
    }
    void TearDown() override {
        platform::SetMessageBoxHook(nullptr);
        SetFileChooser(nullptr);
    }
    std::vector<QString> messages;
};

TEST_F(VoiceSpellDialogTest, ModesActAsOneChoiceAndAreStored) {
    QTemporaryDir dir;
    // The chooser returns a file inside the temporary folder, and Browse is expected to keep only
    // that folder with a trailing slash, as checked below.
    SetFileChooser([&](QWidget*, const QString&) { return dir.filePath("b.wav"); });
    {
        CSpellDialog dialog;
        EXPECT_TRUE(dialog.SpellSwitch()->isChecked());
        EXPECT_TRUE(dialog.ModeBox(0)->isChecked());
        dialog.ModeBox(2)->click();
        EXPECT_FALSE(dialog.ModeBox(0)->isChecked());
        EXPECT_TRUE(dialog.ModeBox(2)->isChecked());
        dialog.ModeBox(2)->click();  // tapping the ticked one keeps it
        EXPECT_TRUE(dialog.ModeBox(2)->isChecked());
        dialog.ModeBox(1)->click();
        dialog.SpellSwitch()->setChecked(false);
        dialog.CustomVoiceSwitch()->setChecked(true);
        dialog.BrowseButton()->click();
        EXPECT_EQ(dialog.FolderField()->text(), dir.path() + "/");
        // Accepting stores the choices, and the scope ends the dialog before the settings are read
        // back.
        dialog.accept();
    }
    VoiceSettings stored = ReadVoiceSettings();
    EXPECT_FALSE(stored.spellOn);
    EXPECT_EQ(stored.spellMode, 1);
    EXPECT_TRUE(stored.useCustomVoice);
    EXPECT_EQ(stored.voiceFolder, dir.path() + "/");
    CSpellDialog again;
    EXPECT_TRUE(again.ModeBox(1)->isChecked());
    EXPECT_FALSE(again.ModeBox(0)->isChecked());
}

TEST_F(VoiceSpellDialogTest, TestPlaysAWavOrSaysWhatIsMissing) {
    QTemporaryDir dir;
    CSpellDialog dialog;
    SoundRecorder recorder;
    // Blank text counts as no folder and gives the first message; an existing folder without a.wav
    // gives the second.
    dialog.FolderField()->setText("   ");
    dialog.TestButton()->click();
    dialog.FolderField()->setText(dir.path());
    dialog.TestButton()->click();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0],
              "Sound test has failed to start because sound files were not found.\n"
              "Re-selecting the folder may fix this problem.");
    EXPECT_EQ(messages[1],
              "Sound test has failed to start because the 'a.wav' file was not "
              "found.\nRe-selecting the folder may fix this problem.");
    ASSERT_TRUE(WriteBytes(dir.filePath("a.wav"), MakeWave(11000, 8, 100, 180)));
    // The spaces are trimmed and the trailing slash is not doubled, so the played path is exactly
    // folder/a.wav and no new message appears.
    dialog.FolderField()->setText(" " + dir.path() + "/ ");
    dialog.TestButton()->click();
    EXPECT_EQ(recorder.Texts(), std::vector<QString>{"file:" + dir.path() + "/a.wav"});
    EXPECT_EQ(messages.size(), 2u);
}

}  // namespace
