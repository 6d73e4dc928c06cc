// The timer: milliseconds since the start, pauses, and the time-of-day seed.

#include <ctime>

#include "platform/platform.h"
#include "platform/scripted_delivery.h"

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
  if (p.options.seed) return *p.options.seed;
  // Milliseconds since local midnight, as the BIOS tick count would give.
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  std::tm local{};
  ::localtime_r(&ts.tv_sec, &local);
  const uint32_t seconds =
      static_cast<uint32_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
  return seconds * 1000u + static_cast<uint32_t>(ts.tv_nsec / 1000000);
}

}  // namespace talpa
