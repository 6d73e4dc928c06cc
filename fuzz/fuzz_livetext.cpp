// The Live Text viewer driven by random keys over random files: the first
// byte counts the key bytes that follow (each picks a key), the next four
// pick the window, the mode byte and the auto demonstration; the rest is the file.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "display/video_mode.h"
#include "gfx/gfx.h"
#include "livetext/live_text.h"
#include "platform/platform.h"
#include "program/session.h"

namespace {

// Indexed by a key byte modulo the table size, so byte 38 gives entry 6, <Enter>. With 32 entries,
// exactly 8 byte values reach each one; reordering or resizing the table changes which keys a
// saved input presses.
constexpr std::array<const char*, 32> kKeys{"<Down>",
                                            "<Up>",
                                            "<PgDn>",
                                            "<PgUp>",
                                            "<Home>",
                                            "<End>",
                                            "<Enter>",
                                            "<Esc>",
                                            "<F1>",
                                            "S",
                                            "F",
                                            "P",
                                            "y",
                                            "n",
                                            "x",
                                            "1",
                                            "9",
                                            "5",
                                            "<wait 300>",
                                            "Q",
                                            "I",
                                            "G",
                                            "O",
                                            ";",
                                            "<Bksp>",
                                            "<click 100 100>",
                                            "<rclick 5 5>",
                                            "<move 300 300>",
                                            "<move 300 10>",
                                            "<mclick 9 9>",
                                            "e",
                                            "<Del>"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  // The cap at size - 5 keeps four parameter bytes after the keys. With size 7 and a first byte of
  // 50, 50 % 48 = 2 keys are taken, p starts at index 3 and p[3] is the last byte, leaving an
  // empty file.
  const std::size_t key_count = std::min<std::size_t>(data[0] % 48, size - 5);
  std::string keys;
  for (std::size_t i = 0; i < key_count; ++i) keys += kKeys[data[1 + i] % kKeys.size()];
  // Even an input with no key bytes has keys to deliver, and the script ends in Esc presses
  // whatever came before.
  keys += "<Esc><Esc><Esc>";
  const uint8_t* p = data + 1 + key_count;
  const int top = p[0] % 200;
  // The signed cast lets the bottom edge fall above the top or off the screen: top 50 with byte
  // 246 (-10) gives 40.
  const int bottom = top + (static_cast<int8_t>(p[1]) % 120);
  const uint8_t mode_byte = p[2];
  const bool auto_demo = (p[3] & 1) != 0;
  const uint8_t* text = p + 4;
  const std::size_t text_size = size - static_cast<std::size_t>(text - data);

  // The process id keeps fuzzers running side by side off each other's files; within one process
  // each input truncates the last one's file.
  const std::string base = "/tmp/talpa-fuzz-livetext-" + std::to_string(::getpid());
  const std::string file = base + ".txt";
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) return 0;
  if (text_size > 0) std::fwrite(text, 1, text_size, f);
  std::fclose(f);

  talpa::Options options;
  options.headless = true;
  // Bits 0, 1 and 2 of p[3] are independent switches: 5 means the auto demonstration, a mouse left
  // enabled and "ab" as the text argument.
  options.no_mouse = (p[3] & 2) != 0;
  options.keys = keys;
  options.has_keys = true;
  options.linger_ms = 2000;
  options.printer_path = base + ".prn";
  talpa::Session s(talpa::MakePlatform(options), options);
  talpa::SetVideoMode(s, 16);
  s.display.AutoDemo = auto_demo;
  // RunEnd is an ordinary end of the run here, so it is swallowed and the clean-up below still
  // happens.
  try {
    talpa::LiveText(s, 10, top, 400, bottom, file, (p[3] & 4) ? "ab" : "", mode_byte);
  } catch (const talpa::RunEnd&) {
  }
  std::remove(file.c_str());
  // The printer file may never have been created; a failed removal is ignored.
  std::remove(options.printer_path.c_str());
  return 0;
}
