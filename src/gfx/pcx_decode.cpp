// PCX decoding: versions 0 to 5, monochrome, 2-bit CGA, 4-plane 16-colour and
// 8-bit with the 256-colour palette at the end; one RLE stream.
#include "gfx/pcx_decode.h"

#include <algorithm>

namespace talpa::pcx {

namespace {

using picture::PictureRgb;

constexpr std::size_t kHeaderBytes = 128;
constexpr std::size_t kVgaPaletteBytes = 769;  // 0x0C and 256 triples

int Word(const std::string& d, std::size_t at) {
  return static_cast<uint8_t>(d[at]) | (static_cast<uint8_t>(d[at + 1]) << 8);
}

// Turns one decoded scan line (all planes) into colour numbers.
void Unpack(const PcxHeader& h, const uint8_t* line, std::vector<uint8_t>& out) {
  const int w = h.width;
  auto bit = [](const uint8_t* p, int x) { return (p[x >> 3] >> (7 - (x & 7))) & 1; };
  if (h.bits == 8) {
    for (int x = 0; x < w; ++x) out[x] = line[x];
  } else if (h.bits == 2) {
    for (int x = 0; x < w; ++x) out[x] = (line[x >> 2] >> (6 - 2 * (x & 3))) & 3;
  } else if (h.planes == 1) {
    for (int x = 0; x < w; ++x) out[x] = static_cast<uint8_t>(bit(line, x));
  } else {
    for (int x = 0; x < w; ++x) {
      uint8_t v = 0;
      for (int p = 0; p < 4; ++p) v |= static_cast<uint8_t>(bit(line + p * h.line_bytes, x) << p);
      out[x] = v;
    }
  }
}

}  // namespace

std::optional<PcxHeader> ParseHeader(const std::string& d) {
  if (d.size() < kHeaderBytes) return std::nullopt;
  PcxHeader h;
  h.version = static_cast<uint8_t>(d[1]);
  h.bits = static_cast<uint8_t>(d[3]);
  h.planes = static_cast<uint8_t>(d[65]);
  if (static_cast<uint8_t>(d[0]) != 10 || static_cast<uint8_t>(d[2]) != 1 || h.version > 5) {
    return std::nullopt;
  }
  const bool known = (h.bits == 1 && h.planes == 1) || (h.bits == 2 && h.planes == 1) ||
                     (h.bits == 1 && h.planes == 4) || (h.bits == 8 && h.planes == 1);
  if (!known) return std::nullopt;
  const int xmin = Word(d, 4), ymin = Word(d, 6), xmax = Word(d, 8), ymax = Word(d, 10);
  if (xmax < xmin || ymax < ymin) return std::nullopt;
  h.x0 = xmin;
  h.y0 = ymin;
  h.width = xmax - xmin + 1;
  h.height = ymax - ymin + 1;
  h.line_bytes = Word(d, 66);
  if (h.width > picture::kMaxSide || h.height > picture::kMaxSide) return std::nullopt;
  if (h.line_bytes < (h.width * h.bits + 7) / 8) return std::nullopt;
  return h;
}

std::vector<PictureRgb> FilePalette(const std::string& d, const PcxHeader& h, bool& vga_palette) {
  std::vector<PictureRgb> colours;
  vga_palette = false;
  if (h.bits == 8) {
    if (d.size() >= kHeaderBytes + kVgaPaletteBytes &&
        static_cast<uint8_t>(d[d.size() - kVgaPaletteBytes]) == 0x0C) {
      vga_palette = true;
      const std::size_t at = d.size() - kVgaPaletteBytes + 1;
      for (std::size_t i = 0; i < 256; ++i) {
        colours.push_back({static_cast<uint8_t>(d[at + 3 * i]),
                           static_cast<uint8_t>(d[at + 3 * i + 1]),
                           static_cast<uint8_t>(d[at + 3 * i + 2])});
      }
    }
    return colours;
  }
  if (h.version == 3) return colours;  // written without palette information
  const std::size_t count = std::size_t{1} << (h.bits * h.planes);
  for (std::size_t i = 0; i < count; ++i) {
    colours.push_back({static_cast<uint8_t>(d[16 + 3 * i]), static_cast<uint8_t>(d[17 + 3 * i]),
                       static_cast<uint8_t>(d[18 + 3 * i])});
  }
  return colours;
}

void DecodeRows(const std::string& d, const PcxHeader& h, bool vga_palette, const RowSink& row) {
  const std::size_t end = vga_palette ? d.size() - kVgaPaletteBytes : d.size();
  const std::size_t row_bytes = static_cast<std::size_t>(h.line_bytes) * h.planes;
  std::vector<uint8_t> line(row_bytes);
  std::vector<uint8_t> pixels(static_cast<std::size_t>(h.width));
  std::size_t pos = kHeaderBytes;
  std::size_t filled = 0;
  int run = 0;  // bytes still owed by a run that crossed a row
  uint8_t run_value = 0;
  for (int y = 0; y < h.height; ++y) {
    while (filled < row_bytes) {
      if (run == 0) {
        if (pos >= end) return;  // truncated: the rows decoded so far stay
        const uint8_t b = static_cast<uint8_t>(d[pos++]);
        if ((b & 0xC0) == 0xC0) {
          if (pos >= end) return;
          run = b & 0x3F;
          run_value = static_cast<uint8_t>(d[pos++]);
          continue;
        }
        line[filled++] = b;
        continue;
      }
      const std::size_t take =
          std::min<std::size_t>(static_cast<std::size_t>(run), row_bytes - filled);
      std::fill_n(line.begin() + static_cast<std::ptrdiff_t>(filled), take, run_value);
      filled += take;
      run -= static_cast<int>(take);
    }
    Unpack(h, line.data(), pixels);
    row(y, pixels);
    filled = 0;
  }
}

}  // namespace talpa::pcx
