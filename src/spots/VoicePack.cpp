/*
 * Loads the numbered WAV files of a voice pack into a fixed array indexed by word number minus
 * kFirstWord. LoadInstalled tries the candidate folders in order and keeps the first one that
 * yields any word. Word and WordCount then read that array, where a missing or oversized file
 * leaves its slot empty.
 */
#include "VoicePack.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "VoiceWords.h"
#include "platform/ProgramFolder.h"

namespace {
// A recorded word is a second or two; anything far larger is not one of ours.
constexpr qint64 kMaxWordBytes = 4LL * 1024 * 1024;
}  // namespace

std::shared_ptr<const VoicePack> VoicePack::Load(const QString& folder) {
    auto pack = std::make_shared<VoicePack>();
    // Slot n - kFirstWord: 200.wav lands in slot 0 and 253.wav in slot 53. A file that cannot be
    // opened, or that exceeds kMaxWordBytes, leaves its slot empty.
    for (int n = voice::kFirstWord; n <= voice::kLastWord; ++n) {
        QFile file(folder + QStringLiteral("/%1.wav").arg(n));
        if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxWordBytes) continue;
        pack->words_[n - voice::kFirstWord] = file.readAll();
    }
    if (pack->WordCount() == 0) return nullptr;
    return pack;
}

std::shared_ptr<const VoicePack> VoicePack::LoadInstalled() {
    for (const QString& folder : SearchFolders())
        if (auto pack = Load(folder)) return pack;
    return nullptr;
}

QStringList VoicePack::SearchFolders() {
    QStringList folders{platform::ProgramFolder() + QLatin1Char('/') + kName};
    if (QCoreApplication::instance()) {
        QString appDir = QCoreApplication::applicationDirPath();
        folders << appDir + QLatin1Char('/') + kName
                << platform::InstalledDataFolder() + QLatin1Char('/') + kName;
    }
    // The program folder stays first even when another entry names the same path.
    folders.removeDuplicates();
    return folders;
}

const QByteArray& VoicePack::Word(int number) const {
    static const QByteArray none;
    // Out-of-range numbers get a shared empty array, so the returned reference is always valid.
    if (number < voice::kFirstWord || number > voice::kLastWord) return none;
    return words_[number - voice::kFirstWord];
}

int VoicePack::WordCount() const {
    int count = 0;
    for (const QByteArray& w : words_)
        if (!w.isEmpty()) ++count;
    return count;
}
