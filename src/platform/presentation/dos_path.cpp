// DOS names on the host's file system: `\` separates directories like `/`,
// and a name that does not exist as written is matched case-insensitively,
// one component at a time.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/os/file_system.h"
#include "platform/os/os.h"
#include "platform/platform.h"
#include "platform/presentation/dos_names.h"
#include "platform/presentation/dos_path.h"
#include "platform/presentation/folder_index.h"
#include "platform/presentation/presentation_root.h"

namespace talpa {

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool PathExists(const std::string& path) {
  return os::PathExists(path);
}

std::optional<std::string> FindInDirectory(const std::string& dir, std::string_view name) {
  const auto entries = os::ListDirectory(dir);
  if (!entries) return std::nullopt;
  // Several entries may differ only in case: take the first in byte order so
  // that the choice does not depend on the directory's order.
  std::optional<std::string> best;
  for (const std::string& entry : *entries) {
    if (SameNameIgnoringCase(entry, name) && (!best || entry < *best)) best = std::string(entry);
  }
  return best;
}

namespace {

// `find_entry(dir, name)` answers as FindInDirectory does.
template <typename FindEntry>
std::string Resolve(std::string_view dos_name, const FindEntry& find_entry) {
  std::string written(dos_name);
  std::replace(written.begin(), written.end(), '\\', '/');
  if (written.empty() || PathExists(written)) return written;

  std::vector<std::string> parts;
  for (std::size_t i = 0; i <= written.size();) {
    const std::size_t slash = std::min(written.find('/', i), written.size());
    if (slash > i) parts.push_back(written.substr(i, slash - i));
    i = slash + 1;
  }
  std::string path = written.front() == '/' ? "/" : "";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    std::string next = path + part;
    if (part != "." && part != ".." && !PathExists(next)) {
      const auto match = find_entry(path, part);
      if (!match) return written;  // nothing matches: the name as written
      next = path + *match;
    }
    path = next;
    if (i + 1 < parts.size()) path += '/';
  }
  return path;
}

}  // namespace

std::string ResolveDosPath(std::string_view dos_name) {
  return Resolve(dos_name, FindInDirectory);
}

std::string ResolveDosPath(std::string_view dos_name, FolderIndex& index) {
  return Resolve(dos_name, [&index](const std::string& dir, std::string_view name) {
    return index.Find(dir, name);
  });
}

std::optional<std::string> PathToRead(Platform& p, std::string_view dos_name) {
  return p.root->PathToRead(dos_name);
}

std::optional<std::string> ReadDosFile(PresentationRoot& root, std::string_view dos_name,
                                       std::size_t cap) {
  const auto path = root.PathToRead(dos_name);
  if (!path) return std::nullopt;
  return ReadWholeFile(*path, cap);
}

}  // namespace talpa
