// SIGTERM and SIGINT ask the game to quit, in every mode. The handler only notes the
// signal; the loops (frame ticks, script lines, the window's frames) look at it and
// end the run the way a normal exit does: the world and its store are closed, the
// log is flushed. A second signal ends the process at once (the handler is reset by
// the first), for a game that no longer gets back to its loop.
#pragma once

namespace app {

// Installs the handlers; call before anything else installs its own (SDL keeps
// handlers it finds installed).
void catchQuitSignals();

// The signal that asked the game to quit, or 0.
int quitSignal();

// "SIGTERM", "SIGINT".
const char* quitSignalName(int signal);

// The exit status of a run a signal ended: 128 + the signal, as a shell reports it.
inline int quitExitStatus(int signal) { return 128 + signal; }

}  // namespace app
