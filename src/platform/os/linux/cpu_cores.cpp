#include "platform/os/cpu_cores.h"

#include <sched.h>

#include <thread>

namespace talpa {

unsigned UsableCores() {
  // The cores the process is allowed, which a container or taskset may limit
  // below the machine's count.
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return static_cast<unsigned>(n);
  }
  const unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? n : 1;
}

bool ThreadsAvailable() {
  return true;
}

unsigned FileWriterThreads() {
  return UsableCores() - 1;
}

}  // namespace talpa
