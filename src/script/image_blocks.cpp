// Image blocks: copy (KC), move (KV) and mirror in place (KF) a part of the
// screen, addressed by its lower left corner.
#include <new>
#include <vector>

#include "display/video_mode.h"
#include "script/commands.h"
#include "script/reader.h"
#include "script/script_session.h"

namespace talpa {

namespace {

constexpr int32_t kMaxBlockBytes = 65536;

}  // namespace

void ImageBlockCommand(ScriptSession& s) {
  ReaderState& r = s.script.reader;
  const char kind = r.CommandLine.At1(2);
  r.ParsePos = 3;
  const int count = kind == 'F' ? 4 : 6;
  for (int i = 1; i <= count; ++i) r.Args[i] = ReadNumber(s);
  const int x1 = r.Args[1], y1 = r.Args[2], x2 = r.Args[3], y2 = r.Args[4];
  const int w = x2 - x1;
  const int h = y2 - y1;
  if (kind != 'C' && kind != 'V' && kind != 'F') return;

  ReleaseScriptBuffer(s);
  GfxMoveTo(s.gfx, x1, y2);
  const int32_t size = w > 0 && h > 0 ? GfxImageSize(s.gfx, w, h) : 0;
  std::vector<uint8_t> block;
  bool have_block = w > 0 && h > 0 && size > 0 && size < kMaxBlockBytes;
  if (have_block) {
    try {
      block.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
      have_block = false;
    }
  }
  if (!have_block) {
    ReclaimScriptBuffer(s);
    return;
  }
  const int width_bytes = ImageRowBytes(s, w);
  GfxGetImage(s.gfx, block, width_bytes, h);
  if (kind == 'F') {
    // Clear exactly the columns the block holds (whole bytes of a row), so
    // that its last column leaves no stale pixels under the mirror's holes.
    const int block_px = width_bytes * 8 / ImageRowBytes(s, 8);
    GfxSetColor(s.gfx, 0);
    if (block_px > 0) FillOnScreen(s, x1, x1 + block_px - 1, y1 + 1, y2);
    GfxMoveTo(s.gfx, x1, y2);
    GfxPutImageFlipped(s.gfx, block, width_bytes, h);
  } else {
    if (kind == 'V') {
      GfxSetColor(s.gfx, GfxGetPixel(s.gfx, x1 + 1, y1 + 1));
      FillOnScreen(s, x1, x2, y1, y2);
    }
    GfxMoveTo(s.gfx, r.Args[5], r.Args[6]);
    GfxPutImage(s.gfx, block, width_bytes, h);
  }
  block.clear();
  block.shrink_to_fit();
  GfxSetColor(s.gfx, s.drawing.CurrentColor);
  ReclaimScriptBuffer(s);
}

}  // namespace talpa
