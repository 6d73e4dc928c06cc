/*
 * Turns a received stop signal into a recorded request, then leaves through EndRun's throw.
 */
#include "platform/core/stop_check.h"

#include "platform/os/stop_signals.h"
#include "platform/platform.h"

namespace talpa {

void EndRunIfStopped(Platform& p) {
  if (!StopSignalReceived()) return;
  p.stop_requested = true;
  EndRun(p);
}

}  // namespace talpa
