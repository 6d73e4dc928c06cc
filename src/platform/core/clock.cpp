// The timer: milliseconds since the start, pauses, and the time-of-day seed.

#include "platform/backend.h"
#include "platform/input/scripted_delivery.h"
#include "platform/os/os.h"
#include "platform/platform.h"

namespace talpa {

uint64_t NowMs(Platform& p) {
  return p.backend->NowMs();
}

void PauseMs(Platform& p, uint32_t ms) {
  PresentIfChanged(p);
  if (ms > 0) p.backend->Sleep(ms, p.devices, p.video);
  CheckClose(p);
}

uint32_t TimeOfDaySeed(Platform& p) {
  if (p.config.seed) return *p.config.seed;
  // Milliseconds since local midnight, as the BIOS tick count would give.
  return os::MsSinceLocalMidnight();
}

}  // namespace talpa
