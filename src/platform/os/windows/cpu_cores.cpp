#include "platform/os/cpu_cores.h"

#include <windows.h>

#include <thread>

namespace talpa {

unsigned UsableCores() {
  // The cores of the process's affinity mask (a job or `start /affinity` may
  // limit them below the machine's count).
  DWORD_PTR process = 0, system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
    unsigned n = 0;
    for (DWORD_PTR m = process; m != 0; m &= m - 1) ++n;
    return n;
  }
  const unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? n : 1;
}

bool ThreadsAvailable() {
  return true;
}

unsigned FileWriterThreads() {
  constexpr unsigned kMost = 3;
  const unsigned others = UsableCores() - 1;
  return others < kMost ? others : kMost;
}

}  // namespace talpa
