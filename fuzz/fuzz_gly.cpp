// The GLY font loader and drawing on arbitrary bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "gfx/gfx.h"
#include "platform/platform.h"
#include "program/session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  talpa::Options options;
  options.headless = true;
  talpa::Session s(talpa::MakePlatform(options));
  const int modes[] = {16, 18, 25, 4, 6, 11, 14, 20};
  const uint8_t pick = size > 0 ? data[size - 1] : 0;
  const int mode = modes[pick % 8];
  const int flags = (pick >> 3) & 3;
  (void)flags;
  const std::string path = "/tmp/talpa-fuzz-gly-" + std::to_string(::getpid());
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
  talpa::GfxSetMode(s.gfx, mode);
  const int slot = talpa::FontLoad(s.gfx, path);
  if (slot != 0) {
    std::string all;
    for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
    for (const auto& [xj, yj] : {std::pair{-1, -1}, {0, 0}, {1, 1}}) {
      talpa::FontJustify(s.gfx, xj, yj);
      talpa::GfxMoveTo(s.gfx, 3 * xj + 2, 20 * yj + 10);
      talpa::FontDrawText(s.gfx, all, static_cast<int>(all.size()));
    }
    talpa::FontTextWidth(s.gfx, all, static_cast<int>(all.size()));
    talpa::FontTextHeight(s.gfx, all, static_cast<int>(all.size()));
    talpa::FontFree(s.gfx, slot);
  }
  std::remove(path.c_str());
  return 0;
}
