/*
 * Writes fuzz input bytes to a single temporary file, so code that takes a path can read them.
 */
#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace fuzz {

QString WriteScratchFile(const std::uint8_t* data, std::size_t size) {
    // The static directory lives for the whole process, so every call overwrites the same file.
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input.txt"));
    QFile file(path);
    // If the file cannot be opened, the path is returned anyway and holds whatever it held before.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    return path;
}

}  // namespace fuzz
