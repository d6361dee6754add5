#include "SpotFileSaving.h"

#include <QDir>
#include <QFileDialog>
#include <QSaveFile>

#include "platform/MessageBox.h"
#include "platform/Text.h"

using namespace platform;

namespace {
SaveFileChooser& Chooser() {
    static SaveFileChooser chooser;
    return chooser;
}

QString ChooseFile(QWidget* parent, const QString& suggested) {
    if (Chooser()) return Chooser()(parent, suggested);
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Save Spots"), suggested,
                                        QStringLiteral("Text files (*.txt);;All files (*)"));
}
}  // namespace

void SetSaveFileChooser(SaveFileChooser chooser) { Chooser() = std::move(chooser); }

QString SuggestedSpotsFileName(std::time_t when) {
    return FormatLocalTime("DXSpots-%H-%M %B-%d %Y", when) + QStringLiteral(".txt");
}

bool WriteSpotsFile(const QString& path, const SpotList& spots, std::time_t when, QString* error) {
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    for (std::size_t i = 0; ok && i < spots.size(); ++i) {
        const std::string& line = spots[i].line;
        ok = file.write(line.data(), static_cast<qint64>(line.size())) ==
                 static_cast<qint64>(line.size()) &&
             file.write("\r\n", 2) == 2;
    }
    if (ok) {
        const QByteArray footer =
            ToLatin1(FormatLocalTime("DX Spots saved: %H-%M %B-%d %Y\r\n", when));
        ok = file.write(footer) == footer.size();
    }
    if (ok) ok = file.commit();
    if (!ok) {
        if (error) *error = file.errorString();
        file.cancelWriting();
    }
    return ok;
}

bool SaveSpotsToFile(QWidget* parent, const SpotList& spots) {
    if (spots.empty()) {
        ShowMessageBox(parent, QStringLiteral("Sorry, nothing to save..."), BoxIcon::Information);
        return false;
    }
    const std::time_t now = std::time(nullptr);
    const QString path = ChooseFile(parent, QDir::home().filePath(SuggestedSpotsFileName(now)));
    if (path.isEmpty()) return false;
    QString reason;
    if (WriteSpotsFile(path, spots, now, &reason)) return true;
    ShowMessageBox(parent,
                   QStringLiteral("The spots could not be saved to %1.\r\n%2")
                       .arg(QDir::toNativeSeparators(path), reason),
                   BoxIcon::Error);
    return false;
}
