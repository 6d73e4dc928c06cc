#pragma once
// The session as navigation sees it: the script player's session and its own state.

#include "navigation/navigation_state.h"
#include "script/script_session.h"

namespace talpa {

// The script player's session is a virtual base: the layers on this floor
// share one, and only the whole Session (program/session.h) constructs it.
struct NavigationSession : virtual ScriptSession {
  NavigationState nav;

 protected:
  // Never runs the base's constructor: the most derived Session does.
  NavigationSession() : ScriptSession(nullptr) {}
};

}  // namespace talpa
