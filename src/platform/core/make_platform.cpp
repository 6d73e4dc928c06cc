// Building the platform for the options, and its one way out.

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/headless/headless_backend.h"
#include "platform/platform.h"
#include "platform/os/stop_signals.h"
#include "platform/window/window_backend.h"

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
  p->backend->Attach(*p);
  return p;
}

// The window is named by what it plays: a presentation by its folder (the
// default list, a folder) or its list's name, a single screen by its own.
std::string WindowTitle(const Options& options) {
  const std::string name = PresentationName(options);
  return name == "TALPA" ? name : name + " - TALPA";
}

}  // namespace

std::string PresentationName(const Options& options) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // A folder or an archive given as FIRST names the presentation.
  // A folder's default list names the folder, wherever it was typed from.
  auto is_default_list = [](const fs::path& p) {
    std::string upper = p.filename().string();
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper == "TALPA.CFG";
  };
  if (!options.first_as_typed.empty()) {
    // Typed where the user started: the run stands in the presentation's folder by now.
    const fs::path base =
        options.start_dir.empty() ? fs::current_path(ec) : fs::path(options.start_dir);
    fs::path typed = (base / options.first_as_typed).lexically_normal();
    if (!typed.has_filename()) typed = typed.parent_path();  // a trailing "/"
    std::string name = is_default_list(typed)        ? typed.parent_path().filename().string()
                       : fs::is_directory(typed, ec) ? typed.filename().string()
                                                     : typed.stem().string();
    if (!name.empty()) return name;
  }
  const std::string first = options.params.empty() ? "talpa.cfg" : options.params[0];
  const fs::path path = fs::absolute(ResolveDosPath(first), ec);
  std::string upper = path.filename().string();
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::string name;
  if (!ec && (is_default_list(path) || fs::is_directory(path, ec))) {
    const fs::path folder = is_default_list(path) ? path.parent_path() : path;
    name = folder.filename().string();
    if (name.empty()) name = folder.parent_path().filename().string();  // a trailing "/"
  } else if (upper.find(".CFG") != std::string::npos) {
    name = path.stem().string();
  } else {
    name = path.filename().string();
  }
  return name.empty() ? "TALPA" : name;
}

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

bool EndRequestedFromOutside(const Platform& p) {
  return p.devices.close_requested || p.stop_requested || StopSignalReceived();
}

void EndRun(Platform& p) {
  throw RunEnd{p.snapshot_failed ? 1 : 0};
}

}  // namespace talpa
