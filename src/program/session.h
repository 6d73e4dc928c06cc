#pragma once
// The one session: every subsystem's state and the platform underneath.
// Procedures take `Session&` first; a test builds a fresh one.

#include <memory>

#include "gfx/gfx.h"
#include "livetext/livetext_state.h"
#include "navigation/navigation_state.h"
#include "platform/platform.h"
#include "program/program_state.h"
#include "puzzle/puzzle_state.h"
#include "script/script_state.h"
#include "ui/ui_state.h"

namespace talpa {

struct Session {
  explicit Session(std::unique_ptr<Platform> p) : owned_platform(std::move(p)), platform(*owned_platform), gfx(platform) {}
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  std::unique_ptr<Platform> owned_platform;
  Platform& platform;
  Gfx gfx;
  ProgramState program;
  InputState input;
  StatusState status;
  ScriptState script;
  NavigationState nav;
  LiveTextState livetext;
  PuzzleState puzzle;
};

}  // namespace talpa
