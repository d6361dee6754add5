// Where the program's data lives: the program folder with url/ (data files) and archive/.
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The folder set by --program-folder, else the program file's folder when it holds url/ and
// is writable, else $XDG_DATA_HOME/Orvale seeded from the installed share/orvale/url.
QString ProgramFolder();
void SetProgramFolder(const QString& folder);
// ProgramFolder() + "/url/" + name.
QString UrlFile(const QString& name);
QString ArchiveFolder();

// The installed share/orvale, found from the program file's own place, so that a copy
// installed under any prefix (or DESTDIR) finds its data.
QString InstalledDataFolder();
// The folders that may hold libTessary.so, in the order they are tried: the program folder,
// the program file's folder, the installed private library folder.
QStringList LibraryFolders();

}  // namespace platform
