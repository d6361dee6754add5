// The "Band Map" windows in the running program: Ctrl+B and the Spots page's menu open them
// on the band that matters (selected row, radio, busiest), two at most on two bands, each
// where it was left; they follow the table's colours, font and filters; old spots fade and
// leave; and a flood of spots reaches the screen in few repaints.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QTableView>

#include "MainWindowWithMaps.h"
#include "bandmap/BandMapSettings.h"
#include "prefix/SharedDxccDatabase.h"
#include "spots/SpotTableModel.h"
#include "spots/SpotTableSettings.h"
#include "spots/TableAppearance.h"

using bandmap_test::At;
using bandmap_test::SpotLine;

TEST_F(MainWindowWithMaps, OpensOnTheBandThatMattersTwoAtMostEachWhereItWasLeft) {
    Open();
    const int t = MinutesAgo(2);
    Feed().ProcessText(SpotLine("Q5AAA", "7010.0", "Q1AAA", "CW", t) +
                       SpotLine("Q5AAA", "7020.0", "Q1BBB", "CW", t) +
                       SpotLine("Q5AAA", "7030.0", "Q1CCC", "CW", t) +
                       SpotLine("Q5AAA", "14025.0", "Q2AAA", "CW", t) +
                       SpotLine("Q5AAA", "21025.0", "Q3AAA", "CW", t));
    // Nothing selected, no radio: the busiest band.
    BandMapWindow* first = PressControlB();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Band Map - 40M"));
    EXPECT_TRUE(first->isWindow());
    EXPECT_EQ(Drawn(first->View()),
              (std::vector<std::string>{"Q1AAA 7010.0", "Q1BBB 7020.0", "Q1CCC 7030.0"}));
    EXPECT_EQ(first->BandChooser()->currentText(), QStringLiteral("40M"));

    // The selected Spots row's band, from the Spots page's menu.
    sheet->SetActivePage(platform::PageId::Spots);
    SpotTableModel* model = Spots()->Model();
    ASSERT_TRUE(PumpUntil([&] { return model->rowCount() >= 5; }));
    int row = 0;
    while (model->RowText(row, SpotTableModel::kCallColumn) != "Q3AAA") ++row;
    Spots()->Table()->selectRow(row);
    Spots()->TriggerCommand(CPageTable::ID_BAND_MAP);
    ASSERT_EQ(Maps().OpenCount(), 2);
    BandMapWindow* second = Maps().Window(1);
    EXPECT_EQ(second->windowTitle(), QStringLiteral("Band Map - 15M"));

    // Both open: Ctrl+B brings them forward and opens no third.
    EXPECT_FALSE(PressControlB());
    EXPECT_EQ(Maps().OpenCount(), 2);

    // The second goes where the user puts it, and comes back there; with nothing selected
    // and the radio on 20 m, on 20 m.
    second->setGeometry(300, 120, 280, 420);
    const QRect placed = second->geometry();
    second->FollowRadioBand()->setChecked(true);
    second->close();
    ASSERT_TRUE(PumpUntil([&] { return Maps().OpenCount() == 1; }));
    Spots()->Table()->clearSelection();
    Maps().RadioFrequencyRead(14030000);
    Spots()->TriggerCommand(CPageTable::ID_BAND_MAP);
    second = Maps().Window(1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->windowTitle(), QStringLiteral("Band Map - 20M"));
    EXPECT_EQ(second->geometry(), placed);
    EXPECT_TRUE(second->FollowRadioBand()->isChecked());
    EXPECT_EQ(BandMapSettings::Load(0).geometry.isEmpty(), true) << "the first was never closed";

    // The program's end keeps both places and closes the maps with the window.
    first->setGeometry(40, 60, 300, 500);
    sheet->EndWithoutQuestion();
    EXPECT_TRUE(PumpUntil([&] { return Maps().OpenCount() == 0; }));
    EXPECT_FALSE(BandMapSettings::Load(0).geometry.isEmpty());
}

