// Announcements to a group and talk addressed to the operator, in the whole window: listed and
// saved with the announcements, sounded with the announcement alert, and talk raises a
// desktop notification while the window is not the active one (a private D-Bus bus).
#include <gtest/gtest.h>

#include "app/CCePropertySheet.h"
#include "cluster/CPageTelnet.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "spots/LogFile.h"
#include "station/DesktopNotifier.h"
#include "station/Station.h"
#include "support/PrivateBus.h"
#include "support/Pump.h"
#include "support/SoundFixtures.h"
#include "support/TempHome.h"

namespace {

class TalkAndAnnouncements : public testing::Test {
protected:
    void SetUp() override {
        TempHome::ResetSettings();
        platform::SetProgramFolder(qEnvironmentVariable("ORVALE_BIN_DIR"));
        platform::SetMessageBoxHook(
            [](const platform::MessageBoxCall&) { return platform::BoxAnswer::Ok; });
        // The operator's login carries an SSID; talk may name the call without it.
        platform::RegistryKey::Create(platform::kClusterKey)->WriteString("Callsign", "Q1UXN-2");
    }
    void TearDown() override {
        sheet.reset();
        platform::SetMessageBoxHook(nullptr);
    }

    std::unique_ptr<CCePropertySheet> sheet;
};

}  // namespace

TEST_F(TalkAndAnnouncements, AreListedSoundedSavedAndTalkIsNotified) {
    PrivateBus bus;
    ASSERT_TRUE(bus.Up()) << "dbus-daemon is needed";
    QDBusConnection service = bus.Connect("service");
    RecordingNotifications recorder;
    ASSERT_TRUE(recorder.Register(service));
    sheet = std::make_unique<CCePropertySheet>();
    sheet->AddStandardPages();
    sheet->show();
    auto* cluster = sheet->ClusterPage();
    cluster->EnsureCreated();
    station::Notifier()->SetBus(bus.Connect("client"));
    // Another window has the focus, as when the operator works in a logger.
    QWidget other;
    other.show();
    other.activateWindow();
    PumpUntil([&] { return !sheet->isActiveWindow(); }, 2000);
    ASSERT_FALSE(sheet->isActiveWindow());

    const struct {
        const char* line;
        bool announcement;
        bool notified;
    } cases[] = {
        {"To LOCAL de Q1ABC: off", true, false},
        {"To Local de Q1ABC <1405Z> : rebooting", true, false},
        {"Q1UXN de Q1ABC: hello", true, true},
        {"Q1OTHER de Q1ABC: for someone else", false, false},
        {"Q1UXN-2 de Q9NODE-15  1-Mar-2026 0333Z dxspider >", false, false},
    };
    AnnouncementList listed;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        SoundRecorder sounds;
        const qsizetype notifications = recorder.calls.size();
        cluster->Feed().ProcessText(std::string(c.line) + "\r\n");
        if (c.announcement) listed.push_back(c.line);
        EXPECT_EQ(cluster->Feed().Stream().Announcements(), listed);
        // The built-in announcement sound (144), and nothing for other lines.
        EXPECT_EQ(sounds.Texts(),
                  c.announcement ? std::vector<QString>{"id:144"} : std::vector<QString>{});
        if (c.notified) {
            ASSERT_TRUE(PumpUntil([&] { return recorder.calls.size() > notifications; }, 5000));
            EXPECT_EQ(recorder.calls.back().summary, "Talk");
            EXPECT_EQ(recorder.calls.back().body, QString::fromLatin1(c.line));
        } else {
            Pump(100);
            EXPECT_EQ(recorder.calls.size(), notifications);
        }
    }
    // "Save Announcements" writes them.
    const QByteArray saved =
        log_file::AnnouncementsContent(cluster->Feed().Stream().Announcements());
    for (const std::string& line : listed)
        EXPECT_TRUE(saved.contains(QByteArray::fromStdString(line))) << line;
}
