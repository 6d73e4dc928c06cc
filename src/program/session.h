#pragma once
// The one session: every layer's state and the platform underneath. Each
// layer sees only its own slice of it (display_session.h up to
// navigation_session.h); only the program composes the whole.

#include <memory>

#include "livetext/livetext_session.h"
#include "navigation/navigation_session.h"
#include "program/options.h"
#include "program/transcript.h"
#include "puzzle/puzzle_session.h"

namespace talpa {

struct Session final : LiveTextSession, PuzzleSession, NavigationSession {
  // Registers the handlers of the layers above the script player with it.
  // The floors' own settings come from the options.
  Session(std::unique_ptr<Platform> p, const Options& options);

  std::unique_ptr<Transcript> transcript;  // --transcript
};

// The screen's words as one text to speak: a line each, each ending a sentence.
std::string SpokenWords(const ScreenWords& words);

}  // namespace talpa
