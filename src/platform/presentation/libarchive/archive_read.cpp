// The table of contents through libarchive (the rest of the index is plain
// lookup, which builds without it).
#include <archive.h>
#include <archive_entry.h>

#include "platform/presentation/archive_index.h"
#include "platform/presentation/archive_reader.h"

namespace talpa {

namespace {

constexpr std::size_t kMaxNameBytes = 4096;

const char* EntryName(archive_entry* e) {
  const char* name = archive_entry_pathname(e);
  return name ? name : archive_entry_pathname_utf8(e);
}

}  // namespace

Result<ArchiveIndex> ArchiveIndex::Read(const ArchiveSource& source) {
  Result<ArchiveReader> opened = OpenArchiveReader(source);
  if (!opened) return opened.error();
  const ArchiveReader reader = std::move(*opened);
  ArchiveIndex index;
  archive_entry* e = nullptr;
  for (uint32_t ordinal = 0;; ++ordinal) {
    const int status = archive_read_next_header(reader.get(), &e);
    if (status == ARCHIVE_EOF) break;
    if (ordinal == kMaxEntries) {
      // Only a header that is really there past the limit makes it a cut.
      index.cut_ = status == ARCHIVE_OK || status == ARCHIVE_WARN;
      break;
    }
    // A damaged header ends the table; what came before stays readable.
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN) {
      if (ordinal > 0) break;
      const char* why = archive_error_string(reader.get());
      return Fail(why ? why : "damaged archive");
    }
    const char* name = EntryName(e);
    if (!name) continue;
    const std::string_view path(name);
    if (path.size() > kMaxNameBytes) continue;
    ArchiveEntry entry;
    entry.ordinal = ordinal;
    if (archive_entry_size_is_set(e)) entry.size = archive_entry_size(e);
    const char* hardlink = archive_entry_hardlink(e);
    const auto type = archive_entry_filetype(e);
    if (hardlink) {
      index.Add(path, NodeKind::kHardLink, entry, hardlink);
    } else if (type == AE_IFDIR) {
      index.Add(path, NodeKind::kDirectory, entry, {});
    } else if (type == AE_IFLNK) {
      const char* target = archive_entry_symlink(e);
      index.Add(path, NodeKind::kSymlink, entry, target ? target : "");
    } else {
      // Devices, pipes and encrypted data are files that cannot be read.
      const bool readable = type == AE_IFREG && !archive_entry_is_encrypted(e);
      entry.kind = readable ? ArchiveEntry::Kind::kFile : ArchiveEntry::Kind::kOther;
      index.Add(path, NodeKind::kFile, entry, {});
    }
  }
  index.Finish();
  return index;
}

}  // namespace talpa
