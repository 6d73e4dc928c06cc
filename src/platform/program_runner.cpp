// Starting outside programs: the current directory, then PATH, matched
// without regard to case; started without a shell, the command tail split on
// blanks; the outcome as a DOS error code.

#include <string>
#include <vector>

#include "platform/dos_errors.h"
#include "platform/dos_path.h"
#include "platform/file_system.h"
#include "platform/os.h"
#include "platform/platform.h"

namespace talpa {
namespace {

// The cast to unsigned char is needed: toupper is undefined for a negative value, which a char
// above 0x7F can be.
std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The names a program may have on disk. DOS tries .COM, .EXE and .BAT after a
// bare name; a Unix program has no extension, so "VPLAY.EXE" also finds "vplay".
std::vector<std::string> CandidateNames(std::string_view name) {
  std::vector<std::string> names{std::string(name)};
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) {
    for (const char* ext : {".COM", ".EXE", ".BAT"}) names.push_back(std::string(name) + ext);
  } else if (const std::string ext = Upper(name.substr(dot)); ext == ".EXE" || ext == ".COM") {
    if (dot > 0) names.emplace_back(name.substr(0, dot));
  }
  return names;
}

std::vector<std::string> SearchDirectories() {
  std::vector<std::string> dirs{""};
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

// Quotes have no meaning here: the tail "a b" c, with its quotes, becomes three words, two of
// which keep a quote mark. A tail of blanks gives no words.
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

// RunProgram parts the fields of a log line with tabs, so a tab or line break in a name or tail
// would shift the columns or split the record.
std::string ForLog(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return out;
}

}  // namespace

std::optional<std::string> FindProgram(std::string_view name) {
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
  for (const std::string& dir : SearchDirectories()) {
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

int RunProgram(Platform& p, std::string_view name, std::string_view tail) {
  int code = dos_error::kAccessDenied;
  if (!p.options.safe) {
    const auto path = FindProgram(name);
    code = path ? os::StartProgramAndWait(*path, SplitTail(tail)) : dos_error::kFileNotFound;
  }
  p.exec_log.Line(ForLog(name) + "\t" + ForLog(tail) + "\t" + std::to_string(code));
  return code;
}

}  // namespace talpa
