/*
 * Loads the built-in wave sounds from Qt resources named by their ids and plays them by id.
 */
#include "BuiltinSounds.h"

#include <QFile>

#include "platform/SoundOutput.h"

// A resource file in a static library is linked in only when something names it.
static void InitAlertSoundResources() { Q_INIT_RESOURCE(AlertSounds); }

namespace {
// The ids 143 to 146 map to the indexes 0 to 3.
constexpr int kFirst = BuiltinSounds::Wwv;
}

bool BuiltinSounds::Load() {
    InitAlertSoundResources();
    bool all = true;
    for (int i = 0; i < static_cast<int>(sounds_.size()); ++i) {
        // Example: index 2 opens ":/orvale/sounds/145.wav". A resource that fails to open leaves
        // its slot empty, and loading goes on with the rest.
        QFile file(QStringLiteral(":/orvale/sounds/%1.wav").arg(kFirst + i));
        if (file.open(QIODevice::ReadOnly))
            sounds_[i] = file.readAll();
        else
            all = false;
    }
    return all;
}

const QByteArray& BuiltinSounds::Sound(int id) const {
    static const QByteArray none;
    int index = id - kFirst;
    // An id outside 143 to 146 gets the static empty array, so the returned reference stays valid.
    if (index < 0 || index >= static_cast<int>(sounds_.size())) return none;
    return sounds_[index];
}

void BuiltinSounds::Play(int id, bool synchronous) const {
    const QByteArray& sound = Sound(id);
    // An empty sound is never handed to the player.
    if (sound.isEmpty()) return;
    platform::PlayWaveData(sound,
                           synchronous ? platform::PlayMode::Sync : platform::PlayMode::Async, id);
}
