/*
 * Converts true-colour pixels to palette numbers and back, and measures how much colour was lost.
 * Each reducer writes its indices into a zero-filled image of the source's size: two build the
 * palette while scanning, one is given it, and one leaves the choice to libimagequant. The
 * scanning ones look colours up by packed RGB, so a repeated colour costs one map lookup. No state
 * survives a call, and the source must hold three bytes for each of its width times height pixels.
 */
#include "lib/colour_reduction.h"

#include <libimagequant.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <unordered_map>

#include "gfx/picture_verdict.h"

namespace talpa::tools {

namespace {

uint32_t Key(const uint8_t* p) {
  return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
}

int Distance2(int r, int g, int b, const Rgb8& c) {
  const int dr = r - c.r, dg = g - c.g, db = b - c.b;
  return dr * dr + dg * dg + db * db;
}

// Compares squared distances, which rank colours as true distances do without a square root. The
// strict comparison gives a tie to the lowest index, and an empty palette yields 0.
uint8_t Nearest(int r, int g, int b, std::span<const Rgb8> palette) {
  int best = std::numeric_limits<int>::max();
  uint8_t at = 0;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const int d = Distance2(r, g, b, palette[i]);
    if (d < best) {
      best = d;
      at = static_cast<uint8_t>(i);
    }
  }
  return at;
}

IndexedImage Blank(const RgbImage& image) {
  IndexedImage out;
  out.width = image.width;
  out.height = image.height;
  out.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0);
  return out;
}

struct AttrDeleter {
  void operator()(liq_attr* a) const { liq_attr_destroy(a); }
};
struct ImageDeleter {
  void operator()(liq_image* i) const { liq_image_destroy(i); }
};
struct ResultDeleter {
  void operator()(liq_result* r) const { liq_result_destroy(r); }
};

}  // namespace

RgbImage ColoursOf(const IndexedImage& image) {
  RgbImage out;
  out.width = image.width;
  out.height = image.height;
  out.rgb.reserve(image.pixels.size() * 3);
  for (const uint8_t p : image.pixels) {
    const Rgb8 c = p < image.palette.size() ? image.palette[p] : Rgb8{};
    out.rgb.insert(out.rgb.end(), {c.r, c.g, c.b});
  }
  return out;
}

std::vector<Rgb8> EgaPalette() {
  std::vector<Rgb8> out;
  for (const picture::PictureRgb& c : picture::kEgaColours) out.push_back(Rgb8{c.r, c.g, c.b});
  return out;
}

bool NumberExactly(const RgbImage& image, int max_colours, IndexedImage& out) {
  out = Blank(image);
  out.palette.clear();
  std::unordered_map<uint32_t, uint8_t> index_of;
  for (std::size_t i = 0; i < out.pixels.size(); ++i) {
    const uint8_t* p = &image.rgb[i * 3];
    auto it = index_of.find(Key(p));
    if (it == index_of.end()) {
      // Tested only for a new colour, so exactly max_colours still succeeds. With 16, the 17th
      // distinct colour ends the scan and leaves out partly filled.
      if (static_cast<int>(out.palette.size()) >= max_colours) return false;
      it = index_of.emplace(Key(p), static_cast<uint8_t>(out.palette.size())).first;
      out.palette.push_back(Rgb8{p[0], p[1], p[2]});
    }
    out.pixels[i] = it->second;
  }
  return true;
}

IndexedImage FirstComeNearest(const RgbImage& image, int max_colours) {
  IndexedImage out = Blank(image);
  std::unordered_map<uint32_t, uint8_t> index_of;
  for (std::size_t i = 0; i < out.pixels.size(); ++i) {
    const uint8_t* p = &image.rgb[i * 3];
    auto it = index_of.find(Key(p));
    if (it == index_of.end()) {
      // While there is room, a new colour takes the next index. Once the palette is full it no
      // longer changes, so the nearest match cached for each colour stays valid.
      const uint8_t n = static_cast<int>(out.palette.size()) < max_colours
                            ? static_cast<uint8_t>(out.palette.size())
                            : Nearest(p[0], p[1], p[2], out.palette);
      if (n == out.palette.size()) out.palette.push_back(Rgb8{p[0], p[1], p[2]});
      it = index_of.emplace(Key(p), n).first;
    }
    out.pixels[i] = it->second;
  }
  return out;
}

