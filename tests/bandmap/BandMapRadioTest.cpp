// A band map and the radio (a real rigctld with its dummy rig): a click and Enter tune it with
// the Spots table's frequency and mode rules, the cursor follows the polled frequency and the
// map scrolls to keep it in sight until the user scrolls away, "Follow the radio's band"
// changes the band; the arrows walk the spots in frequency order and the selection is told to
// screen readers; Ctrl+wheel zooms between the whole band and 1 kHz per label row.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QScrollBar>
#include <QStatusBar>
#include <QWheelEvent>

#include "MainWindowWithMaps.h"
#include "station/Station.h"
#include "station/StationServices.h"
#include "station/StationSettings.h"
#include "support/Rigctld.h"

using bandmap_test::SpotLine;

namespace {

class BandMapRadio : public MainWindowWithMaps {
protected:
    // The view's scroll position and where the cursor is drawn, in content pixels.
    QString Status() { return sheet->statusBar()->currentMessage(); }
    static int Scroll(BandMapView* view) { return view->verticalScrollBar()->value(); }
    static bool CursorInSight(BandMapView* view) {
        const double y = view->Scale().Y(*view->RadioKHz());
        return y >= Scroll(view) && y <= Scroll(view) + view->viewport()->height();
    }
    static void Wheel(BandMapView* view, int notches, Qt::KeyboardModifiers modifiers) {
        const QPointF at(view->viewport()->width() / 2.0, view->viewport()->height() / 2.0);
        QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &wheel);
    }
};

}  // namespace

TEST_F(BandMapRadio, AClickAndEnterTuneTheRadioWhoseCursorTheMapFollows) {
    Rigctld daemon(FreeLoopbackPort());
    ASSERT_TRUE(daemon.Ready()) << "rigctld (Debian libhamlib-utils) is needed";
    station::StationSettings settings;
    settings.rigControl = true;
    settings.rigPort = daemon.Port();
    settings.pollFrequency = true;
    ASSERT_TRUE(settings.Save());
    Rigctld::Ask(daemon.Port(), "F 14100000");
    Open();
    const int t = MinutesAgo(2);
    Feed().ProcessText(SpotLine("Q5AA", "14025.0", "Q1CW", "CW 599", t) +
                       SpotLine("Q5AA", "14074.0", "Q1FT", "FT8 -12 dB", t) +
                       SpotLine("Q5AA", "14195.5", "Q1PH", "", t) +
                       SpotLine("Q5AA", "7010.0", "Q2CW", "", t));
    ASSERT_TRUE(PumpUntil([&] { return Maps().RadioKHz() == 14100.0; }));
    BandMapWindow* map = PressControlB();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->windowTitle(), QStringLiteral("Band Map - 20M")) << "the radio's band";
    BandMapView* view = map->View();
    EXPECT_EQ(view->RadioKHz(), 14100.0);

    // A click on a label tunes to it: the frequency as sent, the mode its comment names.
    const int cw = view->IndexOfCall("Q1CW");
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->ItemRect(cw).center());
    ASSERT_TRUE(PumpUntil([&] { return Status() == "Radio tuned to 14025.0 kHz, CW"; }))
        << Status().toStdString();
    EXPECT_EQ(Rigctld::Ask(daemon.Port(), "f"), "14025000");
    EXPECT_EQ(Rigctld::Ask(daemon.Port(), "m").split('\n').first(), "CW");
    EXPECT_EQ(view->SelectedIndex(), cw);
    // The poll brings the cursor along.
    ASSERT_TRUE(PumpUntil([&] { return view->RadioKHz() == 14025.0; }));

    // Down and Enter: the next spot up the band, FT8, tuned as data.
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(view->SelectedIndex(), view->IndexOfCall("Q1FT"));
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_TRUE(PumpUntil([&] { return Status() == "Radio tuned to 14074.0 kHz, PKTUSB"; }))
        << Status().toStdString();
    EXPECT_EQ(Rigctld::Ask(daemon.Port(), "f"), "14074000");
    // A spot that names no mode gets the band plan's, as in the table.
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Enter);
    ASSERT_TRUE(PumpUntil([&] { return Status() == "Radio tuned to 14195.5 kHz, USB"; }))
        << Status().toStdString();

    // Zoomed in to 1 kHz a row the band is taller than the window: the map scrolls to keep
    // the cursor in sight.
    view->SetKHzPerRow(1);
    Rigctld::Ask(daemon.Port(), "F 14300000");
    ASSERT_TRUE(PumpUntil([&] { return view->RadioKHz() == 14300.0; }));
    EXPECT_TRUE(view->FollowsCursor());
    EXPECT_TRUE(CursorInSight(view));
    // The user scrolls away: the map stays where the user put it.
    view->verticalScrollBar()->setValue(0);
    EXPECT_FALSE(view->FollowsCursor());
    Rigctld::Ask(daemon.Port(), "F 14290000");
    ASSERT_TRUE(PumpUntil([&] { return view->RadioKHz() == 14290.0; }));
    EXPECT_EQ(Scroll(view), 0);
    // Back to the cursor: followed again.
    view->verticalScrollBar()->setValue(static_cast<int>(view->Scale().Y(14290)) -
                                        view->viewport()->height() / 2);
    EXPECT_TRUE(view->FollowsCursor());
    Rigctld::Ask(daemon.Port(), "F 14010000");
    ASSERT_TRUE(PumpUntil([&] { return view->RadioKHz() == 14010.0; }));
    EXPECT_TRUE(CursorInSight(view));

    // Following the radio's band: the radio goes to 40 m and so does the map.
    map->FollowRadioBand()->setChecked(true);
    Rigctld::Ask(daemon.Port(), "F 7012000");
    ASSERT_TRUE(PumpUntil([&] { return map->windowTitle() == QStringLiteral("Band Map - 40M"); }));
    EXPECT_EQ(Drawn(view), (std::vector<std::string>{"Q2CW 7010.0"}));
    EXPECT_TRUE(CursorInSight(view));
    // Rig control off: the reading stops and the cursor goes.
    Maps().SetRadioReadingLife(1500);
    settings.rigControl = false;
    ASSERT_TRUE(settings.Save());
    station::Services()->Reload();
    EXPECT_TRUE(PumpUntil([&] { return !view->RadioKHz(); }, 5000));
}

