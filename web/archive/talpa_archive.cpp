// The page's archive reader, a WebAssembly module of its own that the page
// fetches when it first opens an archive: libarchive over bytes the page
// hands it on request (a file in memory, or ranges of one on the server).
// Every call survives any input: a damaged archive lists what was read
// before the damage, and an entry that cannot be read is nothing.

#include <archive.h>
#include <archive_entry.h>
#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The page's reader of the archive `id`: copies up to `length` bytes at
// `offset` into `out`, answering how many it copied (0 past the end, -1 when
// they cannot be had).
EM_JS(int, talpa_archive_js_read, (int id, double offset, uint8_t* out, int length),
      { return Module.readAt(id, offset, out, length); });
// One header: its ordinal, raw name, kind (0 file, 1 folder, 2 symbolic link,
// 3 hard link, 4 anything else), declared size (-1 unknown) and link target.
EM_JS(void, talpa_archive_js_entry,
      (int id, int ordinal, const char* name, int kind, double size, const char* target), {
        Module.onEntry(id, ordinal, UTF8ToString(name), kind, size,
                       target ? UTF8ToString(target) : "");
      });

constexpr int kBlockBytes = 256 * 1024;
// Past this many headers the rest of a hostile archive is left out, as the
// native reader does.
constexpr int kMaxEntries = 200000;

struct Source {
  int id = 0;
  double size = 0;
  double at = 0;
  std::vector<uint8_t> block = std::vector<uint8_t>(kBlockBytes);
};

la_ssize_t Read(archive*, void* data, const void** buffer) {
  auto* s = static_cast<Source*>(data);
  const int got = talpa_archive_js_read(s->id, s->at, s->block.data(), kBlockBytes);
  if (got < 0) return ARCHIVE_FATAL;
  s->at += got;
  *buffer = s->block.data();
  return got;
}

la_int64_t Seek(archive*, void* data, la_int64_t offset, int whence) {
  auto* s = static_cast<Source*>(data);
  double to = static_cast<double>(offset);
  if (whence == SEEK_CUR) to += s->at;
  if (whence == SEEK_END) to += s->size;
  if (to < 0) return ARCHIVE_FATAL;
  s->at = to;
  return static_cast<la_int64_t>(to);
}

la_int64_t Skip(archive*, void* data, la_int64_t request) {
  auto* s = static_cast<Source*>(data);
  const double left = s->size - s->at;
  const double step = static_cast<double>(request) < left ? static_cast<double>(request) : left;
  if (step <= 0) return 0;
  s->at += step;
  return static_cast<la_int64_t>(step);
}

struct ReaderFree {
  void operator()(archive* a) const { archive_read_free(a); }
};
using Reader = std::unique_ptr<archive, ReaderFree>;

// One archive open in the page: a reader that moves forward through the
// headers, opened again when an earlier entry is wanted.
struct Open {
  Source source;
  Reader reader;
  int next = 0;  // the ordinal of the header the reader reads next
};
bool Start(Open& o) {
  o.reader.reset(archive_read_new());
  if (!o.reader) return false;
  archive* a = o.reader.get();
  // What the native player reads (platform/presentation/libarchive), and no
  // more: no filter that starts a program, no cpio (its reader trusts header
  // sizes), no mtree or raw.
  archive_read_support_filter_gzip(a);
  archive_read_support_filter_bzip2(a);
  archive_read_support_filter_xz(a);
  archive_read_support_filter_lzma(a);
  archive_read_support_filter_zstd(a);
  archive_read_support_filter_compress(a);
  archive_read_support_format_zip(a);
  archive_read_support_format_iso9660(a);
  archive_read_support_format_7zip(a);
  archive_read_support_format_tar(a);
  archive_read_support_format_cab(a);
  archive_read_support_format_lha(a);
  archive_read_support_format_rar(a);
  archive_read_support_format_rar5(a);
  archive_read_set_read_callback(a, Read);
  archive_read_set_seek_callback(a, Seek);
  archive_read_set_skip_callback(a, Skip);
  archive_read_set_callback_data(a, &o.source);
  o.source.at = 0;
  o.next = 0;
  if (archive_read_open1(a) != ARCHIVE_OK) {
    o.reader.reset();
    return false;
  }
  return true;
}

