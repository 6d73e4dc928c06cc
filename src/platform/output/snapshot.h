#pragma once
// Snapshots of the frame as PNG files (screenshots: platform/output/screenshot.h).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace talpa {

struct Platform;
struct VideoMemory;
class PresentationRoot;

// Writes the frame as an 8-bit indexed PNG (colour type 3). Graphics: one PNG
// pixel per kit pixel, PLTE the 256 palette entries. Text: the 80x25 screen
// drawn with the 8x16 ROM font into 640x400, PLTE the 16 text colours (grey
// shades on a monochrome screen). False when the file cannot be written.
// The file appears whole or not at all (a temporary name beside it, then a
// rename).
bool WriteSnapshot(const VideoMemory& video, const std::string& path);
// WriteSnapshot for a file the options asked for: a failure gives one line on
// stderr and marks the run failed.
void WriteRequestedSnapshot(Platform& p, const VideoMemory& video, const std::string& path);
}  // namespace talpa
