#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QSettings>

#include "platform/Registry.h"
#include "support/TempHome.h"

using namespace platform;

class RegistryTest : public testing::Test {
protected:
    void SetUp() override { TempHome::ResetSettings(); }
};

TEST_F(RegistryTest, OpenDoesNotCreateAndMissingValuesAreMissing) {
    EXPECT_FALSE(RegistryKey::Open(kFilterKey).has_value());
    EXPECT_FALSE(QFile::exists(SettingsFilePath()));
    auto key = RegistryKey::Create(kFilterKey);
    ASSERT_TRUE(key);
    EXPECT_FALSE(key->ReadDword(QStringLiteral("20m")));
    EXPECT_EQ(key->Dword(QStringLiteral("20m"), 1u), 1u);
}

TEST_F(RegistryTest, ValuesLandUnderTheMappedGroupInAnOwnerOnlyFile) {
    auto key = RegistryKey::Create(kFilterKey);
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->WriteDword(QStringLiteral("20m"), 0));
    ASSERT_TRUE(RegistryKey::Create(kClusterKey)->WriteString(QStringLiteral("Callsign"),
                                                                  QStringLiteral("DL1ABC")));
    QSettings raw(SettingsFilePath(), QSettings::IniFormat);
    EXPECT_EQ(raw.value(QStringLiteral("DXCluster/Filter/20m")).toString(), QStringLiteral("0"));
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(SettingsFilePath()).constData(), &info), 0);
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
    EXPECT_EQ(key->ReadString(QStringLiteral("Callsign"), 6), QStringLiteral("DL1ABC"));
    EXPECT_FALSE(key->ReadString(QStringLiteral("Callsign"), 5));  // too long = missing
    key->WriteString(QStringLiteral("Period"), QStringLiteral("soon"));
    EXPECT_FALSE(key->ReadDword(QStringLiteral("Period")));  // not a number = missing
    key->WriteDword(QStringLiteral("Color"), 0xFF000000u);
    EXPECT_EQ(key->ReadDword(QStringLiteral("Color")), 0xFF000000u);
    key->WriteDword(QStringLiteral("On"), 7);
    EXPECT_TRUE(key->Switch(QStringLiteral("On"), false));  // any non-zero is on
}
