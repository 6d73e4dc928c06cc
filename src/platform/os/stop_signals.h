#pragma once
// SIGTERM, SIGINT and SIGHUP (on Windows the console's Ctrl+C, Ctrl+Break and
// close) ask the run to end as a closed window does;
// SIGPIPE and SIGXFSZ are ignored, so that a write that cannot complete is
// seen as a failed write and reported instead of killing the player.

namespace talpa {

// Installs the handlers (idempotent).
void InstallStopSignals();
// A stop signal has arrived since the handlers were installed.
bool StopSignalReceived();

}  // namespace talpa
