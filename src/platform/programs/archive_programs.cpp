// DOS programs inside an archive run on an extracted copy of its tree.

#include <filesystem>
#include <system_error>

#include "platform/os/child_process.h"
#include "platform/os/dos_emulator_places.h"
#include "platform/os/os.h"
#include "platform/os/private_temp_dir.h"
#include "platform/platform.h"
#include "platform/presentation/dos_errors.h"
#include "platform/presentation/presentation_root.h"
#include "platform/programs/program_kind.h"
#include "platform/programs/program_launch.h"

namespace talpa {
namespace {

namespace fs = std::filesystem;

fs::path HostPath(const std::string& utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

// The tree below `top`, every file the archive's extraction gives (a file
// over the cap, or damaged, is left out). Files are linked where they lie on
// one file system and the links can go while the player reads the files,
// else copied.
bool CopyTree(PresentationRoot& root, const std::string& top) {
  std::error_code ec;
  for (const std::string& place : root.PlaceFiles()) {
    const auto extracted = root.PathToReadPlaced(place);
    if (!extracted) continue;
    const fs::path to = HostPath(top + "/" + place);
    fs::create_directories(to.parent_path(), ec);
    if (ec) return false;
    if (os::CopiesMayBeLinks()) fs::create_hard_link(HostPath(*extracted), to, ec);
    if (!os::CopiesMayBeLinks() || ec) {
      ec.clear();
      fs::copy_file(HostPath(*extracted), to, ec);
      if (ec) return false;
    }
  }
  return true;
}

std::string DosPathOf(std::string_view place) {
  std::string out(place);
  for (char& c : out) {
    if (c == '/') c = '\\';
  }
  return out;
}

// The copy goes when the start ends, and when the run ends during it.
struct RemovedAtEnd {
  fs::path path;
  ~RemovedAtEnd() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

}  // namespace

int RunFromArchive(Platform& p, const std::string& wanted, std::string_view args,
                   std::string_view shown) {
  const auto place = p.root->PlacePath(wanted);
  if (!place) return dos_error::kFileNotFound;
  const auto dir = PrivateTempDir::Make();
  if (!dir) return dos_error::kGeneralFailure;
  const std::string top = dir->path() + "/c";
  const RemovedAtEnd copy{HostPath(top)};
  int code = dos_error::kGeneralFailure;
  if (CopyTree(*p.root, top)) {
    const auto canonical_top = os::CanonicalPath(top);
    const auto location = os::CanonicalPath(top + "/" + *place);
    os::ProgramFile file;
    if (canonical_top && location) file = os::ProgramFile::Open(*location);
    if (!file.is_open()) {
      code = dos_error::kFileNotFound;  // over the cap, or damaged
    } else if (KindOfProgram(*location, file.ReadAt(0, 64), [&file](uint32_t at) {
                 return file.ReadAt(at, 4);
               }) != ProgramKind::kDos) {
      TellRefusalOnce(p, shown, "programs of this system never start from inside an archive");
      code = dos_error::kAccessDenied;
    } else {
      const bool batch = program_kind_detail::UpperExtension(*location) == ".BAT";
      code = RunInDosEmulator(p, *canonical_top, *location, batch, args, shown,
                              DosPathOf(p.root->PlaceFolder()));
    }
  }
  return code;
}

}  // namespace talpa
