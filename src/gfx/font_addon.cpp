// The bitmap-font add-on: GLY fonts of 96 proportional glyphs (codes 32..127)
// held in 32 slots and drawn straight into the framebuffer.
#include "gfx/font_addon.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>

#include "gfx/gfx_internal.h"
#include "platform/platform.h"
#include "platform/presentation/dos_names.h"

namespace talpa {

namespace {

// Loads glyph fonts into slots and draws or measures text with the current one. Loading parses the
// file into a temporary slot, checks that each glyph fits its cell and reverses its rows; only a
// font that passes is moved into a free slot and made current. Drawing and measuring then index
// the block without bounds checks of their own, relying on that validation. They share one walk
// over the text bytes, so colour changes take no room in either. The slots, the current number and
// the justification live in the Gfx passed in.
constexpr int kGlyphCount = 96;
constexpr int kFirstCode = 32;
constexpr int kTablesBytes = 2 * kGlyphCount;  // widths, then heights
// The full block is 192 + 96 * 680 = 65472 bytes; 681 bytes a glyph would give 65568, past 65536.
constexpr int32_t kMaxGlyphBytes = 680;        // keeps the block within 64 KB
constexpr int kMaxUsedBytes = 255;
constexpr uint8_t kColourChange = 127;

// Rounds up to whole bytes: 8 pixels take 1, 9 take 2, and a zero width takes none.
int RowBytes(int width) {
  return (width + 7) / 8;
}

// Borrows the slot, so it must not outlive a free or reload of it. The block holds 96 widths, 96
// heights, then bitmaps at a fixed stride of glyph_bytes, however few bytes a glyph uses.
struct FontView {
  const FontSlot* slot = nullptr;
  int Width(int glyph) const { return slot->block[glyph]; }
  int Height(int glyph) const { return slot->block[kGlyphCount + glyph]; }
  const uint8_t* Bitmap(int glyph) const {
    return slot->block.data() + kTablesBytes + static_cast<std::size_t>(glyph) * slot->glyph_bytes;
  }
};

// Slot numbers start at 1, hence the index c - 1. No selection, a number out of range and a free
// slot all give nullopt, on which the callers do nothing or return 0.
std::optional<FontView> Current(const Gfx& g) {
  const int c = g.fonts.current;
  if (c < 1 || c > static_cast<int>(g.fonts.slots.size())) return std::nullopt;
  const FontSlot& slot = g.fonts.slots[c - 1];
  if (slot.glyph_bytes <= 0) return std::nullopt;
  return FontView{&slot};
}

// Never more than the text holds; a negative n stays negative and the loop over it does not run.
int Count(std::string_view text, int n) {
  return std::min(n, static_cast<int>(std::min<std::size_t>(text.size(), 0x7fffffff)));
}

// Calls `glyph(index)` for each glyph byte and `colour(value)` for each colour
// change; other bytes are skipped.
template <typename GlyphFn, typename ColourFn>
void ForEachByte(std::string_view text, int n, GlyphFn glyph, ColourFn colour) {
  n = Count(text, n);
  for (int i = 0; i < n; ++i) {
    const uint8_t b = static_cast<uint8_t>(text[i]);
    if (b == kColourChange) {
      if (i + 1 < n) colour(static_cast<uint8_t>(text[i + 1]));
      // Skips the colour value as well, so that a value of 65 is not drawn as "A". A colour change
      // that is the last byte counted has no value and is dropped.
      ++i;
    } else if (b >= kFirstCode && b < kColourChange) {
      glyph(b - kFirstCode);
    }
  }
}

// Turns each glyph's used rows bottom to top, or says which glyph's bitmap
// does not fit its cell (S bytes, at most 255).
Status TurnGlyphs(FontSlot& slot) {
  FontView view{&slot};
  for (int i = 0; i < kGlyphCount; ++i) {
    const int row = RowBytes(view.Width(i));
    const int height = view.Height(i);
    const int used = row * height;
    // Must come before the swap, which would otherwise run into the next glyph's cell. With
    // 32-byte cells a glyph 12 wide has 2-byte rows, so height 16 just fits and 17 needs 34.
    if (used > slot.glyph_bytes || used > kMaxUsedBytes) {
      return Fail("glyph " + std::to_string(i + kFirstCode) + " (" + std::to_string(view.Width(i)) +
                  " x " + std::to_string(height) + ") needs " + std::to_string(used) +
                  " bytes, more than its " +
                  std::to_string(std::min<int32_t>(slot.glyph_bytes, kMaxUsedBytes)));
    }
    uint8_t* bits =
        slot.block.data() + kTablesBytes + static_cast<std::size_t>(i) * slot.glyph_bytes;
    // Only the used rows trade places; spare bytes stay at the cell's end, and the middle row of
    // an odd height stays put.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
      std::swap_ranges(bits + top * row, bits + (top + 1) * row, bits + bottom * row);
    }
  }
  return {};
}

// Counts the blank rows below the "A", which come first in the block, so TurnGlyphs must have run.
// With 2-byte rows, 5 leading zero bytes make 2 blank rows.
int Baseline(const FontSlot& slot) {
  FontView view{&slot};
  const int glyph = 'A' - kFirstCode;
  const int row = RowBytes(view.Width(glyph));
  // A zero-width "A" would otherwise divide by zero below.
  if (row == 0) return 0;
  const int used = row * view.Height(glyph);
  const uint8_t* bits = view.Bitmap(glyph);
  int zeros = 0;
  while (zeros < used && bits[zeros] == 0) ++zeros;
  return zeros / row;
}

// `y` is the glyph's bottom row. Pixels are cut to the framebuffer, not to the kit's clip region,
// and clear bits leave the background as it was.
void DrawGlyph(Gfx& g, const FontView& font, int glyph, int x, int y, uint8_t colour) {
  VideoMemory& video = g.platform->video;
  const int width = font.Width(glyph);
  const int row = RowBytes(width);
  const int height = font.Height(glyph);
  const uint8_t* bits = font.Bitmap(glyph);
  if (video.pixels.size() < static_cast<std::size_t>(video.width_px) * video.height_px) return;
  for (int r = 0; r < height; ++r) {
    const int py = y - r;  // turned rows: the first is the bottom one
    if (py < 0 || py >= video.height_px) continue;
    uint8_t* line = video.Row(py);
    for (int c = 0; c < width; ++c) {
      // The leftmost pixel is the high bit: column 10 tests 0x20 in the row's second byte.
      if (!(bits[r * row + c / 8] & (0x80 >> (c % 8)))) continue;
      const int px = x + c;
      if (px >= 0 && px < video.width_px) line[px] = colour;
    }
  }
  video.Touch();
}

// Wraps the colour to the mode's range: with 16 colours, 20 becomes 4.
uint8_t PixelColour(const Gfx& g) {
  const int mask = g.colours >= 256 ? 0xFF : std::max(g.colours, 2) - 1;
  return static_cast<uint8_t>(g.color & mask);
}

}  // namespace

