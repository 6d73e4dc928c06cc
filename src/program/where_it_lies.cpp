#include "program/where_it_lies.h"

#include <cstdio>
#include <optional>

#include "platform/platform.h"
#include "platform/presentation/presentation_choice.h"

namespace talpa {

bool FindWhereItLies(Options& options, RunPlace& place) {
  std::string error;
  place.start_dir = CurrentDirectory(error);
  if (place.start_dir.empty()) {
    std::fprintf(stderr, "talpa: the current directory cannot be found: %s\n", error.c_str());
    return false;
  }
  std::optional<std::string_view> first;
  if (!options.params.empty()) first = options.params[0];
  PresentationChoice choice = ChoosePresentation(first, place.start_dir, options.extract_cap_bytes);
  if (!choice.error.empty()) {
    std::fprintf(stderr, "talpa: %s\n", choice.error.c_str());
    return false;
  }
  options.start_dir = place.start_dir;
  for (std::string* path : {&options.snapshot_path, &options.sound_log_path, &options.printer_path,
                            &options.exec_log_path, &options.export_dir, &options.audio_out_path}) {
    *path = FromStartDir(place.start_dir, *path);
  }
  if (!choice.folder.empty() && !EnterFolder(choice.folder, error)) {
    std::fprintf(stderr, "talpa: %s: %s\n", choice.folder.c_str(), error.c_str());
    return false;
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
  p.root = std::move(place.root);
}

}  // namespace talpa
