// The tables' colours and font dialogs, and what the table makes of the stored values.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <climits>

#include "dialogs/CColourPicker.h"
#include "dialogs/FontChoice.h"
#include "platform/Registry.h"
#include "spots/CPageTable.h"
#include "spots/CTableColorsDialog.h"
#include "spots/CTableFontDialog.h"
#include "spots/TableAppearance.h"
#include "support/TempHome.h"

using platform::kClusterKey;
using platform::RegistryKey;

namespace {

// Gives nullopt when the cluster key cannot be opened. Otherwise it gives whatever ReadString
// returns for GridFont, with 199 as its second argument.
std::optional<QString> StoredFont() {
    auto key = RegistryKey::Open(kClusterKey);
    return key ? key->ReadString(QStringLiteral("GridFont"), 199) : std::nullopt;
}

// A failing ASSERT_TRUE in this void helper returns from the helper only, and the calling test
// carries on.
void StoreFont(const QString& value) {
    ASSERT_TRUE(RegistryKey::Create(kClusterKey)->WriteString(QStringLiteral("GridFont"), value));
}

// TearDown clears both modal hooks because hooks such as the first test's capture that test's
// locals by reference, and those locals end with the test.
class TableAppearanceDialogsTest : public testing::Test {
protected:
    void SetUp() override { TempHome::ResetSettings(); }
    void TearDown() override {
        CTableColorsDialog::SetModalHook(nullptr);
        CTableFontDialog::SetModalHook(nullptr);
    }
};

}  // namespace

// The hook acts for the user inside DoModal. The stored GridTextColor 0xFF changes only the second
// colour. PressDefault resets all three without storing, so OK stores {0x332211, defaults[1],
// 0x5C5CF0} and the 0xFF is gone.
TEST_F(TableAppearanceDialogsTest, ColoursOpenAtTheTableDefaultsAndOkStoresThree) {
    const TableColourValues defaults = DefaultTableColours(QGuiApplication::palette());
    EXPECT_EQ(defaults[2], 0x5C5CF0u);
    ASSERT_TRUE(
        RegistryKey::Create(kClusterKey)->WriteDword(QStringLiteral("GridTextColor"), 0xFF));
    CTableColorsDialog::SetModalHook([&](CTableColorsDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Colors"));
        EXPECT_EQ(dialog.Colours(), (TableColourValues{defaults[0], 0xFF, 0x5C5CF0}));
        EXPECT_EQ(dialog.Picker(2)->accessibleName(), QStringLiteral("Selection"));
        dialog.PressDefault();  // nothing stored yet
        EXPECT_EQ(dialog.Colours(), defaults);
        dialog.Picker(0)->SetColour(0x332211);
        dialog.PressOk();
    });
    CTableColorsDialog dialog;
    ASSERT_EQ(dialog.DoModal(), QDialog::Accepted);
    EXPECT_EQ(LoadTableColours(QGuiApplication::palette()),
              (TableColourValues{0x332211, defaults[1], 0x5C5CF0}));

    // Cancel stores nothing.
    CTableColorsDialog::SetModalHook([](CTableColorsDialog& shown) {
        shown.Picker(1)->SetColour(0x00FF00);
        shown.PressCancel();
    });
    CTableColorsDialog again;
    EXPECT_EQ(again.DoModal(), QDialog::Rejected);
    EXPECT_EQ(LoadTableColours(QGuiApplication::palette())[1], defaults[1]);
}

