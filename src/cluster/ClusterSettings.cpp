#include "ClusterSettings.h"

#include <QRegularExpression>
#include <algorithm>

#include "platform/Registry.h"

void ClusterSettings::Load() {
    ClusterSettings defaults;
    defaults.callsign = callsign;
    *this = defaults;
    auto key = platform::RegistryKey::Open(platform::kClusterKey);
    if (!key) return;
    if (auto v = key->ReadString(QStringLiteral("Callsign"), kCallsignLength)) callsign = *v;
    authentication = key->Switch(QStringLiteral("Authentication"), authentication);
    disableTextScroll = key->Switch(QStringLiteral("DisableTextScroll"), disableTextScroll);
    disableGridScroll = key->Switch(QStringLiteral("DisableGridScroll"), disableGridScroll);
    storePasswords = key->Switch(QStringLiteral("StorePasswords"), storePasswords);
    sendStoredPassword = key->Switch(QStringLiteral("SendStoredPassword"), sendStoredPassword);
    terminalLines = key->Dword(QStringLiteral("TerminalLines"), terminalLines);
    spotRows = key->Dword(QStringLiteral("SpotRows"), spotRows);
    if (terminalLines > 0) terminalLines = std::max(terminalLines, kFewestLines);
    if (spotRows > 0) spotRows = std::max(spotRows, kFewestLines);
    terminalLineWidth = key->Dword(QStringLiteral("TerminalLineWidth"), terminalLineWidth);
    if (terminalLineWidth > 0) terminalLineWidth = std::max(terminalLineWidth, kNarrowestLine);
    keepAlive = key->Switch(QStringLiteral("KeepAlive"), keepAlive);
    keepAlivePeriod = key->Dword(QStringLiteral("KeepAlivePeriod"), keepAlivePeriod);
    if (keepAlivePeriod < kMinimumPeriod) keepAlivePeriod = kMinimumPeriod;
    if (keepAlivePeriod > kMaximumPeriod) {
        notices << QStringLiteral("The KeepAlive Period of %1 minutes is out of range (%2 to %3); "
                                  "%3 minutes are used")
                       .arg(keepAlivePeriod)
                       .arg(kMinimumPeriod)
                       .arg(kMaximumPeriod);
        keepAlivePeriod = kMaximumPeriod;
    }
    TerminalStyles& t = styles;
    t.backColor = key->Dword(QStringLiteral("BackColor"), t.backColor);
    t.textColor = key->Dword(QStringLiteral("TextColor"), t.textColor);
    t.spotsColor = key->Dword(QStringLiteral("SpotsColor"), t.spotsColor);
    t.wwvColor = key->Dword(QStringLiteral("WWVColor"), t.wwvColor);
    t.announcesColor = key->Dword(QStringLiteral("AnnouncesColor"), t.announcesColor);
    t.messageColor = key->Dword(QStringLiteral("MessageColor"), t.messageColor);
    t.fontSize = static_cast<int>(
        key->Dword(QStringLiteral("FontSize"), static_cast<std::uint32_t>(t.fontSize)));
    if (auto v = key->ReadString(QStringLiteral("ScreenFont"), 259)) t.screenFont = *v;
    echoCommands = key->Switch(QStringLiteral("EchoCommands"), echoCommands);
    reconnect = key->Switch(QStringLiteral("Reconnect"), reconnect);
    if (auto v = key->ReadString(QStringLiteral("FallbackClusters"), kFallbackLength))
        fallbackClusters = SplitClusterNames(*v);
    // One name a line: a cluster's name may hold blanks and commas, never a line end.
    if (auto v = key->ReadString(QStringLiteral("ConnectAtStart"), kConnectAtStartLength)) {
        for (const QString& name : v->split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (!name.trimmed().isEmpty()) connectAtStart << name.trimmed();
    }
}

bool ClusterSettings::StoreConnectAtStart(const QStringList& names) {
    auto key = platform::RegistryKey::Create(platform::kClusterKey);
    return key && key->WriteString(QStringLiteral("ConnectAtStart"), names.join(QLatin1Char('\n')));
}

QStringList SplitClusterNames(const QString& text) {
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    return text.split(separators, Qt::SkipEmptyParts);
}
