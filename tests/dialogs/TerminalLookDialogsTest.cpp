/*
 * Covers the terminal's colour and font dialogs and the helpers they use: ColourValue conversions
 * and names, and FontChoice's size and face rules. Dialog tests act inside DoModal through each
 * dialog's modal hook. Afterwards they read what was written under kClusterKey with StoredDword
 * and StoredString, which give nullopt when nothing is there. The fixture clears stored settings
 * so each dialog starts from its defaults, and removes both modal hooks afterwards.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "dialogs/CColourPicker.h"
#include "dialogs/CTelnetColorsDialog.h"
#include "dialogs/CTelnetFontDialog.h"
#include "dialogs/ColourValue.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "support/TempHome.h"

using namespace dialogs;
using platform::kClusterKey;
using platform::RegistryKey;

namespace {

std::optional<std::uint32_t> StoredDword(const char* name) {
    auto key = RegistryKey::Open(kClusterKey);
    return key ? key->ReadDword(QLatin1String(name)) : std::nullopt;
}

std::optional<QString> StoredString(const char* name) {
    auto key = RegistryKey::Open(kClusterKey);
    return key ? key->ReadString(QLatin1String(name), 200) : std::nullopt;
}

// Named palette entries such as Automatic and Cancel are push buttons; this returns the first
// whose text matches, or null.
QPushButton* PaletteEntry(const CColourPicker& picker, const QString& text) {
    for (QPushButton* button : picker.Palette()->findChildren<QPushButton*>()) {
        if (button->text() == text) return button;
    }
    return nullptr;
}

}  // namespace

class TerminalLookDialogsTest : public testing::Test {
protected:
    void SetUp() override { TempHome::ResetSettings(); }
    void TearDown() override {
        CTelnetColorsDialog::SetModalHook(nullptr);
        CTelnetFontDialog::SetModalHook(nullptr);
    }
};

// RGB 12 34 56 packs as 0x563412, red in the low byte; the automatic value maps to an invalid
// QColor and back, and colours without a palette name are named in #RRGGBB form.
TEST(ColourValueTest, ByteOrderAndNames) {
    EXPECT_EQ(ToQColor(0xFF8080), QColor(0x80, 0x80, 0xFF));  // light blue: blue is the top byte
    EXPECT_EQ(FromQColor(QColor(0x12, 0x34, 0x56)), 0x563412u);
    EXPECT_FALSE(ToQColor(kAutomaticColour).isValid());
    EXPECT_EQ(FromQColor(QColor()), kAutomaticColour);
    EXPECT_EQ(ColourPalette().size(), 40u);
    EXPECT_EQ(ColourName(0x0000FF), QStringLiteral("Red"));
    EXPECT_EQ(ColourName(kAutomaticColour), QStringLiteral("Automatic"));
    EXPECT_EQ(ColourName(0xFF8080), QStringLiteral("#8080FF"));
}

TEST_F(TerminalLookDialogsTest, ColoursStartAtDefaultsAndOkStoresAllSix) {
    CTelnetColorsDialog::SetModalHook([](CTelnetColorsDialog& dialog) {
        // Defaults in picker order: background, text, spots, announces, WWV and message, matching
        // the stored names checked below.
        EXPECT_EQ(dialog.Colours(), (TerminalColourValues{0x000000, 0xC0C0C0, 0x00FF00, 0xFF8080,
                                                          0xFF00FF, 0x00FFFF}));
        EXPECT_EQ(dialog.Picker(0)->accessibleName(), QStringLiteral("Background"));
        // "Automatic" from the palette; "Cancel" in the palette keeps the colour.
        QPushButton* automatic = PaletteEntry(*dialog.Picker(4), QStringLiteral("Automatic"));
        ASSERT_TRUE(automatic);
        automatic->click();
        PaletteEntry(*dialog.Picker(1), QStringLiteral("Cancel"))->click();
        // A palette swatch (the first is black) for the plain text.
        auto swatches = dialog.Picker(1)->Palette()->findChildren<QToolButton*>();
        ASSERT_EQ(swatches.size(), 40);
        swatches[39]->click();  // white
        dialog.PressOk();
    });
    CTelnetColorsDialog dialog;
    ASSERT_EQ(dialog.DoModal(), QDialog::Accepted);
    EXPECT_EQ(StoredDword("BackColor"), 0x000000u);
    EXPECT_EQ(StoredDword("TextColor"), 0xFFFFFFu);
    EXPECT_EQ(StoredDword("SpotsColor"), 0x00FF00u);
    EXPECT_EQ(StoredDword("AnnouncesColor"), 0xFF8080u);
    // Automatic is stored as 0xFF000000, which reopens as kAutomaticColour.
    EXPECT_EQ(StoredDword("WWVColor"), 0xFF000000u);
    EXPECT_EQ(StoredDword("MessageColor"), 0x00FFFFu);

    // Reopened, the dialog shows what is stored.
    CTelnetColorsDialog again;
    // A new dialog loads the stored values when constructed, before DoModal.
    EXPECT_EQ(again.Picker(4)->Colour(), kAutomaticColour);
    EXPECT_EQ(again.Picker(1)->Colour(), 0xFFFFFFu);
}

TEST_F(TerminalLookDialogsTest, ColoursCancelAfterDefaultStoresNothing) {
    ASSERT_TRUE(
        RegistryKey::Create(kClusterKey)->WriteDword(QStringLiteral("SpotsColor"), 0x123456));
    CTelnetColorsDialog::SetModalHook([](CTelnetColorsDialog& dialog) {
        EXPECT_EQ(dialog.Picker(2)->Colour(), 0x123456u);
        EXPECT_EQ(dialog.Picker(0)->Colour(), 0x000000u);  // missing value: default
        // Default only resets the pickers; after Cancel nothing is written, so SpotsColor keeps
        // its value and BackColor stays absent.
        dialog.PressDefault();
        EXPECT_EQ(dialog.Colours(), DefaultTerminalColours());
        dialog.PressCancel();
    });
    CTelnetColorsDialog dialog;
    EXPECT_EQ(dialog.DoModal(), QDialog::Rejected);
    EXPECT_EQ(StoredDword("SpotsColor"), 0x123456u);
    EXPECT_FALSE(StoredDword("BackColor"));
}

// Expected heights are the point size times dpi over 72, rounded and negated: 8 points at 96 dpi
// is 10.67, so -11; -3 gives 4.
TEST(FontChoiceTest, PreviewHeightsAndStoredSizes) {
    const struct {
        long long size;
        int dpi;
        int height;
    } heights[] = {{8, 96, -11},  {9, 96, -12}, {20, 96, -27},
                   {10, 72, -10}, {0, 96, 0},   {-3, 96, 4}};
    for (const auto& c : heights) {
        EXPECT_EQ(FontChoice::PreviewHeight(c.size, c.dpi), c.height) << c.size << " " << c.dpi;
    }
    const struct {
        const char* text;
        std::uint32_t stored;
    } sizes[] = {{"0", 5}, {"-3", 5}, {"", 5}, {"big", 5}, {"2", 5}, {"3", 3}, {" 12pt", 12}};
    for (const auto& c : sizes) EXPECT_EQ(FontChoice::StoredSize(QLatin1String(c.text)), c.stored);

    FontChoice choice(QFont(QStringLiteral("Sans")), 96);
    // A refused size returns false and leaves the height alone: 12 points at 96 dpi gives -16 both
    // before and after "x".
    EXPECT_FALSE(choice.SetSizeFromEdit(QStringLiteral("0")));  // the preview keeps its height
    choice.SetSizeFromList(QStringLiteral("12"));
    EXPECT_EQ(choice.Height(), -16);
    EXPECT_FALSE(choice.SetSizeFromEdit(QStringLiteral("x")));
    EXPECT_EQ(choice.Height(), -16);
    // Face names are cut to 31 characters.
    choice.SetFace(QString(40, QLatin1Char('F')));
    EXPECT_EQ(choice.Face().size(), 31);
}

TEST_F(TerminalLookDialogsTest, FontShowsStoredValuesAndOkStoresTheFields) {
    ASSERT_TRUE(RegistryKey::Create(kClusterKey)->WriteDword(QStringLiteral("FontSize"), 20));
    const QString installed = QFontDatabase::families().value(0);
    ASSERT_FALSE(installed.isEmpty());
    ASSERT_TRUE(RegistryKey::Create(kClusterKey)
                    ->WriteString(QStringLiteral("ScreenFont"), installed.toUpper()));
    CTelnetFontDialog::SetModalHook([&](CTelnetFontDialog& dialog) {
        EXPECT_EQ(dialog.SizeBox()->currentText(), QStringLiteral("20"));
        // 20 is not an entry of the size list, so no index is selected, yet the text shows it.
        EXPECT_EQ(dialog.SizeBox()->currentIndex(), -1);
        EXPECT_EQ(dialog.Choice().Height(), FontChoice::PreviewHeight(20, dialog.Choice().Dpi()));
        // The preview font's pixel size is the height with its sign flipped.
        EXPECT_EQ(dialog.Preview()->font().pixelSize(), -dialog.Choice().Height());
        // Found case-insensitively, shown as installed.
        EXPECT_EQ(dialog.FaceBox()->currentText(), installed);

        // An invalid size typed into the box leaves the preview at 20 points.
        dialog.SizeBox()->setEditText(QStringLiteral("-3"));
        EXPECT_EQ(dialog.Choice().Height(), FontChoice::PreviewHeight(20, dialog.Choice().Dpi()));
        dialog.FaceBox()->setEditText(QStringLiteral("An Extraordinarily Long Font Face Name"));
        EXPECT_EQ(dialog.Choice().Face(), QStringLiteral("An Extraordinarily Long Font Fa"));
        dialog.PressOk();
    });
    CTelnetFontDialog dialog;
    ASSERT_EQ(dialog.DoModal(), QDialog::Accepted);
    // The typed -3 is stored as 5, and the face as its first 31 characters.
    EXPECT_EQ(StoredDword("FontSize"), 5u);
    EXPECT_EQ(StoredString("ScreenFont"), QStringLiteral("An Extraordinarily Long Font Fa"));
}

TEST_F(TerminalLookDialogsTest, FontDefaultAndCancelAndAFaceNotInstalled) {
    ASSERT_TRUE(
        RegistryKey::Create(kClusterKey)
            ->WriteString(QStringLiteral("ScreenFont"), QStringLiteral("No Such Face 123")));
    CTelnetFontDialog::SetModalHook([](CTelnetFontDialog& dialog) {
        // A face that is not installed gives way to the preview's own face.
        EXPECT_EQ(dialog.FaceBox()->currentText(), dialog.Choice().Face());
        EXPECT_NE(dialog.FaceBox()->currentText(), QStringLiteral("No Such Face 123"));
        EXPECT_EQ(dialog.SizeBox()->currentText(), QStringLiteral("8"));
        dialog.SizeBox()->setEditText(QStringLiteral("14"));
        // Default sets both boxes and the choice back to Courier New at 8, replacing the typed 14.
        dialog.PressDefault();
        EXPECT_EQ(dialog.FaceBox()->currentText(), QStringLiteral("Courier New"));
        EXPECT_EQ(dialog.SizeBox()->currentText(), QStringLiteral("8"));
        EXPECT_EQ(dialog.Choice().Face(), QStringLiteral("Courier New"));
        EXPECT_EQ(dialog.Choice().Height(), FontChoice::PreviewHeight(8, dialog.Choice().Dpi()));
        dialog.PressCancel();
    });
    CTelnetFontDialog dialog;
    EXPECT_EQ(dialog.DoModal(), QDialog::Rejected);
    // Cancel writes nothing: the uninstalled face stays stored and FontSize stays absent.
    EXPECT_EQ(StoredString("ScreenFont"), QStringLiteral("No Such Face 123"));
    EXPECT_FALSE(StoredDword("FontSize"));
}

TEST_F(TerminalLookDialogsTest, ColoursThatCannotBeStoredAreReportedAndTheDialogStays) {
    // A folder where the settings file belongs: nothing can be written there.
    ASSERT_TRUE(QDir().mkpath(platform::SettingsFilePath()));
    QStringList errors;
    platform::SetMessageBoxHook([&](const platform::MessageBoxCall& call) {
        EXPECT_EQ(call.icon, platform::BoxIcon::Error);
        errors.append(call.text);
        return platform::BoxAnswer::Ok;
    });
    // Ok is pressed only once; after the failed store the dialog stays open, so DoModal returns
    // Rejected.
    CTelnetColorsDialog::SetModalHook([](CTelnetColorsDialog& dialog) { dialog.PressOk(); });
    CTelnetColorsDialog dialog;
    EXPECT_EQ(dialog.DoModal(), QDialog::Rejected);
    // The hook is removed before the folder is deleted; the single error must name the settings
    // file path.
    platform::SetMessageBoxHook(nullptr);
    QDir(platform::SettingsFilePath()).removeRecursively();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(platform::SettingsFilePath()));
}
