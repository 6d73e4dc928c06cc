#pragma once
// A short note over the picture (the volume, a screenshot saved), for a
// viewer who sees no title: full screen, or no window manager. It is the
// window's own, drawn into its output only, never into video memory, a
// snapshot or an export. Pure pixels, no SDL.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/frame/window_viewport.h"

namespace talpa {

// The ROM font's cell and the plate's edge around the text, at one step.
inline constexpr Size kNoteCell{8, 16};
inline constexpr int kNotePadX = 6;
inline constexpr int kNotePadY = 3;
inline constexpr int kNoteMargin = 8;  // from the picture's corner

// `utf8` in the ROM font's characters: printable ASCII kept, any other
// character one '?'.
std::string NoteText(std::string_view utf8);

// "Volume  70%" with a bar of ten cells, or "Muted" (CP437).
std::string VolumeNoteText(int volume, bool muted);

// How a note sits over a picture at `view`: whole steps of the font (one per
// 480 rows, so it reads alike at every size) and the characters that fit
// across (0: none, the picture is too small for a note).
struct NoteLayout {
  int scale = 1;
  int max_chars = 0;
  friend bool operator==(const NoteLayout&, const NoteLayout&) = default;
};
NoteLayout LayOutNote(const Viewport& view);

// Renders `text` (CP437) white on a translucent black plate into `out` as
// 0xAARRGGBB at one step; a text longer than `max_chars` is cut, ending in
// "...". Returns the size (empty when nothing is drawn).
Size RenderNote(std::string_view text, int max_chars, std::vector<uint32_t>& out);

// Where a note of `note` pixels (one step) goes over `view`: at its top left
// corner, `scale` times as large.
Viewport PlaceNote(const Viewport& view, Size note, int scale);

}  // namespace talpa