TEST_F(MainWindowWithMaps, EveryControlOfTheMapHasAName) {
    Open();
    BandMapWindow* map = PressControlB();
    ASSERT_TRUE(map);
    QStringList nameless;
    for (QWidget* w : map->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                             qobject_cast<QAbstractSpinBox*>(w) ||
                             qobject_cast<QAbstractScrollArea*>(w) ||
                             qobject_cast<QAbstractSlider*>(w);
        if (!control) continue;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
        ASSERT_TRUE(face);
        QString name = face->text(QAccessible::Name);
        // On Linux a combo box is named by its label.
        if (qobject_cast<QComboBox*>(w))
            for (const auto& [label, relation] : face->relations(QAccessible::Label))
                if (label) name = label->text(QAccessible::Name);
        if (name.trimmed().isEmpty()) nameless << QString::fromLatin1(w->metaObject()->className());
    }
    EXPECT_TRUE(nameless.isEmpty()) << nameless.join(", ").toStdString();
}

TEST_F(MainWindowWithMaps, TheBandChooserAndLifetimeSettingAct) {
    Open();
    const int t = MinutesAgo(20);
    Feed().ProcessText(SpotLine("Q5AAA", "14025.0", "Q2AAA", "CW", t) +
                       SpotLine("Q5AAA", "7010.0", "Q1AAA", "CW", t));
    BandMapWindow* map = PressControlB();
    ASSERT_TRUE(map);
    QComboBox* bands = map->BandChooser();
    const int forty = bands->findText(QStringLiteral("40M"));
    ASSERT_GE(forty, 0);
    EXPECT_EQ(bands->accessibleName(), QStringLiteral("Band"));
    bands->setCurrentIndex(forty);
    emit bands->activated(forty);
    EXPECT_EQ(map->windowTitle(), QStringLiteral("Band Map - 40M"));
    EXPECT_EQ(Drawn(map->View()), (std::vector<std::string>{"Q1AAA 7010.0"}));

    // Default 30 minutes; 15 takes the 20-minute-old spot off, and is kept for every map.
    QSpinBox* lifetime = map->Lifetime();
    EXPECT_EQ(lifetime->value(), 30);
    lifetime->setValue(15);
    EXPECT_TRUE(Drawn(map->View()).empty());
    EXPECT_EQ(BandMapSettings::Load(1).lifetimeMinutes, 15);
    BandMapWindow* other = PressControlB();
    ASSERT_TRUE(other);
    EXPECT_EQ(other->Lifetime()->value(), 15);
    // "Never" (0) brings it back, in both.
    lifetime->setValue(0);
    EXPECT_EQ(lifetime->text(), QStringLiteral("Never"));
    EXPECT_EQ(other->Lifetime()->value(), 0);
    EXPECT_EQ(Drawn(map->View()), (std::vector<std::string>{"Q1AAA 7010.0"}));
}

TEST_F(MainWindowWithMaps, SpotsFadeWithAgeAndLeaveAfterTheLifetime) {
    std::int64_t now = At(12, 10);
    Open();
    Maps().SetClock([&] { return now; });
    Feed().ProcessText(SpotLine("Q5AAA", "14025.0", "Q2AAA", "CW", 12 * 60 + 9) +
                       SpotLine("Q5AAA", "14030.0", "Q2BBB", "CW", 11 * 60 + 50));
    BandMapWindow* map = PressControlB();
    ASSERT_TRUE(map);
    BandMapView* view = map->View();
    ASSERT_EQ(Drawn(view).size(), 2u);
    // The older one is drawn fainter.
    const auto& shown = view->Spots();
    EXPECT_LT(map->Spots().AgeShare(*shown[0]), map->Spots().AgeShare(*shown[1]));
    EXPECT_GT(BandMapLook::Faded(view->Look().Text(), map->Spots().AgeShare(*shown[0])).alpha(),
              BandMapLook::Faded(view->Look().Text(), map->Spots().AgeShare(*shown[1])).alpha());
    // Past 30 minutes the older one leaves, on the map's own beat.
    now = At(12, 21);
    map->Spots().DropExpired();
    EXPECT_EQ(Drawn(view), (std::vector<std::string>{"Q2AAA 14025.0"}));
    now = At(12, 40);
    map->Spots().DropExpired();
    EXPECT_TRUE(Drawn(view).empty());
}

