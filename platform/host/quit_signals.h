// The signals that end the game. SIGINT (Ctrl+C), SIGTERM (a logout, a
// process manager) and SIGHUP (a closed terminal) ask the game to end as
// the window's close box does: the next event poll, in whatever loop the
// game is, and the wait for the open-file dialog, report a close request, so
// the game ends through Shutdown with exit code 0 and leaves nothing behind.
// SIGPIPE is ignored: the game writes only its one-line reports to stderr,
// and a closed pipe there must not end it.
#pragma once

namespace kolvane {

// Installs the handlers for the whole process. Called once by main() before
// anything else, so that a signal during start-up is not lost either.
void CatchQuitSignals();

// True once one of the three signals has arrived; stays true. Asked by the
// SDL host at every event poll and while the dialog is open.
bool QuitSignalArrived();

// Forgets an arrived signal: for tests that send one and go on.
void ForgetQuitSignal();

}  // namespace kolvane
