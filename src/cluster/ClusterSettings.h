// The Cluster page's own settings (login, keep-alive, scrolling, terminal appearance).
#pragma once

#include <QString>
#include <cstdint>

#include "TerminalView.h"

struct ClusterSettings {
    QString callsign;  // keeps its previous value when the setting is missing
    bool authentication = true;
    bool storePasswords = true;
    bool keepAlive = false;
    std::uint32_t keepAlivePeriod = 10;  // minutes, at least 5
    bool disableTextScroll = false;
    bool disableGridScroll = false;
    TerminalStyles styles;  // the terminal's colours and font

    // Every value back to its default (the callsign stays), then what the settings hold.
    void Load();

    static constexpr int kCallsignLength = 19;
    static constexpr std::uint32_t kMinimumPeriod = 5;
};
