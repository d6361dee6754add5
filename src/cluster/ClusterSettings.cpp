/*
 * Reads and writes the Cluster page's settings under one registry key, while the callsign goes
 * through the station's operator-callsign store. Load rebuilds every field from defaults and then
 * overlays the stored values. Out-of-range values are pulled back into range, and only an
 * over-long keep-alive period leaves a notice for the user. Save, SaveTerminalChoices,
 * SaveTextScroll and SaveLastServer each write a separate group of values, so each group can be
 * stored at the moment it changes.
 */
#include "ClusterSettings.h"

#include <QRegularExpression>
#include <algorithm>

#include "dialogs/FontChoice.h"
#include "dialogs/TerminalColours.h"
#include "platform/Registry.h"
#include "spots/SpotTableSettings.h"
#include "station/OperatorCallsign.h"

namespace {
// Value names under the cluster key; a few others are spelled out where they are used.
const QString kAuthentication = QStringLiteral("Authentication");
const QString kStorePasswords = QStringLiteral("StorePasswords");
const QString kSendStoredPassword = QStringLiteral("SendStoredPassword");
const QString kKeepAlive = QStringLiteral("KeepAlive");
const QString kKeepAlivePeriod = QStringLiteral("KeepAlivePeriod");
const QString kEchoCommands = QStringLiteral("EchoCommands");
const QString kReconnect = QStringLiteral("Reconnect");
const QString kFallbackClusters = QStringLiteral("FallbackClusters");
const QString kDisableTextScroll = QStringLiteral("DisableTextScroll");
const QString kWordWrap = QStringLiteral("WordWrap");
const QString kLastServer = QStringLiteral("LastServer");
}  // namespace

