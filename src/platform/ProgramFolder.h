// Where the program's data lives: the program folder with url/ (data files) and archive/.
#pragma once

#include <QString>

namespace platform {

// The folder set by --program-folder, else the program file's folder when it holds url/ and
// is writable, else $XDG_DATA_HOME/Orvale seeded from the installed share/orvale/url.
QString ProgramFolder();
void SetProgramFolder(const QString& folder);
// ProgramFolder() + "/url/" + name.
QString UrlFile(const QString& name);
QString ArchiveFolder();

}  // namespace platform
