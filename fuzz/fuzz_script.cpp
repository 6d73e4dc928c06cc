// Runs arbitrary bytes as a screen script through the real reader, on the
// headless backend with the virtual clock and a cap on the lines executed.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "display/video_mode.h"
#include "platform/platform.h"
#include "program/session.h"
#include "script/play_screen.h"

namespace {

constexpr uint32_t kLineBudget = 400;
constexpr const char* kScriptName = "FUZZ.SCR";

// Thrown by the exit routine when the scripted input has run out, so that a
// wait no key ends finishes the run instead of the process.

std::string ScriptedKeys() {
  std::string keys;
  for (int i = 0; i < 16; ++i) keys += "<Esc><Enter>";
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char dir[] = "/tmp/talpa-fuzz-script-XXXXXX";
  if (!::mkdtemp(dir) || ::chdir(dir) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  {
    std::FILE* f = std::fopen(kScriptName, "wb");
    if (!f) return 0;
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  talpa::Options options;
  options.headless = true;
  options.safe = true;
  options.keys = ScriptedKeys();
  options.has_keys = true;
  options.linger_ms = 200;
  options.printer_path = "printer.out";
  options.seed = 1;
  auto platform = talpa::MakePlatform(options);
  if (!platform) return 0;
  auto session = std::make_unique<talpa::Session>(std::move(platform), options);
  talpa::Session& s = *session;
  try {
    talpa::SetVideoMode(s, 16);
    s.script.reader.line_budget_on = true;
    s.script.reader.line_budget = kLineBudget;
    s.script.reader.ScreenName = kScriptName;
    talpa::PlayScreen(s, "");
  } catch (const talpa::RunEnd&) {
  }
  return 0;
}
