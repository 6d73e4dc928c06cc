#include "platform/programs/dos_emulator.h"

#include <vector>

#include "platform/os/dos_emulator_places.h"
#include "platform/os/os.h"
#include "platform/platform_config.h"
#include "platform/programs/path_folders.h"

namespace talpa {
namespace {

std::optional<std::string> OnPath(const std::string& name) {
  for (const std::string& dir : PathFolders()) {
    const std::string candidate = dir + "/" + name;
    if (os::IsExecutableFile(candidate)) return candidate;
  }
  return std::nullopt;
}

// A host folder as the emulator's mount command takes it, in quotes.
Result<std::string> Quoted(const std::string& folder) {
  for (const char c : folder) {
    if (c == '"' || static_cast<unsigned char>(c) < 0x20) {
      return Fail("its folder's name cannot be given to the DOS emulator");
    }
  }
  return "\"" + folder + "\"";
}

}  // namespace

std::optional<std::string> FindDosEmulator(const PlatformConfig& config) {
  const std::string& which = config.dos_emulator;
  if (which == "none" || which.empty()) return std::nullopt;
  if (which != "auto") {
    if (which.find_first_of(os::IsPathSeparator('\\') ? "/\\" : "/") != std::string::npos)
      return os::IsExecutableFile(which) ? std::optional(which) : std::nullopt;
    if (auto found = OnPath(which)) return found;
    // Windows' own search adds the extension a bare name lacks.
    if (!os::ProgramsWithoutExtension() && which.find('.') == std::string::npos)
      return OnPath(which + ".exe");
    return std::nullopt;
  }
  for (const std::string& name : os::DosEmulatorNames()) {
    if (auto found = OnPath(name)) return found;
  }
  for (const std::string& folder : os::DosEmulatorFolders()) {
    for (const std::string& name : os::DosEmulatorNames()) {
      if (os::IsExecutableFile(folder + "/" + name)) return folder + "/" + name;
    }
  }
  return std::nullopt;
}

std::string DosCommandTail(std::string_view tail) {
  std::string out;
  for (const char c : tail) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      out += ' ';
    } else if (c == '%') {
      // The commands run as a batch file, which would read %1 and %PATH%;
      // the DOS shell's own command line left them as written.
      out += "%%";
    } else {
      out += c;
    }
  }
  return out;
}

Result<std::string> DosEmulatorConfiguration(const DosRun& run, std::string_view user_settings) {
  const auto c = Quoted(run.c_folder);
  if (!c) return c.error();
  std::string text = "# Written by TALPA for one program; removed when it ends.\n";
  text += "[sdl]\nfullscreen=" + std::string(run.fullscreen ? "true" : "false") + "\n";
  if (run.headless) {
    // No window and no sound: only the program's work on its files counts.
    text +=
        "[mixer]\nnosound=true\n[sblaster]\nsbtype=none\n[gus]\ngus=false\n"
        "[speaker]\npcspeaker=false\ntandy=off\ndisney=false\n[midi]\nmpu401=none\n"
        "[cpu]\ncycles=max\n";
  }
  if (!user_settings.empty()) {
    text += std::string(user_settings);
    if (text.back() != '\n') text += '\n';
  }
  text += "[autoexec]\nmount c " + *c + "\n";
  if (!run.d_folder.empty()) {
    const auto d = Quoted(run.d_folder);
    if (!d) return d.error();
    text += "mount d " + *d + "\n";
  }
  text += "c:\n";
  if (!run.current_dir.empty()) text += "cd \\" + run.current_dir + "\n";
  text += DosCommandTail(run.command) + "\nexit\n";
  return text;
}

}  // namespace talpa
