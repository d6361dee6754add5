/*
 * Keeps the Send page's two choices as DWORD values under the Cluster key. Load keeps each default
 * whose value cannot be read, or both when the key cannot be opened. Save writes both values even
 * when the first write fails, and is true only when both succeed.
 */
#include "SendChoices.h"

#include "platform/Registry.h"

namespace {
const QString kSendSpots = QStringLiteral("SendSpots");
const QString kSendTarget = QStringLiteral("SendTarget");
}  // namespace

SendChoices SendChoices::Load() {
    SendChoices choices;
    if (auto key = platform::RegistryKey::Open(platform::kClusterKey)) {
        if (auto spots = key->ReadDword(kSendSpots)) choices.spot = *spots != 0;
        if (auto target = key->ReadDword(kSendTarget)) choices.summit = *target != 0;
    }
    return choices;
}

bool SendChoices::Save() const {
    auto key = platform::RegistryKey::Create(platform::kClusterKey);
    if (!key) return false;
    const bool a = key->WriteDword(kSendSpots, spot ? kSpotBit : 0u);
    const bool b = key->WriteDword(kSendTarget, summit ? kSummitBits : 0u);
    return a && b;
}
