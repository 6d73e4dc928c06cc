/*
 * Answers a presentation's names with files of the host. FolderRoot resolves a name through its
 * folder listings and, for reading, can fall back to the folder the user started in; once held
 * still it repeats its first answers until a refresh. ArchiveRoot looks names up in the archive's
 * index, first from the current folder and then from the archive's root, and hands out paths to
 * extracted copies. Both also name files by their place inside the presentation, with / between
 * folders.
 */
#include "platform/presentation/presentation_root.h"

#include <algorithm>
#include <filesystem>

#include "platform/os/os.h"
#include "platform/platform.h"
#include "platform/presentation/dos_names.h"
#include "platform/presentation/dos_path.h"
#include "platform/presentation/folder_index.h"

namespace talpa {

namespace {

PresentationRoot::Found KindOf(const std::string& path) {
  if (!os::PathExists(path)) return PresentationRoot::Found::kNothing;
  return os::IsDirectory(path) ? PresentationRoot::Found::kFolder : PresentationRoot::Found::kFile;
}

bool IsAbsoluteDosName(std::string_view name) {
  return os::RootLength(name) > 0;
}

// The one name of an existing path, links and ".." resolved; "" when none.
std::string RealPath(const std::string& path) {
  return os::CanonicalPath(path).value_or(std::string());
}

// `real` inside the folder `top` (both real), as a path relative to it with
// `/`; nothing when it lies elsewhere.
std::optional<std::string> RelativeInside(const std::string& top, const std::string& real) {
  if (real.empty() || top.empty() || !os::IsInsideFolder(top, real)) return std::nullopt;
  // Skips the separator after the folder, unless `top` ends in one as a root does: /p/demo with
  // /p/demo/SUB/A.TXT cuts 8 characters and leaves SUB/A.TXT, while / with /A.TXT cuts 1.
  std::string rel = real.substr(top.size() + (os::IsPathSeparator(top.back()) ? 0 : 1));
  if (rel.empty()) return std::nullopt;
  for (char& c : rel) {
    if (os::IsPathSeparator(c)) c = '/';
  }
  return rel;
}

}  // namespace

FolderRoot::FolderRoot(std::string folder_abs, std::string fallback_dir)
    : folder_abs_(std::move(folder_abs)), fallback_dir_(std::move(fallback_dir)) {
  writable_ = os::CanWriteFolder(folder_abs_);
}

void FolderRoot::Refresh() {
  // The listings go first: were held_ emptied before them, a Resolve in between could hold an
  // answer made from the old listings. Holding itself stays on.
  listings_.Refresh();
  const std::lock_guard<std::mutex> lock(held_mutex_);
  held_.clear();
}

void FolderRoot::HoldStill() {
  const std::lock_guard<std::mutex> lock(held_mutex_);
  holding_still_ = true;
}

std::string FolderRoot::Resolve(std::string_view dos_name) const {
  {
    const std::lock_guard<std::mutex> lock(held_mutex_);
    if (!holding_still_) return ResolveAnew(dos_name);
    const auto found = held_.find(std::string(dos_name));
    if (found != held_.end()) return found->second.path;
  }
  // Resolved without the lock, so that other threads can read held answers meanwhile. If one of
  // them has held this name by then, try_emplace leaves its entry. The empty kind means that
  // Lookup has not asked yet.
  std::string path = ResolveAnew(dos_name);
  const std::lock_guard<std::mutex> lock(held_mutex_);
  held_.try_emplace(std::string(dos_name), Held{path, std::nullopt});
  return path;
}

// The start folder is tried only for a relative name that the presentation does not have. When
// neither has it, the presentation's own path is returned, though nothing is there.
std::string FolderRoot::ResolveAnew(std::string_view dos_name) const {
  std::string path = ResolveDosPath(dos_name, listings_);
  if (fallback_dir_.empty() || dos_name.empty() || IsAbsoluteDosName(dos_name) ||
      PathExists(path)) {
    return path;
  }
  std::string from_start = ResolveDosPath(fallback_dir_ + "/" + std::string(dos_name), listings_);
  return PathExists(from_start) ? from_start : path;
}

PresentationRoot::Found FolderRoot::Lookup(std::string_view dos_name) const {
  const std::string path = Resolve(dos_name);
  {
    const std::lock_guard<std::mutex> lock(held_mutex_);
    if (!holding_still_) return KindOf(path);
    const auto held = held_.find(std::string(dos_name));
    if (held != held_.end() && held->second.kind) return *held->second.kind;
  }
  // The kind is held with its path, for a missing file too: one that appears later stays kNothing
  // until Refresh.
  const Found kind = KindOf(path);
  const std::lock_guard<std::mutex> lock(held_mutex_);
  held_[std::string(dos_name)] = Held{path, kind};
  return kind;
}

std::optional<std::string> FolderRoot::PathToRead(std::string_view dos_name) {
  return Resolve(dos_name);
}

std::optional<std::string> FolderRoot::PathToReadHere(std::string_view dos_name) {
  return ResolveDosPath(dos_name, listings_);
}

std::optional<std::string> FolderRoot::PathToWrite(std::string_view dos_name) const {
  // Written where the presentation is, never in the folder the user started in.
  return ResolveDosPath(dos_name, listings_);
}

std::optional<std::string> FolderRoot::HostPath(std::string_view dos_name) const {
  const std::string path = ResolveDosPath(dos_name, listings_);
  if (path.empty() || os::IsAbsolutePath(path)) return path;
  return folder_abs_ + "/" + path;
}

std::string FolderRoot::Identity(std::string_view list_name) const {
  return folder_abs_ + "/" + ResolveDosPath(list_name, listings_);
}

std::optional<std::string> FolderRoot::PlacePath(std::string_view dos_name) const {
  if (dos_name.empty()) return std::nullopt;
  const std::string path = ResolveDosPath(dos_name, listings_);
  if (KindOf(path) != Found::kFile) return std::nullopt;
  // Both sides are resolved to real paths before they are compared, so a link that leads out of
  // the folder has no place in it.
  return RelativeInside(RealPath(folder_abs_),
                        RealPath(os::IsAbsolutePath(path) ? path : folder_abs_ + "/" + path));
}

ArchiveRoot::ArchiveRoot(const std::string& archive_abs, ArchiveIndex index,
                         ArchiveIndex::NodeId current, uint64_t cap_bytes)
    : archive_abs_(archive_abs),
      index_(std::move(index)),
      current_(current),
      extractor_(ArchiveSource{archive_abs, {}},
                 archive_abs.substr(archive_abs.find_last_of("/\\") + 1), cap_bytes) {}

ArchiveIndex::NodeId ArchiveRoot::Find(std::string_view dos_name) const {
  const ArchiveIndex::NodeId id = index_.Lookup(current_, dos_name);
  if (id != ArchiveIndex::kNone || current_ == ArchiveIndex::kRoot) return id;
  return index_.Lookup(ArchiveIndex::kRoot, dos_name);
}

PresentationRoot::Found ArchiveRoot::Lookup(std::string_view dos_name) const {
  const ArchiveIndex::NodeId id = Find(dos_name);
  if (id == ArchiveIndex::kNone) return Found::kNothing;
  if (index_.IsDirectory(id)) return Found::kFolder;
  return index_.EntryOf(id) ? Found::kFile : Found::kNothing;
}

std::optional<std::string> ArchiveRoot::PathToRead(std::string_view dos_name) {
  return Extract(Find(dos_name));
}

std::optional<std::string> ArchiveRoot::PathToReadHere(std::string_view dos_name) {
  return Extract(index_.Lookup(current_, dos_name));
}

// May return while the entry is still being copied; the extractor's next Extract or ExtractAhead
// first waits for that copy to end.
std::optional<FileToRead> ArchiveRoot::PathToReadAhead(std::string_view dos_name) {
  const ArchiveIndex::NodeId id = Find(dos_name);
  const ArchiveEntry* entry = index_.EntryOf(id);
  if (!entry) return std::nullopt;
  return extractor_.ExtractAhead(*entry, index_.PathOf(id)).Optional();
}

// The extractor keeps the outcome for each plain file, so a second request gets the same path, or
// the same failure, without reading the archive again.
std::optional<std::string> ArchiveRoot::Extract(ArchiveIndex::NodeId id) {
  const ArchiveEntry* entry = index_.EntryOf(id);
  if (!entry) return std::nullopt;
  // Why it cannot be read stays here: the run treats it as a missing file.
  return extractor_.Extract(*entry, index_.PathOf(id)).Optional();
}

std::vector<std::string> FolderRoot::PlaceFiles() const {
  std::vector<std::string> files;
  std::error_code ec;
  namespace fs = std::filesystem;
  // Links are followed only where they stay inside (PlacePath says).
  for (auto it = fs::recursive_directory_iterator(folder_abs_, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // A failed test skips this one file: increment sets `ec` anew, so only an error of the walk
    // itself ends the loop early, with the files found so far.
    if (!it->is_regular_file(ec)) continue;
    const std::string rel = it->path().lexically_relative(folder_abs_).generic_string();
    const std::string real = RealPath(it->path().string());
    const std::string top = RealPath(folder_abs_);
    if (RelativeInside(top, real)) files.push_back(rel);
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> ArchiveRoot::PlaceFiles() const {
  std::vector<std::string> files;
  // Starts at the archive's root, not at the current folder, and keeps its own stack, so deep
  // folders cost no call depth. The sort below settles the order.
  std::vector<ArchiveIndex::NodeId> todo{ArchiveIndex::kRoot};
  while (!todo.empty()) {
    const ArchiveIndex::NodeId id = todo.back();
    todo.pop_back();
    if (index_.IsDirectory(id)) {
      for (const ArchiveIndex::NodeId child : index_.Children(id)) todo.push_back(child);
    } else if (index_.EntryOf(id)) {
      files.push_back(index_.PathOf(id));
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::optional<std::string> ArchiveRoot::PlacePath(std::string_view dos_name) const {
  const ArchiveIndex::NodeId id = Find(dos_name);
  if (!index_.EntryOf(id)) return std::nullopt;
  return index_.PathOf(id);
}

std::unique_ptr<FolderRoot> CurrentFolderRoot() {
  // A directory that cannot be told still reads relative names.
  return std::make_unique<FolderRoot>(os::CurrentDirectory().value_or("."), std::string());
}

std::string ArchiveRoot::Identity(std::string_view list_name) const {
  const ArchiveIndex::NodeId id = Find(list_name);
  // A list that is found is known by its place: SUB/TALPA.CFG in /d/demo.zip gives
  // /d/demo.zip//SUB/TALPA.CFG. A missing one is placed under the current folder by the name as
  // given.
  const std::string inside = id != ArchiveIndex::kNone
                                 ? index_.PathOf(id)
                                 : index_.PathOf(current_) + "/" + std::string(list_name);
  return archive_abs_ + "//" + inside;
}

}  // namespace talpa
