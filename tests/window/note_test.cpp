// The note the window shows over the picture: its text in the ROM font's
// characters, the volume bar, the pixels of the plate, how it sits and is cut.
#include <gtest/gtest.h>

#include <vector>

#include "platform/frame/window_note.h"
#include "platform/text/rom_font.h"

namespace talpa {
namespace {

// Checks the note over the picture stage by stage: UTF-8 turns into font characters, a volume into
// text with a ten-cell bar, and text into 32-bit pixels on a padded plate. The layout yields a
// pixel step and a character limit like the one the renderer cuts to, and the placement combines
// step and rendered size into a window rectangle. The tests share no state.
TEST(WindowNote, TextInTheFontsCharacters) {
  const struct {
    const char* utf8;
    const char* shown;
  } cases[] = {
      {"Screenshot saved: show-0001.png", "Screenshot saved: show-0001.png"},
      {"Fr\xC3\xBChling-0001.png", "Fr?hling-0001.png"},  // two bytes, one character
      {"\xE6\x98\xA5.png", "?.png"},
      {"tab\there", "tab?here"},
      {"\xA9 stray", " stray"},  // a lone continuation byte shows nothing
  };
  for (const auto& c : cases) EXPECT_EQ(NoteText(c.utf8), c.shown) << c.utf8;
}

TEST(WindowNote, VolumeWithABarOfTen) {
  const std::string full(1, '\xDB'), light(1, '\xB0');
  auto bar = [&](int lit) {
    std::string s;
    for (int i = 0; i < 10; ++i) s += i < lit ? full : light;
    return s;
  };
  // Volumes outside 0 to 100 are clamped, and the number is padded to three places so the bar
  // starts in the same column. At 5% one cell is already lit.
  const struct {
    int volume;
    bool muted;
    std::string shown;
  } cases[] = {
      {70, false, "Volume  70% " + bar(7)},
      {100, false, "Volume 100% " + bar(10)},
      {0, false, "Volume   0% " + bar(0)},
      {5, false, "Volume   5% " + bar(1)},
      {250, false, "Volume 100% " + bar(10)},
      {-3, false, "Volume   0% " + bar(0)},
      {80, true, "Muted"},
  };
  for (const auto& c : cases) EXPECT_EQ(VolumeNoteText(c.volume, c.muted), c.shown) << c.volume;
}

TEST(WindowNote, WhiteGlyphsOnATranslucentPlate) {
  std::vector<uint32_t> out;
  const Size size = RenderNote("AB", 40, out);
  ASSERT_EQ(size, (Size{2 * 8 + 2 * kNotePadX, 16 + 2 * kNotePadY}));
  // Must hold before the loops below index into the buffer.
  ASSERT_EQ(out.size(), static_cast<std::size_t>(size.w * size.h));
  for (int i = 0; i < 2; ++i) {
    const uint8_t* glyph = RomGlyph(16, static_cast<uint8_t>('A' + i));
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 8; ++x) {
        // The top bit of a glyph row is its leftmost pixel.
        const bool ink = (glyph[y] & (0x80 >> x)) != 0;
        const uint32_t got =
            out[static_cast<std::size_t>((kNotePadY + y) * size.w + kNotePadX + 8 * i + x)];
        ASSERT_EQ(got, ink ? 0xFFFFFFFFu : 0xC0000000u) << "glyph " << i << " at " << x << "," << y;
      }
    }
  }
  // The first and last pixels lie in the padding, where no glyph reaches.
  EXPECT_EQ(out[0], 0xC0000000u) << "the plate's edge";
  EXPECT_EQ(out.back(), 0xC0000000u);
}

TEST(WindowNote, CutToTheWidthAndPlacedInTheCorner) {
  std::vector<uint32_t> out;
  EXPECT_EQ(RenderNote("Screenshot saved: show-0001.png", 10, out).w, 10 * 8 + 2 * kNotePadX);
  std::vector<uint32_t> cut, whole;
  RenderNote("Screens...", 40, whole);
  RenderNote("Screenshot saved", 10, cut);
  EXPECT_EQ(cut, whole) << "cut to seven characters and three dots";
  EXPECT_EQ(RenderNote("ab", 2, out).w, 2 * 8 + 2 * kNotePadX) << "fits: not cut";
  // Two cells cannot hold three dots, yet the width still keeps to the limit.
  EXPECT_EQ(RenderNote("abc", 2, out), (Size{2 * 8 + 2 * kNotePadX, 16 + 2 * kNotePadY}));
  // The buffer still holds the previous note here, so the call has to empty it.
  EXPECT_EQ(RenderNote("abc", 0, out), Size{}) << "no room: nothing";
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(RenderNote("", 40, out), Size{});

  const struct {
    Viewport view;
    NoteLayout layout;
  } layouts[] = {
      {{0, 0, 640, 480}, {1, (640 - 2 * (kNoteMargin + kNotePadX)) / 8}},
      {{53, 40, 533, 400}, {1, (533 - 2 * (kNoteMargin + kNotePadX)) / 8}},
      // 1080 rows: two steps, so the note reads as it does at 480.
      {{240, 0, 1440, 1080}, {2, (720 - 2 * (kNoteMargin + kNotePadX)) / 8}},
      {{0, 0, 20, 10}, {1, 0}},
  };
  for (const auto& l : layouts) EXPECT_EQ(LayOutNote(l.view), l.layout) << l.view.w;
  // The step scales margin and note alike: 100x22 becomes 200x44, offset from the picture's left
  // edge at 240, not the window's.
  EXPECT_EQ(PlaceNote({240, 0, 1440, 1080}, {100, 22}, 2),
            (Viewport{240 + 2 * kNoteMargin, 2 * kNoteMargin, 200, 44}));
}

}  // namespace
}  // namespace talpa
