#pragma once
// Archives made at test time with the library's writer: any names, links and
// sizes, hostile ones included.

#include <string>
#include <vector>

namespace talpa::test {

struct MadeEntry {
  enum class Type { kFile, kDir, kSymlink, kHardLink };
  std::string name;
  std::string data;  // kFile: the bytes; kSymlink, kHardLink: the target
  Type type = Type::kFile;
};

// `format`: "zip", "tar", "7zip", "iso9660", "cpio"; `filter`: "" or "gzip",
// "bzip2", "xz". False when the archive could not be written.
bool MakeArchive(const std::string& path, const std::string& format, const std::string& filter,
                 const std::vector<MadeEntry>& entries);

// Lists the names below `dir`, recursively, sorted ("a", "a/b", ...).
std::vector<std::string> FilesBelow(const std::string& dir);

}  // namespace talpa::test
