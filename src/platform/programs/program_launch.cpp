#include "platform/programs/program_launch.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include "platform/os/child_process.h"
#include "platform/os/dos_emulator_places.h"
#include "platform/os/file_system.h"
#include "platform/os/os.h"
#include "platform/os/private_temp_dir.h"
#include "platform/platform.h"
#include "platform/presentation/dos_errors.h"
#include "platform/programs/dos_emulator.h"

namespace talpa {
namespace {

constexpr uint32_t kWaitStepMs = 10;
constexpr std::size_t kMostTreeEntries = 200000;
constexpr std::size_t kMostSettingsBytes = 1 << 20;
// The extractor's sweep of abandoned folders takes names of this shape.
constexpr const char* kConfigurationName = "0-dos-emulator.conf";

std::string DosPath(std::string_view relative) {
  std::string out(relative);
  for (char& c : out) {
    if (c == '/') c = '\\';
  }
  return out;
}

}  // namespace

void TellRefusalOnce(Platform& p, std::string_view name, std::string_view why) {
  if (p.program_refusal_told) return;
  p.program_refusal_told = true;
  PrintWarning(std::string(name) + ": not started: " + std::string(why));
}

void WaitForChild(Platform& p, os::ChildProcess& child) {
  using Clock = std::chrono::steady_clock;
  const bool virtual_clock = p.config.headless || p.display_failed;
  Clock::time_point last = Clock::now();
  while (!child.WaitMs(virtual_clock ? kWaitStepMs : 0)) {
    if (!virtual_clock) {
      PauseMs(p, kWaitStepMs);  // the window's own wait, its events read
      continue;
    }
    const auto passed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - last);
    last += passed;
    PauseMs(p, static_cast<uint32_t>(passed.count()));
  }
}

std::vector<std::string> SplitTail(std::string_view tail) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < tail.size()) {
    while (i < tail.size() && (tail[i] == ' ' || tail[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < tail.size() && tail[j] != ' ' && tail[j] != '\t') ++j;
    if (j > i) words.emplace_back(tail.substr(i, j - i));
    i = j;
  }
  return words;
}

bool TreeHasLinkLeadingOut(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::recursive_directory_iterator it(fs::path(std::u8string(folder.begin(), folder.end())),
                                      fs::directory_options::none, ec);
  if (ec) return true;
  std::size_t seen = 0;
  for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec || ++seen > kMostTreeEntries) return true;
    if (!it->is_symlink(ec)) continue;
    const fs::path target = fs::canonical(it->path(), ec);
    if (ec) {
      ec.clear();  // a dangling link reaches nothing
      continue;
    }
    const std::u8string utf8 = target.generic_u8string();
    const std::string t(utf8.begin(), utf8.end());
    if (t != folder && !os::IsInsideFolder(folder, t)) return true;
  }
  return false;
}

int RunInDosEmulator(Platform& p, const std::string& folder, const std::string& location,
                     bool batch, std::string_view tail, std::string_view shown,
                     const std::string& current_dir) {
  const auto emulator = FindDosEmulator(p.config);
  if (!emulator) {
    if (!p.dos_emulator_told) {
      p.dos_emulator_told = true;
      PrintWarning(std::string(shown) + " is a DOS program and no DOS emulator was found: " +
                   std::string(os::DosEmulatorAdvice()));
    }
    return dos_error::kInvalidFormat;
  }
  if (TreeHasLinkLeadingOut(folder)) {
    TellRefusalOnce(p, shown,
                    "the presentation's folder holds a link leading outside it, so it is not "
                    "given to the DOS emulator");
    return dos_error::kAccessDenied;
  }
  DosRun run;
  run.c_folder = folder;
  run.headless = p.config.headless || p.display_failed;
  run.fullscreen = p.config.fullscreen;
  run.current_dir = current_dir;
  std::string program;
  if (os::IsInsideFolder(folder, location)) {
    const std::size_t from = folder.size() + (folder.back() == '/' ? 0 : 1);
    program = DosPath(std::string_view(location).substr(from));
  } else {
    const std::size_t slash = location.rfind('/');
    run.d_folder = location.substr(0, slash);
    program = "D:\\" + location.substr(slash + 1);
  }
  run.command = (batch ? "CALL " : "") + program + (tail.empty() ? "" : " " + std::string(tail));
  std::string settings;
  if (!p.config.dos_emulator_conf.empty()) {
    const auto read = ReadWholeFile(p.config.dos_emulator_conf, kMostSettingsBytes);
    if (read) {
      settings = *read;
    } else {
      PrintWarning(p.config.dos_emulator_conf +
                   ": cannot be read; the DOS emulator runs without it");
    }
  }
  const auto text = DosEmulatorConfiguration(run, settings);
  if (!text) {
    TellRefusalOnce(p, shown, text.reason());
    return dos_error::kAccessDenied;
  }
  const auto dir = PrivateTempDir::Make();
  if (!dir) return dos_error::kGeneralFailure;
  {
    os::File conf = dir->NewFile(kConfigurationName);
    if (!conf || std::fwrite(text->data(), 1, text->size(), conf.get()) != text->size() ||
        std::fflush(conf.get()) != 0) {
      return dos_error::kGeneralFailure;
    }
  }
  os::ChildOptions options;
  options.own_group = true;
  options.quiet = true;
  if (run.headless)
    options.environment = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
  os::ChildProcess child;
  const int code =
      child.StartPath(*emulator, {"-conf", dir->path() + "/" + kConfigurationName}, options);
  if (code == dos_error::kNone) WaitForChild(p, child);
  dir->RemoveNewFile(kConfigurationName);
  return code;
}

int RunHostProgram(Platform& p, const os::ProgramFile& file, std::string_view tail) {
  os::ChildProcess child;
  const int code = child.StartFile(file, SplitTail(tail), {});
  if (code == dos_error::kNone) WaitForChild(p, child);
  return code;
}

}  // namespace talpa
