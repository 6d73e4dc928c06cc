/*
 * Decides whether a run without a presentation opens the chooser, and turns the user's choice into
 * the run's own state. WantsChooser is the test; ChooseOnScreen then fills in the options and the
 * platform's root through a callback, sets the title and starts the session again.
 * RememberPresentation works from the same options, so they must already describe what is played
 * when it is called.
 */
#include "program/chooser_start.h"

#include <filesystem>
#include <string>

#include "navigation/chooser/chooser.h"
#include "platform/backend.h"
#include "platform/os/chooser_places.h"
#include "platform/os/os.h"
#include "platform/platform.h"
#include "platform/presentation/dos_file.h"
#include "platform/presentation/dos_path.h"
#include "platform/presentation/found_presentations.h"
#include "platform/presentation/presentation_choice.h"
#include "platform/presentation/recent_list.h"
#include "program/options.h"
#include "program/presentation_name.h"
#include "program/session.h"
#include "program/startup.h"

namespace talpa {
namespace {

constexpr std::string_view kDefaultList = "talpa.cfg";

// One name for one presentation however it was typed: "..", "." and a
// trailing slash gone, links resolved where the path exists.
std::string OneName(const std::string& path) {
  // Works on the text alone: "/a/b/../c/" becomes "/a/c/", and the loop below leaves "/a/c" but
  // keeps a lone "/".
  std::string normal = std::filesystem::path(path).lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return os::CanonicalPath(normal).value_or(normal);
}

}  // namespace

bool WantsChooser(Session& s, const Options& o) {
  if (!o.params.empty() || !os::OffersChooser()) return false;
  if (o.headless && !o.has_keys) return false;
  DosFile list;
  return !list.Open(s.platform, kDefaultList);
}

bool ChooseOnScreen(Session& s, Options& o) {
  const ChooserList list = GatherChoices(o.start_dir, ReadRecent(RecentListPath()), InstalledDemo(),
                                         os::GetEnv("HOME").value_or(""));
  // Options and root change only once the choice has been read and its folder entered, so a failed
  // choice returns its reason and leaves both as they were.
  const ChooserPlay play = [&](const std::string& path) -> Status {
    Result<PresentationChoice> chosen = ChoosePresentation(path, o.start_dir, o.extract_cap_bytes);
    if (!chosen) return chosen.error();
    PresentationChoice& c = *chosen;
    if (!c.folder.empty()) {
      if (const Status entered = os::ChangeDirectory(c.folder); !entered)
        return Fail(c.folder + ": " + entered.error().reason);
    }
    // The chosen path is kept beside the parameter, which may be only a name inside it; the recent
    // list needs the former.
    o.first_as_typed = path;
    o.params = {c.first.value_or(path)};
    s.platform.root = std::move(c.root);
    return {};
  };
  if (!RunChooser(s, list, play)) return false;
  // The name is read through the root the callback has just set, so this has to follow a
  // successful choice.
  o.title = PresentationName(o, *s.platform.root);
  s.platform.config.title = o.title;
  s.platform.backend->SetTitle(o.title == "TALPA" ? o.title : o.title + " - TALPA");
  RememberPresentation(o);
  InitSession(s);
  return true;
}

void RememberPresentation(const Options& o) {
  if (o.headless || o.check || !o.export_dir.empty() || !o.export_video.empty() ||
      !os::OffersChooser()) {
    return;
  }
  std::string path;
  if (o.params.empty()) {
    // The folder's own talpa.cfg was played.
    const auto list = FindInDirectory(o.start_dir, kDefaultList);
    if (!list) return;
    path = o.start_dir;
  } else {
    // Resolved from the starting folder, because choosing a presentation may have changed the
    // current directory.
    path = FromStartDir(o.start_dir, o.first_as_typed.empty() ? o.params[0] : o.first_as_typed);
  }
  // Brought to one spelling before it is stored, so that two ways of typing a path give the same
  // entry.
  path = OneName(path);
  if (StillThere(path)) AddRecent(RecentListPath(), path);
}

}  // namespace talpa
