// The program's entry: command line, start-up checks, the main window and orderly ends.
#pragma once

namespace app {

int Run(int argc, char** argv);

}  // namespace app
