// The keyboard buffer in BIOS terms: the poll's check, the direct read and
// the flush, with scripted input delivered at the first two.

#include <algorithm>

#include "platform/audio/audio.h"
#include "platform/backend.h"
#include "platform/input/scripted_delivery.h"
#include "platform/platform.h"

namespace talpa {

namespace {

// How often a timed wait looks at the clock, and the longest an untimed one
// sleeps without an event.
constexpr uint64_t kPollTickMs = 10;
constexpr uint64_t kUntimedWaitMs = 60000;

}  // namespace

bool KeyWaiting(Platform& p) {
  PumpBackend(p);
  DeliverScriptedEvent(p, DeliveryPoint::kKeyCheck);
  return !p.devices.keyboard.bytes.empty();
}

uint8_t ReadKeyByte(Platform& p) {
  // Bounded by time: the scripted input runs out and --linger ends the run,
  // or a window delivers a key or its close.
  for (;;) {
    PumpBackend(p);
    auto& bytes = p.devices.keyboard.bytes;
    if (bytes.empty()) DeliverScriptedEvent(p, DeliveryPoint::kDirectRead);
    if (!bytes.empty()) {
      const uint8_t b = bytes.front();
      bytes.pop_front();
      StopReadingAloud(p);
      return b;
    }
    PresentIfChanged(p);
    CheckLinger(p);
    const uint64_t now = NowMs(p);
    uint64_t deadline = now + kPollTickMs;
    if (const uint64_t due = NextScriptedDueMs(p); due > now) deadline = std::min(deadline, due);
    p.backend->Idle(deadline, p.devices, p.video);
  }
}

void DiscardKeys(Platform& p) {
  PumpBackend(p);
  p.devices.keyboard.bytes.clear();
}

void IdlePoll(Platform& p) {
  PresentIfChanged(p);
  CheckLinger(p);
  const uint64_t now = NowMs(p);
  // A wait that only input ends has no tick: it sleeps until the next thing
  // that is due (the backend wakes at once for an event).
  const bool untimed = p.untimed_waits > 0 && p.devices.mouse.buttons == 0;
  uint64_t deadline = now + (untimed ? kUntimedWaitMs : kPollTickMs);
  if (const uint64_t due = NextScriptedDueMs(p); due > now) deadline = std::min(deadline, due);
  if (const uint64_t due = LingerDueMs(p); due > now) deadline = std::min(deadline, due);
  p.backend->Idle(deadline, p.devices, p.video);
}

void JumpPoll(Platform& p, uint32_t chain_length) {
  // Reading the next screen's script took a disk read on the machines of the
  // time (about one 55 ms timer tick). Headless, a long chain lets that time
  // pass on the virtual clock, so a loop of jumps that never waits reaches
  // --linger or --max-time after thousands of jumps, not hundreds of
  // thousands; the first jumps of a chain keep the timing scripted runs know.
  constexpr uint32_t kDiskReadMs = 55;
  constexpr uint32_t kShortChain = 64;
  if (p.config.headless && chain_length > kShortChain) {
    p.backend->Sleep(kDiskReadMs, p.devices, p.video);
  }
  IdlePoll(p);
}

}  // namespace talpa
