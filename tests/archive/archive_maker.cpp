/*
 * Builds archives for the tests through libarchive and lists what lies on disk afterwards.
 * MakeArchive configures the writer before opening the file, as libarchive requires, then writes a
 * header for each entry and the data for regular files. The writer and the entries are held by
 * unique_ptr with libarchive's own free functions, so an early return releases them too.
 * FilesBelow returns sorted relative names, which lets a test compare two listings directly.
 */
#include "archive/archive_maker.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace talpa::test {

bool MakeArchive(const std::string& path, const std::string& format, const std::string& filter,
                 const std::vector<MadeEntry>& entries) {
  std::unique_ptr<archive, decltype(&archive_write_free)> a(archive_write_new(),
                                                            &archive_write_free);
  if (archive_write_set_format_by_name(a.get(), format.c_str()) != ARCHIVE_OK) return false;
  if (!filter.empty() && archive_write_add_filter_by_name(a.get(), filter.c_str()) != ARCHIVE_OK) {
    return false;
  }
  if (format == "iso9660") {
    // Both extensions keep long and mixed-case names, which plain ISO 9660 would shorten.
    archive_write_set_options(a.get(), "rockridge,joliet");
  }
  if (archive_write_open_filename(a.get(), path.c_str()) != ARCHIVE_OK) return false;
  for (const MadeEntry& m : entries) {
    std::unique_ptr<archive_entry, decltype(&archive_entry_free)> e(archive_entry_new(),
                                                                    &archive_entry_free);
    archive_entry_set_pathname(e.get(), m.name.c_str());
    archive_entry_set_mtime(e.get(), 1000000000, 0);
    switch (m.type) {
      case MadeEntry::Type::kFile:
        archive_entry_set_filetype(e.get(), AE_IFREG);
        archive_entry_set_perm(e.get(), 0644);
        archive_entry_set_size(e.get(), static_cast<la_int64_t>(m.data.size()));
        break;
      case MadeEntry::Type::kDir:
        archive_entry_set_filetype(e.get(), AE_IFDIR);
        archive_entry_set_perm(e.get(), 0755);
        archive_entry_set_size(e.get(), 0);
        break;
      case MadeEntry::Type::kSymlink:
        archive_entry_set_filetype(e.get(), AE_IFLNK);
        archive_entry_set_perm(e.get(), 0777);
        archive_entry_set_symlink(e.get(), m.data.c_str());
        break;
      case MadeEntry::Type::kHardLink:
        archive_entry_set_filetype(e.get(), AE_IFREG);
        archive_entry_set_perm(e.get(), 0644);
        archive_entry_set_hardlink(e.get(), m.data.c_str());
        // A hard link carries no bytes of its own; its content is that of the entry it names.
        archive_entry_set_size(e.get(), 0);
        break;
    }
    // libarchive's codes fall as they get worse, so this lets ARCHIVE_OK and ARCHIVE_WARN through
    // and stops at ARCHIVE_FAILED and ARCHIVE_FATAL.
    if (archive_write_header(a.get(), e.get()) < ARCHIVE_WARN) return false;
    if (m.type == MadeEntry::Type::kFile && !m.data.empty() &&
        archive_write_data(a.get(), m.data.data(), m.data.size()) < 0) {
      return false;
    }
  }
  // Closing writes the end of the archive, so a write error may first show here.
  return archive_write_close(a.get()) == ARCHIVE_OK;
}

std::vector<std::string> FilesBelow(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  // With an error code given, a folder that cannot be opened yields the end iterator and so an
  // empty list, not an exception.
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    names.push_back(std::filesystem::relative(it->path(), dir, ec).string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace talpa::test
