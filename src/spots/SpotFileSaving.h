// "Save Spots...": every spot line in arrival order, written to a file the user chooses.
#pragma once

#include <QString>
#include <ctime>
#include <functional>

#include "DxSpot.h"

class QWidget;

// Asks for the file, writes it and reports "Sorry, nothing to save..." or a failure in a
// message box. True when a file was written.
bool SaveSpotsToFile(QWidget* parent, const SpotList& spots);

// The file chooser used by SaveSpotsToFile: gets the suggested path, answers the chosen one
// or an empty text for Cancel. Tests set their own; nullptr restores the desktop's chooser.
using SaveFileChooser = std::function<QString(QWidget* parent, const QString& suggestedPath)>;
void SetSaveFileChooser(SaveFileChooser chooser);

// "DXSpots-%H-%M %B-%d %Y.txt" in local time.
QString SuggestedSpotsFileName(std::time_t when);

// Writes the lines, each with CR LF, and the footer "DX Spots saved: ..." through a
// temporary file renamed over `path`, so a failed save leaves an older file as it was.
// On failure `error` (when given) says why.
bool WriteSpotsFile(const QString& path, const SpotList& spots, std::time_t when,
                    QString* error = nullptr);
