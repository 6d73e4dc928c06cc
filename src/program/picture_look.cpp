/*
 * Decodes a picture in full to learn its size, its palette and the highest colour number in its
 * pixels, and weighs these against the screen mode that shows it. CheckPictureOnScreen drives the
 * work: LookAtPicture gathers the facts, RepaintsStandardColours compares the palette with the 16
 * EGA colours, and RepaintHint words the outcome. No state outlives a call; findings leave through
 * the caller's two callbacks, and a picture that cannot be read or decoded yields none.
 */
#include "program/picture_look.h"

#include <algorithm>
#include <cstdio>

#include "display/display_modes.h"
#include "gfx/gif_decode.h"
#include "gfx/pcx_decode.h"
#include "gfx/picture_output.h"
#include "platform/presentation/dos_names.h"
#include "platform/presentation/presentation_root.h"

namespace talpa {

namespace {

constexpr int kStandardColours = 16;

// Runs for each batch of pixels the decoder hands over, so highest grows to the maximum of the
// whole picture and stays -1 when no pixel arrives. An empty span has to be skipped, as
// max_element would then return its end, which must not be read.
void Note(PictureLook& look, std::span<const uint8_t> pixels) {
  if (!pixels.empty()) {
    look.highest = std::max<int>(look.highest, *std::max_element(pixels.begin(), pixels.end()));
  }
}

std::string Hex(picture::PictureRgb c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
  return text;
}

}  // namespace

const char* StandardColourName(int entry) {
  static constexpr const char* kNames[kStandardColours] = {
      "black",     "blue",          "green",     "cyan",       "red",         "magenta",
      "brown",     "light grey",    "dark grey", "light blue", "light green", "light cyan",
      "light red", "light magenta", "yellow",    "white"};
  // A number outside 0 to 15 gives an empty string instead of a null pointer, so RepaintHint can
  // append the result unchecked.
  return entry >= 0 && entry < kStandardColours ? kNames[entry] : "";
}

std::optional<PictureLook> LookAtPicture(std::span<const uint8_t> file,
                                         picture::PictureFormat format) {
  PictureLook look;
  look.format = format;
  const auto sink = [&look](int, std::span<const uint8_t> pixels) { Note(look, pixels); };
  if (format == picture::PictureFormat::kGif) {
    gif::GifReader reader(file);
    if (!reader.Open().Shown()) return std::nullopt;
    const gif::GifFrame& f = reader.Frame();
    look.width = f.width;
    look.height = f.height;
    look.colours = f.colours;
    // A failure in the rows also drops the size and palette already stored, so a caller gets a
    // complete look or nothing.
    if (!reader.ReadRows(sink).Shown()) return std::nullopt;
    return look;
  }
  const auto header = pcx::ParseHeader(file);
  if (!header) return std::nullopt;
  const pcx::FileColours colours = pcx::ReadColours(file, *header);
  look.width = header->width;
  look.height = header->height;
  look.colours = colours.colours;
  // raster_end comes from ReadColours, so the palette has to be read before the rows.
  if (!pcx::DecodeRows(file, *header, colours.raster_end, sink).Shown()) return std::nullopt;
  return look;
}

std::optional<RepaintedColour> RepaintsStandardColours(std::span<const picture::PictureRgb> colours,
                                                       bool ega) {
  std::optional<RepaintedColour> first;
  // A palette shorter than 16 entries is compared only as far as it goes.
  const int n = std::min<int>(static_cast<int>(colours.size()), kStandardColours);
  for (int i = 0; i < n; ++i) {
    const picture::PictureRgb c = colours[static_cast<std::size_t>(i)];
    // Outside EGA two colours count as equal when each part agrees without its low two bits: 0xA8
    // and 0xAA both shift to 42, while 0xAC gives 43 and is a change.
    const picture::PictureRgb standard = picture::kEgaColours[static_cast<std::size_t>(i)];
    // The 6 bits of a DAC entry, or the EGA register nearest to the colour.
    const bool same = ega ? picture::NearestEgaRegister(c) == picture::NearestEgaRegister(standard)
                          : (c.r >> 2) == (standard.r >> 2) && (c.g >> 2) == (standard.g >> 2) &&
                                (c.b >> 2) == (standard.b >> 2);
    if (same) continue;
    // Entry and colour are fixed by the first difference and only the count goes on: if entries 2
    // and 5 differ, the result names entry 2 with changed at 2.
    if (!first) first = RepaintedColour{i, c, 0};
    ++first->changed;
  }
  return first;
}

std::string RepaintHint(const std::string& name, const PictureLook& look,
                        const RepaintedColour& repaint, const std::string& screen) {
  const bool gif = look.format == picture::PictureFormat::kGif;
  std::string line = name + " (" + std::to_string(look.width) + " x " +
                     std::to_string(look.height) + ") brings its own palette, which repaints " +
                     screen + " around it: colour " + std::to_string(repaint.entry) + " (" +
                     StandardColourName(repaint.entry) + ") becomes " + Hex(repaint.becomes);
  if (repaint.changed > 1) {
    line += " (" + std::to_string(repaint.changed) + " of colours 0-15 change)";
  }
  line += std::string("; `talpa-picture ") + (gif ? "to-gif" : "to-pcx") +
          " --palette ega` keeps them" + (gif ? "" : ", and Hy keeps the screen's palette");
  return line;
}

void CheckPictureOnScreen(PresentationRoot& root, const std::string& name, int mode,
                          bool own_palette, const PictureNote& fault, const PictureNote& hint) {
  const std::optional<picture::ModeShape> screen = picture::GraphicsModeShape(mode);
  if (mode == 0 || !screen) return;
  const std::optional<std::string> file = ReadDosFile(root, name, picture::kMaxFileBytes);
  if (!file) return;
  const std::optional<PictureLook> look =
      LookAtPicture(picture::Bytes(*file), picture::FormatForName(name));
  if (!look) return;  // the picture's own reason is told already
  // The kit keeps the low bits of each number: a 256-colour picture in a
  // 16-colour mode comes out in false colours and stripes.
  if (screen->colours < 256 && look->highest >= screen->colours) {
    // On a 16-colour screen number 15 passes and 16 is the first to be reported, with "cut to
    // 0-15". The check goes on afterwards, so one picture can get both a fault and a hint.
    const int highest = screen->colours - 1;
    fault(name + ": colour numbers up to " + std::to_string(look->highest) + " on a screen of " +
          std::to_string(screen->colours) + " colours (" + std::to_string(screen->width_px) + "x" +
          std::to_string(screen->height_px) + "): they are cut to 0-" + std::to_string(highest) +
          " and the picture shows in false colours; `talpa-picture " +
          (look->format == picture::PictureFormat::kGif ? "to-gif" : "to-pcx") + " --colours " +
          std::to_string(screen->colours) + "` makes one for it");
  }
  // A GIF counts as loading its palette even when own_palette is false; a PCX needs the flag.
  const bool loads = own_palette || look->format == picture::PictureFormat::kGif;
  const PaletteKind kind = DisplayModeOf(mode).palette;
  const bool ega = kind == PaletteKind::kEga;
  if (!loads || look->colours.empty() ||
      (!ega && kind != PaletteKind::kDac16 && kind != PaletteKind::kDac256)) {
    return;
  }
  // A picture that covers the screen leaves nothing of it to repaint.
  if (look->width >= screen->width_px && look->height >= screen->height_px) return;
  if (const auto repaint = RepaintsStandardColours(look->colours, ega)) {
    hint(RepaintHint(name, *look, *repaint,
                     "the " + std::to_string(screen->width_px) + " x " +
                         std::to_string(screen->height_px) + " screen"));
  }
}

}  // namespace talpa
