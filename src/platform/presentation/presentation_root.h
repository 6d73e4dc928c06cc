#pragma once
// Where the presentation lies: a folder of the host, or the inside of an
// archive. Every DOS name the run reads goes through it.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/presentation/archive_extract.h"
#include "platform/presentation/archive_index.h"
#include "platform/presentation/folder_index.h"
#include "platform/presentation/growing_file.h"

namespace talpa {

class PresentationRoot {
 public:
  enum class Found { kNothing, kFile, kFolder };
  virtual ~PresentationRoot() = default;

  // What a DOS name names, without reading anything.
  virtual Found Lookup(std::string_view dos_name) const = 0;
  // The host path to read the file a DOS name names (an archive's entry is
  // extracted first); nothing when there is no such file or it cannot be read.
  virtual std::optional<std::string> PathToRead(std::string_view dos_name) = 0;
  // The same in the presentation's own folder alone, without the second
  // lookup (the resume file belongs to one presentation).
  virtual std::optional<std::string> PathToReadHere(std::string_view dos_name) = 0;
  // As PathToRead, for a reader that pages through a large file: an
  // archive's entry may still be being extracted while it is read.
  virtual std::optional<FileToRead> PathToReadAhead(std::string_view dos_name) {
    std::optional<std::string> path = PathToRead(dos_name);
    if (!path) return std::nullopt;
    return FileToRead{std::move(*path), nullptr, -1};
  }
  // The host path a file of that name is written to; nothing where nothing
  // may be written (inside an archive). Once written, Refresh.
  virtual std::optional<std::string> PathToWrite(std::string_view dos_name) const = 0;
  // The run wrote in the presentation's folder: names are matched against
  // it as it is now. (Other changes, a program's too, show in the folders'
  // stamps: platform/presentation/folder_index.h.)
  virtual void Refresh() {}
  // From now on only the run's own writes (each followed by a Refresh) change
  // the presentation, as in an export, which starts no program: each name is
  // then resolved once, not looked for in the folders at each use.
  virtual void HoldStill() {}
  // The absolute host path a DOS name leads to in the presentation's folder,
  // for what the user is shown (the window's title), without reading
  // anything; nothing inside an archive, whose entries have none.
  virtual std::optional<std::string> HostPath(std::string_view) const { return std::nullopt; }
  // Outside programs may be started from here (never from inside an archive).
  virtual bool ProgramsAllowed() const = 0;
  // The host folder searched for programs after the presentation's own
  // (the current directory); "" for none.
  virtual std::string SecondProgramFolder() const { return {}; }
  // The resume file lives in the user's state folder (the presentation's own
  // folder cannot be written).
  virtual bool ResumeInStateFolder() const = 0;
  // Names the presentation of `list_name` among all others, for its resume
  // file in the state folder.
  virtual std::string Identity(std::string_view list_name) const = 0;

  // Where the file a DOS name names lies within the presentation's place
  // (the folder, or the whole archive): its path from there, '/' between
  // names. Nothing when there is no such file or it lies outside the place
  // (found from where the user started, or through a link out of it).
  virtual std::optional<std::string> PlacePath(std::string_view dos_name) const = 0;
  // The folder names are resolved from, as a PlacePath ("": the top).
  virtual std::string PlaceFolder() const { return {}; }
  // The host path to read a file by its PlacePath.
  virtual std::optional<std::string> PathToReadPlaced(const std::string& place_path) = 0;
  // Every file of the place, as PlacePaths.
  virtual std::vector<std::string> PlaceFiles() const = 0;
};

// A host folder that is the current directory. A name not found there is
// looked up once more from `fallback_dir` (the folder the user started in,
// absolute; "" for none).
class FolderRoot : public PresentationRoot {
 public:
  FolderRoot(std::string folder_abs, std::string fallback_dir);
  Found Lookup(std::string_view dos_name) const override;
  std::optional<std::string> PathToRead(std::string_view dos_name) override;
  std::optional<std::string> PathToReadHere(std::string_view dos_name) override;
  std::optional<std::string> PathToWrite(std::string_view dos_name) const override;
  std::optional<std::string> HostPath(std::string_view dos_name) const override;
  bool ProgramsAllowed() const override { return true; }
  std::string SecondProgramFolder() const override { return fallback_dir_; }
  bool ResumeInStateFolder() const override { return !writable_; }
  std::string Identity(std::string_view list_name) const override;
  std::optional<std::string> PlacePath(std::string_view dos_name) const override;
  std::optional<std::string> PathToReadPlaced(const std::string& place_path) override {
    return folder_abs_ + "/" + place_path;
  }
  std::vector<std::string> PlaceFiles() const override;
  const std::string& fallback_dir() const { return fallback_dir_; }
  void Refresh() override;
  void HoldStill() override;

 private:
  std::string Resolve(std::string_view dos_name) const;
  std::string ResolveAnew(std::string_view dos_name) const;
  std::string folder_abs_;
  std::string fallback_dir_;
  bool writable_;
  // Every name is matched through it, so that a missing one lists no folder.
  mutable FolderIndex listings_;
  // HoldStill: what each name was found to be, until a Refresh.
  struct Held {
    std::string path;
    std::optional<Found> kind;
  };
  mutable std::mutex held_mutex_;
  bool holding_still_ = false;
  mutable std::unordered_map<std::string, Held> held_;
};

// The inside of an archive, read-only; `current` is the folder inside that
// names are resolved from, and a name not found there is looked up once
// more from the archive's root.
class ArchiveRoot : public PresentationRoot {
 public:
  ArchiveRoot(const std::string& archive_abs, ArchiveIndex index, ArchiveIndex::NodeId current,
              uint64_t cap_bytes);
  Found Lookup(std::string_view dos_name) const override;
  std::optional<std::string> PathToRead(std::string_view dos_name) override;
  std::optional<std::string> PathToReadHere(std::string_view dos_name) override;
  std::optional<FileToRead> PathToReadAhead(std::string_view dos_name) override;
  std::optional<std::string> PathToWrite(std::string_view) const override { return std::nullopt; }
  bool ProgramsAllowed() const override { return false; }
  bool ResumeInStateFolder() const override { return true; }
  std::string Identity(std::string_view list_name) const override;
  std::optional<std::string> PlacePath(std::string_view dos_name) const override;
  std::string PlaceFolder() const override { return index_.PathOf(current_); }
  std::optional<std::string> PathToReadPlaced(const std::string& place_path) override {
    return Extract(index_.Lookup(ArchiveIndex::kRoot, place_path));
  }
  std::vector<std::string> PlaceFiles() const override;
  const std::string& archive_path() const { return archive_abs_; }
  const ArchiveExtractor& extractor() const { return extractor_; }

 private:
  ArchiveIndex::NodeId Find(std::string_view dos_name) const;
  std::optional<std::string> Extract(ArchiveIndex::NodeId id);
  std::string archive_abs_;
  ArchiveIndex index_;
  ArchiveIndex::NodeId current_;
  ArchiveExtractor extractor_;
};

// The current directory as a presentation's folder: where a run plays when
// no folder or archive is given, and what a reader without a platform (a
// tool, a test) reads DOS names through.
std::unique_ptr<FolderRoot> CurrentFolderRoot();

}  // namespace talpa
