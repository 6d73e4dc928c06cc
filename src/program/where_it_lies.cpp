#include "program/where_it_lies.h"

#include <optional>

#include "base/result.h"
#include "platform/os/os.h"
#include "platform/platform.h"
#include "platform/presentation/presentation_choice.h"

namespace talpa {

bool FindWhereItLies(Options& options, RunPlace& place) {
  const Result<std::string> here = os::CurrentDirectory();
  if (!here) {
    PrintWarning("the current directory cannot be found: " + here.error().reason);
    return false;
  }
  place.start_dir = *here;
  std::optional<std::string_view> first;
  if (!options.params.empty()) first = options.params[0];
  Result<PresentationChoice> chosen =
      ChoosePresentation(first, place.start_dir, options.extract_cap_bytes);
  if (!chosen) {
    PrintWarning(chosen.error().reason);
    return false;
  }
  PresentationChoice& choice = *chosen;
  options.start_dir = place.start_dir;
  for (std::string* path : {&options.snapshot_path, &options.sound_log_path, &options.printer_path,
                            &options.exec_log_path, &options.export_dir, &options.audio_out_path}) {
    *path = FromStartDir(place.start_dir, *path);
  }
  if (!choice.folder.empty()) {
    if (const Status entered = os::ChangeDirectory(choice.folder); !entered) {
      PrintWarning(choice.folder + ": " + entered.error().reason);
      return false;
    }
  }
  if (choice.first && !options.params.empty()) {
    options.first_as_typed = options.params[0];
    options.params[0] = *choice.first;
  }
  place.root = std::move(choice.root);
  return true;
}

void SettleOnPlatform(Platform& p, RunPlace& place) {
  for (std::string& path : p.scripted.events.snap_paths) path = FromStartDir(place.start_dir, path);
  // The platform's own root stands until the chosen one replaces it.
  if (place.root) p.root = std::move(place.root);
}

}  // namespace talpa
