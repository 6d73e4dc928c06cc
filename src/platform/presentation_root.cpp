/*
 * Turns DOS names into host paths, for a presentation in a host folder or inside an archive. Both
 * kinds look in the presentation's own folder first and then in a second place: the folder the
 * user started in, or the archive's root. Folder names resolve straight to host paths, while
 * archive names lead through the index to a node whose entry is extracted before it can be read.
 */
#include "platform/presentation_root.h"

#include "platform/dos_path.h"
#include "platform/os.h"
#include "platform/platform.h"

namespace talpa {

namespace {

// Whatever exists and is no directory counts as a file.
PresentationRoot::Found KindOf(const std::string& path) {
  if (!os::PathExists(path)) return PresentationRoot::Found::kNothing;
  return os::IsDirectory(path) ? PresentationRoot::Found::kFolder : PresentationRoot::Found::kFile;
}

bool IsAbsoluteDosName(std::string_view name) {
  return os::RootLength(name) > 0;
}

}  // namespace

FolderRoot::FolderRoot(std::string folder_abs, std::string fallback_dir)
    : folder_abs_(std::move(folder_abs)), fallback_dir_(std::move(fallback_dir)) {
  // Asked once, so ResumeInStateFolder gives the same answer for the object's whole life. The
  // parameter has been moved from by now, hence the member.
  writable_ = os::CanWriteFolder(folder_abs_);
}

std::string FolderRoot::Resolve(std::string_view dos_name) const {
  std::string path = ResolveDosPath(dos_name);
  // Only a relative name that misses here gets the second lookup; an absolute one already says
  // where it lies, and joining it to fallback_dir_ would name something else.
  if (fallback_dir_.empty() || dos_name.empty() || IsAbsoluteDosName(dos_name) ||
      PathExists(path)) {
    return path;
  }
  std::string from_start = ResolveDosPath(fallback_dir_ + "/" + std::string(dos_name));
  // When neither place has the name, the first path is returned, not the one in the fallback
  // folder.
  return PathExists(from_start) ? from_start : path;
}

PresentationRoot::Found FolderRoot::Lookup(std::string_view dos_name) const {
  return KindOf(Resolve(dos_name));
}

std::optional<std::string> FolderRoot::PathToRead(std::string_view dos_name) {
  return Resolve(dos_name);
}

std::optional<std::string> FolderRoot::PathToReadHere(std::string_view dos_name) {
  return ResolveDosPath(dos_name);
}

std::optional<std::string> FolderRoot::PathToWrite(std::string_view dos_name) const {
  // Written where the presentation is, never in the folder the user started in.
  return ResolveDosPath(dos_name);
}

std::string FolderRoot::Identity(std::string_view list_name) const {
  return folder_abs_ + "/" + ResolveDosPath(list_name);
}

// The extractor also gets the archive's bare name: /m/DISC.ISO gives DISC.ISO. Without a separator
// npos + 1 wraps to 0 and the whole string is used.
ArchiveRoot::ArchiveRoot(const std::string& archive_abs, ArchiveIndex index,
                         ArchiveIndex::NodeId current, uint64_t cap_bytes)
    : archive_abs_(archive_abs),
      index_(std::move(index)),
      current_(current),
      extractor_(ArchiveSource{archive_abs, {}},
                 archive_abs.substr(archive_abs.find_last_of("/\\") + 1), cap_bytes) {}

ArchiveIndex::NodeId ArchiveRoot::Find(std::string_view dos_name) const {
  const ArchiveIndex::NodeId id = index_.Lookup(current_, dos_name);
  // From the root a second lookup would only repeat the first.
  if (id != ArchiveIndex::kNone || current_ == ArchiveIndex::kRoot) return id;
  return index_.Lookup(ArchiveIndex::kRoot, dos_name);
}

PresentationRoot::Found ArchiveRoot::Lookup(std::string_view dos_name) const {
  const ArchiveIndex::NodeId id = Find(dos_name);
  if (id == ArchiveIndex::kNone) return Found::kNothing;
  if (index_.IsDirectory(id)) return Found::kFolder;
  // A node that is no directory and has no entry holds nothing to read, so it counts as missing.
  return index_.EntryOf(id) ? Found::kFile : Found::kNothing;
}

std::optional<std::string> ArchiveRoot::PathToRead(std::string_view dos_name) {
  return Extract(Find(dos_name));
}

std::optional<std::string> ArchiveRoot::PathToReadHere(std::string_view dos_name) {
  return Extract(index_.Lookup(current_, dos_name));
}

std::optional<std::string> ArchiveRoot::Extract(ArchiveIndex::NodeId id) {
  const ArchiveEntry* entry = index_.EntryOf(id);
  if (!entry) return std::nullopt;
  return extractor_.Extract(*entry, index_.PathOf(id));
}

std::string ArchiveRoot::Identity(std::string_view list_name) const {
  const ArchiveIndex::NodeId id = Find(list_name);
  // A list that is found is named by its node's path, so different spellings that reach the same
  // node give the same identity and thus the same resume file.
  const std::string inside = id != ArchiveIndex::kNone
                                 ? index_.PathOf(id)
                                 : index_.PathOf(current_) + "/" + std::string(list_name);
  return archive_abs_ + "//" + inside;
}

}  // namespace talpa
