// A throw-away home for settings and data, so that tests never touch the user's files.
#pragma once

#include <QString>
#include <QTemporaryDir>

class TempHome {
public:
    TempHome();
    QString Path() const { return dir_.path(); }
    // Deletes the settings file (a fresh start for the next test).
    static void ResetSettings();

private:
    QTemporaryDir dir_;
};
