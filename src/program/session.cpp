#include "program/session.h"

#include "livetext/live_text.h"
#include "puzzle/tile_puzzle.h"

namespace talpa {

Session::Session(std::unique_ptr<Platform> p, const Options& options)
    : ScriptSession(std::move(p)) {
  script.external_sound = options.external_sound;
  script.exporting = !options.export_dir.empty();
  nav.start = options.start;
  // The session is neither copied nor moved, so `this` stays valid.
  handlers.live_text = [this](const LiveTextRequest& r) {
    LiveText(*this, r.x1, r.y1, r.x2, r.y2, r.file_name, r.search_phrase, r.mode_byte);
  };
  handlers.tile_puzzle = [this] { TilePuzzle(*this); };
}

}  // namespace talpa