int KindOf(archive_entry* e) {
  if (archive_entry_hardlink(e)) return 3;
  switch (archive_entry_filetype(e)) {
    case AE_IFREG:
      return 0;
    case AE_IFDIR:
      return 1;
    case AE_IFLNK:
      return 2;
    default:
      return 4;
  }
}

}  // namespace

extern "C" {

// Opens the page's archive `id` of `size` bytes and hands every header to
// the page; the handle of the open archive (talpa_archive_close ends it), or
// null when the bytes are no archive of a kind we read.
EMSCRIPTEN_KEEPALIVE Open* talpa_archive_list(int id, double size) {
  auto open = std::make_unique<Open>();
  open->source.id = id;
  open->source.size = size;
  if (!Start(*open)) return nullptr;
  archive_entry* e = nullptr;
  int count = 0;
  while (count < kMaxEntries && archive_read_next_header(open->reader.get(), &e) >= ARCHIVE_WARN) {
    const char* name = archive_entry_pathname(e);
    const int kind = KindOf(e);
    const char* target = kind == 3   ? archive_entry_hardlink(e)
                         : kind == 2 ? archive_entry_symlink(e)
                                     : nullptr;
    const double size_declared =
        archive_entry_size_is_set(e) ? static_cast<double>(archive_entry_size(e)) : -1;
    if (name) talpa_archive_js_entry(id, count, name, kind, size_declared, target);
    ++count;
  }
  // The next extraction starts from the top.
  open->reader.reset();
  return open.release();
}

EMSCRIPTEN_KEEPALIVE void talpa_archive_close(Open* open) {
  delete open;
}

// The bytes of the entry at `ordinal`, at most `cap` of them, in memory the
// page frees (talpa_archive_free); its length in *length. Null when it cannot
// be read (damaged, over the cap, no such entry).
EMSCRIPTEN_KEEPALIVE uint8_t* talpa_archive_extract(Open* open, int ordinal, double cap,
                                                    int* length) {
  *length = 0;
  if (!open || ordinal < 0) return nullptr;
  if (!open->reader || ordinal < open->next) {
    if (!Start(*open)) return nullptr;
  }
  archive* a = open->reader.get();
  archive_entry* e = nullptr;
  while (open->next <= ordinal) {
    if (archive_read_next_header(a, &e) < ARCHIVE_WARN) {
      open->reader.reset();
      return nullptr;
    }
    ++open->next;
  }
  std::vector<uint8_t> bytes;
  if (archive_entry_size_is_set(e) && archive_entry_size(e) > 0 &&
      static_cast<double>(archive_entry_size(e)) <= cap) {
    bytes.reserve(static_cast<std::size_t>(archive_entry_size(e)));
  }
  uint8_t chunk[64 * 1024];
  for (;;) {
    const la_ssize_t got = archive_read_data(a, chunk, sizeof chunk);
    if (got < 0) {
      open->reader.reset();
      return nullptr;
    }
    if (got == 0) break;
    if (static_cast<double>(bytes.size()) + static_cast<double>(got) > cap) {
      open->reader.reset();
      return nullptr;
    }
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  auto* out = static_cast<uint8_t*>(std::malloc(bytes.empty() ? 1 : bytes.size()));
  if (!out) return nullptr;
  if (!bytes.empty()) std::memcpy(out, bytes.data(), bytes.size());
  *length = static_cast<int>(bytes.size());
  return out;
}

EMSCRIPTEN_KEEPALIVE void talpa_archive_free(uint8_t* bytes) {
  std::free(bytes);
}

}  // extern "C"
