// What a band map draws from a replayed log and from a live node: every spot at its
// frequency, no two labels on top of each other (checked on the layout the image was drawn
// from), the image itself sharp at twice the pixels, and the same spots as accessible items
// named "CALL FREQ kHz MODE", low to high.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include "MainWindowWithMaps.h"

using bandmap_test::SpotLine;

namespace {

class BandMapDrawing : public MainWindowWithMaps {
protected:
    // A saved log: a crowded CW end of 20 m, a few phone and data spots, some on 40 m.
    QString WriteLog() {
        const int t = MinutesAgo(3);
        std::string text = "login: Q9ZZZ\r\nHello Q9ZZZ, this is a DX cluster\r\n";
        for (int i = 0; i < 120; ++i) {
            char frequency[16];
            std::snprintf(frequency, sizeof frequency, "%.1f", 14000.0 + (i * 37 % 600) / 10.0);
            text += SpotLine("Q5AA-#", frequency, "Q" + std::to_string(i) + "CW",
                             "CW 12 dB 24 WPM CQ", t);
        }
        text += SpotLine("Q5BB", "14074.0", "Q1FT", "FT8 -10 dB", t);
        text += SpotLine("Q5BB", "14195.0", "Q1PH", "59 in EU", t);
        text += SpotLine("Q5BB", "7010.0", "Q1XX", "CW", t);
        const QString path = folder.path() + "/saved.log";
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
        return path;
    }
    static void ExpectNoOverlap(const BandMapLayout& layout) {
        const auto& labels = layout.Labels();
        for (std::size_t i = 0; i < labels.size(); ++i)
            for (std::size_t j = i + 1; j < labels.size(); ++j)
                ASSERT_FALSE(labels[i].box.intersects(labels[j].box)) << i << " and " << j;
    }
};

}  // namespace

TEST_F(BandMapDrawing, ReplayedAndLiveSpotsAreDrawnAtTheirFrequenciesWithoutOverlap) {
    Open();
    Cluster()->ReplayLater(WriteLog());
    Cluster()->ReplayLog();
    BandMapWindow* map = PressControlB();
    ASSERT_TRUE(map);
    map->resize(420, 700);
    BandMapView* view = map->View();
    ASSERT_TRUE(PumpUntil([&] { return view->Spots().size() == 122u; }));
    EXPECT_EQ(map->windowTitle(), QStringLiteral("Band Map - 20M"));

    // A live node adds spots: they join at their frequencies.
    Cluster()->ConnectTo("FAKE");
    ASSERT_TRUE(node.WaitForClient());
    ASSERT_TRUE(PumpUntil([&] { return Cluster()->IsConnected(); }));
    const int t = MinutesAgo(1);
    node.Send(SpotLine("Q5CC", "14012.3", "Q1LIVE", "CW", t) +
              SpotLine("Q5CC", "14250.0", "Q2LIVE", "SSB", t));
    ASSERT_TRUE(PumpUntil([&] { return view->Spots().size() == 124u; }));

    // Each spot's mark is at its frequency on the scale, and the labels are in frequency
    // order.
    const BandMapScale& scale = view->Scale();
    const BandMapLayout& layout = view->Layout();
    ASSERT_EQ(layout.Labels().size(), view->Spots().size());
    for (std::size_t i = 0; i < layout.Labels().size(); ++i) {
        EXPECT_EQ(layout.Labels()[i].markY,
                  static_cast<int>(std::lround(scale.Y(view->Spots()[i]->kHz))));
        if (i > 0) {
            EXPECT_LE(view->Spots()[i - 1]->kHz, view->Spots()[i]->kHz);
        }
    }
    const int live = view->IndexOfCall("Q1LIVE");
    ASSERT_GE(live, 0);
    EXPECT_DOUBLE_EQ(view->Spots()[static_cast<std::size_t>(live)]->kHz, 14012.3);

    // Drawn whole and zoomed in: the image comes from a layout with no overlapping boxes, and
    // every label in sight has ink in its box.
    for (double kHzPerRow : {0.0, 2.0, 1.0}) {
        SCOPED_TRACE(kHzPerRow);
        view->SetKHzPerRow(kHzPerRow);
        const QImage image = view->viewport()->grab().toImage();
        ASSERT_FALSE(image.isNull());
        ExpectNoOverlap(view->Layout());
        const int scroll = view->verticalScrollBar()->value();
        int checked = 0;
        for (const BandMapLabel& label : view->Layout().Labels()) {
            const QRect box = label.box.translated(0, -scroll).intersected(image.rect());
            if (box.height() < label.box.height()) continue;
            int ink = 0;
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x)
                    ink += image.pixelColor(x, y) != view->Look().Background() ? 1 : 0;
            EXPECT_GT(ink, 0);
            ++checked;
        }
        EXPECT_GT(checked, 5);
    }
}

