// The operator's callsign as the cluster options store it (Callsign under the Cluster key).
// The login and the Spots table's "my continent" both read it, so it lives below both.
#pragma once

#include <QString>
#include <optional>

namespace station {

// nullopt when missing or longer than `longest` characters.
std::optional<QString> ReadOperatorCallsign(int longest);
bool StoreOperatorCallsign(const QString& callsign);

}  // namespace station