void ClusterSettings::Load() {
    // Assigning a fresh default object resets every field, notices included, so repeated loads
    // never mix old values in. Only the callsign carried over here survives.
    ClusterSettings defaults;
    defaults.callsign = callsign;
    *this = defaults;
    auto key = platform::RegistryKey::Open(platform::kClusterKey);
    // Without the key the defaults stand, and the operator callsign is not read either, so the
    // callsign keeps its previous value.
    if (!key) return;
    if (auto v = station::ReadOperatorCallsign(kCallsignLength)) callsign = *v;
    authentication = key->Switch(kAuthentication, authentication);
    disableTextScroll = key->Switch(kDisableTextScroll, disableTextScroll);
    wordWrap = key->Switch(kWordWrap, wordWrap);
    if (auto v = key->ReadString(kLastServer, kServerLength); v && !v->isEmpty()) lastServer = *v;
    storePasswords = key->Switch(kStorePasswords, storePasswords);
    sendStoredPassword = key->Switch(kSendStoredPassword, sendStoredPassword);
    terminalLines = key->Dword(QStringLiteral("TerminalLines"), terminalLines);
    spotRows = key->Dword(QStringLiteral("SpotRows"), spotRows);
    // A 0 means keep everything and is left as it is; any other value is raised to the floor, e.g.
    // a stored 20 becomes 100.
    if (terminalLines > 0) terminalLines = std::max(terminalLines, kFewestLines);
    if (spotRows > 0) spotRows = std::max(spotRows, kFewestLines);
    terminalLineWidth = key->Dword(QStringLiteral("TerminalLineWidth"), terminalLineWidth);
    // Same rule for the width: 0 passes lines through unbroken, and a stored 40 becomes 80.
    if (terminalLineWidth > 0) terminalLineWidth = std::max(terminalLineWidth, kNarrowestLine);
    keepAlive = key->Switch(kKeepAlive, keepAlive);
    keepAlivePeriod = key->Dword(kKeepAlivePeriod, keepAlivePeriod);
    // A period below 5 is raised without a notice; only one above 1440 is reported, e.g. 2000
    // becomes 1440 with a message naming 2000.
    if (keepAlivePeriod < kMinimumPeriod) keepAlivePeriod = kMinimumPeriod;
    if (keepAlivePeriod > kMaximumPeriod) {
        notices << QStringLiteral(
                       "The KeepAlive Period of %1 minutes is out of range (%2 to %3); "
                       "%3 minutes are used")
                       .arg(keepAlivePeriod)
                       .arg(kMinimumPeriod)
                       .arg(kMaximumPeriod);
        keepAlivePeriod = kMaximumPeriod;
    }
    TerminalStyles& t = styles;
    // In the colours dialog's order: background, plain text, spots, announcements, WWV,
    // system messages.
    const dialogs::TerminalColourValues colours = dialogs::LoadTerminalColours(
        {t.backColor, t.textColor, t.spotsColor, t.announcesColor, t.wwvColor, t.messageColor});
    t.backColor = colours[0];
    t.textColor = colours[1];
    t.spotsColor = colours[2];
    t.announcesColor = colours[3];
    t.wwvColor = colours[4];
    t.messageColor = colours[5];
    if (auto v = dialogs::TerminalFont::ReadSize()) t.fontSize = static_cast<int>(*v);
    if (auto v = dialogs::TerminalFont::ReadFace(259)) t.screenFont = *v;
    echoCommands = key->Switch(kEchoCommands, echoCommands);
    reconnect = key->Switch(kReconnect, reconnect);
    // Split on commas, semicolons and blanks alike, so both the ", " and the "," forms written by
    // Save read back the same.
    if (auto v = key->ReadString(kFallbackClusters, kFallbackLength))
        fallbackClusters = SplitClusterNames(*v);
    // One name a line: a cluster's name may hold blanks and commas, never a line end.
    if (auto v = key->ReadString(QStringLiteral("ConnectAtStart"), kConnectAtStartLength)) {
        // Lines holding only blanks are dropped, and each name is trimmed before it is kept.
        for (const QString& name : v->split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (!name.trimmed().isEmpty()) connectAtStart << name.trimmed();
    }
}

bool ClusterSettings::StoreConnectAtStart(const QStringList& names) {
    auto key = platform::RegistryKey::Create(platform::kClusterKey);
    // Joined with line ends to match the split in Load; a name that itself held a line end would
    // come back as two.
    return key && key->WriteString(QStringLiteral("ConnectAtStart"), names.join(QLatin1Char('\n')));
}

bool ClusterSettings::Save() const {
    // The callsign is stored first, and when that fails nothing else is written.
    if (!station::StoreOperatorCallsign(callsign)) return false;
    auto key = platform::RegistryKey::Create(platform::kClusterKey);
    if (!key) return false;
    bool ok = key->WriteDword(kAuthentication, authentication ? 1 : 0);
    // Each write sits before the &&, so a failed earlier write does not skip the later ones; ok
    // only remembers that some write failed.
    ok = key->WriteDword(kStorePasswords, storePasswords ? 1 : 0) && ok;
    ok = key->WriteDword(kSendStoredPassword, sendStoredPassword ? 1 : 0) && ok;
    ok = key->WriteDword(kKeepAlive, keepAlive ? 1 : 0) && ok;
    ok = key->WriteDword(kKeepAlivePeriod, keepAlivePeriod) && ok;
    ok = key->WriteDword(kEchoCommands, echoCommands ? 1 : 0) && ok;
    ok = key->WriteDword(kReconnect, reconnect ? 1 : 0) && ok;
    // ", " between the names, as the field shows them, unless the text would then be longer
    // than is read back (and the whole list lost): "," is never longer than the text typed.
    QString fallbacks = fallbackClusters.join(QStringLiteral(", "));
    // kFallbackLength is also the length Load reads back, so text longer than that would not
    // survive.
    if (fallbacks.size() > kFallbackLength) fallbacks = fallbackClusters.join(QLatin1Char(','));
    ok = key->WriteString(kFallbackClusters, fallbacks) && ok;
    return ok;
}

bool ClusterSettings::SaveTerminalChoices() const {
    auto key = platform::RegistryKey::Create(platform::kClusterKey);
    if (!key) return false;
    bool ok = key->WriteDword(kWordWrap, wordWrap ? 1 : 0);
    ok = key->WriteDword(kDisableTextScroll, disableTextScroll ? 1 : 0) && ok;
    // The Spots page keeps this one up to date itself; it is written back as it stands.
    ok = StoreGridScrollOff(ReadGridScrollOff()) && ok;
    return ok;
}

bool ClusterSettings::SaveTextScroll() const {
    auto key = platform::RegistryKey::Create(platform::kClusterKey);
    return key && key->WriteDword(kDisableTextScroll, disableTextScroll ? 1 : 0);
}

bool ClusterSettings::SaveLastServer() const {
    auto key = platform::RegistryKey::Create(platform::kClusterKey);
    return key && key->WriteString(kLastServer, lastServer);
}

QStringList SplitClusterNames(const QString& text) {
    // Compiled once for all calls; runs of separators count as one, e.g. "a, b;;c d" gives a, b,
    // c, d.
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    return text.split(separators, Qt::SkipEmptyParts);
}
