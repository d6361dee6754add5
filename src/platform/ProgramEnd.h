// The program's end on SIGINT or SIGTERM: from the moment it is asked for, no message box or
// modal dialog waits for the user and long work stops early, so that the program ends
// whatever window is open.
#pragma once

namespace platform {

// True once the program was told to end.
bool ProgramEnding();
// Safe to call from a signal handler.
void SetProgramEnding();
// Closes every open modal dialog and message box (each as Cancel, or OK where it has only
// that), so that the loops they run return.
void CloseModalWindows();

}  // namespace platform
