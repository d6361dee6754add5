/*
 * Tests the settings store reached through RegistryKey. Open finds only a key that already exists,
 * Create makes one on demand, and values land in an INI file under a group derived from the key.
 * The fixture resets the settings before every test, so no settings file carries over from one
 * test to the next. The tests check typed reads, defaults and the owner-only file mode. They also
 * check that a settings path that is a link to a regular file is followed, while a FIFO or an
 * oversized file is neither read nor written and is reported in a message box that a hook
 * captures.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <functional>

#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "support/Pump.h"
#include "support/TempHome.h"
#include "support/Watchdog.h"

using namespace platform;

class RegistryTest : public testing::Test {
protected:
    // Every test starts with no settings file; the first test depends on this when it expects Open
    // to fail and no file to exist.
    void SetUp() override { TempHome::ResetSettings(); }
};

TEST_F(RegistryTest, OpenDoesNotCreateAndMissingValuesAreMissing) {
    // Open on a key that was never created returns an empty optional and, as the next line checks,
    // must not create the file as a side effect.
    EXPECT_FALSE(RegistryKey::Open(kFilterKey).has_value());
    EXPECT_FALSE(QFile::exists(SettingsFilePath()));
    auto key = RegistryKey::Create(kFilterKey);
    ASSERT_TRUE(key);
    // A new key holds no values: ReadDword yields nothing, while Dword falls back to its second
    // argument, here 1.
    EXPECT_FALSE(key->ReadDword(QStringLiteral("20m")));
    EXPECT_EQ(key->Dword(QStringLiteral("20m"), 1u), 1u);
}

TEST_F(RegistryTest, ValuesLandUnderTheMappedGroupInAnOwnerOnlyFile) {
    auto key = RegistryKey::Create(kFilterKey);
    ASSERT_TRUE(key);
    // Writing 0 stores a real value, not an absence; after reopening, ReadDword must give 0 and
    // Switch must report off despite its default of true.
    ASSERT_TRUE(key->WriteDword(QStringLiteral("20m"), 0));
    ASSERT_TRUE(RegistryKey::Create(kClusterKey)
                    ->WriteString(QStringLiteral("Callsign"), QStringLiteral("DL1ABC")));
    // A plain QSettings bypasses RegistryKey and shows the stored layout: the filter key maps to
    // the group DXCluster/Filter, and the number is kept as the text "0".
    QSettings raw(SettingsFilePath(), QSettings::IniFormat);
    EXPECT_EQ(raw.value(QStringLiteral("DXCluster/Filter/20m")).toString(), QStringLiteral("0"));
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(SettingsFilePath()).constData(), &info), 0);
    // Only the permission bits are compared; 0600 grants read and write to the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    auto reopened = RegistryKey::Open(kFilterKey);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->ReadDword(QStringLiteral("20m")), 0u);
    EXPECT_FALSE(reopened->Switch(QStringLiteral("20m"), true));
}

TEST_F(RegistryTest, StringLengthLimitAndTypeRules) {
    auto key = RegistryKey::Create(kClusterKey);
    ASSERT_TRUE(key);
    key->WriteString(QStringLiteral("Callsign"), QStringLiteral("DL1ABC"));
    // The second argument is a length limit: "DL1ABC" has 6 characters, so a limit of 6 returns
    // it, and a limit of 5 reports it missing instead of cutting it short.
    EXPECT_EQ(key->ReadString(QStringLiteral("Callsign"), 6), QStringLiteral("DL1ABC"));
    EXPECT_FALSE(key->ReadString(QStringLiteral("Callsign"), 5));  // too long = missing
    key->WriteString(QStringLiteral("Period"), QStringLiteral("soon"));
    EXPECT_FALSE(key->ReadDword(QStringLiteral("Period")));  // not a number = missing
    key->WriteDword(QStringLiteral("Color"), 0xFF000000u);
    // 0xFF000000 lies above the signed 32-bit range, so this round trip shows that the whole
    // unsigned range survives.
    EXPECT_EQ(key->ReadDword(QStringLiteral("Color")), 0xFF000000u);
    key->WriteDword(QStringLiteral("On"), 7);
    EXPECT_TRUE(key->Switch(QStringLiteral("On"), false));  // any non-zero is on
}

// The settings file may be a link (dotfile managers keep it so): values go to the file it
// names. Anything else that is not a regular file within reason is neither read nor written:
// a FIFO would hang the program before its window, a huge file fill its memory. The user is
// told once, however often the settings are used.
TEST_F(RegistryTest, ALinkedFileIsUsedAndASpecialOrHugeOneLeftAlone) {
    const QString folder = QFileInfo(SettingsFilePath()).path();
    const QByteArray name = QFile::encodeName(SettingsFilePath());
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString elsewhere = folder + "/kept-elsewhere.conf";
    // The settings path becomes a link to kept-elsewhere.conf, which does not exist yet; the write
    // must create the target and leave the link in place, as the next lines check.
    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere).constData(), name.constData()), 0);
    ASSERT_TRUE(RegistryKey::Create(kClusterKey)->WriteString("Callsign", "DL1ABC"));
    EXPECT_TRUE(QFileInfo(SettingsFilePath()).isSymLink());
    EXPECT_EQ(RegistryKey::Open(kClusterKey)->ReadString("Callsign", 20), QString("DL1ABC"));
    // Removing both the link and its target lets every case below start from an empty path.
    QFile::remove(SettingsFilePath());
    QFile::remove(elsewhere);

    QStringList boxes;
    // The hook answers Ok, so no dialog waits for a user; each box text is collected for
    // comparison.
    SetMessageBoxHook([&](const MessageBoxCall& call) {
        boxes << call.text;
        return BoxAnswer::Ok;
    });
    const QString fifo = folder + "/fifo";
    // This FIFO stays in place through all cases; the second case points the settings path at it
    // through a link.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case {
        const char* what;
        std::function<void()> make;
        QString told;  // empty: told already
    } cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(name.constData(), 0600), 0); },
         SettingsFilePath() + " is not a regular file.\r\nOrvale has not read it."},
        {"a link to a FIFO",
         [&] { ASSERT_EQ(::symlink(QFile::encodeName(fifo).constData(), name.constData()), 0); },
         QString()},
        {"a sparse file of 1 GB",
         [&] {
             // Resizing a new file to 1 << 30 bytes gives 1048576 KB, far above the 16384 KB named
             // in the expected message, without using that much disk.
             QFile f(SettingsFilePath());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             ASSERT_TRUE(f.resize(1LL << 30));
         },
         SettingsFilePath() + " is larger than 16384 KB.\r\nOrvale has not read it."},
    };
    // Order matters: the FIFO case shows the not-regular-file box, so the link-to-FIFO case
    // expects no new box, while the sparse file is a different problem and gets its own.
    for (const Case& c : cases) {
        // Each case builds its path fresh, because make fails when something is already there.
        QFile::remove(SettingsFilePath());
        c.make();
        // The link state and size recorded before the calls let the checks after them confirm that
        // neither Open nor Create replaced, truncated or wrote the file.
        QFileInfo before(SettingsFilePath());
        {
            Watchdog watchdog(std::string("settings in ") + c.what);
            // Three rounds of Open and Create show that repeated use fails every time while still
            // producing at most the single box checked below.
            for (int i = 0; i < 3; ++i) {
                EXPECT_FALSE(RegistryKey::Open(kClusterKey)) << c.what;
                EXPECT_FALSE(RegistryKey::Create(kClusterKey)) << c.what;
            }
        }
        QFileInfo after(SettingsFilePath());
        EXPECT_EQ(after.isSymLink(), before.isSymLink()) << c.what;
        EXPECT_EQ(after.size(), before.size()) << c.what;
        // The FIFO behind the link must still exist, so nothing removed the file the link names.
        EXPECT_TRUE(QFileInfo(fifo).exists()) << c.what;
        // Pending events are processed so that queued boxes reach the hook before the comparison.
        Pump(20);
        EXPECT_EQ(boxes, c.told.isEmpty() ? QStringList() : QStringList{c.told})
            << c.what << ": " << boxes.join(" | ").toStdString();
        boxes.clear();
    }
    QFile::remove(SettingsFilePath());
    // The hook captures the local list by reference, so it is cleared before that list goes out of
    // scope.
    SetMessageBoxHook(nullptr);
}