namespace {

// The largest font file's bytes: two size bytes, the tables, 96 glyphs.
constexpr std::size_t kMaxFontFileBytes =
    2 + kTablesBytes + std::size_t{kGlyphCount} * kMaxGlyphBytes;

std::span<const uint8_t> AsBytes(const std::string& bytes) {
  return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}

// The two size bytes, the tables, then 96 glyphs; trailing bytes are ignored.
// Why not, for a file that is no font.
Result<FontSlot> ParseFont(std::span<const uint8_t> bytes) {
  if (bytes.size() < 2) return Fail("font file cut short (no glyph size)");
  const int32_t glyph_bytes = int32_t{bytes[0]} * bytes[1];
  // A font whose glyphs have no room would leave its slot looking free.
  if (glyph_bytes == 0 || glyph_bytes > kMaxGlyphBytes) {
    return Fail("glyph size of " + std::to_string(glyph_bytes) + " bytes (1 to 680)");
  }
  const std::size_t body = kTablesBytes + static_cast<std::size_t>(kGlyphCount) * glyph_bytes;
  // The length check above keeps this subtraction from wrapping. A 16-byte glyph size needs 192 +
  // 1536 + 2 = 1730 bytes.
  if (bytes.size() - 2 < body) {
    return Fail("font file cut short (" + std::to_string(body + 2) + " bytes needed)");
  }
  FontSlot loaded;
  loaded.glyph_bytes = glyph_bytes;
  loaded.block.assign(bytes.begin() + 2, bytes.begin() + 2 + static_cast<std::ptrdiff_t>(body));
  if (Status turned = TurnGlyphs(loaded); !turned) return turned.error();
  return loaded;
}

}  // namespace

// Shares the reading and parsing with FontLoad, so both accept the same files, but stores nothing.
Status CheckFontFile(PresentationRoot& root, std::string_view file_name) {
  const auto bytes = ReadDosFile(root, file_name, kMaxFontFileBytes);
  if (!bytes) return Fail("cannot be opened");
  if (Result<FontSlot> font = ParseFont(AsBytes(*bytes)); !font) return font.error();
  return {};
}

