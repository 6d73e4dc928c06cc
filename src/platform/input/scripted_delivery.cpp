// Scripted input reaches the program like a person typing: one event per
// check, at least 30 ms apart (plus any <wait>), only where the program looks.

#include "platform/input/scripted_delivery.h"
#include "platform/audio/audio.h"
#include "platform/backend.h"
#include "platform/os/stop_signals.h"
#include "platform/output/snapshot.h"

#include <algorithm>

namespace talpa {
namespace {

using Kind = ScriptedEvent::Kind;

// Hands scripted events to the keyboard buffer, the mouse state or the snapshot writer, and
// decides when a run is over. A delivery folds waits into the pending wait, checks the clock
// against the last delivery, applies one event and then looks for the end of the script. The
// position, pending wait and exhausted state in p.scripted are shared with the linger check.
// EndRun throws, so a pump or a linger check may not return to its caller.
bool IsMouseEvent(Kind k) {
  return k == Kind::kClick || k == Kind::kButtons || k == Kind::kMove;
}

void PlaceMouse(MouseDevice& m, int x, int y) {
  m.x = std::clamp(x, 0, std::max(0, m.range_x));
  m.y = std::clamp(y, 0, std::max(0, m.range_y));
}

void Apply(Platform& p, const ScriptedEvent& ev) {
  MouseDevice& m = p.devices.mouse;
  switch (ev.kind) {
    case Kind::kChar:
      p.devices.keyboard.PushChar(ev.code);
      break;
    case Kind::kExtended:
      p.devices.keyboard.PushExtended(ev.code);
      break;
    case Kind::kClick:
      PlaceMouse(m, ev.x, ev.y);
      // The held buttons are cleared so that the read after the one-shot sees the button up.
      m.buttons = 0;
      m.one_shot_buttons = ev.code;
      m.has_one_shot = true;
      break;
    case Kind::kButtons:
      PlaceMouse(m, ev.x, ev.y);
      m.buttons = ev.code;
      m.has_one_shot = false;
      break;
    case Kind::kMove:
      PlaceMouse(m, ev.x, ev.y);
      m.buttons = 0;
      m.has_one_shot = false;
      break;
    case Kind::kSnap:
      WriteRequestedSnapshot(p, p.video, p.scripted.events.SnapPath(ev));
      break;
    case Kind::kWait:
      break;
  }
  if (IsMouseEvent(ev.kind)) p.backend->WarpMouse(m.x, m.y);
}

// Folds the <wait> tokens before the next event into the pending wait and
// notes when the last event has been used.
void SkipWaits(ScriptedInput& s) {
  while (s.next < s.events.size() && s.events[s.next].kind == Kind::kWait) {
    // The sum is taken in 64 bits and capped: fifty waits of 86400000 ms come to 4320000000, which
    // would wrap in 32.
    s.pending_wait_ms = static_cast<uint32_t>(
        std::min<uint64_t>(uint64_t{s.pending_wait_ms} + s.events[s.next].value, UINT32_MAX));
    ++s.next;
  }
  if (s.next >= s.events.size() && !s.exhausted) {
    s.exhausted = true;
    // Trailing waits pass before the linger starts: a last delivery at 1000 and a wait of 500 give
    // 1500.
    s.exhausted_since_ms = s.last_delivery_ms + s.pending_wait_ms;
  }
}

}  // namespace

bool DeliverScriptedEvent(Platform& p, DeliveryPoint point) {
  ScriptedInput& s = p.scripted;
  if (!s.active) return false;
  const uint64_t now = NowMs(p);
  // Bounded by the event list: each turn uses one event.
  for (;;) {
    SkipWaits(s);
    if (s.exhausted) return false;
    // With the last delivery at 1000 and 200 ms pending, the next event is due at 1230.
    if (now < s.last_delivery_ms + kScriptedSpacingMs + s.pending_wait_ms) return false;
    const ScriptedEvent& ev = s.events[s.next];
    if (point == DeliveryPoint::kDirectRead && IsMouseEvent(ev.kind)) {
      // The pending wait is kept, so a wait ahead of the skipped event still holds back the next
      // one.
      ++s.next;  // the direct read skips it without using a slot
      continue;
    }
    ++s.next;
    s.last_delivery_ms = now;
    s.pending_wait_ms = 0;
    Apply(p, ev);
    // Notes the end at once, since LingerDueMs cannot advance the script itself.
    SkipWaits(s);
    return true;
  }
}

// Adds up the waits SkipWaits would fold, but changes nothing. The time may lie in the past; the
// idle loops use it only when it is later than now.
uint64_t NextScriptedDueMs(const Platform& p) {
  const ScriptedInput& s = p.scripted;
  if (!s.active) return 0;
  uint64_t wait = s.pending_wait_ms;
  for (std::size_t i = s.next; i < s.events.size(); ++i) {
    if (s.events[i].kind != Kind::kWait) return s.last_delivery_ms + kScriptedSpacingMs + wait;
    wait += s.events[i].value;
  }
  return 0;
}

void CheckLinger(Platform& p) {
  ScriptedInput& s = p.scripted;
  if (!s.active) return;
  SkipWaits(s);
  if (!s.exhausted) return;
  const uint64_t since = std::max(s.exhausted_since_ms, p.last_real_input_ms);
  if (NowMs(p) >= since + p.config.linger_ms) {
    p.linger_expired = true;
    EndRun(p);
  }
}

uint64_t LingerDueMs(const Platform& p) {
  const ScriptedInput& s = p.scripted;
  if (!s.active || !s.exhausted) return 0;
  return std::max(s.exhausted_since_ms, p.last_real_input_ms) + p.config.linger_ms;
}

void PumpBackend(Platform& p) {
  const std::size_t keys_before = p.devices.keyboard.bytes.size();
  // A copy, because Pump changes the devices in place.
  const MouseDevice before = p.devices.mouse;
  p.backend->Pump(p.devices);
  if (const auto v = p.backend->TakeVolumeChange()) SetAudioVolume(p, v->volume, v->muted);
  if (const auto r = p.backend->TakeReadAloudChange()) SetReadAloud(p, *r);
  const MouseDevice& after = p.devices.mouse;
  if (p.devices.keyboard.bytes.size() > keys_before || after.x != before.x || after.y != before.y ||
      after.buttons != before.buttons) {
    p.last_real_input_ms = NowMs(p);
  }
  CheckClose(p);
}

void CheckClose(Platform& p) {
  if (StopSignalReceived()) p.stop_requested = true;
  if (p.devices.close_requested || p.stop_requested) EndRun(p);
  // A scripted run whose events are never read still ends.
  if (p.scripted.active && NowMs(p) >= p.config.max_time_ms) {
    if (!p.max_time_told) {
      // Set before EndRun throws, so that a later check does not warn again.
      p.max_time_told = true;
      PrintWarning("the run reached --max-time (" + std::to_string(p.config.max_time_ms) +
                   " ms) and ends");
    }
    EndRun(p);
  }
}

}  // namespace talpa
