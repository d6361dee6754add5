/*
 * Keeps the log book's settings in the registry key kLogBookKey. A default-constructed object
 * holds the defaults; Load starts from one and overwrites each value the key holds, and Save
 * writes every value back. Per-status arrays are indexed by the status number less one, as in
 * ValueStem, AlertOf and ColourOf, so a status outside that range gets no value name, no alert and
 * no row colour.
 */
#include "LogBookSettings.h"

#include "LogQso.h"
#include "LotwList.h"
#include "platform/Registry.h"

using platform::RegistryKey;

namespace {
const QString kConfirmations = QStringLiteral("Confirmations");
const QString kLotwFile = QStringLiteral("LotwFile");
// File1 ... File99; a later number than this is no list a user keeps.
constexpr int kMostFiles = 99;
// The longest string ReadString is asked to return, for log paths and the LoTW file alike.
constexpr int kLongestPath = 4096;
}  // namespace

LogBookSettings::LogBookSettings()
    : confirmations(kDefaultConfirmations), alerts{}, colours(DefaultColours()) {
    // The new entity and the new band are what a DXer must not miss.
    alerts[0] = kNeedSound | kNeedNotification;
    alerts[1] = kNeedSound | kNeedNotification;
}

// Light backgrounds under dark text (the table draws both): readable whatever the table's own
// colours are, on a light desktop and on a dark one.
std::array<std::uint32_t, kNeedStatusCount> LogBookSettings::DefaultColours() {
    // Packs the channels as 0x00BBGGRR, red in the low byte: rgb(255, 140, 140) gives 0x008C8CFF.
    auto rgb = [](int r, int g, int b) {
        return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 |
               static_cast<std::uint32_t>(b) << 16;
    };
    return {rgb(255, 140, 140),   // NEW: red
            rgb(255, 190, 110),   // NEW BAND: orange
            rgb(200, 170, 255),   // NEW MODE: violet
            rgb(140, 200, 255),   // NEW SLOT: blue
            rgb(170, 225, 170),   // UNCONF: green
            rgb(200, 200, 200)};  // WKD: grey
}

QString LogBookSettings::ValueStem(NeedStatus status) {
    static const char* const stems[kNeedStatusCount] = {"New",     "NewBand", "NewMode",
                                                        "NewSlot", "Unconf",  "Wkd"};
    // Status numbers start at 1: status 1 is index 0 and gets "New"; 0 or a number past the table
    // gives an empty stem.
    const int i = static_cast<int>(status) - 1;
    return i >= 0 && i < kNeedStatusCount ? QString::fromLatin1(stems[i]) : QString();
}

LogBookSettings LogBookSettings::Load() {
    LogBookSettings s;
    auto key = RegistryKey::Open(kLogBookKey);
    if (!key) return s;
    // Every slot from File1 to File99 is tried, so a missing number in between loses no later log;
    // empty values and a path already taken are dropped.
    for (int i = 1; i <= kMostFiles; ++i) {
        const QString path = key->ReadString(QStringLiteral("File%1").arg(i), kLongestPath)
                                 .value_or(QString())
                                 .trimmed();
        if (!path.isEmpty() && !s.files.contains(path)) s.files << path;
    }
    // The stored value passes only through the known confirmation bits; the current default is the
    // fallback.
    s.confirmations = key->Dword(kConfirmations, kDefaultConfirmations) & kAllConfirmations;
    s.lotwFile = key->ReadString(kLotwFile, kLongestPath).value_or(QString()).trimmed();
    for (int i = 0; i < kNeedStatusCount; ++i) {
        const QString stem = ValueStem(NeedStatusAt(i));
        // Each value falls back to the default already in place; alerts keep only the three
        // NeedAlert bits, while colours are taken as stored.
        s.alerts[static_cast<std::size_t>(i)] =
            key->Dword(QStringLiteral("Alert") + stem, s.alerts[static_cast<std::size_t>(i)]) &
            (kNeedSound | kNeedVoice | kNeedNotification);
        s.colours[static_cast<std::size_t>(i)] =
            key->Dword(QStringLiteral("Color") + stem, s.colours[static_cast<std::size_t>(i)]);
    }
    return s;
}

bool LogBookSettings::Save() const {
    auto key = RegistryKey::Create(kLogBookKey);
    if (!key) return false;
    bool ok = true;
    // Logs go to File1 up to FileN in list order; a higher slot still holding a value is deleted,
    // since Load would otherwise bring that old log back.
    for (int i = 1; i <= kMostFiles; ++i) {
        const QString name = QStringLiteral("File%1").arg(i);
        if (i <= files.size())
            ok = key->WriteString(name, files[i - 1]) && ok;
        else if (key->ReadString(name, kLongestPath))
            key->DeleteValue(name);
    }
    // Each write comes before `&& ok`, so one failure skips none of the writes after it; the
    // result is false if any of them failed.
    ok = key->WriteDword(kConfirmations, confirmations) && ok;
    ok = key->WriteString(kLotwFile, lotwFile) && ok;
    for (int i = 0; i < kNeedStatusCount; ++i) {
        const QString stem = ValueStem(NeedStatusAt(i));
        ok = key->WriteDword(QStringLiteral("Alert") + stem, alerts[static_cast<std::size_t>(i)]) &&
             ok;
        ok =
            key->WriteDword(QStringLiteral("Color") + stem, colours[static_cast<std::size_t>(i)]) &&
            ok;
    }
    return ok;
}

std::uint32_t LogBookSettings::AlertOf(NeedStatus status) const {
    const int i = static_cast<int>(status) - 1;
    return i >= 0 && i < kNeedStatusCount ? alerts[static_cast<std::size_t>(i)] : 0;
}

// A status out of range gets the marker for no colour of its own.
std::uint32_t LogBookSettings::ColourOf(NeedStatus status) const {
    const int i = static_cast<int>(status) - 1;
    return i >= 0 && i < kNeedStatusCount ? colours[static_cast<std::size_t>(i)] : kNoRowColour;
}

QString LogBookSettings::LotwFileInUse() const {
    return lotwFile.isEmpty() ? LotwList::ShippedFile() : lotwFile;
}
