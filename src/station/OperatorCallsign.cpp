/*
 * Reads and writes the operator's callsign as the Callsign string under the cluster registry key.
 * Reading yields nullopt when the key cannot be opened, and storing creates the key.
 */
#include "OperatorCallsign.h"

#include "platform/Registry.h"

namespace station {

namespace {
const QString kCallsign = QStringLiteral("Callsign");
}

std::optional<QString> ReadOperatorCallsign(int longest) {
    auto key = platform::RegistryKey::Open(platform::kClusterKey);
    if (!key) return std::nullopt;
    return key->ReadString(kCallsign, longest);
}

bool StoreOperatorCallsign(const QString& callsign) {
    auto key = platform::RegistryKey::Create(platform::kClusterKey);
    return key && key->WriteString(kCallsign, callsign);
}

}  // namespace station
