/*
 * Lists the presentations in one folder, and finds an installed demo. FindPresentationsIn looks
 * one level deep: list files and archives count themselves, a subfolder counts when HoldsList
 * finds a list file directly in it. The results are sorted by NameBefore and only then cut to the
 * caller's limit.
 */
#include "platform/presentation/found_presentations.h"

#include <algorithm>

#include "platform/os/chooser_places.h"
#include "platform/os/file_system.h"
#include "platform/os/os.h"
#include "platform/presentation/dos_case.h"
#include "platform/presentation/dos_path.h"
#include "platform/presentation/presentation_choice.h"

namespace talpa {
namespace {

// A home folder of thousands of entries is read once; the folders in it are
// looked into only this many times.
constexpr std::size_t kFoldersLookedInto = 1000;

// Longer than four, so a file named just `.cfg` is no list.
bool IsCfgName(std::string_view name) {
  return name.size() > 4 && SameNameIgnoringCase(name.substr(name.size() - 4), ".cfg");
}

bool HoldsList(const std::string& folder) {
  const auto names = os::ListDirectory(folder);
  if (!names) return false;
  return std::any_of(names->begin(), names->end(), [&](const std::string& name) {
    return IsCfgName(name) && IsRegularFile(folder + "/" + name);
  });
}

// Lists come first; folders and archives mix by name. Names equal but for case fall back to byte
// order, which keeps their order fixed.
bool NameBefore(const FoundPresentation& a, const FoundPresentation& b) {
  if (a.kind == FoundPresentation::Kind::kList) {
    if (b.kind != FoundPresentation::Kind::kList) return true;
  } else if (b.kind == FoundPresentation::Kind::kList) {
    return false;
  }
  const std::string ua = UpperCased(a.name), ub = UpperCased(b.name);
  return ua != ub ? ua < ub : a.name < b.name;
}

}  // namespace

std::vector<FoundPresentation> FindPresentationsIn(const std::string& folder, std::size_t most) {
  std::vector<FoundPresentation> found;
  std::vector<std::string> names = os::ListDirectory(folder).value_or(std::vector<std::string>());
  // Sorted first so that the limit on folders looked into spends itself on the same ones, whatever
  // order the system lists them in.
  std::sort(names.begin(), names.end());
  std::size_t looked_into = 0;
  for (const std::string& name : names) {
    if (name.empty() || name.front() == '.') continue;
    const std::string path = folder + (folder.ends_with('/') ? "" : "/") + name;
    if (os::IsDirectory(path)) {
      if (looked_into++ < kFoldersLookedInto && HoldsList(path))
        found.push_back({FoundPresentation::Kind::kFolder, name, path});
    } else if (IsRegularFile(path)) {
      if (IsCfgName(name)) {
        found.push_back({FoundPresentation::Kind::kList, name, path});
      } else if (HasArchiveExtension(name)) {
        found.push_back({FoundPresentation::Kind::kArchive, name, path});
      }
    }
  }
  std::sort(found.begin(), found.end(), NameBefore);
  if (found.size() > most) found.resize(most);
  return found;
}

// The first demo folder holding the list, in the order DemoFolders gives; an empty string when
// none does.
std::string InstalledDemo() {
  for (const std::string& folder : os::DemoFolders()) {
    if (const auto list = FindInDirectory(folder, "talpa.cfg");
        list && IsRegularFile(folder + "/" + *list)) {
      return os::CanonicalPath(folder).value_or(folder);
    }
  }
  return {};
}

}  // namespace talpa
