// Building the platform for the options, and its one way out.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/headless_backend.h"
#include "platform/platform.h"
#include "platform/stop_signals.h"
#include "platform/window_backend.h"

namespace talpa {
namespace {

std::unique_ptr<Platform> MakeWith(const Options& options, std::unique_ptr<Backend> backend) {
  InstallStopSignals();
  auto p = std::make_unique<Platform>();
  p->options = options;
  p->backend = std::move(backend);
  p->devices.mouse.present = !options.no_mouse;
  if (options.has_keys) {
    std::string error;
    // The command line has already refused a bad script; here it only loses it.
    if (!ParseScriptedInput(options.keys, p->scripted.events, error)) p->scripted.events.clear();
  }
  // Console text also goes to standard output with a window too: the window
  // is gone when the run ends, and the exit banner belongs on the terminal.
  p->echo_console = true;
  p->sound_log.Open(options.sound_log_path);
  p->exec_log.Open(options.exec_log_path);
  p->audio.volume = options.volume;
  p->audio.muted = options.muted;
  p->backend->SetVolume(options.volume, options.muted, 0);
  return p;
}

// The window names the program and what it plays: the screen list or screen
// of the first parameter, else the default list.
std::string WindowTitle(const Options& options) {
  const std::string shown = !options.first_as_typed.empty() ? options.first_as_typed
                            : options.params.empty()        ? "talpa.cfg"
                                                            : options.params[0];
  return "TALPA - " + shown;
}

}  // namespace

std::unique_ptr<Platform> MakeHeadlessPlatform(const Options& options) {
  auto p = MakeWith(options, std::make_unique<HeadlessBackend>());
  p->backend->Open("TALPA");
  p->scripted.active = true;  // no keys: an empty script, so --linger ends the run
  return p;
}

std::unique_ptr<Platform> MakePlatform(const Options& options) {
  if (options.headless) return MakeHeadlessPlatform(options);
  std::unique_ptr<Backend> window = MakeWindowBackend(options);
  if (window && window->Open(WindowTitle(options))) {
    auto p = MakeWith(options, std::move(window));
    p->scripted.active = options.has_keys;
    return p;
  }
  std::fprintf(stderr, "talpa: no display is available (use --headless to play without one)\n");
  auto p = MakeHeadlessPlatform(options);
  p->display_failed = true;
  return p;
}

void EndRun(Platform& p) {
  throw RunEnd{p.snapshot_failed ? 1 : 0};
}

}  // namespace talpa
