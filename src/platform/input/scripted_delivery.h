#pragma once
// Delivery of scripted input at the three points where the program looks for
// input: the poll's key check, the mouse read and the direct keyboard read.

#include "platform/platform.h"

namespace talpa {

// Gap between two delivered events, on top of any <wait>.
inline constexpr uint64_t kScriptedSpacingMs = 30;

enum class DeliveryPoint { kKeyCheck, kMouseRead, kDirectRead };

// Delivers the next event if it is due. At the direct read, mouse events are
// skipped. Returns true when an event (a snapshot counts) was delivered.
bool DeliverScriptedEvent(Platform& p, DeliveryPoint point);
// When the next event is due (ms), or 0 when none is left.
uint64_t NextScriptedDueMs(const Platform& p);
// Ends the run if the scripted input is used up and --linger has run out.
void CheckLinger(Platform& p);
// When CheckLinger will end the run (0: not while input is still to come).
uint64_t LingerDueMs(const Platform& p);
// Pumps the backend and notes whether the window delivered input of its own.
void PumpBackend(Platform& p);
// Ends the run when the window was closed.
void CheckClose(Platform& p);

}  // namespace talpa
