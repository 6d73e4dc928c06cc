/*
 * Turns plain descriptions of pictures into complete PCX and GIF files held in strings, which a
 * test can patch, cut short or write to disk. For PCX, the colour numbers are packed into padded
 * plane lines, run-length encoded and put between a 128-byte header and an optional 256-colour
 * tail. For GIF, giflib does the encoding and hands its output to a callback that appends to the
 * string. The descriptions are not validated, so the pixel lists must match the sizes given. A
 * seeded generator supplies repeatable pixel data.
 */
#pragma once
// Builds PCX and GIF files for the tests (GIFs through giflib's writer).

#include <gif_lib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace talpa::test {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
};

struct PcxPicture {
  int version = 5;
  int bits = 8;
  int planes = 1;
  int x0 = 0, y0 = 0;
  int width = 1, height = 1;
  int line_bytes = 0;                           // 0: the least that holds a row
  std::vector<uint8_t> pixels;                  // colour numbers, row by row
  std::vector<Rgb> header_palette;              // up to 16
  // Unset means no tail at all, while an empty list still writes the marker and 256 black entries.
  std::optional<std::vector<Rgb>> vga_palette;  // 256 colours after the raster
  bool runs_cross_rows = false;                 // encode the raster as one stream
};

// Rounds up to whole bytes: 19 pixels of 2 bits are 38 bits, so 5 bytes. A line length given by
// the caller must be at least this, because PcxRaster indexes the line by pixel.
inline int PcxLineBytes(const PcxPicture& p) {
  return p.line_bytes ? p.line_bytes : (p.width * p.bits + 7) / 8;
}

// The raster, unencoded: each row's planes of `line_bytes` bytes.
inline std::vector<uint8_t> PcxRaster(const PcxPicture& p) {
  const int lb = PcxLineBytes(p);
  std::vector<uint8_t> raw;
  for (int y = 0; y < p.height; ++y) {
    for (int plane = 0; plane < p.planes; ++plane) {
      std::vector<uint8_t> line(static_cast<std::size_t>(lb), 0);
      for (int x = 0; x < p.width; ++x) {
        const uint8_t v = p.pixels[static_cast<std::size_t>(y) * p.width + x];
        // Plane `plane` holds bits [plane * bits, (plane + 1) * bits) of the colour.
        const int field = (v >> (plane * p.bits)) & ((1 << p.bits) - 1);
        const int bit = x * p.bits;
        // The leftmost pixel goes into the highest bits. With 2 bits, pixel 5 starts at bit 10,
        // which is byte 1 with a shift of 8 - 2 - 2 = 4. A field never straddles two bytes as long
        // as `bits` divides 8.
        line[bit / 8] |= static_cast<uint8_t>(field << (8 - p.bits - bit % 8));
      }
      raw.insert(raw.end(), line.begin(), line.end());
    }
  }
  return raw;
}

// Appends to `out`. A count byte has its top two bits set and six left for the length, hence the
// limit of 63. A single byte of 0xC0 or more needs a count as well, or it would be read as one:
// 0xC8 becomes C1 C8, three 5s become C3 05, and a lone 5 stays as it is.
inline void PcxEncode(const uint8_t* data, std::size_t n, std::string& out) {
  for (std::size_t i = 0; i < n;) {
    std::size_t run = 1;
    while (i + run < n && run < 63 && data[i + run] == data[i]) ++run;
    if (run > 1 || data[i] >= 0xC0) {
      out.push_back(static_cast<char>(0xC0 | run));
    }
    out.push_back(static_cast<char>(data[i]));
    i += run;
  }
}

inline std::string PcxHeader(const PcxPicture& p) {
  std::string h(128, '\0');
  auto word = [&](int at, int v) {
    h[at] = static_cast<char>(v & 0xFF);
    h[at + 1] = static_cast<char>((v >> 8) & 0xFF);
  };
  h[0] = 10;
  h[1] = static_cast<char>(p.version);
  h[2] = 1;
  h[3] = static_cast<char>(p.bits);
  word(4, p.x0);
  word(6, p.y0);
  // The window's far corner is inclusive: x0 = 13 with a width of 37 gives an xmax of 49.
  word(8, p.x0 + p.width - 1);
  word(10, p.y0 + p.height - 1);
  // Entries past the 16th are dropped, and those not given stay black from the zero fill.
  for (std::size_t i = 0; i < p.header_palette.size() && i < 16; ++i) {
    h[16 + 3 * i] = static_cast<char>(p.header_palette[i].r);
    h[17 + 3 * i] = static_cast<char>(p.header_palette[i].g);
    h[18 + 3 * i] = static_cast<char>(p.header_palette[i].b);
  }
  h[65] = static_cast<char>(p.planes);
  word(66, PcxLineBytes(p));
  h[68] = 1;
  return h;
}

