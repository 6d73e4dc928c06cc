/*
 * Turns what the user typed first into a root to read from and the name to open in it.
 * ChoosePresentation walks the typed path one name at a time, from the start folder or an absolute
 * root, until it meets a missing name, a file or the end. A folder then goes to FromFolder, a last
 * name that is a file to FromFile, and a path that runs on through a file to FromArchive. Choices
 * on the host are built by InFolder, which also decides whether the run moves.
 */
#include "platform/presentation/presentation_choice.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/os/file_system.h"
#include "platform/os/os.h"
#include "platform/platform.h"
#include "platform/presentation/dos_case.h"
#include "platform/presentation/dos_path.h"

namespace talpa {

namespace {

constexpr std::string_view kDefaultList = "talpa.cfg";
constexpr std::size_t kNamesShown = 6;

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

// The name must be longer than the tail, so a bare ".cfg" or ".zip" does not match.
bool EndsWithIgnoringCase(std::string_view name, std::string_view tail) {
  return name.size() > tail.size() &&
         SameNameIgnoringCase(name.substr(name.size() - tail.size()), tail);
}

bool IsCfgFile(std::string_view name) {
  return EndsWithIgnoringCase(name, ".cfg");
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size() && i < kNamesShown; ++i) {
    if (i > 0) text += ", ";
    text += names[i];
  }
  if (names.size() > kNamesShown) text += ", ...";
  return text;
}

std::string SeveralLists(std::string_view first, const std::vector<std::string>& names) {
  return std::string(first) + ": several screen lists and no talpa.cfg (" + Joined(names) +
         "); name the one to play";
}

std::string NoList(std::string_view first, std::string_view where) {
  return std::string(first) + ": no screen list (talpa.cfg or a .CFG file) in this " +
         std::string(where);
}

// A path can exist and be neither folder nor file, as a device is; ChoosePresentation relies on
// telling that case apart.
struct StatKind {
  bool exists = false;
  bool dir = false;
  bool file = false;
};

StatKind KindOf(const std::string& path) {
  if (!os::PathExists(path)) return {};
  return {true, os::IsDirectory(path), IsRegularFile(path)};
}

// The one name of an existing path (no "..", no links), so that a folder or
// archive reached in two ways is the same presentation.
std::string Canonical(const std::string& path) {
  return os::CanonicalPath(path).value_or(path);
}

// The host folder holds the presentation: the run changes into it, and names
// not found there are looked up from where the user started.
PresentationChoice InFolder(const std::string& path, const std::string& start_dir,
                            std::optional<std::string> first) {
  PresentationChoice c;
  const std::string folder = Canonical(path);
  const bool moved = folder != start_dir;
  // The fallback is given only when the run moves; without a move it would be the same folder
  // again. c.folder then stays "", which keeps the current directory.
  c.root = std::make_unique<FolderRoot>(folder, moved ? start_dir : std::string());
  if (moved) c.folder = folder;
  c.first = std::move(first);
  return c;
}

// A talpa.cfg that is a regular file wins whatever other lists lie beside it; without one, exactly
// one .CFG file must be there. A folder that cannot be listed reads as an empty one and gives the
// same "no screen list" text.
Result<PresentationChoice> FromFolder(const std::string& folder, std::string_view typed,
                                      const std::string& start_dir) {
  if (const auto list = FindInDirectory(folder, kDefaultList);
      list && KindOf(folder + "/" + *list).file) {
    return InFolder(folder, start_dir, *list);
  }
  std::vector<std::string> lists;
  for (const std::string& name : os::ListDirectory(folder).value_or(std::vector<std::string>())) {
    if (IsCfgFile(name) && KindOf(folder + "/" + name).file) lists.push_back(name);
  }
  std::sort(lists.begin(), lists.end());
  if (lists.size() == 1) return InFolder(folder, start_dir, lists[0]);
  if (lists.empty()) return Fail(NoList(typed, "folder"));
  return Fail(SeveralLists(typed, lists));
}

// The list nearest `from`: on the first level below it that holds a .CFG
// file, its talpa.cfg, else its only .CFG.
Result<PresentationChoice> PickInArchive(const std::string& archive, ArchiveIndex index,
                                         ArchiveIndex::NodeId from, std::string_view typed,
                                         uint64_t cap_bytes) {
  // Searched level by level, not branch by branch, so the shallowest list wins. With A/X.CFG and
  // C/D/talpa.cfg the first level holds only folders, the second finds X.CFG alone and it is
  // chosen; the talpa.cfg one level deeper is not reached.
  std::vector<ArchiveIndex::NodeId> level{from};
  while (!level.empty()) {
    std::vector<ArchiveIndex::NodeId> lists, defaults, next;
    for (const ArchiveIndex::NodeId dir : level) {
      for (const ArchiveIndex::NodeId child : index.Children(dir)) {
        if (index.IsDirectory(child)) {
          next.push_back(child);
        } else if (index.EntryOf(child) && IsCfgFile(index.Name(child))) {
          lists.push_back(child);
          if (SameNameIgnoringCase(index.Name(child), kDefaultList)) defaults.push_back(child);
        }
      }
    }
    // Within a level talpa.cfg hides the other lists, but two of them in sibling folders are as
    // ambiguous as two other lists, and the user is asked to name one.
    const std::vector<ArchiveIndex::NodeId>& pick = defaults.empty() ? lists : defaults;
    if (pick.size() == 1) {
      PresentationChoice c;
      // The name and the parent are read before the index is moved into the root; after the move
      // this index must not be asked.
      c.first = index.Name(pick[0]);
      const ArchiveIndex::NodeId parent = index.Parent(pick[0]);
      c.root = std::make_unique<ArchiveRoot>(archive, std::move(index), parent, cap_bytes);
      return c;
    }
    if (!pick.empty()) {
      std::vector<std::string> names;
      for (const ArchiveIndex::NodeId id : pick) names.push_back(index.PathOf(id));
      return Fail(SeveralLists(typed, names));
    }
    level = std::move(next);
  }
  return Fail(NoList(typed, "archive"));
}

// `inside` is the rest of the typed path after the archive's name. Empty or naming a folder, it
// sets where PickInArchive starts; otherwise its last name is the one to play, and the folder
// before it must exist.
Result<PresentationChoice> FromArchive(const std::string& path, std::string_view inside,
                                       std::string_view typed, uint64_t cap_bytes) {
  Result<ArchiveIndex> index = ArchiveIndex::Read(ArchiveSource{path, {}});
  if (!index) {
    const std::size_t slash = path.find_last_of("/\\");
    return Fail(path.substr(slash + 1) + ": cannot be read as an archive (" + index.error().reason +
                ")");
  }
  if (index->Cut()) {
    PrintWarning(path.substr(path.find_last_of("/\\") + 1) + ": holds more than " +
                 std::to_string(ArchiveIndex::kMaxEntries) +
                 " entries; those past the limit are left out");
  }
  const std::string archive = Canonical(path);
  while (!inside.empty() && IsSeparator(inside.back())) inside.remove_suffix(1);
  if (inside.empty())
    return PickInArchive(archive, std::move(*index), ArchiveIndex::kRoot, typed, cap_bytes);
  const ArchiveIndex::NodeId node = index->Lookup(ArchiveIndex::kRoot, inside);
  if (node != ArchiveIndex::kNone && index->IsDirectory(node)) {
    return PickInArchive(archive, std::move(*index), node, typed, cap_bytes);
  }
  // "SUB/A.CFG" splits into folder "SUB" and base "A.CFG"; a lone "A.CFG" has an empty folder,
  // which means the archive's root.
  const std::size_t slash = inside.find_last_of("/\\");
  const std::string_view base = slash == std::string_view::npos ? inside : inside.substr(slash + 1);
  const std::string_view folder = slash == std::string_view::npos ? "" : inside.substr(0, slash);
  const ArchiveIndex::NodeId parent =
      folder.empty() ? ArchiveIndex::kRoot : index->Lookup(ArchiveIndex::kRoot, folder);
  if (parent == ArchiveIndex::kNone || !index->IsDirectory(parent)) {
    return Fail(std::string(typed) + ": the archive has no folder " + std::string(folder));
  }
  // A name missing from an existing folder plays as the system plays any
  // file it cannot open.
  PresentationChoice c;
  c.first = std::string(base);
  c.root = std::make_unique<ArchiveRoot>(archive, std::move(*index), parent, cap_bytes);
  return c;
}

// An existing regular file: a list or screen in its folder, or an archive.
Result<PresentationChoice> FromFile(const std::string& path, std::string_view typed,
                                    const std::string& start_dir, uint64_t cap_bytes) {
  const std::size_t slash = path.find_last_of('/');
  const std::string folder = path.substr(0, slash);
  std::string_view base = typed;
  if (const std::size_t s = typed.find_last_of("/\\"); s != std::string_view::npos) {
    base = typed.substr(s + 1);
  }
  const bool bare = base.size() == typed.size();
  // The list name is tested first: DEMO.CFG.zip contains ".CFG" and so is taken as a list, not
  // opened as an archive. An archive's extension alone leads to FromArchive, which reports a file
  // it cannot read; a file with another name is tried by reading its contents.
  if (!IsListName(base) &&
      (HasArchiveExtension(base) || ArchiveIndex::Read(ArchiveSource{path, {}}).ok())) {
    return FromArchive(path, "", typed, cap_bytes);
  }
  return InFolder(bare ? start_dir : folder, start_dir, std::string(bare ? typed : base));
}

}  // namespace

