#pragma once
// The input poll, the pointer and the drawing state around the system's own drawing.

#include "ui/ui_state.h"

namespace talpa {

struct Session;

void PollInput(Session& s);
void FlushInput(Session& s);
void WaitForKey(Session& s);
void MovePointer(Session& s);
void ShowPointer(Session& s);
void HidePointer(Session& s);
void SaveDrawState(Session& s, DrawState& state);
void RestoreDrawState(Session& s, const DrawState& state);
void SetJustify(Session& s, int xj, int yj);

}  // namespace talpa
