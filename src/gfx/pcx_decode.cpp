// PCX decoding: versions 0 to 5, every layout of up to 8 bits a pixel in one
// to four planes, one run-length stream for the whole raster.
#include "gfx/pcx_decode.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "gfx/pcx_planes.h"

namespace talpa::pcx {

namespace {

using picture::PaletteKind;
using picture::PictureRgb;
using picture::Refusal;
using picture::Verdict;

// Turns the bytes of a PCX file into a checked header, a colour list and rows of colour numbers.
// ParseHeader must come first: the later steps index the file and size their buffers from its
// fields without checking them again. ReadColours then finds the colours and the offset where the
// raster stops, and DecodeRows expands the run-length stream up to that offset, handing over one
// row at a time. Describe takes the same steps with a sink that drops the rows, so its verdict on
// a valid header comes from a full decode.
constexpr std::size_t kHeaderBytes = 128;
constexpr std::size_t kHeaderPalette = 16;     // offset of the 16 header colours
constexpr std::size_t kVgaPaletteBytes = 769;  // 0x0C and 256 triples
constexpr uint8_t kManufacturer = 10;
constexpr uint8_t kRunLength = 1;
constexpr int kLastVersion = 5;
constexpr int kNoPalette = 3;  // the version written without palette information

// Low byte first: 0x40 0x01 gives 320. The caller must make sure that at + 1 lies inside the file.
int Word(std::span<const uint8_t> d, std::size_t at) {
  return d[at] | (d[at + 1] << 8);
}

std::string Str(int v) {
  return std::to_string(v);
}

const char* kShowable = "(2, 4, 16 or 256 colours)";

// Why a (bits, planes) pair is no layout the player shows, or nothing.
std::optional<Verdict> LayoutProblem(int bits, int planes) {
  if (bits != 1 && bits != 2 && bits != 4 && bits != 8) {
    return picture::Refuse(Refusal::kDamaged, Str(bits) + " bits a pixel is no PCX layout");
  }
  if (planes < 1 || planes > 4) {
    return picture::Refuse(Refusal::kDamaged, Str(planes) + " planes is no PCX layout");
  }
  const int depth = bits * planes;
  if (depth <= 8) return std::nullopt;
  std::string what = Str(depth) + "-bit PCX";
  if (depth != 24 && depth != 32) what += " (" + Str(bits) + " bits x " + Str(planes) + " planes)";
  return picture::Refuse(Refusal::kLayout, what + " cannot be shown " + kShowable);
}

std::vector<PictureRgb> HeaderColours(std::span<const uint8_t> d) {
  std::vector<PictureRgb> c(16);
  for (std::size_t i = 0; i < 16; ++i) {
    const std::size_t at = kHeaderPalette + 3 * i;
    c[i] = {d[at], d[at + 1], d[at + 2]};
  }
  return c;
}

}  // namespace

Result<PcxHeader, Verdict> ParseHeader(std::span<const uint8_t> d) {
  if (d.empty()) {
    return picture::Refuse(Refusal::kUnknownFormat, "empty file, not a PCX picture");
  }
  if (d[0] != kManufacturer) {
    return picture::Refuse(Refusal::kUnknownFormat, "not a PCX picture");
  }
  // The first byte is tested before the length, so a short file of another kind is reported as not
  // a PCX rather than as a damaged one.
  if (d.size() < kHeaderBytes) {
    return picture::Refuse(Refusal::kDamaged,
                           "PCX header cut short (" + Str(int(d.size())) + " of 128 bytes)");
  }
  PcxHeader h;
  h.version = d[1];
  h.bits = d[3];
  h.planes = d[65];
  if (h.version > kLastVersion) {
    return picture::Refuse(Refusal::kUnknownFormat, "unknown PCX version " + Str(h.version));
  }
  if (d[2] != kRunLength) {
    return picture::Refuse(Refusal::kLayout, "PCX encoding " + Str(d[2]) +
                                                 " cannot be shown (run-length encoding only)");
  }
  if (auto problem = LayoutProblem(h.bits, h.planes)) return *problem;
  const int xmin = Word(d, 4), ymin = Word(d, 6), xmax = Word(d, 8), ymax = Word(d, 10);
  if (xmax < xmin || ymax < ymin) {
    return picture::Refuse(Refusal::kDamaged, "bad picture window (" + Str(xmin) + ", " +
                                                  Str(ymin) + ") to (" + Str(xmax) + ", " +
                                                  Str(ymax) + ")");
  }
  h.x0 = xmin;
  h.y0 = ymin;
  h.width = xmax - xmin + 1;
  h.height = ymax - ymin + 1;
  h.line_bytes = Word(d, 66);
  if (h.width > picture::kMaxSide || h.height > picture::kMaxSide) {
    return picture::Refuse(Refusal::kTooLarge, Str(h.width) + " x " + Str(h.height) +
                                                   " pixels is larger than 4096 x 4096");
  }
  // Whole bytes one plane needs for a row: 10 pixels of 1 bit give (10 + 7) / 8 = 2. A larger
  // line_bytes is accepted as padding; a smaller one would make the unpack read into the next
  // plane or past the row.
  const int needed = (h.width * h.bits + 7) / 8;
  if (h.line_bytes < needed) {
    return picture::Refuse(Refusal::kDamaged, Str(h.line_bytes) + " bytes a line cannot hold " +
                                                  Str(h.width) + " pixels (" + Str(needed) +
                                                  " needed)");
  }
  return h;
}

FileColours ReadColours(std::span<const uint8_t> d, const PcxHeader& h) {
  FileColours f;
  f.raster_end = d.size();
  if (h.ColourBits() > 4) {
    // The file must hold at least 128 + 769 = 897 bytes, so the marker is never looked for inside
    // the header. Ending the raster at the marker keeps the palette from being decoded as pixels.
    // Without a marker the colour list stays empty and the raster runs to the end of the file.
    if (d.size() >= kHeaderBytes + kVgaPaletteBytes && d[d.size() - kVgaPaletteBytes] == 0x0C) {
      f.kind = PaletteKind::kVga256;
      f.raster_end = d.size() - kVgaPaletteBytes;
      const std::size_t at = f.raster_end + 1;
      for (std::size_t i = 0; i < 256; ++i) {
        f.colours.push_back({d[at + 3 * i], d[at + 3 * i + 1], d[at + 3 * i + 2]});
      }
    }
    return f;
  }
  std::vector<PictureRgb> header = HeaderColours(d);
  if (h.ColourBits() == 1) {
    // Monochrome: the header's two colours when they differ; black and white
    // when they cannot tell the pixels apart (written by tools that leave the
    // palette zero) or when the version carries no palette at all.
    if (h.version != kNoPalette && !(header[0] == header[1])) {
      f.kind = PaletteKind::kHeader;
      f.colours = {header[0], header[1]};
    } else {
      f.kind = PaletteKind::kBlackWhite;
      f.colours = {picture::kEgaColours[0], picture::kEgaColours[15]};
    }
    return f;
  }
  const bool all_black = std::all_of(header.begin(), header.end(),
                                     [](const PictureRgb& c) { return c == PictureRgb{}; });
  if (h.version == kNoPalette || all_black) {
    f.kind = PaletteKind::kStandardEga;
    f.colours.assign(picture::kEgaColours.begin(), picture::kEgaColours.end());
  } else {
    f.kind = PaletteKind::kHeader;
    f.colours = std::move(header);
  }
  return f;
}

namespace {

// Room past a row's end for the widest store of a short run.
constexpr std::size_t kRunSlack = 8;

// Expands packets without branching between literals and runs, while the row has room and at least
// two input bytes remain; a lone last byte is left to the caller. The result is where the last
// packet would end, which may lie beyond out_end: the caller turns that excess into a run still
// owed, with `value` as its byte.
uint8_t* FastPackets(const uint8_t*& in, const uint8_t* in_end, uint8_t* out,
                     uint8_t* const out_end, uint8_t& value) {
  const uint8_t* p = in;
  uint8_t v = value;
  while (out < out_end && in_end - p >= 2) {
    const uint32_t b = p[0];
    // All ones when b is 0xC0 or more, else zero. For 0xC5 0x07 the mask gives v = 7, n = 1 + (5 -
    // 1) = 5 and a step of 2; for 0x41 it gives v = 0x41, n = 1 and a step of 1. A zero count
    // (0xC0) wraps to n = 0, so the packet is consumed and draws nothing.
    const uint32_t run_mask = 0u - ((b + 0x40u) >> 8);
    v = static_cast<uint8_t>(b ^ ((b ^ p[1]) & run_mask));
    const std::size_t n = 1u + (((b & 0x3Fu) - 1u) & run_mask);
    p += 1 + (run_mask & 1u);
    const uint64_t splat = 0x0101010101010101ull * v;
    // Eight bytes are written whatever n is: later packets overwrite the surplus, and kRunSlack
    // takes it at the end of the line. Only runs above 8 need the memset, which is clipped to the
    // row.
    std::memcpy(out, &splat, sizeof splat);
    if (n > sizeof splat) {
      const std::size_t room = static_cast<std::size_t>(out_end - out);
      std::memset(out, v, std::min(n, room));
    }
    out += n;
  }
  in = p;
  value = v;
  return out;
}

}  // namespace

Verdict DecodeRows(std::span<const uint8_t> d, const PcxHeader& h, std::size_t raster_end,
                   const RowSink& row) {
  const std::size_t row_bytes = static_cast<std::size_t>(h.line_bytes) * h.planes;
  std::vector<uint8_t> line(row_bytes + kRunSlack);
  std::vector<uint8_t> pixels(UnpackRoom(h));
  const uint8_t* in = d.data() + kHeaderBytes;
  const uint8_t* const end = d.data() + std::min(raster_end, d.size());
  std::size_t run = 0;  // bytes still owed by a run that crossed a row
  uint8_t run_value = 0;
  for (int y = 0; y < h.height; ++y) {
    uint8_t* out = line.data();
    uint8_t* const out_end = out + row_bytes;
    while (out < out_end) {
      if (run > 0) {
        // A run can outlast several rows: with 20 bytes a row, a run of 63 from a row's start
        // fills that row and the next two and leaves 3 for the fourth.
        const std::size_t take = std::min(run, static_cast<std::size_t>(out_end - out));
        std::memset(out, run_value, take);
        out += take;
        run -= take;
        continue;
      }
      uint8_t* const fast = FastPackets(in, end, out, out_end, run_value);
      if (fast != out) {
        if (fast > out_end) {
          // The last run crossed the row's end: the rest of it opens the next row.
          run = static_cast<std::size_t>(fast - out_end);
        }
        out = std::min(fast, out_end);
        continue;
      }
      // The raster's last byte, or its end.
      if (in >= end) {
        // The unfinished row is not handed over, so the sink has seen y complete rows.
        return picture::Refuse(Refusal::kPartial, "the data ends in row " + Str(y + 1) + " of " +
                                                      Str(h.height) + " (cut short)");
      }
      const uint8_t b = *in++;
      if (b < 0xC0) *out++ = b;  // a run marker with no value after it draws nothing
    }
    // LayoutProblem admits 8 bits in a single plane only, so these bytes already are colour
    // numbers; the span stops at the width and leaves out any padding.
    if (h.bits == 8) {
      row(y, std::span<const uint8_t>(line.data(), static_cast<std::size_t>(h.width)));
    } else {
      UnpackLine(h, line.data(), pixels.data());
      row(y, std::span<const uint8_t>(pixels.data(), static_cast<std::size_t>(h.width)));
    }
  }
  return {};
}

picture::PictureInfo Describe(std::span<const uint8_t> d) {
  picture::PictureInfo info;
  info.format = "PCX";
  const Result<PcxHeader, Verdict> hr = ParseHeader(d);
  // Filled from the raw bytes even when ParseHeader refused the file, so its numbers can still be
  // shown; a reversed window gives a size of 0.
  if (d.size() >= kHeaderBytes && d[0] == kManufacturer) {
    info.version = Str(d[1]);
    info.bits = d[3];
    info.planes = d[65];
    const int xmin = Word(d, 4), ymin = Word(d, 6), xmax = Word(d, 8), ymax = Word(d, 10);
    info.x0 = xmin;
    info.y0 = ymin;
    info.width = std::max(0, xmax - xmin + 1);
    info.height = std::max(0, ymax - ymin + 1);
  }
  if (!hr) {
    info.verdict = hr.error();
    return info;
  }
  const PcxHeader& h = *hr;
  info.colours = h.Colours();
  const FileColours colours = ReadColours(d, h);
  info.palette = colours.kind;
  info.verdict = DecodeRows(d, h, colours.raster_end, [](int, std::span<const uint8_t>) {});
  return info;
}

}  // namespace talpa::pcx