// ".CFG" need not be at the end, so menu.cfg.bak is a list name here though IsCfgFile refuses it.
// Only the first 80 characters are looked at.
bool IsListName(std::string_view name) {
  const std::string upper = UpperCased(name.substr(0, 80));
  const std::size_t found = upper.find(".CFG");
  return found != std::string::npos && found >= 1;
}

bool HasArchiveExtension(std::string_view name) {
  for (const std::string_view ext :
       {".zip", ".iso", ".7z", ".tar", ".tgz", ".tar.gz", ".tbz", ".tbz2", ".tar.bz2", ".txz",
        ".tar.xz", ".tar.zst", ".tzst", ".lzh", ".lha", ".cab", ".rar", ".cpio"}) {
    if (EndsWithIgnoringCase(name, ext)) return true;
  }
  return false;
}

std::string FromStartDir(const std::string& start_dir, const std::string& path) {
  if (path.empty() || os::IsAbsolutePath(path)) return path;
  return start_dir + "/" + path;
}

Result<PresentationChoice> ChoosePresentation(std::optional<std::string_view> first,
                                              const std::string& start_dir, uint64_t cap_bytes) {
  if (!first || first->empty()) {
    // An empty parameter is not the same as none: it is passed on as an empty string, while a
    // missing one stays nullopt.
    return InFolder(start_dir, start_dir,
                    first ? std::optional<std::string>(std::string()) : std::nullopt);
  }
  const std::string_view typed = *first;
  // The root an absolute FIRST begins with ("/", a drive "C:\\"), walked
  // from as it is; the names after it are found one by one.
  const std::size_t root_length = os::RootLength(typed);
  // Kept without a trailing slash, so that each step can add "/" and a name: "C:\" becomes "C:"
  // and "/" becomes "".
  std::string top(typed.substr(0, root_length));
  std::replace(top.begin(), top.end(), '\\', '/');
  while (!top.empty() && top.back() == '/') top.pop_back();
  const bool absolute = root_length > 0;
  // A folder to list: the root itself where `at` is one.
  const auto dir = [](const std::string& at) {
    return at.empty() ? std::string("/") : at.back() == ':' ? at + "/" : at;
  };
  std::vector<std::string_view> parts;
  for (std::size_t i = root_length; i < typed.size();) {
    // Empty stretches are skipped, so A//B and A/B/ both give A and B. The parts are views into
    // `typed`; the arithmetic on their data() below depends on that.
    std::size_t j = i;
    while (j < typed.size() && !IsSeparator(typed[j])) ++j;
    if (j > i) parts.push_back(typed.substr(i, j - i));
    i = j + 1;
  }
  // Each name of the path in turn, found as DOS would find it.
  std::string at = absolute ? top : start_dir;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string part(parts[i]);
    std::string next = at + "/" + part;
    // The exact spelling is tried first, and the folder is searched only when that is missing.
    if (part != "." && part != ".." && !KindOf(next).exists) {
      const auto match = FindInDirectory(dir(at), part);
      if (!match) {
        // A missing name is an error only in the middle of the path. As the last name it is passed
        // on with its folder, and the run then meets a file it cannot open.
        if (i + 1 < parts.size()) {
          const std::size_t last = typed.find_last_of("/\\");
          return Fail(std::string(typed.substr(0, last)) + ": no such folder");
        }
        if (parts.size() == 1 && !absolute) {
          return InFolder(start_dir, start_dir, std::string(typed));  // a bare name, as ever
        }
        return InFolder(dir(at), start_dir, part);
      }
      next = at + "/" + *match;
    }
    const StatKind kind = KindOf(next);
    // A folder named as a list is a list that cannot be read, as ever.
    if (kind.dir && i + 1 == parts.size() && IsListName(part)) {
      if (parts.size() == 1 && !absolute) {
        return InFolder(start_dir, start_dir, std::string(typed));
      }
      return InFolder(dir(at), start_dir, part);
    }
    if (kind.dir) {
      at = next;
      continue;
    }
    if (i + 1 == parts.size()) {
      if (kind.file) return FromFile(next, typed, start_dir, cap_bytes);
      return InFolder(dir(at), start_dir, part);  // a device, as ever
    }
    // A file with more names after it: a path through an archive.
    const std::size_t rest = static_cast<std::size_t>(parts[i + 1].data() - typed.data());
    if (kind.file &&
        (HasArchiveExtension(part) || ArchiveIndex::Read(ArchiveSource{next, {}}).ok())) {
      return FromArchive(next, typed.substr(rest), typed, cap_bytes);
    }
    return Fail(std::string(typed.substr(0, rest - 1)) + ": not a folder or an archive");
  }
  return FromFolder(dir(at), typed, start_dir);
}

}  // namespace talpa
