#pragma once
// The key codes of the BIOS keyboard, as the poll reads them: a normal key
// is its character, an extended key a 0 followed by its scan code.

#include <cstdint>

namespace talpa {

namespace key {
inline constexpr uint8_t kBackspace = 8;
inline constexpr uint8_t kTab = 9;
inline constexpr uint8_t kEnter = 13;
inline constexpr uint8_t kEsc = 27;
inline constexpr uint8_t kExtended = 0;  // the first byte of an extended key
inline constexpr uint8_t kNone = 255;    // `LastKey` when the poll found no key
}  // namespace key

// What the poll read (`KeyKind`).
namespace key_kind {
inline constexpr uint8_t kNone = 0;
inline constexpr uint8_t kNormal = 1;
inline constexpr uint8_t kExtended = 2;
}  // namespace key_kind

// BIOS scan codes of the extended keys.
namespace scan {
inline constexpr uint8_t kF1 = 59, kF10 = 68, kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75,
                         kRight = 77, kEnd = 79, kDown = 80, kPgDn = 81, kIns = 82, kDel = 83;
}  // namespace scan

}  // namespace talpa
