// The PCX display on arbitrary bytes, in a mode picked by the last byte.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return talpa::fuzz::WithInputFile(data, size, "pcx", [](const talpa::fuzz::FileCase& c) {
    talpa::GfxMoveTo(c.session.gfx, -7, 3);
    talpa::GfxShowPcx(c.session.gfx, c.path, c.flags);
  });
}
