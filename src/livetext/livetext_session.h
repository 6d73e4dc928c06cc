#pragma once
// The session as the Live Text viewer sees it: the script player's session and its own state.

#include "livetext/livetext_state.h"
#include "script/script_session.h"

namespace talpa {

// The script player's session is a virtual base: the layers on this floor
// share one, and only the whole Session (program/session.h) constructs it.
struct LiveTextSession : virtual ScriptSession {
  LiveTextState livetext;

 protected:
  // Never runs the base's constructor: the most derived Session does.
  LiveTextSession() : ScriptSession(nullptr) {}
};

}  // namespace talpa
