#include "program/where_it_lies.h"

#include <optional>

#include "base/result.h"
#include "platform/os/os.h"
#include "platform/platform.h"
#include "platform/presentation/dos_names.h"
#include "platform/presentation/presentation_choice.h"
#include "program/not_a_script.h"

namespace talpa {

namespace {

bool EndsWithSeparator(std::string_view s) {
  return !s.empty() && (s.back() == '/' || s.back() == '\\');
}

// A FIRST that names a folder by its slash leads to a list in a folder or an
// archive, or nowhere: then it is a mistake on the command line, not a
// screen that plays as an empty one.
Status CheckFolderByItsSlash(std::string_view typed, const PresentationChoice& choice,
                             const std::string& start_dir) {
  if (!EndsWithSeparator(typed) || os::RootLength(typed) == typed.size()) return {};
  if (choice.first && choice.root->Lookup(*choice.first) == PresentationRoot::Found::kFile &&
      IsListName(*choice.first)) {
    return {};
  }
  std::string_view bare = typed;
  while (EndsWithSeparator(bare) && bare.size() > os::RootLength(typed)) bare.remove_suffix(1);
  const std::string path = FromStartDir(start_dir, std::string(bare));
  if (os::IsDirectory(path)) {
    // The system takes a name holding ".CFG" for a list, a folder's too.
    return Fail(std::string(typed) + ": a folder named as a screen list; name the list in it");
  }
  return Fail(std::string(typed) +
              (os::PathExists(path) ? ": not a folder or an archive" : ": no such folder"));
}

}  // namespace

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
                            &options.exec_log_path, &options.export_dir, &options.audio_out_path,
                            &options.transcript_path}) {
    *path = FromStartDir(place.start_dir, *path);
  }
  if (!choice.folder.empty()) {
    if (const Status entered = os::ChangeDirectory(choice.folder); !entered) {
      PrintWarning(choice.folder + ": " + entered.error().reason);
      return false;
    }
  }
  // The root reads names from the folder it stands in.
  if (first) {
    if (const Status by_slash = CheckFolderByItsSlash(*first, choice, place.start_dir); !by_slash) {
      PrintWarning(by_slash.error().reason);
      return false;
    }
  }
  // A picture given as the screen to play is a mistake, and says so before a
  // window opens on nothing.
  if (first && choice.first && !IsListName(*choice.first)) {
    // Named as typed, where the tool can read it: not inside an archive.
    const bool in_archive = dynamic_cast<const ArchiveRoot*>(choice.root.get()) != nullptr;
    const std::optional<std::string> head =
        ReadDosFile(*choice.root, *choice.first, kScriptHeadBytes);
    if (const auto not_script =
            head ? NotAScript(in_archive ? *choice.first : std::string(*first), *head)
                 : std::nullopt) {
      PrintWarning(*not_script);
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
