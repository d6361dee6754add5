// The built-in voice: the recorded words 200-253 of the optional voice pack "Tambel", a
// folder of numbered WAV files beside the program.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

class VoicePack {
public:
    // The folder name the pack is found by.
    static inline const QString kName = QStringLiteral("Tambel");

    // Reads 200.wav ... 253.wav from the folder; nullptr when it holds none of them.
    static std::shared_ptr<const VoicePack> Load(const QString& folder);
    // The pack from the first of SearchFolders() that has one; nullptr when none is installed.
    static std::shared_ptr<const VoicePack> LoadInstalled();
    // Tambel/ in the program folder, beside the program file and in the installed share folder.
    static QStringList SearchFolders();

    // Empty when the pack lacks the word.
    const QByteArray& Word(int number) const;
    int WordCount() const;

private:
    std::array<QByteArray, 54> words_;
};
