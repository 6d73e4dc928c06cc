/*
 * Turns a PNG into numbered pixels ready for an encoder, decodes a PCX or GIF into the same form,
 * and words the description of a picture. PreparePicture tries the ways that keep colours first:
 * the numbers of a palette PNG, then an exact numbering of the colours found, and quantizing last.
 * The EGA choice skips all three and maps straight to the standard palette. Filtering mixes
 * colours, so a resized picture is mapped onto a palette again afterwards.
 */
#include "lib/picture_prepare.h"

#include <algorithm>

#include "display/video_mode.h"
#include "gfx/gif_decode.h"

namespace talpa::tools {

namespace {

// Returns 0 with `error` set when the two options disagree. An `o.colours` of 0 means not given,
// so layout 1x4 passes alone or with 16 colours, and fails with 256.
int ColoursWanted(const PrepareOptions& o, std::string& error) {
  if (o.layout) {
    if (o.colours && o.colours != o.layout->Colours()) {
      error = "--colours " + std::to_string(o.colours) + " and --layout " +
              std::to_string(o.layout->bits) + "x" + std::to_string(o.layout->planes) + " (" +
              std::to_string(o.layout->Colours()) + " colours) disagree";
      return 0;
    }
    return o.layout->Colours();
  }
  if (o.colours) return o.colours;
  return o.palette == PaletteChoice::kEga ? 16 : 256;
}

// The picture in colours of its own palette `palette` (resized first when
// asked), or the palette picture itself when nothing changes its pixels.
IndexedImage InOwnColours(const IndexedImage& numbered, const PrepareOptions& o) {
  // Without a resize the colour numbers pass through untouched; with one, the blended colours go
  // back to the nearest thing the same palette offers.
  if (!o.aspect) return numbered;
  return MapToPalette(ResizeForAspect(ColoursOf(numbered), *o.aspect, true), numbered.palette,
                      o.dither);
}

}  // namespace

bool PreparePicture(const std::string& path, const PrepareOptions& o, IndexedImage& out,
                    std::string& error) {
  const int colours = ColoursWanted(o, error);
  if (colours == 0) return false;
  // EGA numbers run up to 15, so a layout such as 1x3 with its 8 colours cannot hold them.
  if (o.palette == PaletteChoice::kEga && colours < 16) {
    error = "--palette ega needs 16 colours or more, not " + std::to_string(colours);
    return false;
  }
  if (o.palette != PaletteChoice::kEga) {
    IndexedImage numbered;
    const bool is_palette_png = ReadPalettePng(path, numbered);
    // ReadPalettePng does not limit the size, so it is checked here; the RGB path has the same
    // check inside ReadPngRgb.
    if (is_palette_png && (numbered.width < 1 || numbered.height < 1 || numbered.width > 4096 ||
                           numbered.height > 4096)) {
      error = path + ": picture size out of range (1 to 4096 pixels each way)";
      return false;
    }
    // When the file is no palette PNG, `numbered` is still empty and this is 0.
    const int highest = numbered.pixels.empty()
                            ? 0
                            : *std::max_element(numbered.pixels.begin(), numbered.pixels.end());
    if (o.palette == PaletteChoice::kKeep) {
      if (!is_palette_png) {
        error = path + ": --palette keep needs a palette PNG";
        return false;
      }
      if (highest >= colours) {
        error = path + ": uses colour number " + std::to_string(highest) + ", beyond " +
                std::to_string(colours) + " colours";
        return false;
      }
    }
    // What counts is the highest number used, not the palette's length: a 256-entry PNG whose
    // pixels stop at 15 fits 16 colours. With kAuto, a PNG that uses higher numbers is no error;
    // it falls through and is read again as RGB.
    if (is_palette_png && highest < colours) {
      // Cuts or pads the palette to the asked count before any mapping, so that mapping cannot
      // choose a number beyond it.
      numbered.palette.resize(static_cast<std::size_t>(colours));
      out = InOwnColours(numbered, o);
      return true;
    }
  }
  RgbImage source;
  if (!ReadPngRgb(path, source, error)) return false;
  const RgbImage shaped = o.aspect ? ResizeForAspect(source, *o.aspect, true) : source;
  if (o.palette == PaletteChoice::kEga) {
    out = MapToPalette(shaped, EgaPalette(), o.dither);
    return true;
  }
  IndexedImage numbered;
  // The colours are counted in `source`, not in `shaped`: the resize filter makes new in-between
  // colours that would push a simple picture over the limit.
  if (NumberExactly(source, colours, numbered)) {
    out = InOwnColours(numbered, o);
    return true;
  }
  if (!Quantize(shaped, colours, o.dither, out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

bool DecodePicture(std::span<const uint8_t> bytes, picture::PictureFormat format, IndexedImage& out,
                   std::string& error) {
  if (format == picture::PictureFormat::kPcx) {
    return DecodePcx(std::vector<uint8_t>(bytes.begin(), bytes.end()), out, error);
  }
  gif::GifReader reader(bytes);
  const picture::Verdict opened = reader.Open();
  if (!opened.Shown()) {
    error = opened.why.reason;
    return false;
  }
  const gif::GifFrame& f = reader.Frame();
  // Cuts the image where it runs past the GIF's screen: on a screen 320 wide, a 40-pixel image at
  // column 300 keeps 20. At least one column and one row stay, even when the image starts beyond
  // the edge.
  out.width = std::clamp(f.screen_width - f.left, 1, f.width);
  out.height = std::clamp(f.screen_height - f.top, 1, f.height);
  out.pixels.assign(static_cast<std::size_t>(out.width) * out.height, 0);
  out.palette.clear();
  for (const picture::PictureRgb& c : f.colours) out.palette.push_back(Rgb8{c.r, c.g, c.b});
  // An image without colours still gets an entry for each 8-bit index.
  if (out.palette.empty()) out.palette.resize(256);
  reader.ReadRows([&](int y, std::span<const uint8_t> row) {
    // Rows below the cut have no room in `out.pixels`.
    if (y >= out.height) return;
    std::copy(row.begin(), row.end(),
              out.pixels.begin() + static_cast<std::ptrdiff_t>(y) * out.width);
  });
  return true;
}

IndexedImage PreviewWithSquarePixels(const IndexedImage& image, PixelAspect aspect) {
  return MapToPalette(ResizeForAspect(ColoursOf(image), aspect, false), image.palette, false);
}

// Builds the text line by line and leaves out the size, layout or palette line when its value is
// 0. A picture that cannot be shown ends with the reason, before the list of modes.
std::string DescribeInfo(const std::string& name, const picture::PictureInfo& info) {
  auto str = [](int v) { return std::to_string(v); };
  std::string s = name + ": " + info.format;
  if (!info.version.empty()) s += " version " + info.version;
  s += "\n";
  if (info.width > 0) {
    s += "size: " + str(info.width) + " x " + str(info.height) + " pixels, placed at (" +
         str(info.x0) + ", " + str(info.y0) + ")\n";
  }
  if (info.bits > 0) {
    s += "layout: " + str(info.bits) + (info.bits == 1 ? " bit" : " bits") + " x " +
         str(info.planes) + (info.planes == 1 ? " plane" : " planes");
    if (info.colours > 0) s += ", " + str(info.colours) + " colours";
    s += "\n";
  }
  if (info.colours > 0)
    s += std::string("palette: ") + picture::PaletteKindName(info.palette) + "\n";
  s += std::string("interlace: ") + (info.interlaced ? "yes" : "no") + "\n";
  s += "frames: " + str(info.frames) + (info.frames > 1 ? " (the player shows the first)" : "") +
       "\n";
  if (!info.verdict.Shown()) return s + "shown: no, " + info.verdict.why.reason + "\n";
  if (!info.verdict.Whole()) s += "shown: in part, " + info.verdict.why.reason + "\n";
  std::string modes;
  for (int code = 0; code <= 9; ++code) {
    const std::optional<picture::ModeShape> m = picture::GraphicsModeShape(ModeForCode(code));
    // A mode qualifies with at least as many colours as the picture, so a 16-colour picture is not
    // listed for a 4-colour mode.
    if (!m || m->colours < info.colours) continue;
    if (!modes.empty()) modes += ", ";
    modes += str(code);
    // The placement counts as well: a picture 600 wide placed at column 100 ends at 700 and is cut
    // on a screen of 640.
    if (info.x0 + info.width > m->width_px || info.y0 + info.height > m->height_px) {
      modes += " (cut to " + str(m->width_px) + " x " + str(m->height_px) + ")";
    }
  }
  if (modes.empty()) return s + "shown in modes: none has " + str(info.colours) + " colours\n";
  return s + "shown in modes: " + modes + "\n";
}

}  // namespace talpa::tools
