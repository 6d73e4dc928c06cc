#pragma once
// The session as the interaction services see it: the display below, and the
// input poll's and message boxes' state.

#include "display/display_session.h"
#include "ui/ui_state.h"

namespace talpa {

struct UiSession : DisplaySession {
  using DisplaySession::DisplaySession;
  InputState input;
  StatusState status;
};

}  // namespace talpa
