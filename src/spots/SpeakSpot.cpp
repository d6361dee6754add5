/*
 * Turns one spot line into a series of word sounds, each played to its end before the next.
 * SpeakSpot builds a Voice that fixes the word source once: the custom folder's files or the
 * loaded pack. SpeakBody then walks the callsign, followed by the band word or the frequency. The
 * caller's pause function runs between words, and its false answer cuts the spot short.
 */
#include "SpeakSpot.h"

#include <QFileInfo>

#include "VoicePack.h"
#include "VoiceWords.h"
#include "platform/SoundOutput.h"

namespace {

// Where the words come from for one spot.
class Voice {
public:
    Voice(const VoiceSettings& settings, const VoicePack* pack)
        : custom_(settings.useCustomVoice), folder_(settings.voiceFolder), pack_(pack) {}

    bool Silent() const { return !custom_ && !pack_; }
    bool Custom() const { return custom_; }

    // Custom files are named by the lower-case character, so 'K' plays "k.wav"; both kinds of
    // slash share "stroke.wav".
    void SayCharacter(char c) const {
        if (custom_) {
            if (c == '/' || c == '\\')
                SayFile(QStringLiteral("stroke.wav"));
            else
                SayFile(QString(QChar::fromLatin1(c)).toLower() + QStringLiteral(".wav"));
        } else {
            SayWord(voice::WordNumber(c));
        }
    }
    void SayPoint() const {
        if (custom_)
            SayFile(QStringLiteral("point.wav"));
        else
            SayWord(voice::kPointWord);
    }
    void SayWord(int number) const {
        // Word number 0 and empty pack entries play nothing.
        if (!pack_ || number == 0) return;
        const QByteArray& word = pack_->Word(number);
        if (!word.isEmpty()) platform::PlayWaveData(word, platform::PlayMode::SyncInTurn, number);
    }
    void SayFile(const QString& name) const {
        // The name is appended with no separator, so the folder value must already end in one; a
        // file that is not there is passed over silently.
        QString path = folder_ + name;
        if (QFileInfo(path).isFile()) platform::PlayWaveFile(path, platform::PlayMode::SyncInTurn);
    }

private:
    bool custom_;
    QString folder_;
    const VoicePack* pack_;
};

bool SpeakBody(std::string_view line, const VoiceSettings& settings, const Voice& voice,
               const SpeechTiming& timing, const SpeechPause& pause) {
    for (char c : voice::SpokenCallsign(line)) {
        // A zero-length pause before each character lets a stop request end the spot between
        // letters.
        if (!pause(std::chrono::milliseconds(0))) return false;
        voice.SayCharacter(c);
    }
    if (settings.spellMode == VoiceSettings::CallsignAndBand) {
        const voice::BandWindow* band = voice::BandFor(voice::BandFrequency(line));
        // A frequency in no band window says nothing more but still counts as finished, so the
        // after-spot pause follows.
        if (!band) return true;
        // The custom voice plays the band file right after the call, without the beforeBand pause
        // the pack word gets.
        if (voice.Custom()) {
            voice.SayFile(QString::fromLatin1(band->file));
        } else {
            if (!pause(timing.beforeBand)) return false;
            voice.SayWord(band->word);
        }
    } else if (settings.spellMode == VoiceSettings::CallsignAndFrequency) {
        if (!pause(timing.beforeBand)) return false;
        for (char c : voice::SpokenFrequency(line)) {
            if (!pause(std::chrono::milliseconds(0))) return false;
            if (c == ',' || c == '.')
                voice.SayPoint();
            else
                voice.SayCharacter(c);
        }
    }
    return true;
}

}  // namespace

void SpeakSpot(std::string_view line, const VoiceSettings& settings, const VoicePack* pack,
               const SpeechTiming& timing, const SpeechPause& pause) {
    Voice voice(settings, pack);
    // A stopped body skips the after-spot pause too; the final pause's own answer is not needed
    // because nothing follows it.
    if (!voice.Silent() && !SpeakBody(line, settings, voice, timing, pause)) return;
    pause(timing.afterSpot);
}
