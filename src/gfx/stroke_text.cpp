// Stroke text: the vector font scaled, stretched and turned, drawn with the
// kit's lines in the current colour.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "gfx/gfx_internal.h"
#include "gfx/stroke_font.h"

namespace talpa {

namespace {

constexpr double kCellHeight = kStrokeBaseline - kStrokeCapTop;          // 21 font units
constexpr double kCellMiddle = (kStrokeBaseline + kStrokeCapTop) / 2.0;  // -1.5
constexpr double kMaxCoordinate = 1.0e6;  // keeps rounding within int for absurd sizes

int ToPixel(double v) {
  if (!(v > -kMaxCoordinate)) return static_cast<int>(-kMaxCoordinate);
  if (!(v < kMaxCoordinate)) return static_cast<int>(kMaxCoordinate);
  return static_cast<int>(std::lround(v));
}

// Pixels per world unit along x and y; a degenerate world counts as pixels.
double WorldScale(double lo, double hi, int max_px) {
  const double extent = std::fabs(hi - lo);
  if (extent <= 0 || !std::isfinite(extent) || max_px <= 0) return 1.0;
  return max_px / extent;
}

int Advance(const StrokeGlyph& glyph) {
  return glyph.right - glyph.left;
}

}  // namespace

void GfxSetWorld(Gfx& g, double xmin, double xmax, double ymin, double ymax) {
  g.stroke.world_xmin = xmin;
  g.stroke.world_xmax = xmax;
  g.stroke.world_ymin = ymin;
  g.stroke.world_ymax = ymax;
}

void GfxSetAngle(Gfx& g, double degrees) {
  if (std::isfinite(degrees)) g.stroke.angle_deg = degrees;
}

void GfxSetRatio(Gfx& g, double ratio) {
  if (ratio > 0 && std::isfinite(ratio)) g.stroke.ratio = ratio;
}

void GfxSetSize(Gfx& g, double size_px) {
  if (size_px > 0 && std::isfinite(size_px)) g.stroke.size_px = size_px;
}

// The text is placed on the current position: placement 0 centres it, below 0
// it starts there, above 0 it ends there; vertically the capitals are centred
// on it. The current position is left where it was.
void GfxStrokeText(Gfx& g, std::string_view text, int n, int placement) {
  if (n <= 0) return;
  if (static_cast<std::size_t>(n) > text.size()) n = static_cast<int>(text.size());
  const StrokeState& st = g.stroke;
  const double sx = WorldScale(st.world_xmin, st.world_xmax, GfxMaxX(g));
  const double sy = WorldScale(st.world_ymin, st.world_ymax, GfxMaxY(g));
  const double unit_y = st.size_px / kCellHeight * sy;  // pixels per font unit, vertically
  const double unit_x = st.size_px / kCellHeight * st.ratio * sx;
  const double a = st.angle_deg * std::numbers::pi / 180.0;
  const double ca = std::cos(a), sa = std::sin(a);

  int total = 0;
  for (int i = 0; i < n; ++i) total += Advance(StrokeFontGlyph(static_cast<uint8_t>(text[i])));
  double pen = 0;  // font units along the baseline from the anchor
  if (placement == 0) pen = -total / 2.0;
  if (placement > 0) pen = -total;

  const double ox = GfxGetX(g), oy = GfxGetY(g);
  gfx_detail::Rect drawn;  // what the strokes reach, for the words record
  drawn.min_x = drawn.min_y = static_cast<int>(kMaxCoordinate);
  drawn.max_x = drawn.max_y = -static_cast<int>(kMaxCoordinate);
  // Font (u right, v down) to screen: the baseline turns anticlockwise.
  auto to_screen = [&](double u, double v, int& px, int& py) {
    const double du = u * unit_x, dv = (v - kCellMiddle) * unit_y;
    px = ToPixel(ox + du * ca + dv * sa);
    py = ToPixel(oy - du * sa + dv * ca);
    drawn.min_x = std::min(drawn.min_x, px);
    drawn.max_x = std::max(drawn.max_x, px);
    drawn.min_y = std::min(drawn.min_y, py);
    drawn.max_y = std::max(drawn.max_y, py);
  };

  for (int i = 0; i < n; ++i) {
    const StrokeGlyph& glyph = StrokeFontGlyph(static_cast<uint8_t>(text[i]));
    const double base = pen - glyph.left;
    bool pen_down = false;
    for (int k = 0; k < glyph.point_count; ++k) {
      const int u = glyph.points[2 * k], v = glyph.points[2 * k + 1];
      if (u == kStrokePenUp && v == kStrokePenUp) {
        pen_down = false;
        continue;
      }
      int px = 0, py = 0;
      to_screen(base + u, v, px, py);
      if (pen_down) {
        GfxDrawTo(g, px, py);
      } else {
        GfxMoveTo(g, px, py);
        pen_down = true;
      }
    }
    pen += Advance(glyph);
  }
  gfx_detail::NoteText(g, text.substr(0, static_cast<std::size_t>(n)), drawn,
                       ToPixel(st.size_px * sy));
  GfxMoveTo(g, ToPixel(ox), ToPixel(oy));
}

}  // namespace talpa
