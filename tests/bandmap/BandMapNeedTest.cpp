// The band map and the operator's log: each label is filled with the log book's colour of its
// spot's need status (text readable on it), a QSO the log gains and a colour the user changes
// reach open maps, and "Needed only" of the Spots filter keeps the same spots out of the map.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "MainWindowWithMaps.h"
#include "logbook/LogBook.h"
#include "logbook/LogBookSettings.h"
#include "spots/SpotTableSettings.h"

using bandmap_test::SpotLine;

namespace {

std::string Field(const std::string& name, const std::string& value) {
    return "<" + name + ":" + std::to_string(value.size()) + ">" + value;
}

std::string Qso(const std::string& call, const std::string& band, const std::string& mode,
                const std::string& qsl) {
    return Field("CALL", call) + Field("BAND", band) + Field("MODE", mode) +
           Field("QSL_RCVD", qsl) + "<EOR>\n";
}

class BandMapNeeds : public MainWindowWithMaps {
protected:
    void WriteLog(const std::string& text, bool append = false) {
        QFile file(log);
        ASSERT_TRUE(file.open(append ? QIODevice::Append : QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
    }
    // Germany worked and confirmed on 20 m CW (by DL1AAA), on 40 m phone unconfirmed; France
    // on 40 m only.
    void OpenWithLog() {
        log = folder.path() + QStringLiteral("/main.adi");
        WriteLog("<EOH>\n" + Qso("DL1AAA", "20m", "CW", "Y") + Qso("DL2BBB", "40m", "SSB", "N") +
                 Qso("F1AAA", "40m", "CW", "Y"));
        LogBookSettings settings;
        settings.files = {log};
        ASSERT_TRUE(settings.Save());
        Open();
        ASSERT_TRUE(PumpUntil([&] { return sheet->Logs().Index() && !sheet->Logs().Busy(); }));
    }
    // The fill of a label, read from the drawn image beside its right edge (no text there).
    static QColor Fill(BandMapView* view, int index) {
        const QImage image = view->viewport()->grab().toImage();
        const QRect box = view->ItemRect(index);
        EXPECT_TRUE(image.rect().contains(box)) << index;
        return image.pixelColor(box.right() - 1, box.center().y());
    }
    static int IndexOf(BandMapView* view, const char* call) {
        const int index = view->IndexOfCall(call);
        EXPECT_GE(index, 0) << call;
        return index;
    }

    QString log;
};

QColor Rgb(std::uint32_t value) {
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

}  // namespace

TEST_F(BandMapNeeds, LabelsAreFilledWithTheColourOfTheirNeedStatus) {
    OpenWithLog();
    const int t = MinutesAgo(2);
    Feed().ProcessText(SpotLine("Q5AA", "14005.0", "JA1ABC", "CW", t) +   // NEW
                       SpotLine("Q5AA", "14100.0", "DL3CCC", "CW", t) +   // nothing needed
                       SpotLine("Q5AA", "14150.0", "F5XYZ", "CW", t) +    // NEW BAND
                       SpotLine("Q5AA", "14200.0", "DL4DDD", "SSB", t) +  // NEW SLOT
                       SpotLine("Q5AA", "14300.0", "DL1AAA", "CW", t));   // WKD
    BandMapWindow* map = PressControlB();
    ASSERT_TRUE(map);
    map->resize(360, 900);
    BandMapView* view = map->View();
    ASSERT_TRUE(PumpUntil([&] { return view->Spots().size() == 5u; }));
    Pump(2 * BandMapView::kRepaintIntervalMs);
    const auto colours = LogBookSettings::DefaultColours();
    const struct {
        const char* call;
        NeedStatus need;
    } cases[] = {{"JA1ABC", NeedStatus::New},
                 {"DL3CCC", NeedStatus::None},
                 {"F5XYZ", NeedStatus::NewBand},
                 {"DL4DDD", NeedStatus::NewSlot},
                 {"DL1AAA", NeedStatus::Worked}};
    for (const auto& c : cases) {
        const int index = IndexOf(view, c.call);
        EXPECT_EQ(map->Spots().NeedOf(*view->Spots()[static_cast<std::size_t>(index)]), c.need)
            << c.call;
        const QColor expected = c.need == NeedStatus::None
                                    ? view->Look().Background()
                                    : Rgb(colours[static_cast<std::size_t>(c.need) - 1]);
        EXPECT_EQ(Fill(view, index), expected) << c.call;
    }

    // A QSO the logger appends: Japan is worked now (not yet confirmed), and the map's label
    // follows.
    WriteLog(Qso("JA1ABC", "20m", "CW", "N"), true);
    ASSERT_TRUE(PumpUntil(
        [&] {
            return map->Spots().NeedOf(
                       *view->Spots()[static_cast<std::size_t>(IndexOf(view, "JA1ABC"))]) ==
                   NeedStatus::Unconfirmed;
        },
        15000));
    Pump(BandMapView::kRepaintIntervalMs);
    EXPECT_EQ(Fill(view, IndexOf(view, "JA1ABC")), Rgb(colours[4]));

    // Another colour for NEW BAND in the log book's settings: the open map takes it.
    LogBookSettings settings = sheet->Logs().Settings();
    settings.colours[1] = 0x00302010;
    sheet->Logs().ApplySettings(settings);
    Pump(BandMapView::kRepaintIntervalMs);
    EXPECT_EQ(Fill(view, IndexOf(view, "F5XYZ")), QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(view->Look().NeedText(NeedStatus::NewBand), QColor(255, 255, 255))
        << "light text on a dark fill";
}

TEST_F(BandMapNeeds, NeededOnlyKeepsTheChosenStatusesOffTheMapToo) {
    OpenWithLog();
    const int t = MinutesAgo(2);
    Feed().ProcessText(SpotLine("Q5AA", "14005.0", "JA1ABC", "CW", t) +
                       SpotLine("Q5AA", "14100.0", "DL3CCC", "CW", t) +
                       SpotLine("Q5AA", "14150.0", "F5XYZ", "CW", t) +
                       SpotLine("Q5AA", "14200.0", "DL4DDD", "SSB", t) +
                       SpotLine("Q5AA", "14300.0", "DL1AAA", "CW", t));
    BandMapWindow* map = PressControlB();
    ASSERT_TRUE(map);
    ASSERT_EQ(Drawn(map->View()).size(), 5u);
    SpotTableSettings settings = ReadSpotTableSettings();
    settings.neededOnly = true;
    settings.neededStatuses = NeedBit(NeedStatus::New) | NeedBit(NeedStatus::NewBand);
    WriteSpotTableSettings(settings);
    Spots()->ApplyTableSettings();
    EXPECT_EQ(Drawn(map->View()), (std::vector<std::string>{"JA1ABC 14005.0", "F5XYZ 14150.0"}));
    // New spots meet the same filter.
    Feed().ProcessText(SpotLine("Q5AA", "14010.0", "VK2ABC", "CW", t) +
                       SpotLine("Q5AA", "14020.0", "DL5EEE", "CW", t));
    EXPECT_EQ(Drawn(map->View()),
              (std::vector<std::string>{"JA1ABC 14005.0", "VK2ABC 14010.0", "F5XYZ 14150.0"}));
    // Without a log nothing is needed or not: every spot is shown, as in the table.
    LogBookSettings none = sheet->Logs().Settings();
    none.files.clear();
    sheet->Logs().ApplySettings(none);
    ASSERT_TRUE(PumpUntil([&] { return !sheet->Logs().Index(); }));
    EXPECT_EQ(Drawn(map->View()).size(), 7u);
}
