// Which spots the operator needs, as the user meets it in the main window: a log named in the
// settings file is read at start, the Spots and Summit tables show each spot's status in a
// Need column with its row colour, "Needed only" hides the rest and says how many, a QSO the
// logger appends changes the listed rows, and needed spots alert once a burst.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColor>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTableView>
#include <QTemporaryDir>

#include "app/CCePropertySheet.h"
#include "cluster/CPageTelnet.h"
#include "cluster/ClusterFeed.h"
#include "logbook/CLogBookDialog.h"
#include "logbook/LogBook.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "spots/BuiltinSounds.h"
#include "spots/CPageTable.h"
#include "spots/SpotTableModel.h"
#include "spots/SpotTableSettings.h"
#include "station/DesktopNotifier.h"
#include "station/Station.h"
#include "summit/CPageSummit.h"
#include "summit/SummitTableModel.h"
#include "support/PrivateBus.h"
#include "support/Pump.h"
#include "support/SoundFixtures.h"
#include "support/TempHome.h"

namespace {

std::string Field(const std::string& name, const std::string& value) {
    return "<" + name + ":" + std::to_string(value.size()) + ">" + value;
}

std::string Qso(const std::string& call, const std::string& band, const std::string& mode,
                const std::string& qsl = "N") {
    return Field("CALL", call) + Field("BAND", band) + Field("MODE", mode) +
           Field("QSL_RCVD", qsl) + "<EOR>\n";
}

// A spot line in the cluster's fixed columns.
std::string Spot(const std::string& kHz, const std::string& call, const std::string& comment) {
    std::string line = "DX de Q5AAA:" + std::string(12 - kHz.size(), ' ') + kHz + "  " + call;
    line.resize(39, ' ');
    line += comment;
    line.resize(70, ' ');
    return line + "1200Z\r\n";
}

class Need : public testing::Test {
protected:
    void SetUp() override {
        TempHome::ResetSettings();
        platform::SetProgramFolder(qEnvironmentVariable("ORVALE_BIN_DIR"));
        platform::SetMessageBoxHook(
            [](const platform::MessageBoxCall&) { return platform::BoxAnswer::Ok; });
        log_ = dir_.path() + QStringLiteral("/main.adi");
        WriteLog("Log of Q1ABC <EOH>\n" + Qso("DL1AAA", "20m", "CW", "Y") +
                 Qso("DL2BBB", "40m", "SSB") + Qso("JA1AAA", "20m", "FT8"));
        QFile lotw(dir_.path() + QStringLiteral("/lotw.txt"));
        ASSERT_TRUE(lotw.open(QIODevice::WriteOnly));
        lotw.write("DL1AAA\nVK2ABC\n");
        lotw.close();
        // As a user writes it by hand: the [LogBook] group of the settings file.
        auto key = platform::RegistryKey::Create(QStringLiteral("SOFTWARE\\Orvale\\LogBook"));
        ASSERT_TRUE(key);
        key->WriteString(QStringLiteral("File1"), log_);
        key->WriteString(QStringLiteral("LotwFile"), dir_.path() + QStringLiteral("/lotw.txt"));
    }
    void TearDown() override {
        sheet_.reset();
        platform::SetMessageBoxHook(nullptr);
    }
    void WriteLog(const std::string& text, bool append = false) {
        QFile file(log_);
        ASSERT_TRUE(file.open(append ? QIODevice::Append : QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
    }
    void Open() {
        sheet_ = std::make_unique<CCePropertySheet>();
        sheet_->AddStandardPages();
        sheet_->show();
        sheet_->ClusterPage()->EnsureCreated();
        Spots()->EnsureCreated();
        ASSERT_TRUE(PumpUntil([&] { return sheet_->Logs().Index() && sheet_->Logs().Lotw(); }));
    }
    CPageTable* Spots() { return sheet_->SpotsPage(); }
    SpotTableModel& Model() { return *Spots()->Model(); }
    int RowOf(const std::string& call, const std::string& kHz) {
        for (int r = 0; r < Model().DataRowCount(); ++r)
            if (Model().RowText(r, SpotTableModel::kCallColumn) == call &&
                Model().RowText(r, SpotTableModel::kFrequencyColumn) == kHz)
                return r;
        return -1;
    }
    QString NeedOf(const std::string& call, const std::string& kHz) {
        const int row = RowOf(call, kHz);
        return row < 0 ? QStringLiteral("<no row>")
                       : Model().CellText(row, SpotTableModel::kNeedColumn);
    }
    void Arrive(const std::string& text) {
        sheet_->Feed().ProcessText(text);
        Pump(100);
    }

    QTemporaryDir dir_;
    QString log_;
    std::unique_ptr<CCePropertySheet> sheet_;
};

const struct {
    std::string kHz, call, comment;
    const char* need;
} kSpots[] = {
    {"14025.0", "VK2ABC", "CW 599", "NEW"},
    {"18080.0", "DL5XYZ", "CW", "NEW BAND"},
    {"14074.0", "DL5XYZ", "FT8 -10 dB", "NEW MODE"},
    {"7025.0", "DL5XYZ", "CW", "NEW SLOT"},
    {"7150.0", "DL6XYZ", "SSB", "UNCONF"},
    {"14026.0", "DL1AAA", "CW", "WKD"},
    {"14030.0", "DL7XYZ", "CW", ""},
};

}  // namespace

TEST_F(Need, TheSpotsTableSaysWhatEachSpotIsToTheLog) {
    Open();
    EXPECT_TRUE(sheet_->Logs().StatusText().startsWith(QStringLiteral("3 QSOs from 1 log, read ")));
    std::string text;
    for (const auto& s : kSpots) text += Spot(s.kHz, s.call, s.comment);
    Arrive(text);
    QHeaderView* header = Spots()->Table()->horizontalHeader();
    EXPECT_EQ(Model().headerData(SpotTableModel::kNeedColumn, Qt::Horizontal).toString(),
              QStringLiteral("Need"));
    EXPECT_EQ(header->visualIndex(SpotTableModel::kNeedColumn), 2) << "right after DX and KHz";
    const auto colours = sheet_->Logs().Settings().colours;
    for (const auto& s : kSpots) {
        SCOPED_TRACE(s.call + " " + s.kHz);
        EXPECT_EQ(NeedOf(s.call, s.kHz), QLatin1String(s.need));
        const QModelIndex cell = Model().index(RowOf(s.call, s.kHz), SpotTableModel::kCallColumn);
        const QVariant background = Model().data(cell, Qt::BackgroundRole);
        if (*s.need == '\0') {
            EXPECT_FALSE(background.isValid());
            continue;
        }
        const std::uint32_t c = colours[static_cast<std::size_t>(Model().RowNeed(cell.row())) - 1];
        EXPECT_EQ(background.value<QColor>(), QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
        // Dark text on the light default colours: readable on a light or a dark desktop.
        EXPECT_EQ(Model().data(cell, Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    }
    EXPECT_EQ(Model().CellText(RowOf("VK2ABC", "14025.0"), SpotTableModel::kLotwColumn),
              QStringLiteral("LoTW"));
    EXPECT_EQ(Model().CellText(RowOf("DL7XYZ", "14030.0"), SpotTableModel::kLotwColumn), QString());

    // The Summit table judges its rows the same way (the band plan gives their mode).
    SummitTableModel* summit = sheet_->SummitPage()->Model();
    summit->SetRows({{QStringLiteral("VK2ABC"), QStringLiteral("14025.0")},
                     {QStringLiteral("DL1AAA"), QStringLiteral("14010.0")},
                     {QStringLiteral("DL5XYZ"), QStringLiteral("18075.0")}});
    EXPECT_EQ(summit->headerData(SummitTableModel::kNeedColumn, Qt::Horizontal).toString(),
              QStringLiteral("Need"));
    EXPECT_EQ(summit->CellText(0, SummitTableModel::kNeedColumn), QStringLiteral("NEW"));
    EXPECT_EQ(summit->CellText(1, SummitTableModel::kNeedColumn), QStringLiteral("WKD"));
    EXPECT_EQ(summit->CellText(2, SummitTableModel::kNeedColumn), QStringLiteral("NEW BAND"));
    EXPECT_EQ(summit->CellText(0, SummitTableModel::kLotwColumn), QStringLiteral("LoTW"));
    EXPECT_TRUE(summit->data(summit->index(0, 0), Qt::BackgroundRole).isValid());
}

TEST_F(Need, NeededOnlyKeepsTheChosenStatusesAndCountsTheRest) {
    SpotTableSettings settings;
    settings.neededOnly = true;
    ASSERT_TRUE(WriteSpotTableSettings(settings));
    Open();
    std::string text;
    for (const auto& s : kSpots) text += Spot(s.kHz, s.call, s.comment);
    Arrive(text);
    EXPECT_EQ(Model().HiddenSpotCount(), 2u) << "the confirmed slot and the dupe";
    EXPECT_EQ(RowOf("DL1AAA", "14026.0"), -1);
    EXPECT_EQ(RowOf("DL7XYZ", "14030.0"), -1);
    EXPECT_EQ(NeedOf("VK2ABC", "14025.0"), QStringLiteral("NEW"));
    EXPECT_EQ(Spots()->StatusText(), QStringLiteral("2 spots hidden by filters"));
    ASSERT_TRUE(PumpUntil([&] { return !Spots()->StatusLine()->isHidden(); }));
    EXPECT_EQ(Spots()->StatusLine()->text(), QStringLiteral("2 spots hidden by filters"));

    // Only NEW: the other needs go as well.
    settings.neededStatuses = NeedBit(NeedStatus::New);
    ASSERT_TRUE(WriteSpotTableSettings(settings));
    Spots()->ApplyTableSettings();
    EXPECT_EQ(Model().HiddenSpotCount(), 6u);
    EXPECT_NE(RowOf("VK2ABC", "14025.0"), -1);

    // Only the dupes: the table tells WKD from nothing now, for listed and new spots.
    settings.neededStatuses = NeedBit(NeedStatus::Worked);
    ASSERT_TRUE(WriteSpotTableSettings(settings));
    Spots()->ApplyTableSettings();
    EXPECT_EQ(Model().HiddenSpotCount(), 6u);
    EXPECT_EQ(NeedOf("DL1AAA", "14026.0"), QStringLiteral("WKD"));
    Arrive(Spot("14033.0", "DL1AAA", "CW") + Spot("14034.0", "DL8XYZ", "CW"));
    EXPECT_EQ(NeedOf("DL1AAA", "14033.0"), QStringLiteral("WKD"));
    EXPECT_EQ(RowOf("DL8XYZ", "14034.0"), -1);
}

// The logger writes a QSO while the spots are listed: their rows change within seconds.
TEST_F(Need, AQsoTheLoggerAppendsChangesTheListedRows) {
    Open();
    Arrive(Spot("14025.0", "VK2ABC", "CW 599") + Spot("21025.0", "VK3XYZ", "CW"));
    ASSERT_EQ(NeedOf("VK2ABC", "14025.0"), QStringLiteral("NEW"));
    WriteLog(Qso("VK2ABC", "20m", "CW"), true);
    EXPECT_TRUE(
        PumpUntil([&] { return NeedOf("VK2ABC", "14025.0") == QStringLiteral("UNCONF"); }, 10000));
    EXPECT_EQ(NeedOf("VK3XYZ", "21025.0"), QStringLiteral("NEW BAND"));
    // Spots arriving from now on know the new QSO too.
    Arrive(Spot("14027.0", "VK4XYZ", "CW"));
    EXPECT_EQ(NeedOf("VK4XYZ", "14027.0"), QStringLiteral("UNCONF"));
}

TEST_F(Need, ABurstOfNeededSpotsSoundsOnceAndNotifiesOnce) {
    PrivateBus bus;
    ASSERT_TRUE(bus.Up()) << "dbus-daemon is needed";
    QDBusConnection service = bus.Connect("service");
    RecordingNotifications notifications;
    ASSERT_TRUE(notifications.Register(service));
    Open();
    station::Notifier()->SetBus(bus.Connect("client"));
    QWidget other;
    other.show();
    other.activateWindow();
    PumpUntil([&] { return !sheet_->isActiveWindow(); }, 2000);

    SoundRecorder sounds;
    // Two new entities, a new band, a new mode and two spots needed by nothing: NEW and NEW
    // BAND sound and notify by default, NEW MODE nothing.
    Arrive(Spot("14025.0", "VK2ABC", "CW") + Spot("14026.0", "ZL2ABC", "CW") +
           Spot("18080.0", "DL5XYZ", "CW") + Spot("14027.0", "JA2ABC", "CW") +
           Spot("14030.0", "DL7XYZ", "CW") + Spot("14031.0", "DL1AAA", "CW"));
    // The voice spells every spot (its default) with words of its own; the alert is one sound.
    const QString dxSpotSound = QStringLiteral("id:%1").arg(BuiltinSounds::DxSpot);
    auto alertSounds = [&] {
        const std::vector<QString> texts = sounds.Texts();
        return std::count(texts.begin(), texts.end(), dxSpotSound);
    };
    EXPECT_EQ(alertSounds(), 1);
    ASSERT_TRUE(PumpUntil([&] { return !notifications.calls.isEmpty(); }));
    Pump(200);
    ASSERT_EQ(notifications.calls.size(), 1);
    EXPECT_EQ(notifications.calls.front().summary, QStringLiteral("NEW (and 2 more needed spots)"));
    EXPECT_TRUE(notifications.calls.front().body.contains(QStringLiteral("VK2ABC")));

    // Spots needed by nothing raise nothing; a replayed log never alerts.
    sounds.Clear();
    Arrive(Spot("14032.0", "DL7XYZ", "CW"));
    sheet_->Feed().ProcessText(Spot("14025.0", "VK9ABC", "CW"), true);
    Pump(100);
    EXPECT_EQ(alertSounds(), 0);
    EXPECT_EQ(notifications.calls.size(), 1);
}

// "Log Book..." on the Cluster page and the Spots page: the logs with what was read from each,
// and OK stores the choices in the settings file and applies them at once.
TEST_F(Need, TheLogBookDialogChoosesLogsAndWhatCounts) {
    Open();
    const QString second = dir_.path() + QStringLiteral("/contest.adi");
    {
        QFile file(second);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const std::string text = Qso("VK2ABC", "20m", "CW") + "<CALL:-3>";
        file.write(text.data(), static_cast<qint64>(text.size()));
    }
    int opened = 0;
    platform::SetModalHook([&](QDialog& d) {
        auto& dialog = dynamic_cast<CLogBookDialog&>(d);
        ++opened;
        EXPECT_EQ(dialog.Files()->count(), 1);
        EXPECT_EQ(dialog.Files()->item(0)->text(), log_);
        EXPECT_EQ(dialog.FileDetails()->text(), QStringLiteral("3 QSOs"));
        EXPECT_TRUE(dialog.StatusLine()->text().startsWith(QStringLiteral("3 QSOs from 1 log")));
        EXPECT_TRUE(dialog.ConfirmationBox(kLotwQsl)->isChecked());
        EXPECT_FALSE(dialog.ConfirmationBox(kEqsl)->isChecked());
        EXPECT_TRUE(dialog.AlertBox(NeedStatus::New, kNeedNotification)->isChecked());
        EXPECT_FALSE(dialog.AlertBox(NeedStatus::NewMode, kNeedSound)->isChecked());
        EXPECT_FALSE(dialog.AlertBox(NeedStatus::New, kNeedVoice)->accessibleName().isEmpty());
        dialog.AddFile(second);
        EXPECT_EQ(dialog.FileDetails()->text(), QStringLiteral("Read once you press OK."));
        dialog.Files()->setCurrentRow(0);
        dialog.ForgetSelected();
        dialog.ConfirmationBox(kEqsl)->setChecked(true);
        dialog.AlertBox(NeedStatus::NewMode, kNeedSound)->setChecked(true);
        dialog.accept();
        return int(QDialog::Accepted);
    });
    sheet_->ClusterPage()->TriggerCommand(CPageTelnet::ID_LOG_BOOK);
    platform::SetModalHook(nullptr);
    ASSERT_EQ(opened, 1);
    const LogBookSettings stored = LogBookSettings::Load();
    EXPECT_EQ(stored.files, QStringList{second});
    EXPECT_TRUE(stored.confirmations & kEqsl);
    EXPECT_EQ(stored.AlertOf(NeedStatus::NewMode), static_cast<std::uint32_t>(kNeedSound));
    ASSERT_TRUE(PumpUntil([&] { return !sheet_->Logs().Busy(); }));
    ASSERT_EQ(sheet_->Logs().Files().size(), 1u);
    EXPECT_TRUE(sheet_->Logs().Files()[0].problem.contains(
        QStringLiteral("contest.adi: stopped in record 2")));
    Arrive(Spot("14025.0", "VK3XYZ", "CW"));
    EXPECT_EQ(NeedOf("VK3XYZ", "14025.0"), QStringLiteral("UNCONF"));

    // The Spots page opens the same dialog.
    platform::SetModalHook([&](QDialog& d) {
        EXPECT_EQ(dynamic_cast<CLogBookDialog&>(d).Files()->count(), 1);
        ++opened;
        return int(QDialog::Rejected);
    });
    Spots()->TriggerCommand(CPageTable::ID_LOG_BOOK);
    platform::SetModalHook(nullptr);
    EXPECT_EQ(opened, 2);
}
