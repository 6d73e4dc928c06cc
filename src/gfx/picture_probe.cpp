// Looking at a picture file without showing it: for --check and the picture
// tool's `info`.
#include <algorithm>
#include <cctype>
#include <string>

#include "gfx/gfx_internal.h"
#include "gfx/gif_decode.h"
#include "gfx/pcx_decode.h"
#include "gfx/picture_output.h"
#include "gfx/picture_show.h"
#include "platform/platform.h"
#include "platform/presentation/dos_names.h"

namespace talpa::picture {

// Names palette kinds, picks a decoder from a file's name and gives the verdict on a picture
// without drawing it. CheckPictureFile reads the file, turns away one over the size limit, then
// has Describe pass the bytes to the GIF or PCX decoder, whose PictureInfo carries the verdict.
// The mode lookup stands apart from that path.
const char* PaletteKindName(PaletteKind kind) {
  switch (kind) {
    case PaletteKind::kHeader:
      return "header";
    case PaletteKind::kBlackWhite:
      return "black and white";
    case PaletteKind::kStandardEga:
      return "standard EGA";
    case PaletteKind::kVga256:
      return "256 colours after the raster";
    case PaletteKind::kNone:
      return "none (the current palette stays)";
    case PaletteKind::kGifGlobal:
      return "global colour table";
    case PaletteKind::kGifLocal:
      return "local colour table";
  }
  return "";
}

PictureFormat FormatForName(std::string_view name) {
  std::string upper(name);
  // The unsigned char parameter matters: toupper is undefined for negative values, which bytes
  // above 127 would be where char is signed.
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return upper.find(".GIF") != std::string::npos ? PictureFormat::kGif : PictureFormat::kPcx;
}

PictureInfo Describe(std::span<const uint8_t> file, PictureFormat format) {
  return format == PictureFormat::kGif ? gif::Describe(file) : pcx::Describe(file);
}

Verdict CheckPictureFile(PresentationRoot& root, std::string_view name) {
  // Asking for one byte more than the limit lets the size test below tell a file of exactly 64 MB
  // from a larger one.
  const std::optional<std::string> bytes = ReadDosFile(root, name, kMaxFileBytes + 1);
  if (!bytes) return Refuse(Refusal::kCannotOpen, "cannot be opened");
  if (bytes->size() > kMaxFileBytes) {
    return Refuse(Refusal::kTooLarge, "a file larger than any picture (64 MB)");
  }
  return Describe(Bytes(*bytes), FormatForName(name)).verdict;
}

std::optional<ModeShape> GraphicsModeShape(int mode) {
  const gfx_detail::ModeInfo* m = gfx_detail::FindMode(mode);
  // The null test must come first, as an unknown mode has no entry to ask about graphics.
  if (!m || !m->graphics) return std::nullopt;
  return ModeShape{m->width_px, m->height_px, m->colours, m->aspect};
}

}  // namespace talpa::picture
