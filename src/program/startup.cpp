// Start-up in its fixed order, the decision on the system's parameters, and
// the one exit every run ends through.
#include "program/startup.h"

#include <filesystem>
#include <optional>
#include <string>
#include "platform/presentation/dos_case.h"

#include "display/video_mode.h"
#include "navigation/presentation.h"
#include "platform/output/snapshot.h"
#include "platform/platform.h"
#include "platform/presentation/dos_file.h"
#include "platform/presentation/presentation_root.h"
#include "program/session.h"
#include "script/play_screen.h"
#include "talpa_version.h"
#include "ui/input.h"

namespace talpa {

namespace {

constexpr std::string_view kBannerProduct = "TALPA " TALPA_VERSION " - presentation player";
constexpr std::string_view kBannerPublisher = "Copyright (c) 2026 The TALPA developers";
constexpr std::string_view kDefaultList = "talpa.cfg";

void WriteExitSnapshot(Session& s) {
  const std::string& path = s.platform.config.snapshot_path;
  if (path.empty() || !s.display.GraphicsModeSet) return;
  if (s.platform.video.graphics) {
    WriteRequestedSnapshot(s.platform, s.platform.video, path);
  } else if (s.display.LastGraphicsFrame) {
    WriteRequestedSnapshot(s.platform, *s.display.LastGraphicsFrame, path);
  }
}

}  // namespace

void StartSession(Session& s) {
  // The run-time support for files, keyboard and console is the platform,
  // ready once it is made.
  s.drawing.CurrentFont = "DEFAULT";
  s.nav.MenuBox.MenuX = 10;
  s.nav.MenuBox.MenuY = 10;
  s.drawing.FontLoaded = false;

  s.display.VideoMode = 3;
  SetJustify(s, 0, 0);
  s.pointer.MouseButtons = 0;

  // The printer port is the platform's: its target is chosen by the options
  // and opened in raw mode on first use.
  InitSession(s);
}

void InitSession(Session& s) {
  s.nav.MenuBox.MenuPointerDX = 70;
  s.nav.MenuBox.MenuPointerDY = 10;
  bool opened = false;
  for (const int mode : {mode::kEga350, mode::kCga4, mode::kCga2, mode::kHercules}) {
    if (SetVideoMode(s, mode)) {
      opened = true;
      break;
    }
  }
  if (!opened) ExitProgram(s);
  s.display.AutoDemo = false;
  s.status.TextBuffer.Clear();
  s.script.KeepScreen = false;
  SetColorScheme(s);
}

// Says so when what the parameters name cannot be opened: the run then plays
// nothing and ends as the system defines, but not without a word.
void TellIfMissing(Session& s, const std::string& name, bool list) {
  DosFile file;
  if (file.Open(s.platform, name)) return;
  // Said where it was looked for: the folder, or the archive (and the folder
  // inside it) whose entries have no host path.
  std::string where, shown;
  if (const auto* archive = dynamic_cast<const ArchiveRoot*>(s.platform.root.get())) {
    const std::string inside = archive->PlaceFolder();
    where = archive->archive_path() + (inside.empty() ? "" : "/" + inside);
    shown = std::filesystem::path(name).filename().string();
  } else {
    std::optional<std::string> host = s.platform.root->HostPath(name);
    if (!host) host = CurrentFolderRoot()->HostPath(name);
    const std::filesystem::path path = host.value_or(std::string());
    where = path.empty() ? std::string(".") : path.parent_path().string();
    shown = path.filename().string();
  }
  const std::string what = list ? shown : "screen " + shown;
  TellUser(s.platform, "no " + what + " in " + where + " (give a list, a screen or a folder)");
}

void RunFromCommandLine(Session& s, const std::vector<std::string>& params) {
  if (params.empty()) {
    TellIfMissing(s, std::string(kDefaultList), true);
    RunPresentation(s, kDefaultList);
    ExitProgram(s);
  }
  const std::string& first = params[0];
  if (params.size() > 1) s.nav.GotoScreenName = params[1];

  std::string upper = first;
  for (char& c : upper) c = UpperCaseChar(c);
  s.status.TextBuffer = upper;
  const std::size_t found = s.status.TextBuffer.view().find(".CFG");
  if (found != std::string_view::npos && found >= 1) {
    TellIfMissing(s, first, true);
    RunPresentation(s, first);
    ExitProgram(s);
  }

  s.script.reader.ScreenName = first;
  TellIfMissing(s, first, false);
  PlayScreen(s, "");
  // A jump or hot spot that led elsewhere, or a name cut to 60 characters,
  // makes the names differ: then the run ends without the final wait.
  if (!s.script.NoEndWait && s.script.reader.ScreenName.view() == first) WaitForKey(s);
  ExitProgram(s);
}

void ExitProgram(Session& s) {
  Platform& p = s.platform;
  // A second way in (the run ending again while the exit draws) ends at once.
  if (s.display.Exiting) EndRun(p);
  s.display.Exiting = true;

  HidePointer(s);
  WriteExitSnapshot(s);
  SetVideoMode(s, mode::kText);
  ConsoleSetColors(p, 4, 0);
  ConsoleWrite(p, std::string(kBannerProduct) + "\n");
  ConsoleWrite(p, std::string(kBannerPublisher) + "\n");
  ConsoleSetColors(p, 7, 0);
  EndRun(p);
}

}  // namespace talpa