TEST_F(BandMapRadio, ArrowsWalkTheSpotsInFrequencyOrderAndTheSelectedOneHasTheFocus) {
    Open();
    const int t = MinutesAgo(2);
    Feed().ProcessText(SpotLine("Q5AA", "14195.0", "Q1PH", "59", t) +
                       SpotLine("Q5AA", "14025.0", "DL1ABC", "CW 599", t) +
                       SpotLine("Q5AA", "14074.0", "Q1FT", "FT8 -10 dB", t));
    BandMapWindow* map = PressControlB();
    ASSERT_TRUE(map);
    BandMapView* view = map->View();
    Activate(map);
    view->setFocus();
    // What a screen reader reads after each key: the focused item.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view);
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->focusChild()) << "nothing selected yet";
    std::vector<QString> announced;
    for (Qt::Key key :
         {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Home}) {
        QTest::keyClick(view, key);
        QAccessibleInterface* focused = list->focusChild();
        ASSERT_TRUE(focused);
        EXPECT_TRUE(focused->state().selected);
        EXPECT_TRUE(focused->state().focused);
        announced.push_back(focused->text(QAccessible::Name));
    }
    // At the top of the band Down stays on the last spot.
    EXPECT_EQ(announced, (std::vector<QString>{"DL1ABC 14025.0 kHz CW", "Q1FT 14074.0 kHz FT8",
                                               "Q1PH 14195.0 kHz SSB", "Q1PH 14195.0 kHz SSB",
                                               "Q1FT 14074.0 kHz FT8", "DL1ABC 14025.0 kHz CW"}));
}

TEST_F(BandMapRadio, ControlWheelZoomsBetweenTheWholeBandAndOneKilohertzARow) {
    Open();
    Feed().ProcessText(SpotLine("Q5AA", "14025.0", "Q1CW", "CW", MinutesAgo(1)));
    BandMapWindow* map = PressControlB();
    ASSERT_TRUE(map);
    BandMapView* view = map->View();
    // The whole band at first: no scrolling.
    EXPECT_EQ(view->KHzPerRow(), 0);
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 0);
    // The wheel alone scrolls nothing then; Ctrl+wheel zooms in, a step at a time, down to
    // 1 kHz a row.
    Wheel(view, 1, Qt::ControlModifier);
    const double first = view->KHzPerRow();
    EXPECT_GT(first, 1);
    Wheel(view, 40, Qt::ControlModifier);
    EXPECT_EQ(view->KHzPerRow(), BandMapView::kClosestKHzPerRow);
    const BandMapScale& scale = view->Scale();
    const int row = static_cast<int>(std::lround(scale.pixelsPerKHz));
    EXPECT_EQ(row, view->Layout().Labels()[0].box.height()) << "a label row is 1 kHz";
    // Now the wheel scrolls.
    const int before = Scroll(view);
    Wheel(view, -3, {});
    EXPECT_GT(Scroll(view), before);
    // And out again to the whole band, no further.
    Wheel(view, -60, Qt::ControlModifier);
    EXPECT_EQ(view->KHzPerRow(), 0);
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 0);
    // The zoom is kept with the window.
    Wheel(view, 3, Qt::ControlModifier);
    const double kept = view->KHzPerRow();
    map->close();
    ASSERT_TRUE(PumpUntil([&] { return Maps().OpenCount() == 0; }));
    BandMapWindow* again = PressControlB();
    ASSERT_TRUE(again);
    EXPECT_NEAR(again->View()->KHzPerRow(), kept, 0.001);
}
