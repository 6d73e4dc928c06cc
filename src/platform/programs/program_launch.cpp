/*
 * Starts a program that was already found and waits until it ends. A DOS program needs an emulator
 * and a folder without links leading out; its paths and command line then become a configuration
 * file in a private folder, which the emulator is started with. A host program starts from its
 * opened file without these steps. Either way the code returned tells how the start went, not how
 * the program ended.
 */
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

// A path as the system's own programs write it: an emulator of Windows
// reads its arguments and its configuration with `\` between names.
std::string NativePath(std::string path) {
  if (os::IsPathSeparator('\\')) path = DosPath(path);
  return path;
}

}  // namespace

// One flag serves the whole run, so a later refusal is silent even for another program or another
// reason.
void TellRefusalOnce(Platform& p, std::string_view name, std::string_view why) {
  if (p.program_refusal_told) return;
  p.program_refusal_told = true;
  PrintWarning(std::string(name) + ": not started: " + std::string(why));
}

// With a window, the child is only polled and PauseMs does the waiting. Headless, or after the
// display failed, WaitMs blocks for up to 10 ms and PauseMs is then given the real time that went
// by.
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
    // Adding whole milliseconds, instead of setting `last` to the present, keeps the fraction:
    // after 10.7 ms, 10 are passed on and 0.7 counts towards the next round, so the run's clock
    // does not fall behind.
    last += passed;
    PauseMs(p, static_cast<uint32_t>(passed.count()));
  }
}

// Quotes mean nothing here: the tail `a "b c"` gives the three words `a`, `"b` and `c"`. A blank
// tail gives no words.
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

TreeVerdict CheckTreeForEmulator(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // With no options set, linked folders are not entered, and a folder that may not be listed is an
  // error instead of being skipped, as a link inside it would go unseen.
  fs::recursive_directory_iterator it(fs::path(std::u8string(folder.begin(), folder.end())),
                                      fs::directory_options::none, ec);
  if (ec) return TreeVerdict::kUnreadable;
  std::size_t seen = 0;
  for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) return TreeVerdict::kUnreadable;
    if (++seen > kMostTreeEntries) return TreeVerdict::kTooLarge;
    if (!os::IsLink(*it)) continue;
    it.disable_recursion_pending();  // the link's target is judged whole, by its name
    const std::u8string utf8 = it->path().u8string();
    const auto target = os::CanonicalPath(std::string(utf8.begin(), utf8.end()));
    if (!target) continue;  // a dangling link reaches nothing
    // A link to the folder itself counts as inside.
    if (!os::SamePath(*target, folder) && !os::IsInsideFolder(folder, *target))
      return TreeVerdict::kLinkLeadsOut;
  }
  // A failed increment can leave the iterator at its end, so the loop stops before its own check
  // sees the error.
  return ec ? TreeVerdict::kUnreadable : TreeVerdict::kSafe;
}

std::string TreeRefusal(TreeVerdict verdict) {
  switch (verdict) {
    case TreeVerdict::kSafe:
      break;
    case TreeVerdict::kLinkLeadsOut:
      return "the presentation's folder holds a link leading outside it, so it is not given to "
             "the DOS emulator";
    case TreeVerdict::kTooLarge:
      static_assert(kMostTreeEntries == 200000, "the line below names it");
      return "the presentation's folder holds more than 200,000 files and folders, too many to "
             "look through for links leading outside it, so it is not given to the DOS emulator";
    case TreeVerdict::kUnreadable:
      return "a part of the presentation's folder cannot be read, so it cannot be told that no "
             "link there leads outside it, and it is not given to the DOS emulator";
  }
  return "";
}

int RunInDosEmulator(Platform& p, const std::string& folder, const std::string& location,
                     bool batch, std::string_view tail, std::string_view shown,
                     const std::string& current_dir) {
  const auto emulator = FindDosEmulator(p.config);
  if (!emulator) {
    // This has a flag of its own, so an earlier refusal does not hide the advice on getting an
    // emulator.
    if (!p.dos_emulator_told) {
      p.dos_emulator_told = true;
      PrintWarning(std::string(shown) + " is a DOS program and no DOS emulator was found: " +
                   std::string(os::DosEmulatorAdvice()));
    }
    return dos_error::kInvalidFormat;
  }
  // Walked anew before each start, since programs run earlier may have changed the tree.
  if (const TreeVerdict tree = CheckTreeForEmulator(folder); tree != TreeVerdict::kSafe) {
    TellRefusalOnce(p, shown, TreeRefusal(tree));
    return dos_error::kAccessDenied;
  }
  DosRun run;
  const auto c_folder = os::PathForEmulator(NativePath(folder));
  if (!c_folder) {
    TellRefusalOnce(p, shown, "its folder's name cannot be given to the DOS emulator");
    return dos_error::kAccessDenied;
  }
  run.c_folder = *c_folder;
  run.headless = p.config.headless || p.display_failed;
  run.fullscreen = p.config.fullscreen;
  run.current_dir = current_dir;
  std::string program;
  if (os::IsInsideFolder(folder, location)) {
    // Skips the separator too: for "/show" and "/show/bin/a.exe" it is 5 + 1 = 6, which leaves
    // "bin\a.exe". A root such as "/" already ends in one, so nothing is added.
    const std::size_t from = folder.size() + (os::IsPathSeparator(folder.back()) ? 0 : 1);
    program = DosPath(std::string_view(location).substr(from));
    // From C:'s root, wherever the current directory is.
    if (!current_dir.empty()) program = "\\" + program;
  } else {
    // Found along PATH (--programs path): its own folder is D:.
    const std::size_t slash = location.find_last_of(os::IsPathSeparator('\\') ? "/\\" : "/");
    std::string d_folder = location.substr(0, slash);
    // A program right in a root keeps its separator: "/a.exe" gives "/" instead of "", and
    // "C:\a.exe" gives "C:\" instead of "C:", which would mean the drive's current directory.
    if (d_folder.empty() || d_folder.back() == ':') d_folder += location[slash];
    const auto told = os::PathForEmulator(NativePath(d_folder));
    if (!told) {
      TellRefusalOnce(p, shown, "its folder's name cannot be given to the DOS emulator");
      return dos_error::kAccessDenied;
    }
    run.d_folder = *told;
    program = "D:\\" + location.substr(slash + 1);
  }
  // Without CALL, a batch file started from the emulator's start-up commands would not return to
  // them, and the `exit` after it would not run.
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
    // The flush is checked as well, because a full disk may show only when the buffer is written
    // out. The block ends the file's use before the emulator reads it.
    os::File conf = dir->NewFile(kConfigurationName);
    if (!conf || std::fwrite(text->data(), 1, text->size(), conf.get()) != text->size() ||
        std::fflush(conf.get()) != 0) {
      return dos_error::kGeneralFailure;
    }
  }
  os::ChildOptions options;
  options.own_group = true;
  options.quiet = true;
  // The headless settings in the configuration turn off sound but not the window; SDL's dummy
  // video driver keeps that off the screen.
  if (run.headless)
    options.environment = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
  os::ChildProcess child;
  const auto conf_path = os::PathForEmulator(NativePath(dir->path() + "/" + kConfigurationName));
  int code = dos_error::kGeneralFailure;
  if (conf_path) code = child.StartPath(*emulator, {"-conf", *conf_path}, options);
  // The configuration and its folder must last until the child has ended, so the removal comes
  // after the wait.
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
