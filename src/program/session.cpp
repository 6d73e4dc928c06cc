/*
 * Fills a new session from the options and ties its layers together with callbacks that capture
 * the session itself. Live text and the tile puzzle are reached through handlers, while words put
 * on the screen reach the listener, which passes them to the transcript, to speech and to the
 * backend.
 */
#include "program/session.h"

#include "livetext/live_text.h"
#include "platform/audio/audio.h"
#include "platform/backend.h"
#include "puzzle/tile_puzzle.h"

namespace talpa {

std::string SpokenWords(const ScreenWords& words) {
  std::string spoken;
  const std::string lines = words.Lines();
  std::size_t from = 0;
  while (from < lines.size()) {
    const std::size_t end = lines.find('\n', from);
    // On a last line without a line break end is npos, and substr cuts the huge count to what
    // remains.
    const std::string line = lines.substr(from, end - from);
    from = end == std::string::npos ? lines.size() : end + 1;
    // "Menu" is spoken as "Menu." and "Ready?" stays as it is. An empty line gets no full stop:
    // find_last_of returns npos, and size() - 1 wraps round to the same value.
    spoken += line;
    // A title without a full stop would run into the next line.
    if (line.find_last_of(".!?:;") != line.size() - 1) spoken += '.';
    spoken += '\n';
  }
  return spoken;
}

Session::Session(std::unique_ptr<Platform> p, const Options& options)
    : ScriptSession(std::move(p)) {
  script.external_sound = options.external_sound;
  script.exporting = !options.export_dir.empty();
  nav.start = options.start;
  // Stays null without a path, so the listeners that write to it test it on each call.
  if (!options.transcript_path.empty()) transcript = std::make_unique<Transcript>();
  // The session is neither copied nor moved, so `this` stays valid.
  handlers.live_text = [this](const LiveTextRequest& r) {
    LiveText(*this, r.x1, r.y1, r.x2, r.y2, r.file_name, r.search_phrase, r.mode_byte);
  };
  handlers.tile_puzzle = [this] { TilePuzzle(*this); };

  WordsListener& heard = gfx.words.listener;
  heard.screen_started = [this](std::string_view name) {
    if (transcript) transcript->ScreenStarted(nav.CurrentScreen, name);
  };
  heard.screen_drawn = [this](std::string_view) {
    if (transcript) transcript->ScreenDrawn(gfx.words);
    // An export's tracks hold the presentation's sound alone.
    if (!script.exporting && platform.audio.read_aloud) ReadAloud(platform, SpokenWords(gfx.words));
    // The backend gets the words during an export too; only speech is held back.
    platform.backend->ShowWords(Backend::Words::kScreen, gfx.words.Lines());
  };
  heard.highlight = [this](std::string_view item) {
    if (!script.exporting) ReadAloud(platform, std::string(item));
    platform.backend->ShowWords(Backend::Words::kHighlight, std::string(item));
  };
  heard.prompt = [this](std::string_view prompt) {
    if (!script.exporting) ReadAloud(platform, std::string(prompt));
    platform.backend->ShowWords(Backend::Words::kPrompt, std::string(prompt));
  };
  heard.input = [this](std::string_view what) {
    if (transcript) transcript->Input(what);
  };
}

}  // namespace talpa
