// The GIF display on arbitrary bytes, in a mode picked by the last byte.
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
  const std::string path = "/tmp/talpa-fuzz-gif-" + std::to_string(::getpid());
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
  talpa::GfxSetMode(s.gfx, mode);
  talpa::GfxMoveTo(s.gfx, 5, -3);
  talpa::GfxShowGif(s.gfx, path, flags);
  std::remove(path.c_str());
  return 0;
}
