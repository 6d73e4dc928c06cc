// The GIF display on arbitrary bytes, in a mode picked by the last byte.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return talpa::fuzz::WithInputFile(data, size, "gif", [](const talpa::fuzz::FileCase& c) {
    talpa::GfxMoveTo(c.session.gfx, 5, -3);
    talpa::GfxShowGif(c.session.gfx, c.path, c.flags);
  });
}
