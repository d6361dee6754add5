// The per-user settings "registry": keys such as SOFTWARE\Orvale\DXCluster\Filter holding
// DWORD and string values, stored in an owner-only INI file.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace platform {

class RegistryKey {
public:
    // Opens an existing key; nullopt when the key holds nothing yet.
    static std::optional<RegistryKey> Open(const QString& keyPath);
    // Opens the key, creating it when missing; nullopt when the settings file can't be written.
    static std::optional<RegistryKey> Create(const QString& keyPath);

    // nullopt when missing or of another type.
    std::optional<std::uint32_t> ReadDword(const QString& name) const;
    // nullopt when missing or longer than maxLength characters.
    std::optional<QString> ReadString(const QString& name, int maxLength) const;
    // A DWORD with a default for missing values.
    std::uint32_t Dword(const QString& name, std::uint32_t fallback) const;
    // A switch: any non-zero DWORD reads as on.
    bool Switch(const QString& name, bool fallback) const;

    bool WriteDword(const QString& name, std::uint32_t value);
    bool WriteString(const QString& name, const QString& value);
    bool DeleteValue(const QString& name);

    const QString& Group() const { return group_; }

private:
    explicit RegistryKey(QString group) : group_(std::move(group)) {}
    QString group_;
};

// The settings file: $XDG_CONFIG_HOME/Orvale/Orvale.conf (~/.config when unset).
QString SettingsFilePath();
// Maps SOFTWARE\Orvale\DXCluster\Filter to DXCluster/Filter.
QString SettingsGroup(const QString& keyPath);

// Well-known keys.
inline const QString kClusterKey = QStringLiteral("SOFTWARE\\Orvale\\DXCluster");
inline const QString kFilterKey = QStringLiteral("SOFTWARE\\Orvale\\DXCluster\\Filter");
inline const QString kAlertsKey = QStringLiteral("SOFTWARE\\Orvale\\DXCluster\\Alerts");
inline const QString kSummitKey = QStringLiteral("SOFTWARE\\Orvale\\DXSummit");

}  // namespace platform
