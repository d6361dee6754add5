// Keeps the user's copy of the shipped data files (url/) in step with an installed program
// without ever overwriting a file the user changed.
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

struct SeedOutcome {
    QStringList copied;    // missing in the user's folder: copied from the shipped folder
    QStringList replaced;  // unchanged since seeded, and the shipped file is new: replaced
    QStringList kept;      // changed by the user, of unknown origin, a link or not a regular
                           // file: left alone
    QStringList failed;    // could not be written
};

// Copies each file of `shipped` into `folder`. The record file lists, like sha256sum, the
// hash of what was last seeded for each name; a file whose hash still matches its record is
// the user's untouched copy and follows the shipped one. A file without a record is kept
// unless it equals the shipped file (then it is recorded). Only regular files within the size
// of the program's data files are read, without ever waiting (a FIFO) or reading without end
// (a device); files are written only as new regular files of `folder` renamed into place, so
// a symbolic link there is never written through: it is left alone, and the user is told
// when it kept a file from being copied or updated.
SeedOutcome SeedDataFolder(const QString& shipped, const QString& folder, const QString& record);

}  // namespace platform