IndexedImage MapToPalette(const RgbImage& image, std::span<const Rgb8> palette, bool dither) {
  IndexedImage out = Blank(image);
  out.palette.assign(palette.begin(), palette.end());
  std::unordered_map<uint32_t, uint8_t> exact;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    // The channel order must match Key, or no pixel would be found. emplace keeps the first entry,
    // so a duplicated palette colour resolves to its lowest index, as in Nearest.
    exact.emplace((uint32_t{palette[i].r} << 16) | (uint32_t{palette[i].g} << 8) | palette[i].b,
                  static_cast<uint8_t>(i));
  }
  const std::size_t w = static_cast<std::size_t>(image.width);
  // Error carried to this row and the next, 3 components a pixel, with a
  // pixel of margin on each side.
  std::vector<int> here((w + 2) * 3, 0), next((w + 2) * 3, 0);
  for (int y = 0; y < image.height; ++y) {
    for (std::size_t x = 0; x < w; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * w + x;
      const uint8_t* p = &image.rgb[at * 3];
      if (auto it = exact.find(Key(p)); it != exact.end()) {
        out.pixels[at] = it->second;
        continue;
      }
      int c[3];
      for (int k = 0; k < 3; ++k) {
        // Carried error is held in sixteenths and divided only here, so rounding happens once per
        // pixel. The clamp also bounds the error passed on.
        c[k] = dither ? std::clamp(p[k] + here[(x + 1) * 3 + k] / 16, 0, 255) : p[k];
      }
      const uint8_t n = Nearest(c[0], c[1], c[2], palette);
      out.pixels[at] = n;
      if (!dither) continue;
      const int shown[3] = {palette[n].r, palette[n].g, palette[n].b};
      for (int k = 0; k < 3; ++k) {
        const int e = c[k] - shown[k];
        // Because of the margin, x + 1 is the current pixel and x + 2 its right neighbour. If 100
        // is shown as 85, e is 15 and the right neighbour gets 105 sixteenths, which alone adds 6
        // to it.
        here[(x + 2) * 3 + k] += e * 7;
        next[x * 3 + k] += e * 3;
        next[(x + 1) * 3 + k] += e * 5;
        next[(x + 2) * 3 + k] += e;
      }
    }
    // The errors for the row below become current. The used buffer must be zeroed because shares
    // are added to it, not assigned.
    std::swap(here, next);
    std::fill(next.begin(), next.end(), 0);
  }
  return out;
}

bool Quantize(const RgbImage& image, int max_colours, bool dither, IndexedImage& out,
              std::string& error) {
  // libimagequant reads this buffer in place instead of copying it, so it is declared before img
  // and therefore destroyed after it.
  std::vector<uint8_t> rgba;
  rgba.reserve(image.rgb.size() / 3 * 4);
  for (std::size_t i = 0; i + 2 < image.rgb.size(); i += 3) {
    rgba.insert(rgba.end(), {image.rgb[i], image.rgb[i + 1], image.rgb[i + 2], 255});
  }
  std::unique_ptr<liq_attr, AttrDeleter> attr(liq_attr_create());
  if (!attr || liq_set_max_colors(attr.get(), std::clamp(max_colours, 2, 256)) != LIQ_OK) {
    error = "the quantizer cannot be set up";
    return false;
  }
  std::unique_ptr<liq_image, ImageDeleter> img(
      liq_image_create_rgba(attr.get(), rgba.data(), image.width, image.height, 0));
  liq_result* raw = nullptr;
  if (!img || liq_image_quantize(img.get(), attr.get(), &raw) != LIQ_OK) {
    error = "the colours cannot be reduced to " + std::to_string(max_colours);
    return false;
  }
  std::unique_ptr<liq_result, ResultDeleter> result(raw);
  liq_set_dithering_level(result.get(), dither ? 1.0f : 0.0f);
  out = Blank(image);
  if (liq_write_remapped_image(result.get(), img.get(), out.pixels.data(), out.pixels.size()) !=
      LIQ_OK) {
    error = "the picture cannot be remapped to its palette";
    return false;
  }
  // Read after remapping, because libimagequant can still refine the palette during that step.
  const liq_palette* palette = liq_get_palette(result.get());
  out.palette.clear();
  for (unsigned i = 0; i < palette->count; ++i) {
    out.palette.push_back(
        Rgb8{palette->entries[i].r, palette->entries[i].g, palette->entries[i].b});
  }
  return true;
}

double MeanColourError(const RgbImage& source, const IndexedImage& result) {
  if (result.pixels.empty()) return 0;
  double sum = 0;
  for (std::size_t i = 0; i < result.pixels.size(); ++i) {
    const uint8_t* p = &source.rgb[i * 3];
    // Every index must lie within the result's palette, and the source must have at least as many
    // pixels as the result.
    const Rgb8 c = result.palette[result.pixels[i]];
    sum += std::sqrt(static_cast<double>(Distance2(p[0], p[1], p[2], c)));
  }
  return sum / static_cast<double>(result.pixels.size());
}

}  // namespace talpa::tools
