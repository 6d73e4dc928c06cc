// The mouse driver: position in kit pixels within its range, a button mask,
// and the driver's own cursor (shown by the backend, never in the frame).

#include <algorithm>

#include "platform/backend.h"
#include "platform/input/scripted_delivery.h"
#include "platform/platform.h"

namespace talpa {

bool MousePresent(const Platform& p) {
  return p.devices.mouse.present;
}

MouseReading ReadMouse(Platform& p) {
  PumpBackend(p);
  DeliverScriptedEvent(p, DeliveryPoint::kMouseRead);
  MouseDevice& m = p.devices.mouse;
  MouseReading r{m.x, m.y, static_cast<uint8_t>(m.buttons | m.latched_buttons)};
  m.latched_buttons = 0;
  if (m.has_one_shot) {
    r.buttons = m.one_shot_buttons;  // this read sees the click; the next sees it released
    m.has_one_shot = false;
    m.one_shot_buttons = 0;
  }
  return r;
}

int TakeMouseWheel(Platform& p) {
  PumpBackend(p);
  MouseDevice& m = p.devices.mouse;
  const int notches = m.wheel_notches;
  m.wheel_notches = 0;
  return notches;
}

void SetMousePosition(Platform& p, int x, int y) {
  MouseDevice& m = p.devices.mouse;
  m.x = std::clamp(x, 0, std::max(0, m.range_x));
  m.y = std::clamp(y, 0, std::max(0, m.range_y));
  p.backend->WarpMouse(m.x, m.y);
}

void SetMouseRange(Platform& p, int max_x, int max_y) {
  MouseDevice& m = p.devices.mouse;
  m.range_x = std::max(0, max_x);
  m.range_y = std::max(0, max_y);
  m.x = std::min(m.x, m.range_x);
  m.y = std::min(m.y, m.range_y);
}

void SetMouseCursorVisible(Platform& p, bool visible) {
  p.backend->SetMouseCursor(visible, p.devices.mouse.x, p.devices.mouse.y);
}

}  // namespace talpa
