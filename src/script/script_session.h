#pragma once
// The session as the script player sees it, with the handlers through which
// the layers above take over the commands that start them.

#include <cstdint>
#include <functional>
#include <string_view>

#include "script/script_state.h"
#include "ui/ui_session.h"

namespace talpa {

// A `tv` line's window, file and opening phrase.
struct LiveTextRequest {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::string_view file_name;
  std::string_view search_phrase;
  uint8_t mode_byte = 0;
};

// Registered by the whole Session when it is made (program/session.cpp); a command whose handler is
// missing does nothing.
struct ScriptHandlers {
  std::function<void(const LiveTextRequest&)> live_text;  // tv
  std::function<void()> tile_puzzle;                      // V
};

struct ScriptSession : UiSession {
  using UiSession::UiSession;
  ScriptState script;
  ScriptHandlers handlers;
};

}  // namespace talpa
