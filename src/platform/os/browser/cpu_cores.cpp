// The browser build has no threads (a page without cross-origin isolation
// cannot share memory with a worker): one core, and pools work in line.
#include "platform/os/cpu_cores.h"

namespace talpa {

unsigned UsableCores() {
  return 1;
}

bool ThreadsAvailable() {
  return false;
}

unsigned FileWriterThreads() {
  return 0;
}

}  // namespace talpa
