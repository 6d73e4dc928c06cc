#pragma once
// The Live Text viewer: a scrolling window onto a text file of any length.

#include <cstdint>
#include <string_view>

namespace talpa {

struct LiveTextSession;

void LiveText(LiveTextSession& s, int x1, int y1, int x2, int y2, std::string_view file_name,
              std::string_view search_phrase, uint8_t mode_byte);

}  // namespace talpa
