// The GIF decoder on arbitrary bytes in memory: shown in a mode picked by the
// last byte, and described (frames counted) as the picture tool sees it.
#include "fuzz_support.h"
#include "gfx/gif_decode.h"
#include "gfx/picture_show.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return talpa::fuzz::WithInputBytes(data, size, [](const talpa::fuzz::BytesCase& c) {
    talpa::GfxMoveTo(c.session.gfx, 5, -2);
    const talpa::picture::Verdict shown = talpa::GfxShowGifBytes(c.session.gfx, c.bytes, c.flags);
    const talpa::picture::PictureInfo info = talpa::gif::Describe(c.bytes);
    if (shown.refusal != info.verdict.refusal || shown.why.reason != info.verdict.why.reason)
      __builtin_trap();
  });
}
