#pragma once
// GIF writing for the picture tool (through giflib).

#include <string>

#include "lib/indexed_image.h"

namespace talpa::tools {

bool WriteGif(const IndexedImage& image, const std::string& path, std::string& error);

}  // namespace talpa::tools