// The dialog trims the spaces around both stored fields. OK joins face and size with a bare comma
// and keeps a typed size the list lacks. The face is compared lower-cased so its letter case does
// not matter.
TEST_F(TableAppearanceDialogsTest, FontOpensAtTheStoredValueAndStoresTheFieldsAsTyped) {
    StoreFont(QStringLiteral(" Courier New , 12"));
    // Whether the face box holds a matching item depends on the fonts installed on the machine.
    const bool courierInstalled =
        QFontDatabase::families().contains(QStringLiteral("Courier New"), Qt::CaseInsensitive);
    CTableFontDialog::SetModalHook([&](CTableFontDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Font"));
        EXPECT_EQ(dialog.SizeBox()->count(), 6);
        EXPECT_EQ(dialog.SizeBox()->currentIndex(), 4);  // "12" selected
        // Heights are negative, 12 points at 96 dpi giving -16, so the preview's pixel size is the
        // negated height.
        EXPECT_EQ(dialog.Choice().Height(),
                  dialogs::FontChoice::PreviewHeight(12, dialog.Choice().Dpi()));
        EXPECT_EQ(dialog.Preview()->font().pixelSize(), -dialog.Choice().Height());
        // Selected when installed; otherwise it stands in the field as stored.
        EXPECT_EQ(dialog.FaceBox()->currentText().toLower(), QStringLiteral("courier new"));
        EXPECT_EQ(dialog.FaceBox()->currentIndex() >= 0, courierInstalled);

        // A size that is not in the list is kept as typed; the preview follows it.
        dialog.SizeBox()->setEditText(QStringLiteral("13"));
        EXPECT_EQ(dialog.Choice().Height(),
                  dialogs::FontChoice::PreviewHeight(13, dialog.Choice().Dpi()));
        dialog.PressOk();
    });
    CTableFontDialog dialog;
    ASSERT_EQ(dialog.DoModal(), QDialog::Accepted);
    EXPECT_EQ(StoredFont()->toLower(), QStringLiteral("courier new,13"));
}

// Without a comma, ReadTableFont rejects the value and the appearance falls back to Tahoma 9. The
// dialog still opens at the system font until PressDefault is pressed.
TEST_F(TableAppearanceDialogsTest, FontWithoutACommaIsIgnoredAndDefaultIsTahomaNine) {
    StoreFont(QStringLiteral("Courier New 12"));
    EXPECT_FALSE(ReadTableFont());
    const TableAppearance a = ReadTableAppearance(QGuiApplication::palette());
    EXPECT_EQ(a.face, QStringLiteral("Tahoma"));
    EXPECT_EQ(a.sizeText, QStringLiteral("9"));
    CTableFontDialog::SetModalHook([](CTableFontDialog& dialog) {
        // The system font, its size in points.
        const QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        // The family is cut to its first 31 characters, and the size shown is derived back from
        // the chosen height.
        EXPECT_EQ(dialog.Choice().Face(), system.family().left(31));
        EXPECT_EQ(dialog.SizeBox()->currentText(),
                  QString::number(CTableFontDialog::PointsForHeight(dialog.Choice().Height(),
                                                                    dialog.Choice().Dpi())));
        dialog.PressDefault();
        EXPECT_EQ(dialog.FaceBox()->currentText(), QStringLiteral("Tahoma"));
        EXPECT_EQ(dialog.SizeBox()->currentText(), QStringLiteral("9"));
        EXPECT_EQ(dialog.Choice().Face(), QStringLiteral("Tahoma"));
        EXPECT_EQ(dialog.Choice().Height(),
                  dialogs::FontChoice::PreviewHeight(9, dialog.Choice().Dpi()));
        dialog.PressCancel();
    });
    CTableFontDialog dialog;
    EXPECT_EQ(dialog.DoModal(), QDialog::Rejected);
    EXPECT_EQ(StoredFont(), QStringLiteral("Courier New 12"));  // Cancel stores nothing
}

