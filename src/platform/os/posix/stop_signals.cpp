#include "platform/os/stop_signals.h"

#include <csignal>
#include <initializer_list>

namespace talpa {

namespace {

// The one process-wide value: a signal handler can reach nothing else, and
// may only store a sig_atomic_t.
volatile std::sig_atomic_t g_stop_signal = 0;

extern "C" void OnStopSignal(int) {
  g_stop_signal = 1;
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
  return g_stop_signal != 0;
}

}  // namespace talpa
