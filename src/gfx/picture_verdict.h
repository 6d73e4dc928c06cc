#pragma once
// What the picture decoders say about a file: shown, shown in part, or
// refused and why, in one line an author can act on. The player ignores the
// reason (a picture that cannot be read shows nothing); --check and the
// picture tool print it.
//
// Not a Result: a picture shown in part is shown, and still has a reason to
// give. The reason is an Error all the same, for whatever reports it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/result.h"
#include "platform/output/text_colors.h"

namespace talpa::picture {

inline constexpr int kMaxSide = 4096;  // larger pictures are refused
// No picture of at most 4096 x 4096 pixels needs more; a larger file is refused.
inline constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

enum class Refusal : uint8_t {
  kNone,           // shown whole
  kPartial,        // shown as far as the data goes (cut short or damaged further on)
  kCannotOpen,     // no such file, or it cannot be read
  kUnknownFormat,  // not a picture of the kind its name says
  kLayout,         // a depth or layout the player cannot show
  kTooLarge,       // more than 4096 pixels either way, or a file larger than any picture needs
  kDamaged,        // a header or data that contradicts itself
};

struct Verdict {
  Refusal refusal = Refusal::kNone;
  Error why;  // what keeps the picture from being shown whole; empty when it is

  bool Shown() const { return refusal == Refusal::kNone || refusal == Refusal::kPartial; }
  bool Whole() const { return refusal == Refusal::kNone; }
};

// Shown in part (kPartial) or not at all, and why.
inline Verdict Refuse(Refusal refusal, std::string reason) {
  return Verdict{refusal, Fail(std::move(reason))};
}

// A picture's colours as 8-bit components.
struct PictureRgb {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const PictureRgb&, const PictureRgb&) = default;
};

// The 16 standard EGA colours in their standard numbers (0 black ... 15 white),
// as the 16-colour modes start and as files without palette information mean:
// the colours of the text modes.
inline constexpr std::array<PictureRgb, 16> kEgaColours = [] {
  std::array<PictureRgb, 16> out{};
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = {kCgaTextColors[i].r, kCgaTextColors[i].g, kCgaTextColors[i].b};
  }
  return out;
}();

// Where a picture's colours come from, for the picture tool's `info`.
enum class PaletteKind : uint8_t {
  kHeader,       // the 16 entries of a PCX header
  kBlackWhite,   // a monochrome PCX whose header gives no two colours
  kStandardEga,  // a PCX without palette information
  kVga256,       // the 256 colours after a PCX raster
  kNone,         // none: the screen's current palette stays
  kGifGlobal,    // a GIF's global colour table
  kGifLocal,     // the image's own colour table
};
const char* PaletteKindName(PaletteKind kind);

// What a picture file is, as far as its headers tell (and its data, for the
// frames and whether it decodes to the end).
struct PictureInfo {
  std::string format;   // "PCX" or "GIF"
  std::string version;  // "5", "87a", ...
  int x0 = 0, y0 = 0;   // where the file places it
  int width = 0, height = 0;
  int bits = 0, planes = 1;  // a GIF: its colour table's bits, one plane
  int colours = 0;           // colour numbers the picture can hold
  PaletteKind palette = PaletteKind::kNone;
  bool interlaced = false;
  int frames = 1;
  Verdict verdict;
};

}  // namespace talpa::picture
