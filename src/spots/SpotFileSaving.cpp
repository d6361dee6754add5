/*
 * Saves the spot list to a file the user picks. SaveSpotsToFile turns down an empty list, then
 * asks for a path, starting from a name built from the current time. It writes the spots with a
 * footer stamped with that same time. A replacement chooser set through SetSaveFileChooser takes
 * the file dialog's place.
 */
#include "SpotFileSaving.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>

#include "LogFile.h"
#include "dialogs/CWFileDialog.h"
#include "platform/MessageBox.h"

using namespace platform;

namespace {
SaveFileChooser& Chooser() {
    static SaveFileChooser chooser;
    return chooser;
}

// The program's own chooser in save mode, with the suggested name.
QString ChooseFile(QWidget* parent, const QString& suggested) {
    // A replacement chooser gets the full suggested path, while the dialog is given only its file
    // name part.
    if (Chooser()) return Chooser()(parent, suggested);
    dialogs::CWFileDialog chooser(parent);
    chooser.SetFilter(log_file::kFilter);
    chooser.SetOpenMode(false);
    chooser.SetInitialName(QFileInfo(suggested).fileName());
    if (chooser.DoModal() != QDialog::Accepted) return QString();
    return chooser.GetPathName();
}
}  // namespace

// An empty function brings the dialog back, because ChooseFile checks the chooser before calling
// it.
void SetSaveFileChooser(SaveFileChooser chooser) { Chooser() = std::move(chooser); }

QString SuggestedSpotsFileName(std::time_t when) {
    return log_file::SuggestedName(log_file::Kind::Spots, when);
}

bool WriteSpotsFile(const QString& path, const SpotList& spots, std::time_t when, QString* error) {
    return log_file::Write(path, log_file::SpotsContent(spots),
                           log_file::Footer(log_file::Kind::Spots, when), error);
}

bool SaveSpotsToFile(QWidget* parent, const SpotList& spots) {
    if (spots.empty()) {
        ShowMessageBox(parent, log_file::kNothingToSave, BoxIcon::Information);
        return false;
    }
    // The time is taken once, so the suggested name and the footer carry the same time.
    const std::time_t now = std::time(nullptr);
    const QString path = ChooseFile(parent, QDir::home().filePath(SuggestedSpotsFileName(now)));
    // A cancelled dialog ends quietly, with no message.
    if (path.isEmpty()) return false;
    QString reason;
    if (WriteSpotsFile(path, spots, now, &reason)) return true;
    ShowMessageBox(parent,
                   QStringLiteral("The spots could not be saved to %1.\r\n%2")
                       .arg(QDir::toNativeSeparators(path), reason),
                   BoxIcon::Error);
    return false;
}
