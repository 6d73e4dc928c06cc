// 8-bit indexed PNG files put together here: libpng makes a compressor for
// every picture and feeds it a row at a time, which costs more than the
// compression of a flat frame. The chunks are few and fixed (IHDR, PLTE,
// pHYs, one IDAT, IEND). Each picture is deflated the faster of two ways for
// what it holds, against zlib's default level (libpng's):
//   flat frames (long runs)   zlib matching runs only (Z_RLE): a fifth of the
//     time, 6-16% larger (libdeflate's fastest: a third, 21-31% larger)
//   dithered photos, noise    libdeflate's fastest level: a tenth of the time,
//     3% smaller to 5% larger (Z_RLE: a sixth of the time)
#include <libdeflate.h>
#include <zlib.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/file_system.h"
#include "platform/output/snapshot_image.h"

namespace talpa {
namespace {

constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);

void PutU32(std::string& out, uint32_t v) {
  const char bytes[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                         static_cast<char>(v >> 8), static_cast<char>(v)};
  out.append(bytes, 4);
}

// A chunk's CRC covers its type and data, which lie from `from` to the end.
void EndChunk(std::string& out, std::size_t from) {
  const auto* bytes = reinterpret_cast<const Bytef*>(out.data() + from);
  PutU32(out, static_cast<uint32_t>(crc32(0L, bytes, static_cast<uInt>(out.size() - from))));
}

void PutChunk(std::string& out, std::string_view type, std::string_view data) {
  PutU32(out, static_cast<uint32_t>(data.size()));
  const std::size_t from = out.size();
  out.append(type);
  out.append(data);
  EndChunk(out, from);
}

std::string U32s(std::initializer_list<uint32_t> values) {
  std::string out;
  for (const uint32_t v : values) PutU32(out, v);
  return out;
}

// A picture with more than one change of colour in ten pixels along its rows
// (dithering, noise) has runs too short for Z_RLE to gain by: every fourth
// row tells, as drawn frames have some hundredth and such pictures a fifth
// or more.
bool Busy(const SnapshotImage& img) {
  const auto width = static_cast<std::size_t>(img.width);
  uint64_t changes = 0, pairs = 0;
  for (std::size_t y = 0; y < static_cast<std::size_t>(img.height); y += 4) {
    const uint8_t* row = img.pixels.data() + y * width;
    for (std::size_t x = 1; x < width; ++x) changes += row[x] != row[x - 1];
    pairs += width - 1;
  }
  return changes * 10 > pairs;
}

void PutU32At(std::vector<Bytef>& out, std::size_t at, uint32_t v) {
  out[at] = static_cast<Bytef>(v >> 24);
  out[at + 1] = static_cast<Bytef>(v >> 16);
  out[at + 2] = static_cast<Bytef>(v >> 8);
  out[at + 3] = static_cast<Bytef>(v);
}

struct FreeCompressor {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

}  // namespace

struct SnapshotEncoder::State {
  z_stream zs{};  // raw deflate: libdeflate sums the rows far faster than zlib
  bool ready = false;
  std::unique_ptr<libdeflate_compressor, FreeCompressor> busy;
  std::vector<Bytef> rows;  // each row's filter byte (0: none), then its pixels
  // Kept at the largest size asked for: made or grown, a buffer is filled
  // with zeros first, as many bytes again as the frame.
  std::vector<Bytef> compressed;
  std::string png;

  State() { ready = deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_RLE) == Z_OK; }
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  ~State() { deflateEnd(&zs); }
};

SnapshotEncoder::SnapshotEncoder() : state_(std::make_unique<State>()) {}
SnapshotEncoder::~SnapshotEncoder() = default;

bool SnapshotEncoder::Write(const SnapshotImage& img, const std::string& path, PixelAspect phys,
                            Durability durability) {
  State& s = *state_;
  const auto width = static_cast<std::size_t>(img.width);
  const auto height = static_cast<std::size_t>(img.height);
  // Far beyond any frame, and within what zlib's counts take on every system.
  constexpr std::size_t kLargest = std::size_t{1} << 28;
  if (!s.ready || img.width <= 0 || img.height <= 0 || img.palette.empty() ||
      img.palette.size() > 256 || img.pixels.size() != width * height ||
      (width + 1) * height > kLargest) {
    return false;
  }
  s.rows.resize((width + 1) * height);
  for (std::size_t y = 0; y < height; ++y) {
    Bytef* row = s.rows.data() + y * (width + 1);
    row[0] = 0;
    std::memcpy(row + 1, img.pixels.data() + y * width, width);
  }

  std::string& png = s.png;
  png.clear();
  png.append(kSignature);
  // 8 bits, colour type 3 (indexed), deflate, no filtering across rows, no interlace.
  std::string ihdr = U32s({static_cast<uint32_t>(img.width), static_cast<uint32_t>(img.height)});
  ihdr.append("\x08\x03\x00\x00\x00", 5);
  PutChunk(png, "IHDR", ihdr);
  std::string plte;
  for (const Rgb8& c : img.palette) {
    plte += static_cast<char>(c.r);
    plte += static_cast<char>(c.g);
    plte += static_cast<char>(c.b);
  }
  PutChunk(png, "PLTE", plte);
  // Pixels per unit: a narrow pixel (width/height = num/den) is more per unit across.
  if (phys.num > 0 && phys.den > 0 && phys.num != phys.den) {
    std::string phys_data =
        U32s({static_cast<uint32_t>(phys.den), static_cast<uint32_t>(phys.num)});
    phys_data += '\0';  // unit unknown: the ratio alone
    PutChunk(png, "pHYs", phys_data);
  }

  // One IDAT: a zlib stream.
  std::size_t compressed = 0;
  if (Busy(img)) {
    // Made at the first busy picture: a writer of drawn frames needs none.
    if (!s.busy) s.busy.reset(libdeflate_alloc_compressor(1));
    if (!s.busy) return false;
    const std::size_t bound = libdeflate_zlib_compress_bound(s.busy.get(), s.rows.size());
    if (s.compressed.size() < bound) s.compressed.resize(bound);
    compressed = libdeflate_zlib_compress(s.busy.get(), s.rows.data(), s.rows.size(),
                                          s.compressed.data(), bound);
    if (compressed == 0) return false;
  } else {
    if (deflateReset(&s.zs) != Z_OK) return false;
    // zlib's own header for this strategy, the raw stream, the rows' Adler-32.
    const std::size_t bound = 2 + deflateBound(&s.zs, static_cast<uLong>(s.rows.size())) + 4;
    if (s.compressed.size() < bound) s.compressed.resize(bound);
    s.compressed[0] = 0x78;
    s.compressed[1] = 0x01;
    s.zs.next_in = s.rows.data();
    s.zs.avail_in = static_cast<uInt>(s.rows.size());
    s.zs.next_out = s.compressed.data() + 2;
    s.zs.avail_out = static_cast<uInt>(bound - 6);
    if (deflate(&s.zs, Z_FINISH) != Z_STREAM_END) return false;
    compressed = bound - 4 - s.zs.avail_out;
    PutU32At(s.compressed, compressed, libdeflate_adler32(1, s.rows.data(), s.rows.size()));
    compressed += 4;
  }
  PutChunk(png, "IDAT",
           std::string_view(reinterpret_cast<const char*>(s.compressed.data()), compressed));
  PutChunk(png, "IEND", {});
  return ReplaceFileAtomically(path, png, durability);
}

}  // namespace talpa
