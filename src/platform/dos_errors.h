#pragma once
// The DOS error codes a program start reports.

namespace talpa {

inline constexpr int kDosFileNotFound = 2;
inline constexpr int kDosPathNotFound = 3;
inline constexpr int kDosAccessDenied = 5;
inline constexpr int kDosNoMemory = 8;
inline constexpr int kDosBadFormat = 11;
inline constexpr int kDosGeneralFailure = 31;

}  // namespace talpa
