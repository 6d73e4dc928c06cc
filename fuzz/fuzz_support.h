#pragma once
// Shared set-up of the decoder fuzz targets: a headless session in a mode
// picked by the last byte, with the input in memory or as a private
// temporary file.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "gfx/gfx.h"
#include "platform/platform.h"
#include "program/session.h"

namespace talpa::fuzz {

struct FileCase {
  Session& session;
  const std::string& path;
  int flags;  // two bits of the last byte, for decoders that take flags
};

struct BytesCase {
  Session& session;
  std::span<const uint8_t> bytes;
  int flags;  // two bits of the last byte, for decoders that take flags
};

template <typename Fn>
int WithInputBytes(const uint8_t* data, size_t size, Fn&& fn) {
  Options options;
  options.headless = true;
  Session s(MakePlatform(options), options);
  const int modes[] = {16, 18, 25, 4, 6, 11, 14, 20};
  const uint8_t pick = size > 0 ? data[size - 1] : 0;
  GfxSetMode(s.gfx, modes[pick % 8]);
  fn(BytesCase{s, std::span<const uint8_t>(data, size), (pick >> 3) & 3});
  return 0;
}

template <typename Fn>
int WithInputFile(const uint8_t* data, size_t size, const char* tag, Fn&& fn) {
  Options options;
  options.headless = true;
  Session s(MakePlatform(options), options);
  const int modes[] = {16, 18, 25, 4, 6, 11, 14, 20};
  const uint8_t pick = size > 0 ? data[size - 1] : 0;
  const std::string path = std::string("/tmp/talpa-fuzz-") + tag + "-" + std::to_string(::getpid());
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
  GfxSetMode(s.gfx, modes[pick % 8]);
  fn(FileCase{s, path, (pick >> 3) & 3});
  std::remove(path.c_str());
  return 0;
}

}  // namespace talpa::fuzz
