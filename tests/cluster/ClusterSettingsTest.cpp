// The Cluster key's values through ClusterSettings: every value the program writes comes back
// as it was stored, nothing else is written, and an empty file gives the defaults.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <utility>

#include "cluster/ClusterSettings.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "support/ClusterPageOnItsOwn.h"
#include "support/SettingsTable.h"
#include "support/TempHome.h"

namespace {

using platform::kClusterKey;

// What the options dialog writes.
const SettingRows kOptions = {
    {kClusterKey, "Callsign", "Q1ABC", ""},
    {kClusterKey, "Authentication", "0", "1"},
    {kClusterKey, "StorePasswords", "0", "1"},
    {kClusterKey, "SendStoredPassword", "0", "1"},
    {kClusterKey, "KeepAlive", "0", "1"},
    {kClusterKey, "KeepAlivePeriod", "30", "10"},
    {kClusterKey, "EchoCommands", "0", "1"},
    {kClusterKey, "Reconnect", "0", "1"},
    {kClusterKey, "FallbackClusters", "GB7DXC, DB0SUE", ""},
};
// What the Cluster page writes when the program ends.
const SettingRows kTerminalChoices = {
    {kClusterKey, "WordWrap", "1", "0"},
    {kClusterKey, "DisableTextScroll", "1", "0"},
    // The Spots page's switch: the Cluster page writes back what the file holds.
    {kClusterKey, "DisableGridScroll", "1", "0", true},
};
// What the connect dialog writes.
const SettingRows kServer = {{kClusterKey, "LastServer", "DB0SUE", ""}};

// Each Save writes its own values and no other.
TEST(ClusterSettingsFile, EveryWrittenValueMakesTheRoundTrip) {
    ClusterSettings s;
    auto load = [&] {
        s = {};
        s.Load();
    };
    const std::pair<const SettingRows*, std::function<bool()>> saves[] = {
        {&kOptions, [&] { return s.Save(); }},
        {&kTerminalChoices, [&] { return s.SaveTerminalChoices(); }},
        {&kServer, [&] { return s.SaveLastServer(); }},
    };
    for (const auto& [rows, save] : saves) {
        SCOPED_TRACE(rows->front().name.toStdString());
        auto saved = [&] { EXPECT_TRUE(save()); };
        ExpectRoundTrip(*rows, load, saved);
        ExpectDefaults(*rows, load, saved);
    }
}

// A list typed to the field's length must read back whole: once the ", " between names made
// the stored text longer than is read back, and the whole list was gone.
TEST(ClusterSettingsFile, AFullFallbackListReadsBackWhole) {
    TempHome::ResetSettings();
    QStringList names;
    for (char c = 'A'; c <= 'Z'; ++c) names << QString(9, QLatin1Char(c));
    ASSERT_EQ(names.join(',').size(), ClusterSettings::kFallbackLength);
    ClusterSettings s;
    s.fallbackClusters = SplitClusterNames(names.join(','));
    ASSERT_TRUE(s.Save());
    ClusterSettings read;
    read.Load();
    EXPECT_EQ(read.fallbackClusters.join(',').toStdString(), names.join(',').toStdString());
    // A short list keeps its usual form.
    s.fallbackClusters = {"GB7DXC", "DB0SUE"};
    s.Save();
    EXPECT_EQ(StoredSettings()["DXCluster/FallbackClusters"], "GB7DXC, DB0SUE");
}

TEST(ClusterSettingsFile, TheGridScrollIsWrittenBackAsTheFileHoldsIt) {
    TempHome::ResetSettings();
    ClusterSettings s;
    s.Load();
    platform::RegistryKey::Create(kClusterKey)->WriteDword("DisableGridScroll", 1);
    s.SaveTerminalChoices();
    EXPECT_EQ(StoredSettings()["DXCluster/DisableGridScroll"], "1");
}

// Values only a hand or another dialog writes are read, and no Save writes them.
TEST(ClusterSettingsFile, ValuesWrittenElsewhereAreReadAndLeftAlone) {
    const SettingRows readOnly = {
        {kClusterKey, "TerminalLines", "2000", {}},
        {kClusterKey, "SpotRows", "3000", {}},
        {kClusterKey, "TerminalLineWidth", "120", {}},
        {kClusterKey, "BackColor", "1", {}},
        {kClusterKey, "TextColor", "2", {}},
        {kClusterKey, "SpotsColor", "3", {}},
        {kClusterKey, "AnnouncesColor", "4", {}},
        {kClusterKey, "WWVColor", "5", {}},
        {kClusterKey, "MessageColor", "6", {}},
        {kClusterKey, "FontSize", "11", {}},
        {kClusterKey, "ScreenFont", "DejaVu Sans Mono", {}},
    };
    StoreChanged(readOnly);
    ClusterSettings s;
    s.Load();
    EXPECT_EQ(s.terminalLines, 2000u);
    EXPECT_EQ(s.spotRows, 3000u);
    EXPECT_EQ(s.terminalLineWidth, 120u);
    const TerminalStyles& t = s.styles;
    EXPECT_EQ((std::vector<std::uint32_t>{t.backColor, t.textColor, t.spotsColor, t.announcesColor,
                                          t.wwvColor, t.messageColor}),
              (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(t.fontSize, 11);
    EXPECT_EQ(t.screenFont, "DejaVu Sans Mono");
    const auto before = StoredSettings();
    s.Save();
    s.SaveTerminalChoices();
    s.SaveLastServer();
    auto after = StoredSettings();
    for (const SettingRows* rows : {&kOptions, &kTerminalChoices, &kServer})
        for (const SettingRow& row : *rows) after.erase("DXCluster/" + row.name);
    EXPECT_EQ(after, before);

    // An empty file: the Cluster page's own colours (WWV light magenta) and font.
    TempHome::ResetSettings();
    s = {};
    s.Load();
    EXPECT_EQ(s.styles.wwvColor, 0xFF80FFu);
    EXPECT_EQ(s.styles.screenFont, "Courier New");
    EXPECT_EQ(s.styles.fontSize, 8);
    EXPECT_EQ(s.terminalLines, 50000u);
}

// The page starts with the stored menu choices, and loading the settings again (after the
// options dialog) keeps the word wrap the user chose since, which is stored at the end.
TEST(ClusterSettingsFile, TheClusterPageStartsWithTheStoredMenuChoices) {
    TempHome::ResetSettings();
    QTemporaryDir folder;
    QDir().mkpath(folder.path() + "/url");
    platform::SetProgramFolder(folder.path());
    auto key = platform::RegistryKey::Create(kClusterKey);
    key->WriteDword("WordWrap", 1);
    key->WriteDword("DisableTextScroll", 1);
    // Nothing waits on a box or a dialog (the terminal view may be missing here).
    platform::SetMessageBoxHook(
        [](const platform::MessageBoxCall&) { return platform::BoxAnswer::Ok; });
    platform::SetModalHook([](QDialog&) { return int(QDialog::Rejected); });
    ClusterPageOnItsOwn page;
    page->EnsureCreated();
    EXPECT_TRUE(page->WordWrap());
    EXPECT_TRUE(page->Command(CPageTelnet::ID_WORD_WRAP)->isChecked());
    EXPECT_FALSE(page->AutoScroll());
    EXPECT_FALSE(page->Command(CPageTelnet::ID_AUTO_SCROLL)->isChecked());
    page->TriggerCommand(CPageTelnet::ID_WORD_WRAP);
    page->LoadClusterSettings();
    EXPECT_FALSE(page->WordWrap());
    EXPECT_FALSE(page->Command(CPageTelnet::ID_WORD_WRAP)->isChecked());
    platform::SetMessageBoxHook(nullptr);
    platform::SetModalHook(nullptr);
}

}  // namespace
