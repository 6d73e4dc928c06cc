// Starting outside programs: found in the presentation's folder tree (with
// --programs path also along PATH) without regard to case; a DOS program
// runs in the DOS emulator, a host program only where the options allow it;
// the outcome as a DOS error code.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/os/child_process.h"
#include "platform/os/file_system.h"
#include "platform/os/os.h"
#include "platform/platform.h"
#include "platform/presentation/dos_errors.h"
#include "platform/presentation/dos_names.h"
#include "platform/presentation/dos_path.h"
#include "platform/presentation/presentation_root.h"
#include "platform/programs/dos_emulator.h"
#include "platform/programs/path_folders.h"
#include "platform/programs/program_kind.h"
#include "platform/programs/program_launch.h"
#include "platform/programs/programs.h"

namespace talpa {
namespace {

constexpr int kDosNotFound = dos_error::kFileNotFound;
constexpr int kDosAccessDenied = dos_error::kAccessDenied;
constexpr std::size_t kAttemptsKept = 8;

// The cast matters for bytes above 0x7F: toupper is undefined for negative values, which a signed
// char would give.
std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The names a program may have on disk. DOS tries .COM, .EXE and .BAT after a
// bare name; a Unix program has no extension, so there "VPLAY.EXE" also finds
// "vplay".
std::vector<std::string> CandidateNames(std::string_view name,
                                        bool unix_names = os::ProgramsWithoutExtension()) {
  // The name as written comes first, so "SHOW" is tried before "SHOW.COM", "SHOW.EXE" and
  // "SHOW.BAT". The callers try the names in this order and take the first that fits.
  std::vector<std::string> names{std::string(name)};
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) {
    for (const char* ext : {".COM", ".EXE", ".BAT"}) names.push_back(std::string(name) + ext);
  } else if (const std::string ext = Upper(name.substr(dot)); ext == ".EXE" || ext == ".COM") {
    // A bare ".EXE" has nothing before its dot and would give an empty name.
    if (dot > 0 && unix_names) names.emplace_back(name.substr(0, dot));
  }
  return names;
}

// A name that stays inside the current directory's tree as written: not
// absolute, no drive, no "..".
bool StaysInFolder(std::string_view written) {
  // Expects "/" between names; both "\" and a mix of the two must be turned into it before the
  // call.
  if (written.empty() || os::IsAbsolutePath(written)) return false;
  // "C:SHOW" is no absolute path, yet it leads to another drive's current directory.
  if (written.size() >= 2 && written[1] == ':') return false;
  std::size_t start = 0;
  while (start <= written.size()) {
    const std::size_t slash = written.find('/', start);
    const std::string_view part = written.substr(start, slash - start);
    // Any ".." part refuses the name, even in "a/../b", which would end up inside again.
    if (part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

// `path` really lies inside the current directory, symbolic links followed.
bool ResolvesInsideCurrentDirectory(const std::string& path) {
  // Either path failing to resolve counts as outside.
  const auto here = os::CanonicalPath(".");
  const auto there = os::CanonicalPath(path);
  return here && there && os::IsInsideFolder(*here, *there);
}

// In search order: the current directory, written "", then the second folder if there is one, then
// PATH. Each but the first ends in "/", so a file name can be put right after it.
std::vector<std::string> SearchDirectories(const std::string& second) {
  std::vector<std::string> dirs{""};
  if (!second.empty()) dirs.push_back(second + "/");
  for (const std::string& dir : PathFolders()) {
    std::string d = ResolveDosPath(dir);
    if (d.back() != '/') d += '/';
    dirs.push_back(std::move(d));
  }
  return dirs;
}

// The run log puts tabs between its fields and one start on a line, so a tab or line break in a
// name or tail would break its shape.
std::string ForLog(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return out;
}

}  // namespace

std::optional<std::string> FindProgram(std::string_view name) {
  return FindProgram(name, "");
}

// Unlike FindProgramInFolder, this neither refuses ".." or absolute paths nor checks where links
// lead; the caller has to judge the place of what it finds.
std::optional<std::string> FindProgram(std::string_view name, const std::string& second_dir) {
  if (name.empty()) return std::nullopt;
  std::string written(name);
  for (char& c : written) {
    if (c == '\\') c = '/';
  }
  if (written.find('/') != std::string::npos) {
    // A path names its directory: no search, but the same name matching.
    const std::size_t slash = written.rfind('/');
    // "bin\show" is split into the folder "bin/" and the file "show", whose extensions are then
    // tried in that folder alone.
    const std::string dir = ResolveDosPath(written.substr(0, slash + 1));
    for (const auto& candidate : CandidateNames(std::string_view(written).substr(slash + 1))) {
      const std::string in_dir = (dir.empty() || dir.back() == '/') ? dir : dir + "/";
      if (IsRegularFile(in_dir + candidate)) return in_dir + candidate;
      if (auto m = FindInDirectory(in_dir, candidate); m && IsRegularFile(in_dir + *m))
        return in_dir + *m;
    }
    return std::nullopt;
  }
  // Folders go before extensions: SHOW.BAT in the current directory wins over SHOW.COM in a PATH
  // folder.
  for (const std::string& dir : SearchDirectories(second_dir)) {
    for (const auto& candidate : CandidateNames(written)) {
      // The "./" gives a program in the current directory a path with a folder in it.
      const std::string exact = dir.empty() ? "./" + candidate : dir + candidate;
      if (IsRegularFile(exact)) return exact;
      if (auto m = FindInDirectory(dir, candidate)) {
        const std::string found = dir.empty() ? "./" + *m : dir + *m;
        if (IsRegularFile(found)) return found;
      }
    }
  }
  return std::nullopt;
}

// The strict search: just the folder the name gives, at or below the current directory, without
// PATH or the second folder.
std::optional<std::string> FindProgramInFolder(std::string_view name) {
  std::string written(name);
  for (char& c : written) {
    if (c == '\\') c = '/';
  }
  if (!StaysInFolder(written)) return std::nullopt;
  const std::size_t slash = written.rfind('/');
  const std::string dir =
      slash == std::string::npos ? "" : ResolveDosPath(written.substr(0, slash + 1));
  const std::string in_dir = (dir.empty() || dir.back() == '/') ? dir : dir + "/";
  const std::string_view file = slash == std::string::npos
                                    ? std::string_view(written)
                                    : std::string_view(written).substr(slash + 1);
  // With `false`, "VPLAY.EXE" does not find a file "vplay" in the presentation's folder, even on
  // Unix.
  for (const auto& candidate : CandidateNames(file, false)) {
    std::optional<std::string> found;
    if (IsRegularFile((in_dir.empty() ? "./" : in_dir) + candidate)) {
      found = (in_dir.empty() ? "./" : in_dir) + candidate;
    } else if (auto m = FindInDirectory(in_dir, candidate)) {
      found = (in_dir.empty() ? "./" : in_dir) + *m;
    }
    // A candidate whose link leads outside is passed over, and the next name is still tried.
    if (found && IsRegularFile(*found) && ResolvesInsideCurrentDirectory(*found)) return found;
  }
  return std::nullopt;
}

namespace {

bool IsBatchName(std::string_view name) {
  return program_kind_detail::UpperExtension(name) == ".BAT";
}

// The batch file a command interpreter's "/c NAME.BAT ARGS" runs, and its
// arguments; nothing for any other tail.
std::optional<std::pair<std::string, std::string>> BatchOfTail(std::string_view tail) {
  // "/c SHOW.BAT a b" gives "SHOW.BAT" and "a b". The switch must come first with one blank after
  // it; a second blank makes the name empty, and so no batch file.
  if (tail.size() < 3 || tail[0] != '/' || (tail[1] != 'c' && tail[1] != 'C') || tail[2] != ' ')
    return std::nullopt;
  std::string_view rest = tail.substr(3);
  const std::size_t blank = rest.find(' ');
  const std::string_view batch = rest.substr(0, blank);
  if (!IsBatchName(batch)) return std::nullopt;
  // Only the one blank after the name is dropped; further ones stay in the arguments.
  return std::pair{std::string(batch), blank == std::string_view::npos
                                           ? std::string()
                                           : std::string(rest.substr(blank + 1))};
}

// The program found, opened once: what was checked is what starts.
struct Found {
  os::ProgramFile file;
  std::string location;  // canonical
  bool inside = false;   // in the presentation's folder tree
};

// Nothing is returned when the path does not resolve, the file does not open, or the opened file
// lies elsewhere than the path said. The callers report all three as not found.
std::optional<Found> OpenFound(const std::string& path, const std::string& folder) {
  const auto canonical = os::CanonicalPath(path);
  if (!canonical) return std::nullopt;
  Found f;
  f.file = os::ProgramFile::Open(*canonical);
  if (!f.file.is_open()) return std::nullopt;
  // The opened file's own location is preferred to the path; the path is used only where the file
  // gives none.
  f.location = f.file.location().empty() ? *canonical : f.file.location();
  // A link swapped in between the name's check and the open: not what was checked.
  if (!os::SamePath(f.location, *canonical)) return std::nullopt;
  // Judged by the opened file's location, so a link in the folder to a program elsewhere counts as
  // outside.
  f.inside = os::IsInsideFolder(folder, f.location);
  return f;
}

ProgramKind KindOf(const os::ProgramFile& file, const std::string& location) {
  // 64 bytes just cover the pointer at 0x3C. Reading through the open file, and not by name again,
  // judges the very file that will start.
  return KindOfProgram(location, file.ReadAt(0, 64),
                       [&file](uint32_t at) { return file.ReadAt(at, 4); });
}

// `wanted` with `args`; `interpreter_tail`: it was named by a command
// interpreter's tail, which the system's own interpreter gets where no
// emulator runs the batch file.
int Start(Platform& p, ProgramPolicy policy, const std::string& wanted, std::string_view args,
          std::optional<std::string_view> interpreter_tail) {
  const std::string shown = ForLog(wanted);
  const auto folder = os::CanonicalPath(".");
  if (!folder) return kDosNotFound;
  // The presentation's folder is searched first under every policy; only kPath goes on to the
  // second folder and PATH.
  std::optional<std::string> path = FindProgramInFolder(wanted);
  if (!path && policy == ProgramPolicy::kPath)
    path = FindProgram(wanted, p.root->SecondProgramFolder());
  if (!path) {
    // This search starts nothing: it only tells a program that exists elsewhere, which is access
    // denied, from one that is nowhere, which is file not found.
    if (FindProgram(wanted, p.root->SecondProgramFolder())) {
      TellRefusalOnce(p, shown,
                      "it lies outside the presentation's folder (--programs path allows it)");
      return kDosAccessDenied;
    }
    return kDosNotFound;
  }
  auto found = OpenFound(*path, *folder);
  if (!found) return kDosNotFound;
  // Asked again after the search, as this goes by the file that was opened.
  if (!found->inside && policy != ProgramPolicy::kPath) {
    TellRefusalOnce(p, shown,
                    "it lies outside the presentation's folder (--programs path allows it)");
    return kDosAccessDenied;
  }
  if (KindOf(found->file, found->location) == ProgramKind::kDos) {
    const bool is_batch = IsBatchName(found->location);
    // The inner call looks for COMMAND.COM with the whole "/c NAME.BAT ..." tail and goes through
    // the same checks. It gets no interpreter tail itself, so it cannot come back here a second
    // time. Under kFolder no host interpreter may run, so the batch file goes on to
    // RunInDosEmulator, which reports the lack of an emulator.
    if (is_batch && interpreter_tail && policy != ProgramPolicy::kFolder &&
        !FindDosEmulator(p.config)) {
      // No emulator: a command interpreter of the host's, as allowed.
      return Start(p, policy, "COMMAND.COM", *interpreter_tail, std::nullopt);
    }
    return RunInDosEmulator(p, *folder, found->location, is_batch, args, shown);
  }
  // Only host programs get this far; kFolder lets DOS programs alone start.
  if (policy == ProgramPolicy::kFolder) {
    TellRefusalOnce(p, shown,
                    "it is a program of this system, not a DOS program (--programs host allows "
                    "it)");
    return kDosAccessDenied;
  }
  return RunHostProgram(p, found->file, args);
}

}  // namespace

// Foretells what Start would do with a name, without starting it. The tests follow Start's order
// and must change along with it, or the forecast and the run will disagree. The folder's tree is
// looked through last and for DOS programs only, as that may take long.
ProgramOutlook JudgeProgram(const PlatformConfig& config, const std::string& second_folder,
                            std::string_view name) {
  ProgramOutlook o;
  const ProgramPolicy policy = config.safe ? ProgramPolicy::kNone : config.programs;
  const std::string wanted(name);
  std::optional<std::string> path = FindProgramInFolder(wanted);
  // PATH is searched whatever the policy, so that a program outside the folder is reported as such
  // and not as missing.
  if (!path) path = FindProgram(wanted, second_folder);
  const auto folder = os::CanonicalPath(".");
  std::optional<Found> found;
  if (path && folder) found = OpenFound(*path, *folder);
  if (!found) {
    o.what = "not found (DOS error 2)";
    return o;
  }
  o.dos = KindOf(found->file, found->location) == ProgramKind::kDos;
  o.kind = o.dos ? "DOS" : "host";
  const bool emulator = o.dos && FindDosEmulator(config).has_value();
  if (policy == ProgramPolicy::kNone) {
    o.what = "not started: this run starts no programs";
  } else if (!found->inside && policy != ProgramPolicy::kPath) {
    o.what = "not started: it lies outside the presentation's folder (--programs path starts it)";
  } else if (!o.dos && policy == ProgramPolicy::kFolder) {
    o.what = "not started (--programs host starts it)";
  } else if (o.dos && !emulator) {
    o.what = "not started: no DOS emulator was found (DOS error 11)";
    // Set only when the policy and the program's place would have let it run, so the emulator is
    // what it lacks.
    o.dos_without_emulator = true;
  } else if (const TreeVerdict tree = o.dos ? CheckTreeForEmulator(*folder) : TreeVerdict::kSafe;
             tree != TreeVerdict::kSafe) {
    o.what = "not started: " + TreeRefusal(tree);
  } else {
    o.runs = true;
    o.what = o.dos ? "runs in the DOS emulator" : "runs";
  }
  return o;
}

// The entry for each start: it takes the batch file out of an interpreter's tail, notes the name,
// applies the policy, and then starts the program from the folder or from an archive's copy. Every
// call ends in one log line, refused ones included.
int RunProgram(Platform& p, std::string_view name, std::string_view tail) {
  const ProgramPolicy policy = p.config.safe ? ProgramPolicy::kNone : p.config.programs;
  // Stays as it is only when the policy is kNone; the other two branches set it.
  int code = kDosAccessDenied;
  const auto batch = BatchOfTail(tail);
  const std::string wanted = batch ? batch->first : std::string(name);
  auto& attempts = p.program_attempts;
  // Noted before the policy is asked, so refused names are kept too. The first eight different
  // names stay and later ones are dropped; for "/c SHOW.BAT" the batch file is noted, not the
  // interpreter.
  if (attempts.size() < kAttemptsKept &&
      std::find(attempts.begin(), attempts.end(), wanted) == attempts.end())
    attempts.push_back(wanted);
  if (policy == ProgramPolicy::kNone) {
    TellRefusalOnce(p, ForLog(name),
                    "this run starts no programs (--programs folder starts the DOS programs in "
                    "the presentation's folder)");
  } else if (!p.root->ProgramsAllowed()) {
    // The archive's way asks nothing more of the policy: once it is not kNone, DOS programs may
    // start and host programs are refused there.
    code =
        RunFromArchive(p, wanted, batch ? std::string_view(batch->second) : tail, ForLog(wanted));
  } else {
    if (batch) {
      // Both forms of the tail go along: the batch file's own arguments for the emulator, and the
      // whole tail in case a host interpreter has to take over.
      code = Start(p, policy, batch->first, batch->second, tail);
    } else {
      code = Start(p, policy, std::string(name), tail, std::nullopt);
    }
  }
  // The log gets the name and tail as the caller gave them, not the batch file taken out of the
  // tail.
  p.exec_log.Line(ForLog(name) + "\t" + ForLog(tail) + "\t" + std::to_string(code));
  return code;
}

}  // namespace talpa
