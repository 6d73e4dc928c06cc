// Starting outside programs: the current directory, then PATH, matched
// without regard to case; started without a shell, the command tail split on
// blanks; the outcome as a DOS error code.

#include <string>
#include <vector>

#include "platform/presentation/dos_errors.h"
#include "platform/presentation/dos_path.h"
#include "platform/os/file_system.h"
#include "platform/os/os.h"
#include "platform/platform.h"
#include "platform/presentation/dos_names.h"
#include "platform/presentation/presentation_root.h"

namespace talpa {
namespace {

constexpr int kDosNotFound = dos_error::kFileNotFound;
constexpr int kDosAccessDenied = dos_error::kAccessDenied;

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
  std::vector<std::string> names{std::string(name)};
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) {
    for (const char* ext : {".COM", ".EXE", ".BAT"}) names.push_back(std::string(name) + ext);
  } else if (const std::string ext = Upper(name.substr(dot)); ext == ".EXE" || ext == ".COM") {
    if (dot > 0 && unix_names) names.emplace_back(name.substr(0, dot));
  }
  return names;
}

// A name that stays inside the current directory's tree as written: not
// absolute, no drive, no "..".
bool StaysInFolder(std::string_view written) {
  if (written.empty() || os::IsAbsolutePath(written)) return false;
  if (written.size() >= 2 && written[1] == ':') return false;
  std::size_t start = 0;
  while (start <= written.size()) {
    const std::size_t slash = written.find('/', start);
    const std::string_view part = written.substr(start, slash - start);
    if (part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

// `path` really lies inside the current directory, symbolic links followed.
bool ResolvesInsideCurrentDirectory(const std::string& path) {
  const auto here = os::CanonicalPath(".");
  const auto there = os::CanonicalPath(path);
  return here && there && os::IsInsideFolder(*here, *there);
}

bool TellRefusalOnce(Platform& p, std::string_view name, const char* what) {
  if (p.program_refusal_told) return false;
  p.program_refusal_told = true;
  PrintWarning(std::string(name) + ": not started: " + what);
  return true;
}

std::vector<std::string> SearchDirectories(const std::string& second) {
  std::vector<std::string> dirs{""};
  if (!second.empty()) dirs.push_back(second + "/");
  const std::string path = os::GetEnv("PATH").value_or("");
  std::string_view rest = path;
  while (!rest.empty()) {
    const std::size_t sep = rest.find_first_of(os::PathListSeparators());
    const std::string_view dir = rest.substr(0, sep);
    if (!dir.empty()) {
      std::string d = ResolveDosPath(dir);
      if (d.back() != '/') d += '/';
      dirs.push_back(std::move(d));
    }
    if (sep == std::string_view::npos) break;
    rest.remove_prefix(sep + 1);
  }
  return dirs;
}

std::vector<std::string> SplitTail(std::string_view tail) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < tail.size()) {
    while (i < tail.size() && (tail[i] == ' ' || tail[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < tail.size() && tail[j] != ' ' && tail[j] != '\t') ++j;
    if (j > i) words.emplace_back(tail.substr(i, j - i));
    i = j;
  }
  return words;
}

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

std::optional<std::string> FindProgram(std::string_view name, const std::string& second_dir) {
  if (name.empty()) return std::nullopt;
  std::string written(name);
  for (char& c : written) {
    if (c == '\\') c = '/';
  }
  if (written.find('/') != std::string::npos) {
    // A path names its directory: no search, but the same name matching.
    const std::size_t slash = written.rfind('/');
    const std::string dir = ResolveDosPath(written.substr(0, slash + 1));
    for (const auto& candidate : CandidateNames(std::string_view(written).substr(slash + 1))) {
      const std::string in_dir = (dir.empty() || dir.back() == '/') ? dir : dir + "/";
      if (IsRegularFile(in_dir + candidate)) return in_dir + candidate;
      if (auto m = FindInDirectory(in_dir, candidate); m && IsRegularFile(in_dir + *m))
        return in_dir + *m;
    }
    return std::nullopt;
  }
  for (const std::string& dir : SearchDirectories(second_dir)) {
    for (const auto& candidate : CandidateNames(written)) {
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
  for (const auto& candidate : CandidateNames(file, false)) {
    std::optional<std::string> found;
    if (IsRegularFile((in_dir.empty() ? "./" : in_dir) + candidate)) {
      found = (in_dir.empty() ? "./" : in_dir) + candidate;
    } else if (auto m = FindInDirectory(in_dir, candidate)) {
      found = (in_dir.empty() ? "./" : in_dir) + *m;
    }
    if (found && IsRegularFile(*found) && ResolvesInsideCurrentDirectory(*found)) return found;
  }
  return std::nullopt;
}

int RunProgram(Platform& p, std::string_view name, std::string_view tail) {
  const ProgramPolicy policy = p.config.safe ? ProgramPolicy::kNone : p.config.programs;
  int code = kDosAccessDenied;
  // Nothing is started from inside an archive: refused as under --safe.
  const bool in_archive = p.root && !p.root->ProgramsAllowed();
  const std::string second = p.root ? p.root->SecondProgramFolder() : std::string();
  if (in_archive) {
    TellRefusalOnce(p, ForLog(name), "programs are never started from inside an archive");
  } else if (policy == ProgramPolicy::kNone) {
    TellRefusalOnce(p, ForLog(name),
                    "this run starts no programs (--programs folder starts those in the "
                    "presentation's folder)");
  } else if (policy == ProgramPolicy::kFolder) {
    if (const auto path = FindProgramInFolder(name)) {
      code = os::StartProgramAndWait(*path, SplitTail(tail));
    } else if (FindProgram(name, second)) {
      TellRefusalOnce(p, ForLog(name),
                      "it lies outside the presentation's folder (--programs path allows it)");
    } else {
      code = kDosNotFound;
    }
  } else {
    const auto path = FindProgram(name, second);
    code = path ? os::StartProgramAndWait(*path, SplitTail(tail)) : kDosNotFound;
  }
  p.exec_log.Line(ForLog(name) + "\t" + ForLog(tail) + "\t" + std::to_string(code));
  return code;
}

}  // namespace talpa