// Returns the slot number, now current, or 0. On failure the slots and the current font are
// unchanged.
int FontLoad(Gfx& g, std::string_view file_name) {
  FontAddon& fonts = g.fonts;
  auto free_slot = std::find_if(fonts.slots.begin(), fonts.slots.end(),
                                [](const FontSlot& s) { return s.glyph_bytes == 0; });
  if (free_slot == fonts.slots.end()) return 0;
  // At most the largest font is read: whatever follows it, however large, is
  // never loaded.
  const auto bytes = ReadDosFile(*g.platform->root, file_name, kMaxFontFileBytes);
  if (!bytes) return 0;
  Result<FontSlot> parsed = ParseFont(AsBytes(*bytes));
  if (!parsed) return 0;
  FontSlot& loaded = *parsed;
  loaded.baseline = Baseline(loaded);
  *free_slot = std::move(loaded);
  fonts.current = static_cast<int>(free_slot - fonts.slots.begin()) + 1;
  return fonts.current;
}

// A negative number frees every slot; 0 or a number past the last does nothing. Other fonts keep
// their numbers.
void FontFree(Gfx& g, int slot) {
  FontAddon& fonts = g.fonts;
  const int count = static_cast<int>(fonts.slots.size());
  if (slot < 0) {
    for (FontSlot& s : fonts.slots) s = FontSlot{};
    fonts.current = 0;
  } else if (slot >= 1 && slot <= count) {
    fonts.slots[slot - 1] = FontSlot{};
    if (fonts.current == slot) fonts.current = 0;
  }
}

void FontJustify(Gfx& g, int xj, int yj) {
  g.fonts.justify_x = std::clamp(xj, -1, 1);
  g.fonts.justify_y = std::clamp(yj, -1, 1);
}

int FontTextWidth(Gfx& g, std::string_view text, int n) {
  const std::optional<FontView> font = Current(g);
  if (!font || n <= 0) return 0;
  int width = 0;
  ForEachByte(
      text, n, [&](int glyph) { width += font->Width(glyph); }, [](uint8_t) {});
  return width;
}

int FontTextHeight(Gfx& g, std::string_view text, int n) {
  const std::optional<FontView> font = Current(g);
  if (!font || n <= 0) return 0;
  int height = 0;
  ForEachByte(
      text, n, [&](int glyph) { height = std::max(height, font->Height(glyph)); }, [](uint8_t) {});
  return height;
}

void FontDrawText(Gfx& g, std::string_view text, int n) {
  const std::optional<FontView> font = Current(g);
  if (!font || n <= 0) return;
  const int baseline = font->slot->baseline;
  int x = GfxGetX(g);
  const int start_y = GfxGetY(g);
  int y = start_y + baseline;  // the bottom of "A" on the current position
  const int jx = g.fonts.justify_x, jy = g.fonts.justify_y;
  // Width 41 moves the start left by 20 when centred and by 40 when right-justified, which puts
  // the last column on the current position.
  if (jx >= 0) x -= ((jx + 1) * (FontTextWidth(g, text, n) - 1)) / 2;
  // With height 16 and baseline 3, a justification of 1 adds 12, so the bottom row is start_y + 15
  // and the tallest glyph's top row is start_y.
  if (jy >= 0) y += ((jy + 1) * (FontTextHeight(g, text, n) - baseline - 1)) / 2;
  const int first_x = x;
  int tallest = 0;
  std::string shown;  // the glyphs alone: colour changes say nothing
  ForEachByte(
      text, n,
      [&](int glyph) {
        // The colour is looked up for each glyph because a colour change in the text sets the
        // kit's colour, which also stays set afterwards.
        DrawGlyph(g, *font, glyph, x, y, PixelColour(g));
        x += font->Width(glyph);
        tallest = std::max(tallest, font->Height(glyph));
        shown += static_cast<char>(glyph + kFirstCode);
      },
      [&](uint8_t colour) { GfxSetColor(g, colour); });
  if (x > first_x && tallest > 0)
    gfx_detail::NoteText(g, shown, {first_x, x - 1, y - tallest + 1, y}, tallest);
  // Leaves the position after the last glyph but on the original row, so baseline and
  // justification shifts do not add up over calls.
  GfxMoveTo(g, x, start_y);
}

}  // namespace talpa
