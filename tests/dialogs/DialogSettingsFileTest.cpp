// The terminal's colours and font and the file chooser's folder through their settings:
// every value comes back as it was stored, nothing else is written, and an empty file gives
// the dialogs' defaults.
#include <gtest/gtest.h>

#include <QDir>

#include "dialogs/ChooserSettings.h"
#include "dialogs/FontChoice.h"
#include "dialogs/TerminalColours.h"
#include "platform/Registry.h"
#include "support/SettingsTable.h"

namespace {

using platform::kClusterKey;

TEST(DialogSettingsFile, TerminalColoursMakeTheRoundTrip) {
    const SettingRows rows = {
        {kClusterKey, "BackColor", "1", "0"},
        {kClusterKey, "TextColor", "2", QString::number(0xC0C0C0)},
        {kClusterKey, "SpotsColor", "3", QString::number(0x00FF00)},
        {kClusterKey, "AnnouncesColor", "4", QString::number(0xFF8080)},
        {kClusterKey, "WWVColor", "5", QString::number(0xFF00FF)},
        {kClusterKey, "MessageColor", "6", QString::number(0x00FFFF)},
    };
    dialogs::TerminalColourValues colours{};
    auto load = [&] { colours = dialogs::LoadTerminalColours(); };
    auto save = [&] { EXPECT_TRUE(dialogs::StoreTerminalColours(colours)); };
    ExpectRoundTrip(rows, load, save);
    ExpectDefaults(rows, load, save);
}

TEST(DialogSettingsFile, TerminalFontMakesTheRoundTrip) {
    const SettingRows rows = {
        {kClusterKey, "ScreenFont", "DejaVu Sans Mono", "Courier New"},
        {kClusterKey, "FontSize", "11", "8"},
    };
    dialogs::TerminalFont font;
    auto load = [&] { font = dialogs::TerminalFont::Load(); };
    auto save = [&] { EXPECT_TRUE(dialogs::TerminalFont::Store(font.face, font.sizeText)); };
    ExpectRoundTrip(rows, load, save);
    ExpectDefaults(rows, load, save);
}

TEST(DialogSettingsFile, ChooserFolderMakesTheRoundTrip) {
    const QString key = QStringLiteral("SOFTWARE\\Orvale\\FileChooser");
    // Nothing stored: nothing is written either.
    const SettingRows rows = {{key, "LastFolder", QDir::tempPath(), {}}};
    dialogs::ChooserSettings s;
    auto load = [&] { s = dialogs::ChooserSettings::Load(); };
    auto save = [&] { s.Save(); };
    ExpectRoundTrip(rows, load, save);
    ExpectDefaults(rows, load, save);
    // A folder that is gone is not offered.
    StoreChanged({{key, "LastFolder", QDir::tempPath() + "/no-such-folder", {}}});
    EXPECT_TRUE(dialogs::ChooserSettings::Load().lastFolder.isEmpty());
}

}  // namespace
