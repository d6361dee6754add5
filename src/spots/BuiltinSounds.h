// The four built-in alert sounds, held in memory from the program's resources.
#pragma once

#include <QByteArray>
#include <array>

class BuiltinSounds {
public:
    enum Id { Wwv = 143, Announcement = 144, DxSpot = 145, Custom = 146 };

    // Reads the sounds from the resources; true when all four are there.
    bool Load();
    // Empty when the sound is missing (it then plays nothing).
    const QByteArray& Sound(int id) const;
    // Plays a built-in sound; a missing one plays nothing.
    void Play(int id, bool synchronous) const;

private:
    std::array<QByteArray, 4> sounds_;
};
