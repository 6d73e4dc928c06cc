// The PCX decoder on arbitrary bytes in memory: shown in a mode picked by the
// last byte, and described as --check and the picture tool see it.
#include "fuzz_support.h"
#include "gfx/pcx_decode.h"
#include "gfx/picture_show.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return talpa::fuzz::WithInputBytes(data, size, [](const talpa::fuzz::BytesCase& c) {
    talpa::GfxMoveTo(c.session.gfx, -7, 3);
    const talpa::picture::Verdict shown = talpa::GfxShowPcxBytes(c.session.gfx, c.bytes, c.flags);
    const talpa::picture::PictureInfo info = talpa::pcx::Describe(c.bytes);
    // Showing and describing judge a file alike.
    if (shown.refusal != info.verdict.refusal || shown.why.reason != info.verdict.why.reason)
      __builtin_trap();
  });
}
