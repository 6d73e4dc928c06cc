#include "lib/pcx_codec.h"

#include <algorithm>

namespace talpa::tools {

namespace {

constexpr std::size_t kHeaderBytes = 128;

void Put16(std::vector<uint8_t>& out, std::size_t at, int value) {
  out[at] = static_cast<uint8_t>(value & 0xFF);
  out[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

int Get16(const std::vector<uint8_t>& in, std::size_t at) {
  return in[at] | (in[at + 1] << 8);
}

struct Layout {
  int bits = 8;
  int planes = 1;
};

Layout LayoutFor(int colours) {
  switch (colours) {
    case 2:
      return {1, 1};
    case 4:
      return {2, 1};
    case 16:
      return {1, 4};
    default:
      return {8, 1};
  }
}

// One scan line of one plane, packed most significant bit first.
void PackPlane(const IndexedImage& image, int y, const Layout& l, int plane, int bytes_per_line,
               std::vector<uint8_t>& line) {
  line.assign(static_cast<std::size_t>(bytes_per_line), 0);
  const uint8_t* row = &image.pixels[static_cast<std::size_t>(y) * image.width];
  for (int x = 0; x < image.width; ++x) {
    const int value = l.planes == 4 ? (row[x] >> plane) & 1 : row[x];
    const int bit = x * l.bits;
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
    if (run > 1 || value >= 0xC0) out.push_back(static_cast<uint8_t>(0xC0 | run));
    out.push_back(value);
    i += run;
  }
}

}  // namespace

std::vector<uint8_t> EncodePcx(const IndexedImage& image, int colours) {
  const Layout l = LayoutFor(colours);
  int bytes_per_line = (image.width * l.bits + 7) / 8;
  bytes_per_line += bytes_per_line & 1;  // kept even, as readers expect
  std::vector<uint8_t> out(kHeaderBytes, 0);
  out[0] = 10;
  out[1] = 5;
  out[2] = 1;
  out[3] = static_cast<uint8_t>(l.bits);
  Put16(out, 8, image.width - 1);
  Put16(out, 10, image.height - 1);
  Put16(out, 12, 72);
  Put16(out, 14, 72);
  if (colours <= 16) {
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
  if (colours == 256) {
    out.push_back(0x0C);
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
  if (in.size() < kHeaderBytes || in[0] != 10 || in[2] != 1) {
    error = "not a PCX file";
    return false;
  }
  const Layout l{in[3], in[65]};
  const bool known = (l.bits == 1 && l.planes == 1) || (l.bits == 2 && l.planes == 1) ||
                     (l.bits == 1 && l.planes == 4) || (l.bits == 8 && l.planes == 1);
  const int width = Get16(in, 8) - Get16(in, 4) + 1;
  const int height = Get16(in, 10) - Get16(in, 6) + 1;
  const int bytes_per_line = Get16(in, 66);
  if (!known || width < 1 || height < 1 || width > 4096 || height > 4096 ||
      bytes_per_line < (width * l.bits + 7) / 8) {
    error = "unsupported PCX layout";
    return false;
  }
  out.width = width;
  out.height = height;
  out.pixels.assign(static_cast<std::size_t>(width) * height, 0);
  const int colours = l.bits == 8 ? 256 : 1 << (l.bits * l.planes);
  out.palette.assign(static_cast<std::size_t>(colours), Rgb8{});
  if (l.bits == 8) {
    if (in.size() >= kHeaderBytes + 769 && in[in.size() - 769] == 0x0C) {
      for (int i = 0; i < 256; ++i) {
        const std::size_t at = in.size() - 768 + 3 * static_cast<std::size_t>(i);
        out.palette[static_cast<std::size_t>(i)] = Rgb8{in[at], in[at + 1], in[at + 2]};
      }
    }
  } else {
    for (int i = 0; i < colours; ++i) {
      out.palette[static_cast<std::size_t>(i)] =
          Rgb8{in[16 + 3 * i], in[17 + 3 * i], in[18 + 3 * i]};
    }
  }
  // One RLE stream for the whole raster, cut at the end of the file.
  const std::size_t line_bytes = static_cast<std::size_t>(bytes_per_line) * l.planes;
  std::vector<uint8_t> line(line_bytes);
  std::size_t pos = kHeaderBytes;
  for (int y = 0; y < height; ++y) {
    std::size_t filled = 0;
    while (filled < line_bytes && pos < in.size()) {
      uint8_t value = in[pos++];
      std::size_t run = 1;
      if ((value & 0xC0) == 0xC0) {
        run = value & 0x3F;
        if (pos >= in.size()) break;
        value = in[pos++];
      }
      for (; run > 0 && filled < line_bytes; --run) line[filled++] = value;
    }
    if (filled < line_bytes) break;
    uint8_t* row = &out.pixels[static_cast<std::size_t>(y) * width];
    for (int x = 0; x < width; ++x) {
      int value = 0;
      for (int plane = 0; plane < l.planes; ++plane) {
        const int bit = x * l.bits;
        const uint8_t byte = line[static_cast<std::size_t>(plane) * bytes_per_line + bit / 8];
        const int v = (byte >> (8 - l.bits - bit % 8)) & ((1 << l.bits) - 1);
        value |= v << plane;
      }
      row[x] = static_cast<uint8_t>(value);
    }
  }
  return true;
}

}  // namespace talpa::tools
