// The Cluster page's own settings (login, keep-alive, scrolling, terminal appearance).
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "TerminalView.h"

struct ClusterSettings {
    QString callsign;  // keeps its previous value when the setting is missing
    bool authentication = true;
    bool storePasswords = true;
    // A stored password is sent by itself when the node asks for it while logging in.
    bool sendStoredPassword = true;
    // On unless the user turned it off: without it a dead, silent link is never noticed.
    bool keepAlive = true;
    std::uint32_t keepAlivePeriod = 10;  // minutes, 5 to 1440
    bool disableTextScroll = false;
    bool wordWrap = false;         // the terminal's long lines wrap at the window's edge
    QString lastServer;            // the cluster last chosen in the connect dialog; empty: none
    TerminalStyles styles;         // the terminal's colours and font
    bool echoCommands = true;      // typed commands are shown in the terminal
    bool reconnect = true;         // reconnect by itself after a drop
    QStringList fallbackClusters;  // where to go, in order, when the cluster stays away
    QStringList connectAtStart;    // clusters connected when the program starts
    // How much a long session keeps; the oldest goes first, 0 keeps everything. The terminal's
    // lines; the spots of the Spots table, which the spot list (Save Spots) and the
    // announcement list keep as many of.
    std::uint32_t terminalLines = 50000;
    std::uint32_t spotRows = 500000;
    // Characters of a terminal line; longer lines go on over continuation lines. 0: lines
    // are shown as they come.
    std::uint32_t terminalLineWidth = 1000;
    // What loading had to change, in words for the user (an out-of-range value).
    QStringList notices;

    // Every value back to its default (the callsign stays), then what the settings hold.
    void Load();
    // What the options dialog edits: callsign, login, passwords, keep-alive, echo,
    // reconnection and fallback clusters. False when the settings could not be written.
    bool Save() const;
    // The terminal's menu choices, stored when the program ends; the Spots table's scroll
    // switch is written back as it stands.
    bool SaveTerminalChoices() const;
    // The auto scroll switch alone, stored as soon as it is flipped.
    bool SaveTextScroll() const;
    bool SaveLastServer() const;

    // The keep-alive period in milliseconds (wide enough for any stored value).
    std::int64_t KeepAliveMs() const { return std::int64_t{keepAlivePeriod} * 60000; }

    static constexpr int kCallsignLength = 19;
    static constexpr int kServerLength = 19;
    static constexpr std::uint32_t kMinimumPeriod = 5;
    // A day: longer periods keep nothing alive, and a huge one once wrapped round to 0 ms.
    static constexpr std::uint32_t kMaximumPeriod = 1440;
    static constexpr int kFallbackLength = 259;
    static constexpr int kConnectAtStartLength = 4095;

    // Stores the clusters to connect at start (the cluster list editor's column).
    static bool StoreConnectAtStart(const QStringList& names);
    // Fewer would hardly show a screenful.
    static constexpr std::uint32_t kFewestLines = 100;
    // Narrower would break every spot line.
    static constexpr std::uint32_t kNarrowestLine = 80;
};

// Fallback cluster names as typed: separated by commas or blanks.
QStringList SplitClusterNames(const QString& text);
