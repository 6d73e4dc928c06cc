// Building the platform for its configuration, and its one way out.

#include <string>

#include "platform/backend.h"
#include "platform/headless/headless_backend.h"
#include "platform/os/stop_signals.h"
#include "platform/platform.h"
#include "platform/presentation/presentation_root.h"

namespace talpa {
namespace {

std::unique_ptr<Platform> MakeWith(const PlatformConfig& config, std::unique_ptr<Backend> backend) {
  InstallStopSignals();
  auto p = std::make_unique<Platform>();
  p->config = config;
  p->backend = std::move(backend);
  p->devices.mouse.present = !config.no_mouse;
  if (config.has_keys) {
    // The command line has already refused a bad script; here it only loses it.
    p->scripted.events = ParseScriptedInput(config.keys).value_or(ScriptedEvents());
  }
  // Console text also goes to standard output with a window too: the window
  // is gone when the run ends, and the exit banner belongs on the terminal.
  p->echo_console = true;
  p->sound_log.Open(config.sound_log_path);
  p->exec_log.Open(config.exec_log_path);
  p->audio.volume = config.volume;
  p->audio.read_aloud = config.read_aloud;
  p->audio.muted = config.muted;
  p->backend->SetVolume(config.volume, config.muted, 0);
  p->backend->Attach(*p);
  return p;
}

}  // namespace

Platform::Platform() : root(CurrentFolderRoot()) {}
Platform::~Platform() = default;

std::unique_ptr<Platform> MakeHeadlessPlatform(const PlatformConfig& config) {
  auto p = MakeWith(config, std::make_unique<HeadlessBackend>());
  p->backend->Open("TALPA");
  p->scripted.active = true;  // no keys: an empty script, so --linger ends the run
  return p;
}

std::unique_ptr<Platform> MakePlatform(const PlatformConfig& config) {
  if (config.headless) return MakeHeadlessPlatform(config);
  std::unique_ptr<Backend> window = MakeWindowBackend(config);
  if (window && window->Open(config.title == "TALPA" ? config.title : config.title + " - TALPA")) {
    auto p = MakeWith(config, std::move(window));
    p->scripted.active = config.has_keys;
    return p;
  }
  PrintWarning("no display is available (use --headless to play without one)");
  auto p = MakeHeadlessPlatform(config);
  p->display_failed = true;
  return p;
}

bool EndRequestedFromOutside(const Platform& p) {
  return p.devices.close_requested || p.stop_requested || StopSignalReceived();
}

void CloseWindowNow(Platform& p) {
  p.backend->CloseWindow();
}

void EndRun(Platform& p) {
  throw RunEnd{p.snapshot_failed || (p.backend && p.backend->DisplayError()) ? 1 : 0};
}

}  // namespace talpa