// FontHeightForPoints negates points × dpi / 72 rounded to nearest: 13 at 96 gives 17.33 → -17, 8
// gives 10.67 → -11, and 10 at 120 gives 16.67 → -17. Sizes of nineteen digits come out at a
// magnitude of 133333, the same as 100000 points at 96 dpi give (133333.33), with the sign flipped
// for negative points.
TEST(TableAppearanceTest, PointsAndPixelsBothWays) {
    const struct {
        long long points;
        int dpi;
        int height;
    } cases[] = {{9, 96, -12}, {12, 96, -16}, {13, 96, -17},
                 {8, 96, -11}, {0, 96, 0},    {10, 120, -17}};
    for (const auto& c : cases) {
        EXPECT_EQ(FontHeightForPoints(c.points, c.dpi), c.height) << c.points << " " << c.dpi;
        // PointsForHeight reverses it as |height| × 72 / dpi rounded to nearest, so -17 gives
        // 12.75 → 13 and -16 gives exactly 12.
        if (c.points > 0 && c.dpi == 96) {
            EXPECT_EQ(CTableFontDialog::PointsForHeight(c.height, c.dpi), c.points) << c.points;
        }
    }
    // Sizes typed with nineteen digits and more: what the preview showed, no overflow.
    for (long long huge : {LLONG_MAX, 1000000000000000000LL, -LLONG_MAX, 100000LL})
        EXPECT_EQ(FontHeightForPoints(huge, 96), huge > 0 ? -133333 : 133333) << huge;
    EXPECT_EQ(CTableFontDialog::PointsForHeight(-11, 96), 8);   // 8.25
    EXPECT_EQ(CTableFontDialog::PointsForHeight(-14, 96), 11);  // 10.5 rounds up
}

// What the table shows for the stored values: the table's own font height follows the
// points at the page's resolution, and the rows keep their height whatever the font.
TEST_F(TableAppearanceDialogsTest, TableAppliesTheStoredFontAtItsResolution) {
    // Expected sizes come from the page's own logicalDpiY, so only the 96 dpi block uses literal
    // pixels. A twenty-digit size reads as 100000 points.
    CPageTable page;
    page.SetButtonHeight(20);
    page.resize(240, 300);
    page.EnsureCreated();
    QTableView* table = page.Table();
    const int dpi = page.logicalDpiY();
    const struct {
        const char* stored;  // nullptr: nothing stored
        const char* face;
        int points;
    } cases[] = {{nullptr, "Tahoma", 9},
                 {"Courier New,12", "Courier New", 12},
                 {"Courier New,13", "Courier New", 13},
                 {"Courier New 12", "Tahoma", 9},
                 {"Tahoma,48", "Tahoma", 48},
                 {"Tahoma,99999999999999999999", "Tahoma", 100000}};
    for (const auto& c : cases) {
        // Clearing the settings on each pass lets the nullptr case see nothing stored.
        TempHome::ResetSettings();
        if (c.stored) StoreFont(QLatin1String(c.stored));
        page.ApplyTableAppearance();
        EXPECT_EQ(table->font().family(), QLatin1String(c.face)) << c.stored;
        EXPECT_EQ(table->font().pixelSize(), -FontHeightForPoints(c.points, dpi)) << c.stored;
        EXPECT_EQ(table->horizontalHeader()->font().pixelSize(), table->font().pixelSize());
        // Rows keep the page's RowHeight for every font, 48 or 100000 points alike.
        EXPECT_EQ(table->verticalHeader()->defaultSectionSize(), page.RowHeight()) << c.stored;
    }
    // At 96 dpi, Courier New 12 shows at 16 pixels. Clearing the settings and applying again
    // returns the table to Tahoma 9 at 12 pixels.
    if (dpi == 96) {
        StoreFont(QStringLiteral("Courier New,12"));
        page.ApplyTableAppearance();
        EXPECT_EQ(table->font().pixelSize(), 16);
        TempHome::ResetSettings();
        page.ApplyTableAppearance();
        EXPECT_EQ(table->font().pixelSize(), 12);
    }
    // Red is the low byte of 0x5C5CF0: 0xF0 is 240, and each 0x5C is 92.
    EXPECT_EQ(table->palette().color(QPalette::Highlight), QColor(240, 92, 92));
}
