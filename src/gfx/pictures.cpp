// Placeholder until the picture decoders land; replaced by their implementation.
#include "gfx/gfx.h"

namespace talpa {

int GfxShowPcx(Gfx&, std::string_view, int) { return 1; }
int GfxShowGif(Gfx&, std::string_view, int) { return 1; }

}  // namespace talpa
