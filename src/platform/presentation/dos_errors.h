#pragma once
// The DOS error codes the system reports (in `LastError` and from program
// starts), by their DOS meaning.

#include <cstdint>

namespace talpa::dos_error {

inline constexpr int16_t kNone = 0;
inline constexpr int16_t kInvalidFunction = 1;  // also: the video mode is not available
inline constexpr int16_t kFileNotFound = 2;
inline constexpr int16_t kPathNotFound = 3;
inline constexpr int16_t kAccessDenied = 5;
inline constexpr int16_t kNotEnoughMemory = 8;
inline constexpr int16_t kInvalidFormat = 11;  // also: Hercules graphics reach only text
inline constexpr int16_t kGeneralFailure = 31;
// Not a DOS code: the kit's SVGA set-up found no chipset.
inline constexpr int16_t kNoSvgaChipset = 88;

}  // namespace talpa::dos_error
