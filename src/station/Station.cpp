/*
 * Keeps the station services that the main window registers as file-level pointers, and passes
 * notifications, tuning and the settings dialog on to them. Each call checks its pointer first, so
 * while none is set up it does nothing and returns false.
 */
#include "Station.h"

#include "CStationDialog.h"
#include "DesktopNotifier.h"
#include "RigClient.h"
#include "SpotMode.h"
#include "StationServices.h"
#include "platform/Modal.h"

namespace station {

namespace {
// Null until a setter runs; StationServices clears each one in its destructor only while it still
// points at its own object.
RigClient* rig = nullptr;
DesktopNotifier* notifier = nullptr;
StationServices* services = nullptr;
}  // namespace

void SetServices(StationServices* s) { services = s; }
StationServices* Services() { return services; }

bool NotifyCustomAlert(const QString& spotLine) {
    return notifier && notifier->NotifyCustomAlert(spotLine);
}

bool NotifyTalk(const QString& line) { return notifier && notifier->NotifyTalk(line); }
bool NotifyNeededSpot(const QString& summary, const QString& spotLine) {
    return notifier && notifier->NotifySpot(summary, spotLine);
}

RigClient* Rig() { return rig; }
void SetRig(RigClient* r) { rig = r; }
DesktopNotifier* Notifier() { return notifier; }
void SetNotifier(DesktopNotifier* n) { notifier = n; }

bool RigControlOn() { return rig && rig->Enabled(); }

bool TuneToSpot(const QString& kilohertzText, SpotModes modes) {
    return rig && rig->TuneTo(kilohertzText, modes);
}

bool RunStationDialog(QWidget* parent, const QStringList& clusterNames) {
    CStationDialog dialog(clusterNames, parent);
    // Only an accepted dialog reloads: Reload makes the rig client and the notifier take the
    // stored settings again and emits SettingsReloaded.
    if (platform::RunModal(dialog) != QDialog::Accepted) return false;
    if (services) services->Reload();
    return true;
}

}  // namespace station
