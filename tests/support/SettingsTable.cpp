/*
 * Checks that settings survive a load and a save through the settings file. StoreChanged resets
 * the settings and writes each row's changed value through RegistryKey. ExpectRoundTrip runs the
 * code's load, clears the settings and runs its save, then compares the file to what the rows
 * expect. ExpectDefaults does the same from empty settings. ExpectFileHolds reports every missing,
 * differing and extra key.
 */
#include "SettingsTable.h"

#include <gtest/gtest.h>

#include <QSettings>

#include "platform/Registry.h"
#include "support/TempHome.h"

namespace {

QString FileKey(const SettingRow& row) {
    // Builds the key as "group/name", the form QSettings::allKeys gives keys inside a group, so it
    // can be looked up in StoredSettings.
    return platform::SettingsGroup(row.key) + QLatin1Char('/') + row.name;
}

// The file holds exactly the expected values: each by name, nothing more.
void ExpectFileHolds(const std::map<QString, QString>& expected) {
    const std::map<QString, QString> stored = StoredSettings();
    for (const auto& [key, value] : expected) {
        auto found = stored.find(key);
        // A missing key is a failure of its own, not a comparison against an empty value.
        if (found == stored.end())
            ADD_FAILURE() << "not stored: " << key.toStdString();
        else
            EXPECT_EQ(found->second.toStdString(), value.toStdString()) << key.toStdString();
    }
    // A second pass catches keys that save writes but no row expects.
    for (const auto& [key, value] : stored)
        if (!expected.count(key))
            ADD_FAILURE() << "stored but not expected: " << key.toStdString() << " = "
                          << value.toStdString();
}

}  // namespace

std::map<QString, QString> StoredSettings() {
    std::map<QString, QString> values;
    QSettings file(platform::SettingsFilePath(), QSettings::IniFormat);
    for (const QString& key : file.allKeys()) values[key] = file.value(key).toString();
    return values;
}

void StoreChanged(const SettingRows& rows) {
    TempHome::ResetSettings();
    for (const SettingRow& row : rows) {
        auto key = platform::RegistryKey::Create(row.key);
        // ASSERT_TRUE leaves only this function on failure. The test goes on, so callers run load
        // on whatever was written.
        ASSERT_TRUE(key && key->WriteString(row.name, row.changed)) << row.name.toStdString();
    }
}

void ExpectRoundTrip(const SettingRows& rows, const std::function<void()>& load,
                     const std::function<void()>& save) {
    StoreChanged(rows);
    load();
    // Clearing between load and save leaves in the file only what save writes. A save that writes
    // nothing then fails instead of passing on the values StoreChanged left behind.
    TempHome::ResetSettings();
    save();
    std::map<QString, QString> expected;
    for (const SettingRow& row : rows) {
        // A row that is not fromFile must come back with its changed value. A fromFile row is
        // expected at its default, or not at all when it has none.
        if (!row.fromFile)
            expected[FileKey(row)] = row.changed;
        else if (row.byDefault)
            expected[FileKey(row)] = *row.byDefault;
    }
    ExpectFileHolds(expected);
}

void ExpectDefaults(const SettingRows& rows, const std::function<void()>& load,
                    const std::function<void()>& save) {
    TempHome::ResetSettings();
    load();
    save();
    std::map<QString, QString> expected;
    for (const SettingRow& row : rows)
        if (row.byDefault) expected[FileKey(row)] = *row.byDefault;
    ExpectFileHolds(expected);
}
