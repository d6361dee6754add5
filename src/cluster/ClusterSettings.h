// The Cluster page's own settings (login, keep-alive, scrolling, terminal appearance).
#pragma once

#include <QString>
#include <cstdint>

struct ClusterSettings {
    QString callsign;  // keeps its previous value when the setting is missing
    bool authentication = true;
    bool storePasswords = true;
    bool keepAlive = false;
    std::uint32_t keepAlivePeriod = 10;  // minutes, at least 5
    bool disableTextScroll = false;
    bool disableGridScroll = false;
    std::uint32_t backColor = 0x000000;
    std::uint32_t textColor = 0xC0C0C0;
    std::uint32_t spotsColor = 0x00FF00;
    std::uint32_t wwvColor = 0xFF80FF;
    std::uint32_t announcesColor = 0xFF8080;
    std::uint32_t messageColor = 0x00FFFF;
    std::uint32_t fontSize = 8;
    QString screenFont = QStringLiteral("Courier New");

    // Every value back to its default (the callsign stays), then what the settings hold.
    void Load();

    static constexpr int kCallsignLength = 19;
    static constexpr std::uint32_t kMinimumPeriod = 5;
};
