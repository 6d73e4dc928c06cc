#pragma once
// The input poll and the drawing state around the system's own drawing.

#include "display/pointer.h"
#include "ui/ui_state.h"

namespace talpa {

struct UiSession;

void PollInput(UiSession& s);
void FlushInput(UiSession& s);
void WaitForKey(UiSession& s);
void SaveDrawState(UiSession& s, DrawState& state);
void RestoreDrawState(UiSession& s, const DrawState& state);
void SetJustify(UiSession& s, int xj, int yj);

}  // namespace talpa
