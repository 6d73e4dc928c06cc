#include "platform/os/stop_signals.h"

#include "base/stop_request.h"

#include <csignal>
#include <initializer_list>

namespace talpa {

namespace {

// A signal handler can reach nothing but the one process-wide value (a
// lock-free atomic, which it may store to).
extern "C" void OnStopSignal(int) {
  stop_requested_by_signal.store(true, std::memory_order_relaxed);
}

}  // namespace

void InstallStopSignals() {
  struct sigaction stop {};
  stop.sa_handler = OnStopSignal;
  sigemptyset(&stop.sa_mask);
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &stop, nullptr);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (const int sig : {SIGPIPE, SIGXFSZ}) ::sigaction(sig, &ignore, nullptr);
}

bool StopSignalReceived() {
  return StopRequested();
}

}  // namespace talpa
