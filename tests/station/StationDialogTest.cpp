// The Station dialog keeps its choices: the radio's mode for spots that name none included.
#include <gtest/gtest.h>

#include <QCheckBox>

#include "station/CStationDialog.h"
#include "station/StationSettings.h"
#include "support/TempHome.h"

using station::CStationDialog;
using station::StationSettings;

TEST(StationDialog, KeepingTheRadiosModeIsStoredAndShownAgain) {
    // The test starts from reset settings, so the box begins unchecked.
    TempHome::ResetSettings();
    {
        CStationDialog dialog;
        EXPECT_EQ(dialog.KeepRadioMode()->text(), "Keep the radio's mode when a spot names none");
        EXPECT_FALSE(dialog.KeepRadioMode()->isChecked());
        // The keep-mode box follows the rig control box: it stays disabled while rig control is
        // off and is enabled once it is checked.
        EXPECT_FALSE(dialog.KeepRadioMode()->isEnabled()) << "rig control is off";
        dialog.RigControl()->setChecked(true);
        EXPECT_TRUE(dialog.KeepRadioMode()->isEnabled());
        dialog.KeepRadioMode()->setChecked(true);
        dialog.accept();
    }
    // Load reads back what accept stored; a new dialog then shows the box checked, and unchecking
    // it and accepting writes false.
    EXPECT_TRUE(StationSettings::Load().keepRadioMode);
    CStationDialog again;
    EXPECT_TRUE(again.KeepRadioMode()->isChecked());
    again.KeepRadioMode()->setChecked(false);
    again.accept();
    EXPECT_FALSE(StationSettings::Load().keepRadioMode);
}
