#pragma once
// The kit's video mode numbers, as scripts, the m command and the menu's
// mode codes name them.

#include <cstdint>

namespace talpa::mode {

inline constexpr uint8_t kText = 3;         // 80x25 colour text
inline constexpr uint8_t kCga4 = 4;         // 320x200, 4 colours
inline constexpr uint8_t kCga2 = 6;         // 640x200, 2 colours
inline constexpr uint8_t kMonoText = 7;     // 80x25 monochrome text
inline constexpr uint8_t kHercules = 11;    // 720x348, 2 colours
inline constexpr uint8_t kEga200 = 14;      // 640x200, 16 colours
inline constexpr uint8_t kEga350 = 16;      // 640x350, 16 colours
inline constexpr uint8_t kVga16 = 18;       // 640x480, 16 colours
inline constexpr uint8_t kVga256 = 20;      // 320x200, 256 colours
inline constexpr uint8_t kVga256Tall = 23;  // 320x480, 256 colours
inline constexpr uint8_t kSvga256 = 25;     // 640x480, 256 colours
// Above this the SVGA chipset must be set up first.
inline constexpr uint8_t kLastStandard = 23;
// No mode: what an unknown mode code asks for.
inline constexpr uint8_t kNone = 40;

constexpr bool IsText(int m) {
  return m == kText || m == kMonoText;
}

}  // namespace talpa::mode
