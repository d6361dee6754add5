// The program's station services, set up once by the main window and used by the pages:
// the radio (tuning to a spot) and desktop notifications.
#pragma once

#include <QString>
#include <QStringList>

#include "SpotMode.h"

class QWidget;

namespace station {

class RigClient;
class DesktopNotifier;
class StationServices;

// nullptr while none is set up (a page tested on its own).
RigClient* Rig();
void SetRig(RigClient* rig);
DesktopNotifier* Notifier();
void SetNotifier(DesktopNotifier* notifier);
void SetServices(StationServices* services);
StationServices* Services();

// A desktop notification with the spot line of a custom alert, when the window is not active
// and a notification service runs.
bool NotifyCustomAlert(const QString& spotLine);
// The same for talk addressed to the user.
bool NotifyTalk(const QString& line);
// The same for a spot the operator's logs need; `summary` says how ("NEW BAND").
bool NotifyNeededSpot(const QString& summary, const QString& spotLine);

// Whether "Tune radio" can do anything now.
bool RigControlOn();
// Tunes the radio to a spot given by its frequency text in kHz, and sets the mode it names or,
// unless the settings keep the radio's mode, the band plan's. False when rig control is off or
// the text is no frequency (the status line then says so).
bool TuneToSpot(const QString& kilohertzText, SpotModes modes);

// The station settings dialog; on OK the settings are stored and applied. `clusterNames`: the
// clusters the relay may pass client lines to.
bool RunStationDialog(QWidget* parent, const QStringList& clusterNames = {});

}  // namespace station
