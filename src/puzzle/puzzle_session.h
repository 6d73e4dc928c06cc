#pragma once
// The session as the tile puzzle sees it: the script player's session and its own state.

#include "puzzle/puzzle_state.h"
#include "script/script_session.h"

namespace talpa {

// The script player's session is a virtual base: the layers on this floor
// share one, and only the whole Session (program/session.h) constructs it.
struct PuzzleSession : virtual ScriptSession {
  PuzzleState puzzle;

 protected:
  // Never runs the base's constructor: the most derived Session does.
  PuzzleSession() : ScriptSession(nullptr) {}
};

}  // namespace talpa