inline std::string MakePcx(const PcxPicture& p) {
  std::string out = PcxHeader(p);
  const std::vector<uint8_t> raw = PcxRaster(p);
  if (p.runs_cross_rows) {
    PcxEncode(raw.data(), raw.size(), out);
  } else {
    // A row here is the lines of all its planes, so a run may pass from one plane to the next but
    // stops at the end of the row.
    const std::size_t row = static_cast<std::size_t>(PcxLineBytes(p)) * p.planes;
    for (std::size_t at = 0; at < raw.size(); at += row) PcxEncode(raw.data() + at, row, out);
  }
  if (p.vga_palette) {
    out.push_back('\x0C');
    // Exactly 256 entries are written whatever the list's length, as readers look for the marker
    // at a fixed distance from the end.
    for (int i = 0; i < 256; ++i) {
      const Rgb c = i < static_cast<int>(p.vga_palette->size()) ? (*p.vga_palette)[i] : Rgb{};
      out.push_back(static_cast<char>(c.r));
      out.push_back(static_cast<char>(c.g));
      out.push_back(static_cast<char>(c.b));
    }
  }
  return out;
}

// --- GIF ---

struct GifImage {
  int left = 0, top = 0, width = 1, height = 1;
  bool interlaced = false;
  // Kept in display order for interlaced images too; MakeGif does the reordering.
  std::vector<uint8_t> pixels;     // row by row, top to bottom
  std::vector<Rgb> local_palette;  // empty: none
};

struct GifPicture {
  int screen_width = 1, screen_height = 1;
  std::vector<Rgb> global_palette;  // empty: none
  bool version_89a = false;
  bool control_extension = false;  // a graphics control block before the image
  std::vector<GifImage> images;
};

// UserData is the string pointer given to EGifOpen. Returning n tells giflib that everything was
// written.
inline int WriteToString(GifFileType* gif, const GifByteType* data, int n) {
  static_cast<std::string*>(gif->UserData)
      ->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(n));
  return n;
}

// A colour map of a power-of-two size (giflib's requirement).
inline ColorMapObject* MakeMap(const std::vector<Rgb>& colours) {
  // Doubles from 2 until the colours fit, so 5 colours give a map of 8 whose last three entries
  // are black.
  int size = 2;
  while (size < static_cast<int>(colours.size())) size *= 2;
  std::vector<GifColorType> c(static_cast<std::size_t>(size));
  for (std::size_t i = 0; i < colours.size(); ++i)
    c[i] = {colours[i].r, colours[i].g, colours[i].b};
  // giflib copies the table, so the local vector may go. The caller owns the map and must release
  // it with GifFreeMapObject.
  return GifMakeMapObject(size, c.data());
}

inline std::string MakeGif(const GifPicture& p) {
  std::string out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, WriteToString, &error);
  if (!gif) return out;
  // Has to come before the screen descriptor, because EGifPutScreenDesc writes the version stamp.
  EGifSetGifVersion(gif, p.version_89a);
  ColorMapObject* global = p.global_palette.empty() ? nullptr : MakeMap(p.global_palette);
  EGifPutScreenDesc(gif, p.screen_width, p.screen_height, 8, 0, global);
  if (p.control_extension) {
    const GifByteType block[4] = {0, 10, 0, 0};
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block);
  }
  for (const GifImage& im : p.images) {
    ColorMapObject* local = im.local_palette.empty() ? nullptr : MakeMap(im.local_palette);
    EGifPutImageDesc(gif, im.left, im.top, im.width, im.height, im.interlaced, local);
    std::vector<int> order;
    if (im.interlaced) {
      // The four passes of GIF interlacing. A height of 10 gives the rows 0, 8, 4, 2, 6, 1, 3, 5,
      // 7, 9.
      const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < im.height; y += step[pass]) order.push_back(y);
    } else {
      for (int y = 0; y < im.height; ++y) order.push_back(y);
    }
    for (int y : order) {
      // EGifPutLine takes a pointer to non-const pixels, so each row is handed over as a copy.
      std::vector<GifPixelType> line(
          im.pixels.begin() + static_cast<std::ptrdiff_t>(y) * im.width,
          im.pixels.begin() + static_cast<std::ptrdiff_t>(y + 1) * im.width);
      EGifPutLine(gif, line.data(), im.width);
    }
    if (local) GifFreeMapObject(local);
  }
  if (global) GifFreeMapObject(global);
  // Closing writes the end of the file, so `out` is complete only after this call.
  EGifCloseFile(gif, &error);
  return out;
}

// A deterministic pattern of colour numbers below `colours`.
inline std::vector<uint8_t> Pattern(int width, int height, int colours, int seed = 1) {
  std::vector<uint8_t> px(static_cast<std::size_t>(width) * height);
  // A linear congruential generator on unsigned arithmetic, where overflow wraps by definition, so
  // a seed gives the same pixels everywhere. The high half of the state is used because the low
  // bits repeat quickly. `colours` must be from 1 to 256 for the result to fit a byte.
  uint32_t state = static_cast<uint32_t>(seed) * 2654435761u + 1;
  for (auto& v : px) {
    state = state * 1103515245u + 12345u;
    v = static_cast<uint8_t>((state >> 16) % static_cast<uint32_t>(colours));
  }
  return px;
}

}  // namespace talpa::test
