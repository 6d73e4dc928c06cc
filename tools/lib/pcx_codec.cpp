/*
 * Encodes an indexed picture as PCX and decodes PCX back into one. The encoder fills a fixed
 * header, then takes the rows from the top: PackPlane packs one plane of a row and EncodeRun
 * compresses that line on its own, so a run does not cross into the next plane or row. The decoder
 * leaves parsing and unpacking to the pcx functions and copies their colours and rows into the
 * picture.
 */
#include "lib/pcx_codec.h"

#include "gfx/pcx_decode.h"

#include <algorithm>

namespace talpa::tools {

namespace {

constexpr std::size_t kHeaderBytes = 128;

void Put16(std::vector<uint8_t>& out, std::size_t at, int value) {
  out[at] = static_cast<uint8_t>(value & 0xFF);
  out[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

}  // namespace

PcxLayout LayoutFor(int colours) {
  switch (colours) {
    case 2:
      return {1, 1};
    case 4:
      return {2, 1};
    case 16:
      return {1, 4};
    // Any other count lands here too, not just 256, so 8 colours would also get one 8-bit plane.
    default:
      return {8, 1};
  }
}

namespace {

// One scan line of one plane, packed most significant bit first.
// Plane p holds bits [p * bits, (p + 1) * bits) of each colour number.
void PackPlane(const IndexedImage& image, int y, const PcxLayout& l, int plane, int bytes_per_line,
               std::vector<uint8_t>& line) {
  // The pixels are ORed in below, so the line must start at zero; this also clears the padding at
  // its end.
  line.assign(static_cast<std::size_t>(bytes_per_line), 0);
  const uint8_t* row = &image.pixels[static_cast<std::size_t>(y) * image.width];
  for (int x = 0; x < image.width; ++x) {
    // With layout 1x4, colour 10 (binary 1010) gives the bits 0, 1, 0, 1 in planes 0 to 3.
    const int value = row[x] >> (plane * l.bits);
    const int bit = x * l.bits;
    // At 2 bits a pixel, pixel 5 starts at bit 10: byte 1, shift 8 - 2 - 2 = 4.
    const int shift = 8 - l.bits - (bit % 8);
    line[static_cast<std::size_t>(bit / 8)] |=
        static_cast<uint8_t>((value & ((1 << l.bits) - 1)) << shift);
  }
}

void EncodeRun(const std::vector<uint8_t>& line, std::vector<uint8_t>& out) {
  std::size_t i = 0;
  while (i < line.size()) {
    const uint8_t value = line[i];
    std::size_t run = 1;
    while (i + run < line.size() && line[i + run] == value && run < 63) ++run;
    // A byte of 0xC0 or more reads as a count, so a lone 0xC5 must go out as 0xC1 0xC5, while a
    // lone 0x41 stands for itself. The count has six bits, which caps a run at 63: 70 equal bytes
    // become runs of 63 and 7.
    if (run > 1 || value >= 0xC0) out.push_back(static_cast<uint8_t>(0xC0 | run));
    out.push_back(value);
    i += run;
  }
}

}  // namespace

std::optional<PcxLayout> ParseLayout(const std::string& text) {
  const std::size_t x = text.find('x');
  if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return std::nullopt;
  const std::string b = text.substr(0, x), p = text.substr(x + 1);
  if (b.size() != 1 || p.size() != 1) return std::nullopt;
  // Characters that are no digits give numbers the checks below turn down; 8x2 fails because it
  // needs 16 bits a pixel.
  const PcxLayout l{b[0] - '0', p[0] - '0'};
  const bool bits_ok = l.bits == 1 || l.bits == 2 || l.bits == 4 || l.bits == 8;
  if (!bits_ok || l.planes < 1 || l.planes > 4 || l.bits * l.planes > 8) return std::nullopt;
  return l;
}

std::vector<uint8_t> EncodePcx(const IndexedImage& image, int colours) {
  return EncodePcx(image, LayoutFor(colours));
}

std::vector<uint8_t> EncodePcx(const IndexedImage& image, const PcxLayout& l) {
  const int depth = l.bits * l.planes;
  int bytes_per_line = (image.width * l.bits + 7) / 8;
  // A width of 17 at 1 bit needs 3 bytes and gets 4.
  bytes_per_line += bytes_per_line & 1;  // kept even, as readers expect
  std::vector<uint8_t> out(kHeaderBytes, 0);
  out[0] = 10;
  out[1] = 5;
  out[2] = 1;
  out[3] = static_cast<uint8_t>(l.bits);
  // The header holds the last column and row, not the size: 320 pixels are stored as 319.
  Put16(out, 8, image.width - 1);
  Put16(out, 10, image.height - 1);
  Put16(out, 12, 72);
  Put16(out, 14, 72);
  if (depth <= 4) {
    for (std::size_t i = 0; i < std::min<std::size_t>(16, image.palette.size()); ++i) {
      out[16 + 3 * i] = image.palette[i].r;
      out[17 + 3 * i] = image.palette[i].g;
      out[18 + 3 * i] = image.palette[i].b;
    }
  }
  out[65] = static_cast<uint8_t>(l.planes);
  Put16(out, 66, bytes_per_line);
  Put16(out, 68, 1);
  std::vector<uint8_t> line;
  for (int y = 0; y < image.height; ++y) {
    for (int plane = 0; plane < l.planes; ++plane) {
      PackPlane(image, y, l, plane, bytes_per_line, line);
      EncodeRun(line, out);
    }
  }
  if (depth > 4) {
    out.push_back(0x0C);
    // The block has 256 entries whatever the palette's size, because readers find it by counting
    // back from the end of the file.
    for (int i = 0; i < 256; ++i) {
      const Rgb8 c = i < static_cast<int>(image.palette.size()) ? image.palette[i] : Rgb8{};
      out.push_back(c.r);
      out.push_back(c.g);
      out.push_back(c.b);
    }
  }
  return out;
}

bool DecodePcx(const std::vector<uint8_t>& in, IndexedImage& out, std::string& error) {
  const Result<pcx::PcxHeader, picture::Verdict> parsed = pcx::ParseHeader(in);
  if (!parsed) {
    error = parsed.error().why.reason;
    return false;
  }
  const pcx::PcxHeader& h = *parsed;
  const pcx::FileColours colours = pcx::ReadColours(in, h);
  const std::size_t entries = static_cast<std::size_t>(h.Colours());
  out.palette.assign(entries, Rgb8{});
  // The palette keeps exactly the header's colour count: surplus file colours are dropped and
  // missing ones stay at the default.
  for (std::size_t i = 0; i < colours.colours.size() && i < entries; ++i) {
    out.palette[i] = Rgb8{colours.colours[i].r, colours.colours[i].g, colours.colours[i].b};
  }
  out.width = h.width;
  out.height = h.height;
  out.pixels.assign(static_cast<std::size_t>(h.width) * h.height, 0);
  pcx::DecodeRows(in, h, colours.raster_end, [&](int y, std::span<const uint8_t> row) {
    std::copy(row.begin(), row.end(),
              out.pixels.begin() + static_cast<std::ptrdiff_t>(y) * h.width);
  });
  return true;
}

}  // namespace talpa::tools
