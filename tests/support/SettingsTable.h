// Settings round trips, value by value: a table of stored values, each with a text that is
// not its default and the text its struct stores when nothing was stored. A struct's Load and
// Save must bring every value across unchanged, write no value of its own and drop none, and
// store its defaults from an empty file: what users' settings files rely on.
#pragma once

#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <vector>

struct SettingRow {
    QString key;   // SOFTWARE\Orvale\...
    QString name;  // the value's name
    QString changed;
    // What Save stores from an empty file; nullopt: nothing (a list without entries).
    std::optional<QString> byDefault;
    // Written back as the file holds it, not from the struct: from a fresh file it is the
    // default again.
    bool fromFile = false;
};
using SettingRows = std::vector<SettingRow>;

// Every value of the settings file by its file key ("DXCluster/Callsign").
std::map<QString, QString> StoredSettings();

// Empties the settings file and stores every row's changed text.
void StoreChanged(const SettingRows& rows);

// Every row stored changed, `load` runs, the file is emptied, `save` runs: the file then
// holds every row's changed text and no other value.
void ExpectRoundTrip(const SettingRows& rows, const std::function<void()>& load,
                     const std::function<void()>& save);

// From an empty file `load` and `save` store every row's default and no other value.
void ExpectDefaults(const SettingRows& rows, const std::function<void()>& load,
                    const std::function<void()>& save);
