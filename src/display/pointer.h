#pragma once
// The pointer: the mouse driver's cursor, or a software arrow without one.

namespace talpa {

struct DisplaySession;

void MovePointer(DisplaySession& s);
void ShowPointer(DisplaySession& s);
void HidePointer(DisplaySession& s);

}  // namespace talpa