TEST_F(BandMapDrawing, HighDensityScreensGetTwiceThePixels) {
    Open();
    Feed().ProcessText(SpotLine("Q5AA", "14025.0", "Q1ABC", "CW", MinutesAgo(1)));
    BandMapWindow* map = PressControlB();
    ASSERT_TRUE(map);
    BandMapView* view = map->View();
    QImage image(view->viewport()->size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    view->viewport()->render(&image);
    const QRect box = view->ItemRect(0);
    ASSERT_TRUE(box.isValid());
    // The label's bar (3 pixels in its mode colour) covers six whole device pixels: one
    // colour across them, and no blended column at either edge.
    const int y = (box.top() + box.height() / 2) * 2;
    const QColor bar = image.pixelColor(box.left() * 2, y);
    for (int x = box.left() * 2; x < box.left() * 2 + 6; ++x)
        EXPECT_EQ(image.pixelColor(x, y), bar) << x;
    EXPECT_NE(image.pixelColor(box.left() * 2 + 6, y), bar);
    EXPECT_NE(image.pixelColor(box.left() * 2 - 1, y), bar);
    EXPECT_NE(bar, view->Look().Background());
}

TEST_F(BandMapDrawing, EachDrawnSpotIsAnAccessibleItemLowToHigh) {
    Open();
    const int t = MinutesAgo(2);
    Feed().ProcessText(SpotLine("Q5AA", "14195.0", "Q1PH", "59", t) +
                       SpotLine("Q5AA", "14025.0", "DL1ABC", "CW 599", t) +
                       SpotLine("Q5AA", "14074.0", "Q1FT", "FT8 -10 dB", t) +
                       SpotLine("Q5AA", "14010.5", "Q1XX", "", t));
    BandMapWindow* map = PressControlB();
    ASSERT_TRUE(map);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(map->View());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Band map"));
    ASSERT_EQ(list->childCount(), 4);
    QStringList names;
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* item = list->child(i);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        EXPECT_EQ(item->parent(), list);
        EXPECT_EQ(list->indexOfChild(item), i);
        names << item->text(QAccessible::Name);
    }
    EXPECT_EQ(names, (QStringList{"Q1XX 14010.5 kHz CW", "DL1ABC 14025.0 kHz CW",
                                  "Q1FT 14074.0 kHz FT8", "Q1PH 14195.0 kHz SSB"}));
    const QString details = list->child(1)->text(QAccessible::Description);
    EXPECT_TRUE(details.contains(QStringLiteral("Spotter: Q5AA"))) << details.toStdString();
    EXPECT_TRUE(details.contains(QStringLiteral("Comment: CW 599"))) << details.toStdString();
    EXPECT_TRUE(details.contains(QStringLiteral("Country: Fed. Rep. of Germany")))
        << details.toStdString();

    // A new spot takes its place in the order; an item keeps naming its own spot.
    QAccessibleInterface* dl1abc = list->child(1);
    Feed().ProcessText(SpotLine("Q5AA", "14001.0", "Q1LOW", "CW", t));
    ASSERT_EQ(list->childCount(), 5);
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), QStringLiteral("Q1LOW 14001.0 kHz CW"));
    EXPECT_EQ(dl1abc->text(QAccessible::Name), QStringLiteral("DL1ABC 14025.0 kHz CW"));
    EXPECT_EQ(list->indexOfChild(dl1abc), 2);
}

TEST_F(BandMapDrawing, HoveringASpotTellsItsSpotterTimeCommentAndCountry) {
    Open();
    const int t = MinutesAgo(4);
    Feed().ProcessText(SpotLine("Q5AA", "14025.0", "DL1ABC", "CW 599 up 2", t) +
                       SpotLine("Q5BB", "14030.0", "JA1ABC", "", t));
    BandMapWindow* map = PressControlB();
    ASSERT_TRUE(map);
    BandMapView* view = map->View();
    ASSERT_EQ(view->Spots().size(), 2u);
    auto hover = [&](QPoint at) {
        QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    const QString tip = hover(view->ItemRect(0).center());
    const QString time = QStringLiteral("Time: %1%2Z, ")
                             .arg(t / 60, 2, 10, QLatin1Char('0'))
                             .arg(t % 60, 2, 10, QLatin1Char('0'));
    for (const QString& part :
         {QStringLiteral("DL1ABC 14025.0 kHz CW"), QStringLiteral("Spotter: Q5AA"), time,
          QStringLiteral("Comment: CW 599 up 2"), QStringLiteral("Country: Fed. Rep. of Germany")})
        EXPECT_TRUE(tip.contains(part)) << tip.toStdString() << " lacks " << part.toStdString();
    const QString other = hover(view->ItemRect(1).center());
    EXPECT_TRUE(other.contains(QStringLiteral("Spotter: Q5BB"))) << other.toStdString();
    EXPECT_FALSE(other.contains(QStringLiteral("Comment:"))) << "no comment, no line for it";
    // Away from every label the tip goes.
    hover(QPoint(1, view->viewport()->height() - 2));
    EXPECT_TRUE(PumpUntil([] { return !QToolTip::isVisible(); }));
}
