#include "platform/presentation/archive_reader.h"

#include <archive.h>

#include "platform/os/os.h"

namespace talpa {

void ArchiveReaderCloser::operator()(archive* a) const {
  archive_read_free(a);
}

namespace {

// Block size for reading an archive file: large enough for few system calls,
// small beside the viewer's memory.
constexpr std::size_t kReadBlockBytes = 64 * 1024;

void EnableFormats(archive* a) {
  // Formats with their own signature. mtree is left out (its entries name
  // other host files), and so is raw (any compressed file would do); so is
  // cpio, whose reader trusts header sizes (a few bytes asked it for 3 GB),
  // and which no presentation was ever shipped in.
  archive_read_support_format_zip(a);
  archive_read_support_format_iso9660(a);
  archive_read_support_format_7zip(a);
  archive_read_support_format_tar(a);
  archive_read_support_format_lha(a);
  archive_read_support_format_cab(a);
  archive_read_support_format_rar(a);
  archive_read_support_format_rar5(a);
  // Compression built into the library; never one that starts a program.
  archive_read_support_filter_gzip(a);
  archive_read_support_filter_bzip2(a);
  archive_read_support_filter_xz(a);
  archive_read_support_filter_lzma(a);
  archive_read_support_filter_zstd(a);
  archive_read_support_filter_compress(a);
}

}  // namespace

Result<ArchiveReader> OpenArchiveReader(const ArchiveSource& source) {
  ArchiveReader reader(archive_read_new());
  if (!reader) return Fail("out of memory");
  EnableFormats(reader.get());
  const int status =
      source.path.empty()
          ? archive_read_open_memory(reader.get(), source.memory.data(), source.memory.size())
          : os::OpenArchiveFile(reader.get(), source.path, kReadBlockBytes);
  if (status != ARCHIVE_OK && status != ARCHIVE_WARN) {
    const char* why = archive_error_string(reader.get());
    return Fail(why ? why : "not an archive");
  }
  return reader;
}

}  // namespace talpa