TEST_F(MainWindowWithMaps, TheTablesColoursFontAndFiltersApply) {
    StoreTableColours({0x202020, 0xE0E0E0, 0x5C5CF0});
    StoreTableFont(QStringLiteral("DejaVu Sans Mono"), QStringLiteral("12"));
    Open();
    const int t = MinutesAgo(2);
    Feed().ProcessText(SpotLine("Q5AAA", "14025.0", "Q2AAA", "CW", t) +
                       SpotLine("Q5AAA", "14200.0", "Q2BBB", "SSB", t));
    BandMapWindow* map = PressControlB();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->View()->Look().Background(), QColor(0x20, 0x20, 0x20));
    EXPECT_EQ(map->View()->Look().Text(), QColor(0xE0, 0xE0, 0xE0));
    EXPECT_TRUE(map->View()->Look().Dark());
    EXPECT_EQ(map->View()->font().family(), QStringLiteral("DejaVu Sans Mono"));
    const int dpi = map->logicalDpiY();
    EXPECT_EQ(map->View()->font().pixelSize(), std::abs(FontHeightForPoints(12, dpi)));

    // The Spots table's mode filter leaves the CW spot out of the map too.
    SpotTableSettings settings = ReadSpotTableSettings();
    settings.modeGroups &= ~(1u << static_cast<unsigned>(SpotModeGroup::CW));
    WriteSpotTableSettings(settings);
    Spots()->ApplyTableSettings();
    EXPECT_EQ(Drawn(map->View()), (std::vector<std::string>{"Q2BBB 14200.0"}));
}

TEST_F(MainWindowWithMaps, AFloodOfSpotsIsDrawnInOneRepaintPerInterval) {
    Open();
    BandMapWindow* map = PressControlB();
    ASSERT_TRUE(map);
    BandMapView* view = map->View();
    Pump(2 * BandMapView::kRepaintIntervalMs);
    const int before = view->PaintCount();
    // A thousand pieces of text with nothing else in between: one repaint afterwards (and
    // one more when the scroll bar comes).
    const int t = MinutesAgo(1);
    for (int i = 0; i < 1000; ++i) {
        char frequency[16];
        std::snprintf(frequency, sizeof frequency, "%.1f", 14000.0 + i * 0.3);
        Feed().ProcessText(SpotLine("Q5AAA-#", frequency, "Q" + std::to_string(i) + "AA",
                                    "CW 10 dB 20 WPM CQ", t));
    }
    EXPECT_EQ(view->PaintCount(), before) << "nothing is drawn while the spots arrive";
    ASSERT_TRUE(PumpUntil([&] { return view->PaintCount() > before; }));
    Pump(3 * BandMapView::kRepaintIntervalMs);
    EXPECT_LE(view->PaintCount(), before + 2);
    EXPECT_EQ(view->Spots().size(), 1000u);
}

TEST_F(MainWindowWithMaps, NewCountryDataReachesAnOpenMap) {
    Open();
    Feed().ProcessText(SpotLine("Q5AAA", "14025.0", "DL1ABC", "CW", MinutesAgo(2)));
    BandMapWindow* map = PressControlB();
    ASSERT_TRUE(map);
    BandMapView* view = map->View();
    ASSERT_EQ(view->Spots().size(), 1u);
    EXPECT_TRUE(view->ItemDetails(0).contains(QStringLiteral("Country: Fed. Rep. of Germany")));
    // "Update Country Data" replaced the file and loaded it again.
    const QString path = folder.path() + "/url/DXCC.dat";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray data = file.readAll();
    file.close();
    data.replace("Fed. Rep. of Germany      ", "Germany, new data         ");
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
    file.close();
    ReloadSharedDxccDatabase();
    EXPECT_TRUE(view->ItemDetails(0).contains(QStringLiteral("Country: Germany, new data")))
        << view->ItemDetails(0).toStdString();
}
