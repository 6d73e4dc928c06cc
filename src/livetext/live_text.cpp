// Placeholder until the Live Text viewer lands; replaced by its implementation.
#include "livetext/live_text.h"

namespace talpa {

void LiveText(Session&, int, int, int, int, std::string_view, std::string_view, uint8_t) {}

}  // namespace talpa
