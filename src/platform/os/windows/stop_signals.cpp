// On Windows the console's Ctrl+C, Ctrl+Break and its closing (and the end
// of the session) ask the run to end as a closed window does. A closed
// window is SDL's quit event; writes fail with an error rather than a signal.

#include <windows.h>

#include "base/stop_request.h"
#include "platform/os/stop_signals.h"

namespace talpa {

namespace {

BOOL WINAPI OnConsoleEvent(DWORD event) {
  // The console's handler runs on a thread of its own and can reach nothing
  // but the one process-wide value.
  stop_requested_by_signal = true;
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
    // Returning would end the process at once: the run ends (and the
    // process with it) while this waits, within the seconds Windows allows.
    Sleep(5000);
  }
  return TRUE;
}

}  // namespace

void InstallStopSignals() {
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

bool StopSignalReceived() {
  return StopRequested();
}

}  // namespace talpa
